/*
 * The Hangman dialog: each showing loads the picture series named in the options, sets up a
 * HangmanGame on entries the caller copied in, and shows one masked word at a time with its
 * picture, a state light and, if the options ask for them, the translations. Keys typed into the
 * read-only word box reach HangmanBoxKeyPress through eventFilter; it hands them to the game and
 * redraws picture, word and light according to the returned effect. The word box widens to fit
 * each word but never narrows during a game, and PlaceBoxAtWidth makes the dialog follow it. Load
 * errors and running out of words both close the dialog through CloseSoon. One form is made on
 * first use and reused; StartHangman fills it and RegisterHangmanStart hands that start to the
 * document window.
 */
#include "training/ui/hangman_unit.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QStyleOptionFrame>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "documents/ui/AppSettingsQt.h"
#include "documents/ui/EditFieldCaret.h"
#include "documents/ui/FieldInput.h"
#include "htmlengine/ui/ImageQt.h"
#include "platform/Dialogs.h"
#include "platform/ui/Hints.h"
#include "platform/ui/LabelLines.h"
#include "platform/ui/ScreenRoom.h"
#include "training/HangmanPicture.h"
#include "training/ThmFile.h"
#include "training/ui/ModeFrame.h"
#include "training/ui/QuizHost.h"
#include "training/ui/StateLed.h"

namespace {

// Shown both when NextWord finds no word left and when a key's effect ends the game; in both cases
// the dialog then closes.
const char* const kAllGuessedText = "Alle Wörter wurden erraten!";
constexpr int kHangmanOptionsPage = 4;
// The dialog's width while the word box has its base width kBoxWidth; a wider box widens the
// dialog by the difference, so a 500 pixel box gives 480 + 500 - 380 = 600.
constexpr int kWidth = 480;
constexpr int kPictureSize = 200;
// The word box's least height; LayoutHangman raises it to the tallest size hint of the two table
// fonts.
constexpr int kBoxHeight = 30;
constexpr int kBoxWidth = 380;

// State light colours: running, won and lost.
const QColor kRunning(255, 255, 0);
const QColor kWon(0, 255, 0);
const QColor kLost(255, 0, 0);

// Buttons are 28 pixels tall; the width defaults to 100.
QPushButton* Button(QWidget* parent, const char* caption, int x, int y, int w = 100) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(x, y, w, 28);
    // Enter is a guess, never a button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// The masked word. It always shows its start, where the guesses begin to
// count; a word longer than the box ends in "…" at the box's edge.
class MaskedWordBox : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // With the cursor at 0 the start of the word stays in view when the text is wider than the
    // box.
    void ShowWord(const QString& word) {
        setText(word);
        setCursorPosition(0);
    }

    // Where the text stands within the frame.
    QRect TextRoom() const {
        // The style's contents rectangle, less the text margins and the edit's 2 pixel inner
        // margin on either side.
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        const QMargins margins = textMargins();
        constexpr int kInnerMargin = 2;  // the edit's own, left and right of its text
        return contents.adjusted(margins.left() + kInnerMargin, margins.top(), -margins.right() - kInnerMargin,
                                 -margins.bottom());
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QLineEdit::paintEvent(event);
        const QRect room = TextRoom();
        // The ellipsis is drawn only when the whole text is wider than the room; it paints over
        // the room's right end in the base colour.
        if (fontMetrics().horizontalAdvance(text()) <= room.width()) return;
        const QString more = QStringLiteral("\u2026");
        // The ellipsis' width plus 4 pixels, ending flush with the room's right edge.
        const int width = fontMetrics().horizontalAdvance(more) + 4;
        const QRect sign(room.right() + 1 - width, room.top(), width, room.height());
        QPainter painter(this);
        painter.fillRect(sign, palette().brush(QPalette::Base));
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(sign, Qt::AlignCenter, more);
    }
};

// The cast holds because the constructor creates HangmanBox as a MaskedWordBox.
MaskedWordBox& WordBox(QLineEdit* box) { return *static_cast<MaskedWordBox*>(box); }

// Filesystem errors yield false through the error code instead of throwing.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

}  // namespace

