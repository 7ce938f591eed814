/*
 * Builds and runs the program's single entry editor: a fixed-size dialog with two foreign-language
 * and five native-language line edits, a row counter and a column of buttons. It is created once
 * through Instance and remembered in editForm until it is destroyed. The widgets only show text.
 * EntryEditorCore holds the seven field byte strings, the current row and the document; it does
 * the paging, storing and cancelling, and calls back to redraw a grid row or to beep. Most steps
 * read the edits into the core, ask it to move or store, then show its fields again, converting
 * through the table fonts' charsets. FormShow needs EditDocument and StartRow set first, and key
 * presses in the fields pass through eventFilter to FieldKey.
 */
#include "documents/ui/Edit.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHideEvent>
#include <QScreen>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "documents/ui/AppSettingsQt.h"
#include "documents/ui/Childwin.h"
#include "documents/ui/DialogHelp.h"
#include "documents/ui/DocumentFrame.h"
#include "documents/ui/EditFieldCaret.h"
#include "documents/ui/FieldInput.h"
#include "documents/ui/GotoUnit.h"
#include "documents/ui/searchUnit.h"
#include "platform/Dialogs.h"
#include "platform/WindowStackingRules.h"
#include "platform/ui/Hints.h"
#include "platform/ui/OwnMnemonics.h"

using platform::Dialogs;
using platform::MsgDlgType;

namespace {

// The constructor sets this and the destructor clears it only if it still points to the instance
// being destroyed.
TEditForm* editForm = nullptr;

// This is the maximum length of each line edit, also used to cut the text after a special
// character is inserted.
constexpr int kFieldLength = 50;
// The options page that the settings button opens.
constexpr int kOptionsInputPage = 3;

using platform::Hint;

// This is the base dialog width. CaptionRoom adds to it when the unsaved caption would not fit.
constexpr int kWidth = 462;
// What a title bar needs beside its caption: the window icon, the buttons and margins.
constexpr int kTitleBarRoom = 110;

// The room the caption of a file not yet saved asks for beyond the fields' own width.
int CaptionRoom(const QFont& font) {
    // The caption is measured in a bold copy of the font.
    QFont bold = font;
    bold.setBold(true);
    const int caption = QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(EditorCaption(kUnsavedFileName)));
    // For example, a caption 400 px wide gives 400 + 110 - 462 = 48 px of extra room, while one
    // 300 px wide gives a negative number and so 0.
    return std::max(0, caption + kTitleBarRoom - kWidth);
}

// Buttons are right-aligned 140 px from the parent's right edge, so the parent must already have
// its final width, as setFixedSize in BuildForm ensures.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, int y, const char* hint) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(parent->width() - 140, y, 130, 26);
    button->setToolTip(Hint(hint));
    return button;
}

QLabel* Label(QWidget* parent, const char* name, const char* caption, int x, int y, int w = 14) {
    auto* label = new QLabel(QString::fromUtf8(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(x, y, w, 22);
    return label;
}

// The edit spans the group box minus 38 px (26 px on the left, 12 px on the right), so the group
// box must be sized before this is called.
QLineEdit* FieldEdit(QWidget* parent, const char* name, int y) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(26, y, parent->width() - 38, 24);
    edit->setMaxLength(kFieldLength);
    return edit;
}

// Passed to the core as its beep callback.
void Beep() { QApplication::beep(); }

}  // namespace

TEditForm* TEditForm::Instance(QWidget* owner) {
    // The constructor stores itself in editForm, so the pointer from new is not kept here. Once
    // the editor exists, a later owner is ignored.
    if (editForm == nullptr) new TEditForm(owner != nullptr ? owner->window() : nullptr);
    return editForm;
}

TEditForm* TEditForm::Existing() { return editForm; }

