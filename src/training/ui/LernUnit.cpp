/*
 * Learning dialog: it shows one side of an entry chosen by a LearnSession and reveals the other
 * side in a panel below on "Zeigen", then moves on with "Nächstes" until nothing is due, and then
 * closes itself. On each non-spontaneous show, FormShow sizes the dialog for the tallest side the
 * learn mode may show, sets the session up on the window's entries and shows the first entry.
 * After that, ShowNextEntry and ShowBtnClick alternate, swapping which of the two buttons is
 * visible and default. The reveal side's character set is kept in revealCharset_ between showing
 * an entry and revealing it. SetLearnDocument must be called before showing; without a window the
 * session is set up on an empty list.
 */
#include "training/ui/LernUnit.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>
#include <algorithm>

#include "documents/ui/AppSettingsQt.h"
#include "documents/ui/EditFieldCaret.h"
#include "platform/Dialogs.h"
#include "platform/ui/Hints.h"
#include "platform/ui/LabelLines.h"
#include "training/ui/ModeFrame.h"
#include "training/ui/QuizHost.h"

namespace {

const char* const kAllShownText = "Das waren alle Vokabeln! Liste noch mal durchgehen?";
// The page that ShowGeneralOptions opens from the settings button.
constexpr int kLearnOptionsPage = 5;
constexpr int kWidth = 480;
// Below the revealed side: the progress line and the buttons.
constexpr int kBelowReveal = 75;
// The smallest height of the revealed side's label; RevealHeight never returns less, however few
// lines the font needs.
constexpr int kRevealHeight = 125;

// The lines of a side: the mother tongue's five meanings, the foreign
// side's two fields.
int SideLines(bool mother) { return mother ? 5 : 2; }

// Every button is 28 pixels high and is not auto-default, so Enter goes to the button SwapButtons
// marks as default rather than to whichever button has focus.
QPushButton* Button(QWidget* parent, const char* caption, int x, int y, int w = 100) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(x, y, w, 28);
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The session shares the dialog's options and random source. Widgets get first places here, and
// FormShow and PlaceLines move them once the fonts are known.
TLernForm::TLernForm(QWidget* parent, OptionenTyp& options, RandomSource& random)
    : QDialog(parent), options_(options), session_(options, random) {
    setObjectName(QStringLiteral("LernForm"));
    setWindowTitle(QString::fromUtf8("Vokabeln lernen"));
    setModal(true);

    AnzeigeL = new platform::ElidingLabel(this);
    AnzeigeL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    TrickLabel2 = new QLabel(this);
    Trickmenu = new QMenu(this);
    ROT1 = Trickmenu->addAction(QString::fromUtf8("&GUTE SICHT!"));
    NEBEL1 = Trickmenu->addAction(QString::fromUtf8("&NEBEL"));
    WEGDAMIT1 = Trickmenu->addAction(QString::fromUtf8("&WEG DAMIT!"));
    connect(ROT1, &QAction::triggered, this, &TLernForm::ROT1Click);
    connect(NEBEL1, &QAction::triggered, this, &TLernForm::NEBEL1Click);
    connect(WEGDAMIT1, &QAction::triggered, this, &TLernForm::WEGDAMIT1Click);
    // The menu opens only while the label's policy is CustomContextMenu, which FormShow sets from
    // the options and WEGDAMIT1Click clears.
    connect(TrickLabel2, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { Trickmenu->popup(TrickLabel2->mapToGlobal(pos)); });

    Panel1 = new QFrame(this);
    Panel1->setFrameShape(QFrame::StyledPanel);
    RichtigL = new platform::ElidingLabel(Panel1);
    RichtigL->setGeometry(10, 5, kWidth - 30, kRevealHeight);
    RichtigL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Fortschritt = new QLabel(Panel1);
    Fortschritt->setGeometry(10, 134, 200, 20);
    NextBtn = Button(Panel1, "&Nächstes", 10, 160);
    // "Zeigen" and "Nochmal" stand where "Nächstes" stands.
    ShowBtn = Button(Panel1, "&Zeigen", 10, NextBtn->y());
    AgainBtn = Button(Panel1, "Noch&mal", 10, NextBtn->y());
    AbortBtn = Button(Panel1, "Beenden", 120, 160);
    LernOptionenButt = Button(Panel1, "&Einstellungen", 230, 160, 120);
    ButtonHelp = Button(Panel1, "&Hilfe", 360, 160);
    // ShowBtn alone is visible at first; SwapButtons and ShowBtnClick bring NextBtn up in its
    // place.
    NextBtn->hide();
    AgainBtn->hide();

    connect(ShowBtn, &QPushButton::clicked, this, &TLernForm::ShowBtnClick);
    connect(NextBtn, &QPushButton::clicked, this, &TLernForm::NextBtnClick);
    connect(AbortBtn, &QPushButton::clicked, this, &TLernForm::AbortBtnClick);
    connect(LernOptionenButt, &QPushButton::clicked, this, &TLernForm::LernOptionenButtClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &TLernForm::ButtonHelpClick);
}

void TLernForm::showEvent(QShowEvent* event) {
    // Sized first: the dialog centres itself by the size it has then.
    if (!event->spontaneous()) FormShow();
    QDialog::showEvent(event);
}

void TLernForm::CloseSoon() {
    // The dialog may be on its way up inside exec(); closing then would
    // leave exec() waiting, so the close waits for the event loop.
    QTimer::singleShot(0, this, [this] {
        // Rejects only while the dialog is still up; if the user closed it first, nothing more
        // happens.
        if (isVisible()) reject();
    });
}

void TLernForm::FormShow() {
    // As high as the side with the most lines needs, with its other side
    // revealed below it.
    const uint8_t mode = options_.Abfragen.LernModus;
    // Mode 1 skips the mother side, and any mode other than 1 and 2 skips the foreign side, so
    // only mode 2 measures both; for example, mode 0 sizes for the mother side alone.
    int height = 0;
    for (const bool mother : {true, false}) {
        if ((mother && mode == 1) || (!mother && mode != 1 && mode != 2)) continue;
        // The fonts go on first because both heights are measured in the labels' current fonts.
        SetSideFonts(mother);
        height = std::max(height, ShownHeight(mother) + RevealHeight(mother));
    }
    // Adds 10 for the gap above the panel and kBelowReveal for the progress line and buttons; a
    // shown height of 100 and a reveal of 125 give 480 by 310.
    setFixedSize(kWidth, height + 10 + kBelowReveal);
    AnzeigeL->move(10, 5);
    TrickLabel2->setGeometry(kWidth - 30, 0, 24, 24);

    // With no window, the session is set up on an empty list and row 0.
    static const VokabelArrayTyp noEntries{};
    const VokabelArrayTyp& entries = window_ != nullptr ? window_->Document().Entries : noEntries;
    session_.SetUp(entries, window_ != nullptr ? window_->Document().LastUsedRow() : 0);
    Fortschritt->setText(QString::fromStdString(session_.ProgressText()));
    RichtigL->clear();
    AgainBtn->hide();
    TrickLabel2->setContextMenuPolicy(options_.Settings.MenueaufrufErmoeglichen ? Qt::CustomContextMenu
                                                                               : Qt::NoContextMenu);
    // Shows the first entry, or closes soon if the session has nothing due.
    ShowNextEntry();
}

// One of the two buttons is visible and default at a time, and it takes the focus so that keys go
// to it.
void TLernForm::SwapButtons(bool showVisible) {
    NextBtn->setVisible(!showVisible);
    NextBtn->setDefault(!showVisible);
    ShowBtn->setVisible(showVisible);
    ShowBtn->setDefault(showVisible);
    (showVisible ? ShowBtn : NextBtn)->setFocus();
}

void TLernForm::ShowNextEntry() {
    SwapButtons(true);
    RichtigL->clear();
    // With nothing due, the close goes through CloseSoon, since this can run from FormShow inside
    // showEvent.
    if (!session_.AnyDue()) {
        CloseSoon();
        return;
    }
    session_.ShowNext();
    const bool mother = session_.MotherShown();
    // The fonts follow the side the session chose, so they are set before PlaceLines measures and
    // before the text is converted in the shown side's character set.
    const uint8_t shownCharset = SetSideFonts(mother);
    PlaceLines(mother);
    AnzeigeL->setText(platform::CrLines(FieldText(session_.ShownText(), shownCharset)));
    Fortschritt->setText(QString::fromStdString(session_.ProgressText()));
}

uint8_t TLernForm::SetSideFonts(bool motherShown) {
    TFontObject ms;
    TFontObject fs;
    // Uses the document's fonts when a window is set; otherwise TableFonts gets nullptr.
    TableFonts(window_ != nullptr ? &window_->Document().Fonts : nullptr, options_, ms, fs);
    SetScreenFont(*AnzeigeL, motherShown ? ms : fs);
    SetScreenFont(*RichtigL, motherShown ? fs : ms);
    // Kept for ShowBtnClick, which converts the revealed text later in this character set.
    revealCharset_ = motherShown ? fs.Charset : ms.Charset;
    return motherShown ? ms.Charset : fs.Charset;
}

int TLernForm::ShownHeight(bool motherShown) const {
    // With single meanings learned, one line is shown; otherwise the side's count, such as 5 for
    // the mother side. The session's DisplayHeight acts as a floor.
    const int lines = options_.Abfragen.EinzelneBedeutungenLernen ? 1 : SideLines(motherShown);
    return std::max(session_.DisplayHeight(), platform::LinesHeight(*AnzeigeL, lines));
}

int TLernForm::RevealHeight(bool motherShown) const {
    // Measured for the other side's line count, never below kRevealHeight.
    return std::max(kRevealHeight, platform::LinesHeight(*RichtigL, SideLines(!motherShown)));
}

void TLernForm::PlaceLines(bool motherShown) {
    // The shown side takes what its lines need; the revealed side, the
    // progress line and the buttons fill the rest, the buttons staying at
    // the bottom.
    const int shown = ShownHeight(motherShown);
    AnzeigeL->resize(kWidth - 50, shown);
    // The panel starts 10 pixels below the shown side and runs to the bottom, so it relies on the
    // height FormShow fixed; a height of 310 and a shown side of 100 give a 200-pixel panel at y
    // 110.
    Panel1->setGeometry(5, shown + 10, kWidth - 10, height() - shown - 10);
    const int panel = Panel1->height();
    // The revealed text gets all of the panel but the bottom kBelowReveal pixels; for example, 200
    // - 75 = 125.
    RichtigL->resize(RichtigL->width(), panel - kBelowReveal);
    // The progress line stands 66 pixels and the buttons 40 pixels above the panel's bottom,
    // wherever the panel ends.
    Fortschritt->move(Fortschritt->x(), panel - 66);
    for (QPushButton* button : {NextBtn, ShowBtn, AgainBtn, AbortBtn, LernOptionenButt, ButtonHelp}) {
        button->move(button->x(), panel - 40);
    }
}

void TLernForm::ShowBtnClick() {
    // Converted with the character set SetSideFonts kept for this entry.
    RichtigL->setText(platform::CrLines(FieldText(session_.RevealText(), revealCharset_)));
    ShowBtn->hide();
    ShowBtn->setDefault(false);
    // If more is due, the user goes on with "Nächstes"; otherwise a message asks whether to go
    // through the list again.
    if (session_.AnyDue()) {
        NextBtn->show();
        NextBtn->setDefault(true);
        NextBtn->setFocus();
        return;
    }
    QApplication::beep();
    if (platform::Dialogs().MessageDlg(kAllShownText, platform::MsgDlgType::Information,
                                       platform::mbYes | platform::mbNo) == platform::ModalResult::Yes) {
        // FormShow sets the session up again and shows a first entry.
        FormShow();
    } else {
        reject();
    }
}

void TLernForm::NextBtnClick() { ShowNextEntry(); }

void TLernForm::LernOptionenButtClick() {
    // The options may change the mode or fonts, so the dialog is sized and set up afresh, which
    // restarts the session.
    ShowGeneralOptions(kLearnOptionsPage);
    FormShow();
}

void TLernForm::ButtonHelpClick() {
    // With no host, no help is shown.
    if (QuizHost* host = TheQuizHost()) host->ShowHelpPage("Dialogfelder\\lernen.html");
    // The keys go on to the button that leads on.
    (NextBtn->isHidden() ? ShowBtn : NextBtn)->setFocus();
}

void TLernForm::ROT1Click() {
    if (window_ != nullptr) ShowListDuringMode(*window_);
}

void TLernForm::NEBEL1Click() {
    if (window_ != nullptr) HideListDuringMode(*window_);
}

void TLernForm::WEGDAMIT1Click() {
    // Stored in the options, so FormShow reads it on later showings.
    options_.Settings.MenueaufrufErmoeglichen = false;
    TrickLabel2->setContextMenuPolicy(Qt::NoContextMenu);
}

// Made on the first call without a parent and kept for the run; every learning start reuses it.
TLernForm& LernForm() {
    static TLernForm* form = new TLernForm;
    return *form;
}

// Stops when ClearMarksAndCheckEntries refuses. Otherwise editors are closed and the window is set
// before RunWithListHidden shows the form.
void StartLearning(TMDIChild& window, ModeOrigin origin, TLernForm& form) {
    if (!ClearMarksAndCheckEntries(window)) return;
    CloseEditorsBeforeMode();
    form.SetLearnDocument(&window);
    RunWithListHidden(window, origin, true, form);
}

void RegisterLearnStart() {
    // Every learning start from a document window goes through the one LernForm dialog.
    TMDIChild::SetLearnStarter([](TMDIChild& window, ModeOrigin origin) { StartLearning(window, origin, LernForm()); });
}