// Widgets get fixed geometry here; LayoutHangman and PlaceBoxAtWidth move and resize them on each
// showing.
THangmanForm::THangmanForm(QWidget* parent, OptionenTyp& options, RandomSource& random)
    : QDialog(parent), options_(options), game_(options, random), entries_(std::make_unique<VokabelArrayTyp>()) {
    setObjectName(QStringLiteral("HangmanForm"));
    setWindowTitle(QStringLiteral("Hangman"));
    setModal(true);

    HangmanImage = new QLabel(this);
    HangmanImage->setGeometry(10, 10, kPictureSize, kPictureSize);
    HangmanImage->setAlignment(Qt::AlignCenter);
    Label1 = new QLabel(this);
    Label1->setGeometry(220, 10, kWidth - 230, 140);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setText(QString::fromUtf8(
        "Erraten Sie das Wort: Drücken Sie die Taste eines Buchstabens, der darin vorkommen könnte. Jeder "
        "falsche Buchstabe bringt das Bild einen Schritt weiter. Ist das letzte Bild erreicht, ist das Wort "
        "verloren."));
    BitBtn1 = Button(this, "Abbruch", 220, 180);
    HelpButt = Button(this, "&Hilfe", 330, 180);
    EditOptionenButt = Button(this, "", 440, 180, 30);
    EditOptionenButt->hide();

    // The top of the translation area; LayoutHangman puts the word box below it, lower by the
    // translation area's height.
    BoxTop = 220;
    TransLabel = new platform::ElidingLabel(this);
    TransLabel->setGeometry(10, BoxTop, kWidth - 20, 120);
    TransLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    HangmanBox = new MaskedWordBox(this);
    HangmanBox->setGeometry(10, BoxTop, kBoxWidth, kBoxHeight);
    HangmanBox->setReadOnly(true);
    // Its key presses go through eventFilter, which turns them into guesses.
    HangmanBox->installEventFilter(this);
    // The masked word is only shown: focus, which the dialog gives it as a
    // Tab would when it opens, must not select it.
    connect(HangmanBox, &QLineEdit::selectionChanged, HangmanBox, &QLineEdit::deselect);
    StateLED = new StateLed(this);
    StateLED->setGeometry(400, BoxTop + 5, 20, 20);
    StateLED->setToolTip(platform::Hint(
        "Statusanzeige:\rgrün = richtig erraten\rgelb = noch nicht fertig\rrot  = schon verloren|"));
    // A left click types the button's character; a right press, caught in eventFilter, opens the
    // special character popup.
    SonderzButton3 = Button(this, "", 430, BoxTop, 30);
    SonderzButton3->setToolTip(platform::Hint(
        "Klicken Sie mit links um den sichtbaren Buchstaben\r\"einzugeben\", mit rechts um einen anderen zu "
        "wählen|"));
    SonderzButton3->installEventFilter(this);
    WeiterLabel = new QLabel(QString::fromUtf8("bel. Taste drücken um fortzusetzen"), this);
    WeiterLabel->hide();

    SonderzTimer3 = new QTimer(this);
    // Single shot, 10 ms: the button's text and any chosen character are handled after the popup
    // returns.
    SonderzTimer3->setInterval(10);
    SonderzTimer3->setSingleShot(true);
    connect(SonderzTimer3, &QTimer::timeout, this, &THangmanForm::SonderzTimer3Timer);
    connect(BitBtn1, &QPushButton::clicked, this, &THangmanForm::BitBtn1Click);
    connect(HelpButt, &QPushButton::clicked, this, &THangmanForm::HelpButtClick);
    connect(SonderzButton3, &QPushButton::clicked, this, &THangmanForm::SonderzButton3Click);
}

THangmanForm::~THangmanForm() = default;

// Without a host set, the shared TheQuizHost() serves; either may be null, so callers check.
QuizHost* THangmanForm::Host() const { return host_ != nullptr ? host_ : TheQuizHost(); }

void THangmanForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only programmatic shows start a new game; spontaneous ones from the window system leave the
    // running game alone.
    if (!event->spontaneous()) FormShow();
}

void THangmanForm::CloseSoon() {
    // The dialog may be on its way up inside exec(); closing then would
    // leave exec() waiting, so the close waits for the event loop.
    closing_ = true;
    // The visibility check keeps a dialog that has meanwhile closed from being rejected again.
    QTimer::singleShot(0, this, [this] {
        if (isVisible()) reject();
    });
}