TEditForm::TEditForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                          Qt::WindowStaysOnTopHint),
      core_({[this](int row) {
                 // EditDocument is a QPointer and becomes null when its window is destroyed, so
                 // the row redraw is skipped then.
                 if (EditDocument) EditDocument->RefreshRow(row);
             },
             Beep}) {
    editForm = this;
    setObjectName(QStringLiteral("EditForm"));
    setWindowTitle(QString::fromUtf8("Editieren/Eingeben"));
    setModal(false);
    BuildForm();
    // Registers this dialog as the entry-editor link. The destructor removes it again after
    // closing the core.
    SetEntryEditorLink(this);
}

TEditForm::~TEditForm() {
    core_.Close();
    SetEntryEditorLink(nullptr);
    if (editForm == this) editForm = nullptr;
}

void TEditForm::LayOutNumberRow() {
    // Left to right, each as wide as its text needs in this font: the
    // caption, the row number, "/", the count, the empty-row box.
    const QFontMetrics metrics(font());
    // A three-digit sample sets the number widths. For example, if "500" measures 21 px, NRLabel
    // gets max(30, 25) = 30 and VokAnz gets max(40, 33) = 40.
    const int number = metrics.horizontalAdvance(QStringLiteral("500"));
    Label7->resize(std::max(110, Label7->sizeHint().width()), Label7->height());
    NRLabel->setGeometry(Label7->geometry().right() + 1, NRLabel->y(), std::max(30, number + 4), NRLabel->height());
    Label8->setGeometry(NRLabel->geometry().right() + 5, Label8->y(), std::max(8, Label8->sizeHint().width()),
                        Label8->height());
    VokAnz->setGeometry(Label8->geometry().right() + 3, VokAnz->y(), std::max(40, number + 12), VokAnz->height());
    // The empty-row box never starts left of x = 214, its place in BuildForm, and moves right only
    // if the count button grows past it.
    LeerVokBox->setGeometry(std::max(214, VokAnz->geometry().right() + 13), LeerVokBox->y(),
                            std::max(170, LeerVokBox->sizeHint().width()), LeerVokBox->height());
}

