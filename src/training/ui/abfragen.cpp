/*
 * Quiz dialog with a page for asking and a page for statistics. On each non-spontaneous show,
 * FormShow resets the timers and buttons, takes the captions and fonts from the session and
 * document, lays the dialog out for them, starts the session and shows the first question. It also
 * finds or makes the error list window when the options ask for one. Each OK hands the typed bytes
 * to the session, shows its verdict and moves to the next question until the statistics page takes
 * over. The form converts between field bytes and text in the character sets ApplyFonts keeps, and
 * done() releases the error list and stops the timers however the dialog ends.
 */
#include "training/ui/abfragen.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <algorithm>

#include "documents/ui/AppSettingsQt.h"
#include "documents/ui/Childwin.h"
#include "documents/ui/EditFieldCaret.h"
#include "documents/ui/FieldInput.h"
#include "platform/Dialogs.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/Hints.h"
#include "platform/ui/LabelLines.h"
#include "platform/ui/ScreenRoom.h"
#include "platform/ui/TitleBar.h"
#include "training/ui/ModeFrame.h"
#include "training/ui/PieBox.h"
#include "training/ui/QuizHost.h"
#include "training/ui/QuizPrint.h"
#include "training/ui/QuizSound.h"

namespace {

const char* const kErrorListFailedText =
    "Konnte Vokabelliste für die falsch beantworteten Vokabeln nicht erstellen. Funktion deaktiviert.";
constexpr int kErrorListHelpContext = 2003;
// The dialog at its smallest: asked lines of kAskedLine pixels.
constexpr int kWidth = 560;
constexpr int kHeight = 518;
constexpr int kAskedLine = 20;
// The buttons' top in the smallest dialog, 40 pixels above its bottom; LayOut keeps that distance
// at any height.
constexpr int kButtonTop = kHeight - 40;

using platform::CrLines;
using platform::Hint;

QLabel* Label(QWidget* parent, int x, int y, int w, int h) {
    auto* label = new QLabel(parent);
    label->setGeometry(x, y, w, h);
    label->setTextFormat(Qt::PlainText);  // entries and names as they are
    return label;
}

// A line of an entry's fields: it ends in an ellipsis where the label is too
// narrow for it.
QLabel* Line(QWidget* parent, int x, int y, int w, int h) {
    auto* label = new platform::ElidingLabel(parent);
    label->setGeometry(x, y, w, h);
    return label;
}

// Buttons are 26 pixels high, the answer field's smallest height.
QPushButton* Button(QWidget* parent, const char* caption, int x, int y, int w = 90) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(x, y, w, 26);
    return button;
}

// Sets only the WindowText role, which a QLabel draws its text in.
void SetTextColor(QLabel* label, const QColor& color) {
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, color);
    label->setPalette(p);
}

}  // namespace

// The form owns a sound object and gives it to the session; SetSound can replace it and falls back
// to it on nullptr.
TAbfrageForm::TAbfrageForm(QWidget* parent, OptionenTyp& options, RandomSource& random)
    : QDialog(parent), options_(options), session_(options, random) {
    setObjectName(QStringLiteral("AbfrageForm"));
    setModal(true);
    setFixedSize(kWidth, kHeight);
    ownSound_ = std::make_unique<QuizSound>();
    session_.SetSound(ownSound_.get());

    // Page 0 asks and page 1 shows the statistics; ShowQuestion switches to page 1 once the
    // session is done.
    AbfrNotebook = new QStackedWidget(this);
    AbfrNotebook->setGeometry(0, 0, kWidth, kHeight);
    auto* input = new QWidget;
    input->setObjectName(QStringLiteral("Eingabeseite"));
    auto* statistics = new QWidget;
    statistics->setObjectName(QStringLiteral("Statistikseite"));
    AbfrNotebook->addWidget(input);
    AbfrNotebook->addWidget(statistics);
    BuildInputPage(input);
    BuildStatisticsPage(statistics);
    // A paste into the answer keeps to the typing rules: the field's code
    // page, and ";" only with several meanings allowed.
    FieldInput::Rules answerRules;
    // Read on each paste, so it follows the character set ApplyFonts chose last.
    answerRules.charset = [this] { return typedCharset_; };
    answerRules.keep = [this](std::string bytes) {
        // Drops each byte the session would refuse as a key, as the event filter does for typed
        // keys.
        std::erase_if(bytes, [this](char c) { return !session_.KeyAllowed(c); });
        return bytes;
    };
    FieldInput::Guard(AbfrEdit, std::move(answerRules));

    // Ticks every 150 ms while the session's blink runs; WrongBlinkTimerTimer stops it when the
    // blink ends.
    WrongBlinkTimer = new QTimer(this);
    WrongBlinkTimer->setInterval(150);
    connect(WrongBlinkTimer, &QTimer::timeout, this, &TAbfrageForm::WrongBlinkTimerTimer);
    SonderzTimer2 = new QTimer(this);
    // Single shot, started after the special character popup returns; SonderzTimer2Timer then
    // updates the button.
    SonderzTimer2->setInterval(10);
    SonderzTimer2->setSingleShot(true);
    connect(SonderzTimer2, &QTimer::timeout, this, &TAbfrageForm::SonderzTimer2Timer);
}