void THangmanForm::FormShow() {
    using namespace platform;
    // Reset on every showing, so each game may report one missing picture and take keys again.
    closing_ = false;
    pictureErrorShown_ = false;
    InfoFileName = options_.Hangman.Dateinamenbeginn;
    // Any load error ends this showing with a message and a deferred close, before the game is
    // touched.
    const ThmSeries series = LoadThmSeries(InfoFileName, FileExists);
    switch (series.error) {
    case ThmSeries::Error::Read:
        Dialogs().MessageDlg(kThmReadErrorStart + InfoFileName + kThmReadErrorEnd, MsgDlgType::Error, mbOK,
                             kHangmanHelpContext);
        CloseSoon();
        return;
    case ThmSeries::Error::NoHash:
        Dialogs().MessageDlg(kThmNoHashText, MsgDlgType::Error, mbOK, kHangmanHelpContext);
        CloseSoon();
        return;
    case ThmSeries::Error::NoPictures:
        Dialogs().MessageDlg(kThmNoPicturesText, MsgDlgType::Error, mbOK | mbHelp, kHangmanHelpContext);
        CloseSoon();
        return;
    case ThmSeries::Error::None:
        break;
    }
    PicturePattern = series.info.pattern;
    FirstPicture = series.info.first;
    LastPicture = series.info.last;

    const int lastRow = window_ != nullptr ? window_->Document().LastUsedRow() : 0;
    // Set up before NextWord, which draws the first word from it; without a document window the
    // last used row is 0.
    game_.SetUp(*entries_, lastRow, FirstPicture, LastPicture);
    LayoutHangman();
    NextWord();
    // The button shows the last chosen special character in the code page of the current word's
    // font.
    SonderzButton3->setText(FieldText(options_.Settings.LetztesSonderzeichen, boxCharset_));
}

void THangmanForm::LayoutHangman() {
    const HangmanOptionenTyp& o = options_.Hangman;
    TFontObject ms;
    TFontObject fs;
    TableFonts(window_ != nullptr ? &window_->Document().Fonts : nullptr, options_, ms, fs);
    // Height of the translation area; it stays 0 when translations are off, so the word box sits
    // right at BoxTop.
    int a = 0;
    TransLabel->hide();
    if (o.UebersetzungAnzeigen) {
        // Base heights of 125 or 50 pixels, which the table fonts below may raise.
        a = o.FremdspracheFragen ? 125 : 50;
        // Large table fonts take more: five meanings under a foreign word,
        // two foreign fields under a meaning.
        if (o.FremdspracheFragen) {
            TransLabel->setFont(ms.Font);
            a = std::max(a, platform::LinesHeight(*TransLabel, 5));
        }
        if (o.MutterspracheFragen) {
            TransLabel->setFont(fs.Font);
            a = std::max(a, platform::LinesHeight(*TransLabel, 2));
        }
        TransLabel->show();
    }
    TransLabel->setGeometry(10, BoxTop, kWidth - 20, a);
    // The masked word stands in its side's font, whole.
    int boxHeight = kBoxHeight;
    // The word may come from either side, so the box takes the taller of both fonts' size hints.
    for (const TFontObject* font : {&ms, &fs}) {
        HangmanBox->setFont(font->Font);
        boxHeight = std::max(boxHeight, HangmanBox->sizeHint().height());
    }
    HangmanBox->setGeometry(HangmanBox->x(), BoxTop + a, HangmanBox->width(), boxHeight);
    StateLED->move(StateLED->x(), BoxTop + a + 5);
    SonderzButton3->move(SonderzButton3->x(), BoxTop + a);
    WeiterLabel->setGeometry(10, BoxTop + a + boxHeight + 4, kWidth - 20, 20);
    // For a 30 pixel box without translations: lround(75) + 0 + 220 + 10 = 305 pixels tall.
    setFixedSize(kWidth, int(std::lround(boxHeight * 2.5)) + a + BoxTop + 10);
    // Each layout returns the box to its base width, so a new game starts narrow again.
    PlaceBoxAtWidth(kBoxWidth);
    TransLabel->clear();
    HangmanBox->setFocus();
}

void THangmanForm::PlaceBoxAtWidth(int boxWidth) {
    // The state light and the special character's button stand right of the
    // box, the lines above and below it as wide as the dialog.
    const int width = kWidth + boxWidth - kBoxWidth;
    HangmanBox->resize(boxWidth, HangmanBox->height());
    // The light stands 11 pixels right of the box, the button 30 pixels right of the light.
    StateLED->move(HangmanBox->geometry().right() + 11, StateLED->y());
    SonderzButton3->move(StateLED->x() + 30, SonderzButton3->y());
    for (QWidget* line : {static_cast<QWidget*>(TransLabel), static_cast<QWidget*>(WeiterLabel)}) {
        line->resize(width - 20, line->height());
    }
    // Only the width changes; LayoutHangman has already set the height.
    setFixedSize(width, height());
}