void TEditForm::BuildForm() {
    // Wide enough for the whole caption in the title bar; the fields take the extra room.
    const int extra = CaptionRoom(font());
    // Every widget below is placed against this fixed width, so the size must be set first.
    setFixedSize(kWidth + extra, 300);
    FSEditBox = new QGroupBox(QString::fromUtf8("&Fremdsprache"), this);
    FSEditBox->setObjectName(QStringLiteral("FSEditBox"));
    // The group boxes, and so their fields, take all of the extra width.
    FSEditBox->setGeometry(8, 4, 304 + extra, 84);
    lf1 = Label(FSEditBox, "lf1", "1", 8, 22);
    lf2 = Label(FSEditBox, "lf2", "2", 8, 50);
    FSEdit1 = FieldEdit(FSEditBox, "FSEdit1", 22);
    FSEdit2 = FieldEdit(FSEditBox, "FSEdit2", 50);

    MSEditBox = new QGroupBox(QString::fromUtf8("&Muttersprache"), this);
    MSEditBox->setObjectName(QStringLiteral("MSEditBox"));
    MSEditBox->setGeometry(8, 92, 304 + extra, 168);
    lm1 = Label(MSEditBox, "lm1", "1", 8, 22);
    lm2 = Label(MSEditBox, "lm2", "2", 8, 50);
    lm3 = Label(MSEditBox, "lm3", "3", 8, 78);
    lm4 = Label(MSEditBox, "lm4", "4", 8, 106);
    lm5 = Label(MSEditBox, "lm5", "5", 8, 134);
    MSEdit1 = FieldEdit(MSEditBox, "MSEdit1", 22);
    MSEdit2 = FieldEdit(MSEditBox, "MSEdit2", 50);
    MSEdit3 = FieldEdit(MSEditBox, "MSEdit3", 78);
    MSEdit4 = FieldEdit(MSEditBox, "MSEdit4", 106);
    MSEdit5 = FieldEdit(MSEditBox, "MSEdit5", 134);
    // The order matters: indices 0 and 1 are the foreign fields and 2 to 6 the native ones.
    // FieldCharset, FormShow and FieldKey all test k < 2.
    edits_ = {FSEdit1, FSEdit2, MSEdit1, MSEdit2, MSEdit3, MSEdit4, MSEdit5};
    numberLabels_ = {lf1, lf2, lm1, lm2, lm3, lm4, lm5};
    for (int k = 0; k < 7; ++k) {
        edits_[k]->installEventFilter(this);
        // The charset is asked for on each use, so the guard follows whichever document is being
        // edited.
        FieldInput::Guard(edits_[k], [this, k] { return FieldCharset(k); });
    }

    Label7 = Label(this, "Label7", "Vokabel-Nummer: ", 8, 268, 110);
    NRLabel = Label(this, "NRLabel", "", 118, 268, 30);
    NRLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label8 = Label(this, "Label8", "/", 152, 268, 8);
    VokAnz = new QToolButton(this);
    VokAnz->setObjectName(QStringLiteral("VokAnz"));
    VokAnz->setGeometry(162, 266, 40, 26);
    VokAnz->setAutoRaise(true);
    VokAnz->setToolTip(Hint("Klicken Sie hier um zu einer neuen Vokabel zu gelangen|"));
    connect(VokAnz, &QToolButton::clicked, this, &TEditForm::VokAnzClick);

    ButtonNext = Button(this, "ButtonNext", "&Nächste", 8, "Weiterblättern zur nächsten Vokabel|");
    // As the default button, Next is what Enter triggers from a field.
    ButtonNext->setDefault(true);
    ButtonLast = Button(this, "ButtonLast", "&Vorherige", 40, "Zurückblättern zur vorherigen Vokabel|");
    ButtonGoto = Button(this, "ButtonGoto", "&Gehe zu", 72,
                        "Öffnet einen Auswahldialog mit dem man zu bestimmten\rStellen der Vokabeldatei springen kann|");
    ButtonSearch = Button(this, "ButtonSearch", "&Suchen", 104, "Öffnet den Suchen-Dialog|");
    EditOptionenButt = Button(this, "EditOptionenButt", "&Einstellungen", 136, "Öffnet den Optionen-Dialog|");
    ButtonHelp = Button(this, "ButtonHelp", "&Hilfe", 168, "Öffnet die Hilfe zum Thema Vokabeln eingeben|");
    ButtonFertig =
        Button(this, "ButtonFertig", "&OK", 200, "Übernimmt die Änderungen und schließt das Dialogfeld|");
    BitBtn1 = Button(this, "BitBtn1", "Abbrechen", 232,
                     "Schließt das Dialogfeld und verwirft die\rÄnderungen an der aktuellen Vokabel|");
    connect(ButtonNext, &QPushButton::clicked, this, &TEditForm::ButtonNextClick);
    connect(ButtonLast, &QPushButton::clicked, this, &TEditForm::ButtonLastClick);
    connect(ButtonGoto, &QPushButton::clicked, this, &TEditForm::ButtonGotoClick);
    connect(ButtonSearch, &QPushButton::clicked, this, &TEditForm::ButtonSearchClick);
    connect(EditOptionenButt, &QPushButton::clicked, this, &TEditForm::EditOptionenButtClick);
    connect(ButtonHelp, &QPushButton::clicked, this, &TEditForm::ButtonHelpClick);
    connect(ButtonFertig, &QPushButton::clicked, this, &TEditForm::ButtonFertigClick);
    connect(BitBtn1, &QPushButton::clicked, this, &TEditForm::BitBtn1Click);

    LeerVokBox = new QCheckBox(QString::fromUtf8("zu leeren Vok. gehen"), this);
    LeerVokBox->setObjectName(QStringLiteral("LeerVokBox"));
    LeerVokBox->setGeometry(214, 268, 170, 22);
    LeerVokBox->setToolTip(Hint("Wenn dieses Kästchen aktiviert ist suchen die Buttons \"Nächste\"\r"
                                "und \"Vorherige\" in der entsprechenden Richtung nach der nächsten\r"
                                "leeren Vokabel und zeigen diese. Gibt es z.B. bei \"Vorherige\"\r"
                                "keine leere Vokabel vorher bleibt die selbe Vokabel in der Anzeige|"));

    LayOutNumberRow();

    SonderzButton1 = new QToolButton(this);
    SonderzButton1->setObjectName(QStringLiteral("SonderzButton1"));
    // The special-character button sits at the right of the bottom row.
    SonderzButton1->setGeometry(width() - 42, 266, 32, 26);
    SonderzButton1->setFocusPolicy(Qt::NoFocus);
    SonderzButton1->setToolTip(
        Hint("Sonderzeichen einfügen. Für das sichtbare die linke,\rzum Auswählen die rechte Maustaste drücken!|"));
    // The filter catches the right button, which opens the character list instead of clicking.
    SonderzButton1->installEventFilter(this);
    connect(SonderzButton1, &QToolButton::clicked, this, &TEditForm::SonderzButton1Click);
    SonderzTimer1 = new QTimer(this);
    SonderzTimer1->setObjectName(QStringLiteral("SonderzTimer1"));
    // After a right press, the button's text is refreshed from the event loop 10 ms after the
    // press handling has returned.
    SonderzTimer1->setInterval(10);
    SonderzTimer1->setSingleShot(true);
    connect(SonderzTimer1, &QTimer::timeout, this, &TEditForm::SonderzTimer1Timer);

    SetHelpContext(this, 300);
    const std::pair<QWidget*, int> contexts[] = {{ButtonNext, 301}, {ButtonLast, 302},       {ButtonGoto, 303},
                                                 {ButtonSearch, 304}, {EditOptionenButt, 305}, {ButtonFertig, 306}};
    for (const auto& [widget, context] : contexts) SetHelpContext(widget, context);
    // Help contexts: 307 for the two foreign fields, 308 for the five native ones.
    for (QLineEdit* edit : edits_) SetHelpContext(edit, edit == FSEdit1 || edit == FSEdit2 ? 307 : 308);
}