TAbfrageForm::~TAbfrageForm() = default;

void TAbfrageForm::BuildInputPage(QWidget* page) {
    Richtung1 = Label(page, 10, 8, 300, 18);
    VokNr = Label(page, 440, 8, 80, 18);
    // Five asked lines, 20 pixels apart; LayOut moves them and hides those the asked side has no
    // fields for.
    for (int k = 0; k < 5; ++k) Abf[k] = Line(page, 20, 28 + 20 * k, 500, 20);

    TrickLabel = Label(page, 536, 0, 24, 24);
    Trickmenu = new QMenu(this);
    grn = Trickmenu->addAction(QString::fromUtf8("&TIPP ES SELBER!"));
    ROT1 = Trickmenu->addAction(QString::fromUtf8("&GUTE SICHT!"));
    NEBEL1 = Trickmenu->addAction(QString::fromUtf8("&NEBEL"));
    WEGDAMIT1 = Trickmenu->addAction(QString::fromUtf8("&WEG DAMIT!"));
    connect(grn, &QAction::triggered, this, &TAbfrageForm::grnClick);
    connect(ROT1, &QAction::triggered, this, &TAbfrageForm::ROT1Click);
    connect(NEBEL1, &QAction::triggered, this, &TAbfrageForm::NEBEL1Click);
    connect(WEGDAMIT1, &QAction::triggered, this, &TAbfrageForm::WEGDAMIT1Click);
    connect(TrickLabel, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Trickmenu->popup(TrickLabel->mapToGlobal(pos)); });

    Richtung2 = Label(page, 10, 134, 300, 18);
    AbfrEdit = new QLineEdit(page);
    AbfrEdit->setGeometry(10, 154, 400, 26);
    AbfrEdit->setMaxLength(int(kMaxAnswerLength));
    // The filter checks each typed key against the session before the field sees it.
    AbfrEdit->installEventFilter(this);
    SonderzButton2 = Button(page, "", 416, 154, 30);
    SonderzButton2->setAutoDefault(false);
    SonderzButton2->setToolTip(
        Hint("Sonderzeichen einfügen. Für das sichtbare die linke,\rzum Auswählen die rechte Maustaste drücken!|"));
    // The filter takes the right mouse button to open the popup, while a left click inserts the
    // character shown.
    SonderzButton2->installEventFilter(this);
    connect(SonderzButton2, &QPushButton::clicked, this, &TAbfrageForm::SonderzButton2Click);
    mute = new QToolButton(page);
    mute->setGeometry(452, 154, 26, 26);
    mute->setCheckable(true);
    connect(mute, &QToolButton::clicked, this, &TAbfrageForm::muteClick);

    // Page 0 holds the instructions and page 1 the verdict; OK and Tip switch to page 1.
    Notebook1 = new QStackedWidget(page);
    Notebook1->setGeometry(10, 186, 540, 222);
    auto* anleitung = new QWidget;
    anleitung->setObjectName(QStringLiteral("anleitung"));
    auto* bewertung = new QWidget;
    bewertung->setObjectName(QStringLiteral("bewertung"));
    Notebook1->addWidget(anleitung);
    Notebook1->addWidget(bewertung);
    Anleitung = Label(anleitung, 10, 10, 520, 100);
    Anleitung->setWordWrap(true);
    Anleitung->setText(QString::fromUtf8(
        "Geben Sie die Übersetzung in das Eingabefeld ein und drücken Sie Enter oder \"OK\". Mehrere "
        "Bedeutungen trennen Sie durch \";\"."));

    // The verdict's lines: placed by LayOutVerdict once their fonts are known.
    Bewertung = Label(bewertung, 24, 0, 510, 20);
    Anzeige1 = Line(bewertung, 24, 24, 510, 25);
    Image1 = Label(bewertung, 4, 24, 16, 16);
    Image2 = Label(bewertung, 4, 0, 16, 16);
    Anzeige2 = Line(bewertung, 24, 0, 510, 25);
    Anzeige2->setAutoFillBackground(true);
    HLine1 = Label(bewertung, 24, 0, 510, 1);
    HLine2 = Label(bewertung, 24, 0, 510, 1);
    for (QLabel* rule : {HLine1, HLine2}) rule->setFrameShape(QFrame::HLine);
    Anzeige3 = Line(bewertung, 24, 0, 510, 125);
    Anzeige3->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image3 = Label(bewertung, 4, 0, 16, 16);
    // 25-pixel lines until LayOut measures the fonts.
    LayOutVerdict(25, 25);
    // Which line is which: asked, typed, correct.
    Image1->setPixmap(platform::OwnGlyph("gefragt").pixmap(16, 16));
    Image2->setPixmap(platform::OwnGlyph("eingegeben").pixmap(16, 16));
    Image3->setPixmap(platform::OwnGlyph("richtig").pixmap(16, 16));

    // Two lines: the progress text is longer than the dialog is wide.
    Fortschritt = Label(page, 10, 412, 540, 36);
    Fortschritt->setWordWrap(true);
    Fortschritt->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ProgressBar1 = new QProgressBar(page);
    ProgressBar1->setGeometry(10, 450, 540, 16);
    ProgressBar1->setTextVisible(false);

    OKBtn = Button(page, "OK", 10, kButtonTop);
    OKBtn->setDefault(true);
    OKBtn->setToolTip(Hint("Vergleicht die Eingabe mit der korrekten Übersetzung|"));
    AbortBtn = Button(page, "Abbrechen", 110, kButtonTop);
    AbortBtn->setToolTip(Hint("Bricht das Abfragen ab|"));
    TipBtn = Button(page, "Tip", 210, kButtonTop);
    TipBtn->setToolTip(Hint("Gibt beim Drücken den Anfangsbuchstaben und bei jedem\rweiteren Drücken den jeweils "
                            "nächsten Buchstaben des\rgefragten Vokabels aus|"));
    BitBtn1 = Button(page, "&Hilfe", 460, kButtonTop);
    BitBtn1->setToolTip(Hint("Öffnet die Hilfe zum Thema Abfragen|"));
    // Only OK answers Enter on this page.
    for (QPushButton* b : {AbortBtn, TipBtn, BitBtn1}) b->setAutoDefault(false);
    connect(OKBtn, &QPushButton::clicked, this, &TAbfrageForm::OKBtnClick);
    connect(AbortBtn, &QPushButton::clicked, this, &TAbfrageForm::AbortBtnClick);
    connect(TipBtn, &QPushButton::clicked, this, &TAbfrageForm::TipBtnClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TAbfrageForm::BitBtn1Click);
}