void THangmanForm::FitBoxToWord() {
    // The box widens to show the whole word, uncovered or not, as far as the
    // screen allows; it only grows while a game lasts, so that the dialog
    // does not jump from word to word.
    std::string spaced;
    // Each character is followed by a space, so "abc" is measured as "a b c "; the wider of that
    // and the game's display counts.
    for (const char c : game_.CurrentWord()) spaced += std::string(1, c) + ' ';
    const QFontMetrics metrics(HangmanBox->font());
    const int text = std::max(metrics.horizontalAdvance(FieldText(spaced, boxCharset_)),
                              metrics.horizontalAdvance(FieldText(game_.Display(), boxCharset_)));
    // Adds the box's frame and margins, the box width less its text room.
    const int needed = text + HangmanBox->width() - WordBox(HangmanBox).TextRoom().width();
    // Capped so that the box plus the 100 pixels around it fits the screen room.
    const int boxWidth = std::min(needed, platform::ScreenRoom(*this).width() - (kWidth - kBoxWidth));
    // A narrower need keeps the current width: the box never shrinks within a game.
    if (boxWidth <= HangmanBox->width()) return;
    PlaceBoxAtWidth(boxWidth);
    // Wider, it stays on the screen.
    if (screen() != nullptr && isVisible()) {
        const QRect area = screen()->availableGeometry();
        // How far the frame reaches past the screen's right edge; the dialog moves left by that
        // much, but not past the left edge.
        const int over = frameGeometry().right() - area.right();
        if (over > 0) move(std::max(area.left(), x() - over), y());
    }
}