bool TEditForm::EditsDocument(const TMDIChild* window) const {
    // Comparing the core's document as well makes this false once the core is closed or open on
    // another document.
    return window != nullptr && isVisible() && EditDocument == window && core_.Document() == &window->Document();
}

void TEditForm::ShowEditor() {
    // Where the user left it; the first time where a part of it stays in
    // sight beside the windows that stay on top.
    if (place_.has_value()) {
        // place_ is recorded in hideEvent.
        move(*place_);
    } else {
        PlaceFirst();
    }
    show();
    FormShow();
}

void TEditForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // Hides that come from the window system are not recorded; only a hide done by the program
    // saves the position.
    if (!event->spontaneous()) place_ = pos();
}

void TEditForm::PlaceFirst() {
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QScreen* screen = owner != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
    // Without a screen the editor stays where it is.
    if (screen == nullptr) return;
    auto area = [](const QRect& r) { return platform::Area{r.x(), r.y(), r.width(), r.height()}; };
    QRect frame(QPoint(0, 0), size());
    // The editor is centred over a visible owner, otherwise over the screen's free area.
    frame.moveCenter(owner != nullptr && owner->isVisible() ? owner->geometry().center()
                                                             : screen->availableGeometry().center());
    platform::Area placed = area(frame);
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        // Only visible, unminimised stay-on-top windows other than the editor are considered, and
        // each one may shift the placed area in turn.
        if (w == this || !w->isVisible() || w->isMinimized() || !(w->windowFlags() & Qt::WindowStaysOnTopHint)) continue;
        placed = platform::PlacedInSight(placed, area(w->frameGeometry()), area(screen->availableGeometry()));
    }
    move(placed.x, placed.y);
}