void TAbfrageForm::BuildStatisticsPage(QWidget* page) {
    // As wide as the page; a line longer than that wraps.
    Statistik1 = Label(page, 20, 20, kWidth - 40, 100);
    Statistik1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Statistik1->setWordWrap(true);
    // The pie is drawn from the session's counts at the size the box asks for.
    PieBoxWidget = new PieBox([this](int w, int h) { return session_.Pie(w, h); }, page);
    PieBoxWidget->move(20, 140);
    PieBoxWidget->setToolTip(
        Hint("grün: Anteil der richtigen Übersetzungen,\rrot : Anteil der falschen Übersetzungen|"));
    Label(page, 140, 160, 120, 18)->setText(QString::fromUtf8("grün=richtig"));
    Label(page, 140, 190, 120, 18)->setText(QString::fromUtf8("rot=falsch"));
    StatistikFertigButton = Button(page, "&Fertig", 10, kButtonTop);
    NochMalButton = Button(page, "&Nochmal", 110, kButtonTop);
    BitBtn2 = Button(page, "Ergebnis &drucken", 210, kButtonTop, 130);
    connect(StatistikFertigButton, &QPushButton::clicked, this, &TAbfrageForm::StatistikFertigButtonClick);
    connect(NochMalButton, &QPushButton::clicked, this, &TAbfrageForm::NochMalButtonClick);
    connect(BitBtn2, &QPushButton::clicked, this, &TAbfrageForm::BitBtn2Click);
}