void THangmanForm::ShowPicture(int number) {
    const HangmanPicture loaded = LoadHangmanPicture(PictureName(PicturePattern, number));
    if (loaded.picture.IsEmpty()) {
        // The game goes on without the picture; the user hears of it once.
        HangmanImage->clear();
        if (!pictureErrorShown_) {
            pictureErrorShown_ = true;
            platform::Dialogs().MessageDlg(loaded.error, platform::MsgDlgType::Error, platform::mbOK);
        }
        return;
    }
    const QPixmap pixmap = QPixmap::fromImage(htmlengine::ToQImage(loaded.picture));
    // Only pictures larger than 200 pixels are scaled down, keeping their ratio; smaller ones stay
    // at their size, centred.
    HangmanImage->setPixmap(pixmap.width() > kPictureSize || pixmap.height() > kPictureSize
                                ? pixmap.scaled(HangmanImage->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                : pixmap);
}

void THangmanForm::NextWord() {
    // False means no word is left: the first picture is shown, then the message, then the close.
    if (!game_.NextWord()) {
        ShowPicture(FirstPicture);
        platform::Dialogs().MessageDlg(kAllGuessedText, platform::MsgDlgType::Information, platform::mbOK);
        CloseSoon();
        return;
    }
    ShowWord();
}

void THangmanForm::ShowWord() {
    ShowPicture(game_.Picture());
    WeiterLabel->hide();
    StateLED->SetColor(kRunning);
    TransLabel->clear();
    TFontObject ms;
    TFontObject fs;
    TableFonts(window_ != nullptr ? &window_->Document().Fonts : nullptr, options_, ms, fs);
    // The masked word uses the asked side's font, the translations the other side's.
    const TFontObject& word = game_.AskedMother() ? ms : fs;
    const TFontObject& other = game_.AskedMother() ? fs : ms;
    HangmanBox->setFont(word.Font);
    // This code page converts keys, the special character and the display for the whole word.
    boxCharset_ = word.Charset;
    if (options_.Hangman.UebersetzungAnzeigen) {
        SetScreenFont(*TransLabel, other);
        std::string lines;
        for (const std::string& t : game_.Translations()) {
            // Empty translations are skipped; each other one ends in a carriage return, and
            // CrLines turns these into lines.
            if (!t.empty()) lines += t + '\r';
        }
        TransLabel->setText(platform::CrLines(FieldText(lines, other.Charset)));
    }
    // Fitting comes before showing, so the new text is measured against the widened box.
    FitBoxToWord();
    WordBox(HangmanBox).ShowWord(FieldText(game_.Display(), boxCharset_));
}

void THangmanForm::ShowState() {
    WordBox(HangmanBox).ShowWord(FieldText(game_.Display(), boxCharset_));
    // While the game runs, the light stays yellow and the continue hint stays hidden.
    if (game_.GetState() == HangmanGame::State::Running) return;
    WeiterLabel->show();
    StateLED->SetColor(game_.GetState() == HangmanGame::State::Won ? kWon : kLost);
}

void THangmanForm::HangmanBoxKeyPress(char key) {
    // After CloseSoon, keys that come before the close is done are dropped.
    if (closing_) return;
    // In the masked word a "*" never stands alone: it waits for its letter.
    ComposeCaronChar(key);
    // A zero key, Backspace and Tab are no guesses and leave the game untouched.
    if (key == 0 || key == '\b' || key == '\t') return;
    const HangmanGame::KeyEffect effect = game_.Key(key);
    if (effect.nextWord) {
        if (effect.gameOver) {
            ShowPicture(FirstPicture);
            platform::Dialogs().MessageDlg(kAllGuessedText, platform::MsgDlgType::Information, platform::mbOK);
            CloseSoon();
        } else {
            ShowWord();
        }
        return;
    }
    if (effect.beep) {
        QApplication::beep();
        return;
    }
    // The picture is reloaded only when the game reports it changed.
    if (effect.pictureChanged) ShowPicture(game_.Picture());
    ShowState();
}

void THangmanForm::SonderzButton3Click() {
    // The button text in the word's code page; only its first byte is guessed, and an empty
    // conversion guesses nothing.
    const std::string bytes = FieldBytes(SonderzButton3->text(), boxCharset_);
    if (!bytes.empty()) HangmanBoxKeyPress(bytes[0]);
    HangmanBox->setFocus();
}

void THangmanForm::SonderzButton3MouseDown(const QPoint& pos) {
    QuizHost* host = Host();
    // The popup opens 25 pixels below the press point; without a host nothing is chosen.
    specialChosen_ = host != nullptr &&
                     host->PopupSpecialCharacters(SonderzButton3->mapToGlobal(pos + QPoint(0, 25)), boxCharset_ == 238);
    SonderzTimer3->start();
}

void THangmanForm::SonderzTimer3Timer() {
    SonderzTimer3->stop();
    SonderzButton3->setText(FieldText(options_.Settings.LetztesSonderzeichen, boxCharset_));
    // A character chosen in the popup is guessed at once, as a left click would.
    if (specialChosen_) SonderzButton3Click();
    specialChosen_ = false;
}

void THangmanForm::HelpButtClick() {
    if (QuizHost* host = Host()) host->ShowHelpPage("Dialogfelder\\hangman\\index.html");
    HangmanBox->setFocus();
}

void THangmanForm::BitBtn1Click() {
    HangmanBox->setFocus();
    // Closes as Rejected, as Escape does.
    done(QDialog::Rejected);
}

bool THangmanForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == SonderzButton3 && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            SonderzButton3MouseDown(mouse->position().toPoint());
            // The right press is consumed so the button does not click; left presses pass on and
            // become clicks.
            return true;
        }
    }
    if (watched == HangmanBox && event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // Escape is the dialog's; Backspace, Tab and Delete go on as they
        // are: none of them is a letter to guess.
        if (keyEvent->key() == Qt::Key_Escape || keyEvent->key() == Qt::Key_Backspace ||
            keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Delete) {
            return QDialog::eventFilter(watched, event);
        }
        const QString text = keyEvent->text();
        // Key events whose text is not exactly one code point, such as bare modifiers, go on
        // unhandled.
        if (text.toUcs4().size() != 1) return QDialog::eventFilter(watched, event);
        // A letter the word's code page lacks is no guess at all.
        if (const std::optional<char> key = TypedByteOrBeep(text, boxCharset_)) HangmanBoxKeyPress(*key);
        // Every single-character key is consumed here, so the read-only box never handles it
        // itself.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

THangmanForm& HangmanForm() {
    // One form for the program, made on first use, without a parent and never deleted.
    static THangmanForm* form = new THangmanForm;
    return *form;
}

void StartHangman(TMDIChild& window, ModeOrigin origin, THangmanForm& form) {
    if (!ClearMarksAndCheckEntries(window)) return;
    CloseEditorsBeforeMode();
    // Leaving the options dialog with Abort cancels the start.
    if (Optionen.Hangman.OptionenBeimStarten &&
        ShowGeneralOptions(kHangmanOptionsPage) == platform::ModalResult::Abort) {
        return;
    }
    // The form gets its own copy of the window's entries.
    form.Entries() = window.Document().Entries;
    form.SetHangmanDocument(&window);
    RunWithListHidden(window, origin, false, form);
}

void RegisterHangmanStart() {
    // Every start from a document window uses the one shared form.
    TMDIChild::SetHangmanStarter(
        [](TMDIChild& window, ModeOrigin origin) { StartHangman(window, origin, HangmanForm()); });
}