void TEditForm::FormShow() {
    if (!EditDocument) {
        // With no document window set, an error is shown and the editor hides instead of opening.
        Dialogs().MessageDlg("AktivKind=NIL", MsgDlgType::Error, platform::mbOK);
        HideEditor();
        return;
    }
    VocabDocument& doc = EditDocument->Document();
    // This is the same unsaved name that CaptionRoom measured, so the caption of an unsaved file
    // fits the title bar.
    EditFileName = doc.FileName.empty() ? kUnsavedFileName : doc.FileName;
    setWindowTitle(QString::fromUtf8(EditorCaption(EditFileName)));
    // A window that goes away while edited takes the editor's hold with it.
    connect(EditDocument.data(), &QObject::destroyed, this, &TEditForm::HideEditor, Qt::UniqueConnection);
    // The core must be open at StartRow before FocusRule and EditUpdate read its row and fields.
    core_.Open(doc, StartRow);
    doc.RefreshGrid();
    FocusRule();
    EditUpdate();

    TFontObject fs;
    FontRecToFont(doc.Fonts.TableFS, fs, &SchriftartenTyp::TableFS);
    TFontObject ms;
    FontRecToFont(doc.Fonts.TableMS, ms, &SchriftartenTyp::TableMS);
    SonderzButton1->setFont(fs.Font);
    SonderzButton1->setText(FieldText(Optionen.Settings.LetztesSonderzeichen, doc.Fonts.TableFS.Charset));
    for (int k = 0; k < 7; ++k) {
        // A "|" is appended and the result cut to 51 bytes, then the tooltip takes the text before
        // the first "|". For example, "Wort" gives "Wort|" and then "Wort", and "a|b" gives just
        // "a".
        const std::string hint = (doc.ColumnNames.Field(k + 1).Get() + "|").substr(0, 51);
        numberLabels_[k]->setToolTip(
            platform::PlainToolTip(FieldText(hint, doc.Fonts.TableHeader.Charset).section(QChar('|'), 0, 0)));
        // Each field in its table font's colour, as in the grid.
        const TFontObject& font = k < 2 ? fs : ms;
        edits_[k]->setFont(font.Font);
        QPalette palette = edits_[k]->palette();
        palette.setColor(QPalette::Text, font.Color);
        edits_[k]->setPalette(palette);
    }
    raise();
    activateWindow();
}

uint8_t TEditForm::FieldCharset(int field) const {
    // Without a document, charset 0 is used.
    if (!EditDocument) return 0;
    const SchriftartenTyp& fonts = EditDocument->Document().Fonts;
    return field < 2 ? fonts.TableFS.Charset : fonts.TableMS.Charset;
}

void TEditForm::ReadEdits() {
    // The text of each field is converted back to bytes in its own charset; ShowEdits does the
    // reverse.
    for (int k = 0; k < 7; ++k) core_.Fields[k] = FieldBytes(edits_[k]->text(), FieldCharset(k));
}

void TEditForm::ShowEdits() {
    for (int k = 0; k < 7; ++k) edits_[k]->setText(FieldText(core_.Fields[k], FieldCharset(k)));
}

void TEditForm::EditUpdate() {
    NRLabel->setText(QString::number(core_.EditRow()));
    VokAnz->setText(QString::number(core_.UsedCount()));
    ShowEdits();
}

void TEditForm::FocusRule() { (Optionen.FremdspracheZuerstAktiv ? FSEdit1 : MSEdit1)->setFocus(); }

// Returns -1 when focus is on anything but a field, such as a button.
int TEditForm::FocusedField() const {
    for (int k = 0; k < 7; ++k) {
        if (edits_[k] == focusWidget()) return k;
    }
    return -1;
}

void TEditForm::ShowCount() {
    if (!EditDocument) return;
    TheDocumentFrame().ShowEntryCount(QString::fromUtf8("Anzahl der Vokabeln: ") +
                                      QString::number(EditDocument->Document().CountCompleteEntries()));
}

void TEditForm::HideEditor() {
    core_.Close();
    hide();
}

void TEditForm::StoreEntry() {
    // Both link calls do nothing while the core has no document open.
    if (core_.Document() == nullptr) return;
    ReadEdits();
    core_.SaveCurrent();
}