void TAbfrageForm::SetQuizDocument(TMDIChild* window) { quizWindow_ = window; }

TMDIChild* TAbfrageForm::ErrorListWindow() const { return errorList_; }

// nullptr gives the session back the form's own sound.
void TAbfrageForm::SetSound(ErrorSound* sound) { session_.SetSound(sound != nullptr ? sound : ownSound_.get()); }

// A set host wins, then the program's host; otherwise a host over the quiz window's MDI area is
// made, anew on each call.
QuizHost* TAbfrageForm::Host() {
    if (host_ != nullptr) return host_;
    if (TheQuizHost() != nullptr) return TheQuizHost();
    fallbackHost_ = std::make_unique<MdiAreaQuizHost>(quizWindow_ != nullptr ? quizWindow_->mdiArea() : nullptr);
    return fallbackHost_.get();
}

void TAbfrageForm::showEvent(QShowEvent* event) {
    // Laid out for its caption and fonts before the dialog is centred.
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void TAbfrageForm::FormShow() {
    const AbfrageOptionenTyp& o = options_.Abfragen;
    // Stops a blink left from the last quiz and resets the answer line's background.
    WrongBlinkTimer->stop();
    SetAnzeige2Face(std::nullopt);
    mute->setVisible(session_.SoundButtonShown());
    // Passes the button's state to the session and sets its icon, so the mute state carries over
    // between quizzes.
    muteClick();
    AbfrNotebook->setCurrentIndex(0);
    Notebook1->setCurrentIndex(0);
    OKBtn->setDefault(true);
    TipBtn->setEnabled(session_.TipsAllowed());
    setWindowTitle(QString::fromStdString(session_.Caption()));
    Richtung1->setText(QString::fromUtf8(session_.AskedSideCaption()));
    Richtung2->setText(QString::fromUtf8(session_.TypedSideCaption()));
    // Runs after the caption is set because LayOut widens the dialog for windowTitle().
    ApplyFonts();
    TrickLabel->setContextMenuPolicy(options_.Settings.MenueaufrufErmoeglichen ? Qt::CustomContextMenu
                                                                              : Qt::NoContextMenu);
    for (QLabel* label : {Abf[0], Abf[1], Abf[2], Abf[3], Abf[4], Bewertung, Anzeige1, Anzeige2, Anzeige3}) {
        label->clear();
    }
    // The session starts before the bar's maximum is read; max(1, ...) keeps the range non-empty
    // when ProgressMax is 0.
    session_.Start();
    ProgressBar1->setMaximum(std::max(1, session_.ProgressMax()));
    ShowQuestion();
    // Uses the field's font, which ApplyFonts just set, so the character shows as it will be
    // typed.
    SonderzButton2->setFont(AbfrEdit->font());
    SonderzButton2->setText(FieldText(options_.Settings.LetztesSonderzeichen, typedCharset_));
    if (o.FehlerlisteErstellen) {
        SetUpErrorList();
    } else {
        // Without the option, the session writes to no error list.
        errorList_ = nullptr;
        session_.SetErrorList(nullptr);
    }
}

void TAbfrageForm::ApplyFonts() {
    TFontObject ms;
    TFontObject fs;
    TableFonts(quizWindow_ != nullptr ? &quizWindow_->Document().Fonts : nullptr, options_, ms, fs);
    // The asked side gets one font and character set; the typed line, the correct line and the
    // field get the other.
    const bool mother = session_.MotherAsked();
    const TFontObject& asked = mother ? ms : fs;
    const TFontObject& typed = mother ? fs : ms;
    // Only as many asked lines as the side has fields get the font: five for the mother side and
    // two for the foreign one.
    for (int k = 0; k < (mother ? 5 : 2); ++k) SetScreenFont(*Abf[k], asked);
    SetScreenFont(*Anzeige1, asked);
    SetScreenFont(*Anzeige2, typed);
    SetScreenFont(*Anzeige3, typed);
    AbfrEdit->setFont(typed.Font);
    askedCharset_ = asked.Charset;
    typedCharset_ = typed.Charset;
    LayOut();
}

void TAbfrageForm::LayOut() {
    using platform::LinesHeight;
    // Every line of an entry is as high as its font needs, never lower than
    // in the smallest dialog; only the asked side's fields get lines.
    const int askedCount = session_.MotherAsked() ? 5 : 2;
    const int correctCount = session_.MotherAsked() ? 2 : 5;
    int asked = std::max(kAskedLine, LinesHeight(*Abf[0], 1));
    int verdictLines[2] = {std::max(25, LinesHeight(*Anzeige1, 1)), std::max(25, LinesHeight(*Anzeige2, 1))};
    const int correct = LinesHeight(*Anzeige3, correctCount);
    // A large font must not cut the field's own text (nor the button's, in
    // the same font).
    const int fieldHeight = std::max(26, AbfrEdit->sizeHint().height());
    const int aboveAsked = 28;
    // Adds 26 for the typed side's caption and gap, then the field, then 7 below it.
    const int belowAsked = 26 + fieldHeight + 7;  // the typed side's caption and field
    const int verdictRules = 47;  // the verdict text, the rules and the gaps between the lines
    const int belowVerdict = 111;  // progress, its bar and the buttons

    // The dialog grows by what the asked lines need beyond their smallest
    // height, and by what the verdict needs beyond the room left to it, as
    // far as the screen allows; it widens to show its caption whole.
    const int wanted = std::max({kHeight, kHeight + askedCount * asked - 5 * kAskedLine,
                                 aboveAsked + askedCount * asked + belowAsked + verdictRules + verdictLines[0] +
                                     verdictLines[1] + correct + belowVerdict});
    // Takes the wanted height up to the screen's room, never below kHeight. With the foreign side
    // asked (2 lines of 20), a 26-pixel field, verdict lines of 25 and five correct lines of 80 in
    // all, the sum is 28+40+59+47+50+80+111 = 415 and the other bound is 518+40-100 = 458, so 518
    // wins.
    const int height = std::min(wanted, std::max(kHeight, platform::ScreenRoom(*this).height()));
    const int screenWidth = screen() != nullptr ? screen()->availableGeometry().width() : kWidth;
    // At least kWidth, widened to the caption's width up to the screen's width.
    const int width = std::max(kWidth, std::min(platform::CaptionWidth(font(), windowTitle()), screenWidth));
    // The verdict is there to show the right answer: where the screen is too
    // small, the other lines in the table fonts give up room alike, so that
    // every correct line stays whole.
    const int verdictRoom = height - belowVerdict - aboveAsked - askedCount * asked - belowAsked;
    // How far the verdict's lines exceed the room left to them.
    const int missing = verdictRules + verdictLines[0] + verdictLines[1] + correct - verdictRoom;
    if (missing > 0) {
        const int others = askedCount * asked + verdictLines[0] + verdictLines[1];
        // Each of the other lines shrinks by the same fraction, to no less than 1 pixel; with
        // others at 100 and missing at 20, a 20-pixel asked line becomes 20*80/100 = 16.
        const auto share = [&](int line) { return std::max(1, line * std::max(0, others - missing) / others); };
        asked = share(asked);
        for (int& line : verdictLines) line = share(line);
    }

    setFixedSize(width, height);
    AbfrNotebook->setGeometry(0, 0, width, height);
    // VokNr and TrickLabel keep to the right edge as the dialog widens.
    VokNr->move(width - 120, VokNr->y());
    TrickLabel->move(width - TrickLabel->width(), 0);
    for (int k = 0; k < 5; ++k) {
        Abf[k]->setGeometry(20, aboveAsked + asked * k, width - 60, asked);
        // Lines beyond the asked side's field count are hidden.
        Abf[k]->setVisible(k < askedCount);
    }
    const int askedBottom = aboveAsked + askedCount * asked;
    Richtung2->move(Richtung2->x(), askedBottom + 6);
    AbfrEdit->setGeometry(AbfrEdit->x(), askedBottom + 26, AbfrEdit->width(), fieldHeight);
    SonderzButton2->setGeometry(SonderzButton2->x(), AbfrEdit->y(), SonderzButton2->width(), fieldHeight);
    mute->move(mute->x(), AbfrEdit->y());
    // The progress line, its bar and the buttons stand where they did in the
    // smallest dialog, counted from the bottom; the verdict takes what lies
    // between.
    const int verdictBottom = height - belowVerdict;
    // Starts 7 pixels below the field's last row and ends with its own last row at verdictBottom.
    Notebook1->setGeometry(Notebook1->x(), AbfrEdit->geometry().bottom() + 7, width - 20,
                           verdictBottom - AbfrEdit->geometry().bottom() - 6);
    Anleitung->resize(Notebook1->width() - 20, Anleitung->height());
    LayOutVerdict(verdictLines[0], verdictLines[1]);
    // The offsets 106, 68 and 40 from the bottom give 412, 450 and 478 in the 518-pixel dialog,
    // the places set when the page was built.
    Fortschritt->setGeometry(Fortschritt->x(), height - 106, width - 20, Fortschritt->height());
    ProgressBar1->setGeometry(ProgressBar1->x(), height - 68, width - 20, ProgressBar1->height());
    for (QPushButton* button : {OKBtn, AbortBtn, TipBtn, BitBtn1, StatistikFertigButton, NochMalButton, BitBtn2}) {
        button->move(button->x(), height - 40);
    }
    // Help keeps 100 pixels from the right edge.
    BitBtn1->move(width - 100, BitBtn1->y());
}

void TAbfrageForm::LayOutVerdict(int askedHeight, int typedHeight) {
    // Each line stands under the one above it; the correct fields take what
    // room is left.
    for (QLabel* line : {Bewertung, Anzeige1, Anzeige2, HLine1, HLine2, Anzeige3}) {
        line->resize(Notebook1->width() - 30, line->height());
    }
    // Anzeige1 takes the asked height and Anzeige2 the typed one.
    Anzeige1->resize(Anzeige1->width(), askedHeight);
    // Each rule stands 2 pixels below the line above it; Anzeige2 starts 9 pixels below HLine1 and
    // Anzeige3 4 pixels below HLine2.
    HLine1->move(HLine1->x(), Anzeige1->geometry().bottom() + 2);
    Anzeige2->setGeometry(Anzeige2->x(), HLine1->y() + 9, Anzeige2->width(), typedHeight);
    // The glyphs sit 1 pixel above their lines.
    Image2->move(Image2->x(), Anzeige2->y() - 1);
    HLine2->move(HLine2->x(), Anzeige2->geometry().bottom() + 2);
    // Anzeige3 takes what remains of Notebook1 less 8 pixels, never under 25.
    Anzeige3->setGeometry(Anzeige3->x(), HLine2->y() + 4, Anzeige3->width(),
                          std::max(25, Notebook1->height() - 8 - (HLine2->y() + 4)));
    Image3->move(Image3->x(), Anzeige3->y() - 1);
}

void TAbfrageForm::ShowQuestion() {
    // When the session is done, the statistics are shown at once, with the bar full.
    if (session_.Done()) {
        ProgressBar1->setValue(ProgressBar1->maximum());
        Fortschritt->setText(QString::fromUtf8("Fertig."));
        ShowStatistics();
        return;
    }
    VokNr->setText(QString::number(session_.CurrentIndex()));
    ProgressBar1->setValue(session_.ProgressPosition());
    Fortschritt->setText(ProgressLine());
    // All five fields are set; LayOut hides those the asked side lacks.
    const std::array<std::string, 5> fields = session_.AskedFields();
    for (int k = 0; k < 5; ++k) Abf[k]->setText(FieldText(fields[k], askedCharset_));
    AbfrEdit->clear();
    AbfrEdit->setFocus();
}

QString TAbfrageForm::ProgressLine() const {
    const QString text = QString::fromStdString(session_.ProgressText());
    const QString name = QString::fromStdString(session_.ProgressFileName());
    // Only a text ending in the file name is shortened; any other text is shown as the session
    // gave it.
    if (name.isEmpty() || !text.endsWith(name)) return text;
    // The text wraps; a name too long for a line of its own after "Datei:"
    // loses its middle, so that both of its ends stay readable.
    const QFontMetrics metrics(Fortschritt->font());
    const int room = Fortschritt->width() - metrics.horizontalAdvance(QStringLiteral("Datei: "));
    // With a 540-pixel label and "Datei: " 45 pixels wide, the name gets 495 pixels before its
    // middle is cut.
    return text.chopped(name.size()) + metrics.elidedText(name, Qt::ElideMiddle, room);
}

void TAbfrageForm::ShowStatistics() {
    AbfrNotebook->setCurrentIndex(1);
    // A dialog has one default button; the statistics page takes it over.
    StatistikFertigButton->setDefault(true);
    Statistik1->setText(CrLines(QString::fromStdString(session_.StatisticsText())));
    PieBoxWidget->update();
    StatistikFertigButton->setFocus();
}

void TAbfrageForm::OKBtnClick() {
    // After the last question the page has changed, so an OK that still arrives does nothing.
    if (session_.Done()) return;
    Notebook1->setCurrentIndex(1);
    // The typed text goes to the session as bytes in the typed side's character set, and the
    // verdict comes back ready to show.
    const AnswerShown shown = session_.Answer(FieldBytes(AbfrEdit->text(), typedCharset_));
    Bewertung->setText(QString::fromStdString(shown.verdict));
    SetTextColor(Bewertung, ColorFromRec(shown.verdictColor));
    Anzeige1->setText(FieldText(shown.askedLine, askedCharset_));
    Anzeige2->setText(FieldText(shown.typedLine, typedCharset_));
    Anzeige3->setText(CrLines(FieldText(shown.correctLine, typedCharset_)));
    // Unchanged keeps whatever strike-out the line had after the last answer.
    if (shown.strikeOut != StrikeOut::Unchanged) {
        QFont font = Anzeige2->font();
        font.setStrikeOut(shown.strikeOut == StrikeOut::On);
        Anzeige2->setFont(font);
    }
    // Started once per blink; WrongBlinkTimerTimer stops it when the blink ends.
    if (session_.Blink().Running() && !WrongBlinkTimer->isActive()) WrongBlinkTimer->start();
    // The verdict stays showing while the next question is asked.
    ShowQuestion();
}

void TAbfrageForm::TipBtnClick() {
    for (QLabel* label : {Bewertung, Anzeige1, Anzeige2, Anzeige3}) label->clear();
    // The tip stands on the verdict page, which must be showing.
    Notebook1->setCurrentIndex(1);
    // The tip is text of the typed side, hence typedCharset_.
    Anzeige1->setText(FieldText(session_.Tip(), typedCharset_));
    AbfrEdit->setFocus();
}

void TAbfrageForm::BitBtn1Click() {
    Host()->ShowHelpPage("Dialogfelder\\abfragen.html");
    // Back to typing the answer, as after every other button of the page.
    AbfrEdit->setFocus();
}

void TAbfrageForm::BitBtn2Click() {
    AbfrageOptionenTyp& o = options_.Abfragen;
    // Cancelling the name prompt cancels printing; a given name is stored in the options.
    if (o.AskForUsername) {
        const std::string name = AskUserName();
        if (name == platform::kCancelMarker) return;
        o.Username = name;
    }
    QuizPrintData data;
    data.counters = session_.Counters();
    data.repeatUntilRight = o.WiederholenBisRichtig;
    data.fuzzy = o.FuzzyLogic;
    data.rightFrom = o.RichtigAb;
    data.motherAsked = session_.MotherAsked();
    data.fileName = fileName_;
    data.userName = o.Username;
    PrintQuizResult(data, printFileName_);
}

void TAbfrageForm::SetAnzeige2Face(const std::optional<uint32_t>& color) {
    QPalette p = Anzeige2->palette();
    // nullopt gives the background the dialog's button colour.
    p.setColor(QPalette::Window, color ? ColorFromRec(*color) : palette().color(QPalette::Button));
    Anzeige2->setPalette(p);
}

void TAbfrageForm::WrongBlinkTimerTimer() {
    // Each tick takes the next colour from the session's blink.
    SetAnzeige2Face(session_.Blink().Tick());
    if (!session_.Blink().Running()) WrongBlinkTimer->stop();
}

void TAbfrageForm::muteClick() {
    session_.SetMuted(mute->isChecked());
    mute->setIcon(mute->isChecked() ? platform::Glyph("audio-volume-muted", "stumm")  // mutepic
                                    : platform::Glyph("audio-volume-high", "lautsprecher"));  // soundpic
}

void TAbfrageForm::SonderzButton2Click() { AbfrEdit->insert(SonderzButton2->text()); }

void TAbfrageForm::SonderzButton2MouseDown(const QPoint& pos) {
    // specialChosen_ holds whether the popup reports a chosen character, for the timer to act on.
    specialChosen_ = Host()->PopupSpecialCharacters(SonderzButton2->mapToGlobal(pos), typedCharset_ == 238);
    SonderzTimer2->start();
}

// The button then shows LetztesSonderzeichen from the options and inserts it only if a character
// was chosen; the flag is cleared for the next popup.
void TAbfrageForm::SonderzTimer2Timer() {
    SonderzTimer2->stop();
    SonderzButton2->setText(FieldText(options_.Settings.LetztesSonderzeichen, typedCharset_));
    if (specialChosen_) SonderzButton2Click();
    specialChosen_ = false;
}

// Fills the field with the session's trick answer in the typed side's character set.
void TAbfrageForm::grnClick() { AbfrEdit->setText(FieldText(session_.TrickAnswer(), typedCharset_)); }

void TAbfrageForm::ROT1Click() {
    if (quizWindow_ != nullptr) ShowListDuringMode(*quizWindow_);
}

void TAbfrageForm::NEBEL1Click() {
    if (quizWindow_ != nullptr) HideListDuringMode(*quizWindow_);
}

void TAbfrageForm::WEGDAMIT1Click() {
    options_.Settings.MenueaufrufErmoeglichen = false;
    // Stored in the options, so FormShow reads it on later quizzes.
    TrickLabel->setContextMenuPolicy(Qt::NoContextMenu);
}

TMDIChild* TAbfrageForm::FindErrorList() const {
    // The first document window captioned as the error list is used.
    for (TMDIChild* w : const_cast<TAbfrageForm*>(this)->Host()->DocumentWindows()) {
        if (CaptionRole(w->Document().Caption) == ErrorListCaption) return w;
    }
    return nullptr;
}

void TAbfrageForm::SetUpErrorList() {
    errorList_ = nullptr;
    session_.SetErrorList(nullptr);
    // Quizzing the error list itself keeps no error list.
    if (quizWindow_ != nullptr && CaptionRole(quizWindow_->Document().Caption) == ErrorListCaption) return;
    TMDIChild* list = FindErrorList();
    if (list == nullptr) {
        if (TMDIChild* made = Host()->CreateEmptyDocument()) {
            // The new document has no file name.
            made->Document().FileName.clear();
            // The caption first: minimising keeps exactly this caption.
            made->SetCaption(ErrorListCaption);
            made->showMinimized();
            // The quizzed window stays the active one.
            if (quizWindow_ != nullptr && quizWindow_->mdiArea() != nullptr) {
                quizWindow_->mdiArea()->setActiveSubWindow(quizWindow_);
            }
        }
        // Looked up again by caption rather than taken as made.
        list = FindErrorList();
    }
    // When no list can be found or made, the option is turned off, so later quizzes don't try
    // again.
    if (list == nullptr) {
        platform::Dialogs().MessageDlg(kErrorListFailedText, platform::MsgDlgType::Error,
                                       platform::mbOK | platform::mbHelp, kErrorListHelpContext);
        options_.Abfragen.FehlerlisteErstellen = false;
        return;
    }
    // The list takes the quizzed document's fonts.
    if (quizWindow_ != nullptr) list->Document().Fonts = quizWindow_->Document().Fonts;
    errorList_ = list;
    session_.SetErrorList(&list->Document());
}

void TAbfrageForm::done(int result) {
    // However the quiz ends, the list's grid shows what was added.
    if (errorList_ != nullptr) errorList_->RefreshGrid();
    // The session stops writing to the list and the timers stop before the session is closed.
    session_.SetErrorList(nullptr);
    WrongBlinkTimer->stop();
    SonderzTimer2->stop();
    session_.Close();
    QDialog::done(result);
}

bool TAbfrageForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SonderzButton2 && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only the right button is taken; other presses go on to the button.
        if (mouse->button() == Qt::RightButton) {
            SonderzButton2MouseDown(mouse->position().toPoint());
            return true;
        }
    }
    if (watched == AbfrEdit && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        const QString text = keyEvent->text();
        // Keys that give no single character, such as arrows, go on as usual.
        if (text.toUcs4().size() != 1) return QDialog::eventFilter(watched, event);
        // The answer is judged in the field's code page.
        const std::optional<char> typed = TypedByteOrBeep(text, typedCharset_);
        // A character the field's character set can't hold is swallowed.
        if (!typed) return true;
        char key = *typed;
        // A key the session disallows, such as ";" when several meanings are not allowed, is
        // swallowed.
        if (!session_.KeyAllowed(key)) return true;
        EditFieldCaret caret(*AbfrEdit, typedCharset_);
        ComposeCaronKey(key, caret);
        // ComposeCaronKey may change the key or set it to 0; a 0 key is swallowed.
        if (key == 0) return true;
        // A changed key is inserted here; an unchanged one reaches the field through the base
        // filter.
        if (key != *typed) {
            AbfrEdit->insert(FieldText(std::string(1, key), typedCharset_));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