void TEditForm::ShowEntry() {
    if (core_.Document() == nullptr) return;
    core_.EditUpdate();
    EditUpdate();
}

// ---- Buttons -------------------------------------------------------------------

void TEditForm::ButtonNextClick() {
    // When the Enter-switch option is on and focus is in a field, Next first fills the gaps: an
    // empty first foreign field gets focus, then an empty first native field. Only when both hold
    // text does it page on.
    if (FocusedField() >= 0 && Optionen.EnterWechseltFSMS) {
        if (FSEdit1->text().isEmpty()) {
            FSEdit1->setFocus();
            return;
        }
        if (MSEdit1->text().isEmpty()) {
            MSEdit1->setFocus();
            return;
        }
    }
    FocusRule();
    ReadEdits();
    // When Next reports false, the shown fields, number and count stay as they were.
    if (!core_.Next(LeerVokBox->isChecked())) return;
    EditUpdate();
    FocusRule();
    ShowCount();
}

void TEditForm::ButtonLastClick() {
    FocusRule();
    ReadEdits();
    // The row before moving, for the check below.
    const int row = core_.EditRow();
    core_.Previous(LeerVokBox->isChecked(), Optionen.BeiVorherigesSpeichern);
    // At row 1 with the box checked nothing moves and the edits stay.
    if (!(LeerVokBox->isChecked() && row <= 1)) EditUpdate();
}

void TEditForm::ButtonFertigClick() {
    ReadEdits();
    // The edits are read before Finish, so the current entry is stored before the editor hides.
    core_.Finish();
    HideEditor();
}

void TEditForm::BitBtn1Click() {
    // Cancel runs without reading the edits, so the typed text is not passed to the core.
    core_.Cancel();
    HideEditor();
}

// Escape, through reject, acts like the Abbrechen button.
void TEditForm::reject() { BitBtn1Click(); }

void TEditForm::closeEvent(QCloseEvent* event) {
    // The title bar's close stores nothing and redraws nothing.
    core_.Close();
    QDialog::closeEvent(event);
}

bool TEditForm::event(QEvent* event) {
    // Alt and a letter of the editor's own before the main window's menus.
    return platform::HandleOwnMnemonic(*this, event) || HandleHelpEvent(this, event) || QDialog::event(event);
}

void TEditForm::ButtonGotoClick() {
    if (EditDocument) {
        // A row outside 1 to kMaxEntries means nothing was chosen, and the editor stays on its
        // entry.
        const int row = GotoForm().Run(EditDocument->Document());
        if (row >= 1 && row <= kMaxEntries) {
            ReadEdits();
            core_.GotoRow(row);
            EditUpdate();
        }
    }
    FocusRule();
}

void TEditForm::ButtonSearchClick() {
    if (EditDocument) {
        TSearchForm* search = TSearchForm::Instance(this);
        search->SearchMode = 0;
        search->ShowFor(EditDocument);
        // ResultRow is read as soon as ShowFor returns; only a row in range is shown.
        const int row = search->ResultRow;
        if (row >= 1 && row <= kMaxEntries) {
            core_.ShowFoundRow(row);
            EditUpdate();
        }
    }
    FocusRule();
}

void TEditForm::VokAnzClick() {
    ReadEdits();
    core_.GotoAfterCount();
    EditUpdate();
    FocusRule();
}

void TEditForm::EditOptionenButtClick() {
    // This opens the options on the input page.
    TheDocumentFrame().ShowOptionsPage(kOptionsInputPage);
    FocusRule();
}

void TEditForm::ButtonHelpClick() {
    TheDocumentFrame().ShowHelpPage("Dialogfelder\\edit.html");
}

// ---- Keys and the special character --------------------------------------------

bool TEditForm::FieldKey(int field, QKeyEvent* key) {
    const QString text = key->text();
    // Only keys that produce exactly one character are handled here; the rest, such as arrows, go
    // to the edit unchanged.
    if (text.size() != 1) return false;
    if (!text[0].isPrint()) {
        // A control key after "*" puts the "*" in and then does its work.
        if (field < 2 && text[0].unicode() < 128 && IsControlKey(char(text[0].unicode()))) {
            char control = char(text[0].unicode());
            // The caret wraps the edit in its field's charset for the caron composition.
            EditFieldCaret caret(*edits_[field], FieldCharset(field));
            ComposeCaronKey(control, caret);
        }
        return false;
    }
    if (text == QStringLiteral(";") && Optionen.SemikolonNaechstesFeld) {
        // A target of -1 lets the semicolon be typed normally.
        const int target = SemicolonTarget(field, Optionen.NurSelbeSprache);
        if (target >= 0) {
            edits_[target]->setFocus();
            return true;
        }
    }
    const std::optional<char> byte = TypedByteOrBeep(text, FieldCharset(field));
    // A character that TypedByteOrBeep turns down is consumed, so nothing is typed.
    if (!byte) return true;
    // The native fields type the byte normally; composing applies only to the two foreign fields.
    if (field >= 2) return false;
    char composed = *byte;
    EditFieldCaret caret(*edits_[field], FieldCharset(field));
    // After ComposeCaronKey, 0 means the key is swallowed, a different byte is inserted in place
    // of the key, and an unchanged byte lets the edit type it.
    ComposeCaronKey(composed, caret);
    if (composed == 0) return true;
    if (composed != *byte) {
        edits_[field]->insert(FieldText(std::string(1, composed), FieldCharset(field)));
        return true;
    }
    return false;
}

void TEditForm::SonderzButton1Click() {
    const int field = FocusedField();
    if (field < 0) return;
    // The button text is turned to bytes in the foreign font's charset, then inserted in the
    // focused field's charset.
    const uint8_t charset = EditDocument ? EditDocument->Document().Fonts.TableFS.Charset : 0;
    const std::string bytes = SpecialCharacterBytes(FieldBytes(SonderzButton1->text(), charset));
    if (bytes.empty()) return;
    QLineEdit* edit = edits_[field];
    const int caret = edit->cursorPosition();
    QString text = edit->text();
    text.insert(caret, FieldText(bytes, FieldCharset(field)));
    // The text is cut to kFieldLength and the caret clamped. For example, with the caret at 50 in
    // a full field, the inserted character is cut off and the caret becomes min(51, 50) = 50.
    edit->setText(text.left(kFieldLength));
    edit->setCursorPosition(std::min(caret + 1, int(edit->text().size())));
}

void TEditForm::SonderzButton1MouseDown(const QPoint& pos) {
    const bool centralEuropean = EditDocument && EditDocument->Document().Fonts.TableFS.Charset == 238;
    specialChosen_ =
        TheDocumentFrame().PopupSpecialCharacters(SonderzButton1->mapToGlobal(pos + QPoint(0, 25)), centralEuropean);
    SonderzTimer1->start();
}

void TEditForm::SonderzTimer1Timer() {
    SonderzTimer1->stop();
    const uint8_t charset = EditDocument ? EditDocument->Document().Fonts.TableFS.Charset : 0;
    SonderzButton1->setText(FieldText(Optionen.Settings.LetztesSonderzeichen, charset));
    // The chosen character is inserted only when a choice was made in the popup.
    if (specialChosen_) SonderzButton1Click();
}

bool TEditForm::eventFilter(QObject* watched, QEvent* event) {
    // A right press is consumed here, so only a left press reaches clicked and inserts the shown
    // character.
    if (watched == SonderzButton1 && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            SonderzButton1MouseDown(mouse->position().toPoint());
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        // Alt and a letter presses the editor's button, never types it.
        if (platform::HandleOwnMnemonic(*this, event)) return true;
        for (int k = 0; k < 7; ++k) {
            // For the fields, FieldKey's result decides whether the edit still sees the key.
            if (watched == edits_[k]) return FieldKey(k, static_cast<QKeyEvent*>(event));
        }
    }
    return QDialog::eventFilter(watched, event);
}
