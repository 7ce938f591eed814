/*
 * Builds the modal vocabulary search dialog and runs searches over the entries of one document
 * window. Instance keeps a single form in searchForm. ShowFor loads the options and the document's
 * entries, fonts and file name through FormShow, then runs the dialog. SearchButtonClick scores
 * the entries and either takes one hit, accepting with ResultRow and ResultField set, or lists
 * every hit for paging through list_. With SearchMode 1 the hits go to walk_ instead, and
 * FindNextHit continues from there later.
 */
#include "documents/ui/searchUnit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include "documents/ui/Childwin.h"
#include "documents/ui/DialogHelp.h"
#include "documents/ui/DocumentFrame.h"
#include "documents/ui/EditFieldCaret.h"
#include "documents/ui/FieldInput.h"
#include "platform/Dialogs.h"
#include "platform/ui/Hints.h"

using platform::Dialogs;
using platform::ModalResult;
using platform::MsgDlgType;

namespace {

// Set by the constructor and cleared by the destructor, so Instance creates a new form after the
// old one is destroyed.
TSearchForm* searchForm = nullptr;

// Beyond this the similarity measure sees nothing more.
constexpr int kSearchTextLength = 255;

using platform::Hint;

// A check box of height 22 at the given place; BuildForm widens it later when its caption needs
// more.
QCheckBox* Check(QWidget* parent, const char* name, const char* caption, int x, int y, int w = 150) {
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(x, y, w, 22);
    return box;
}

// Each button starts at x 508 and 100 wide; BuildForm then moves it into the column it computes.
QPushButton* Button(QWidget* parent, const char* name, const char* caption, int y, const char* hint) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(508, y, 100, 26);
    button->setAutoDefault(false);
    button->setToolTip(Hint(hint));
    return button;
}

// At least the form's width, more when the font needs it.
int WidthFor(const QWidget* w, int least) { return std::max(least, w->sizeHint().width()); }

// Right of the widest of them, plus a gap.
int RightOf(std::initializer_list<const QWidget*> widgets, int gap) {
    // geometry().right() is the last pixel, hence + 1: a widget at x 8, 160 wide, ends at 168, and
    // with gap 12 the result is 180.
    int right = 0;
    for (const QWidget* w : widgets) right = std::max(right, w->geometry().right() + 1);
    return right + gap;
}

// The four paging buttons share the row at y 318, below the memos.
QToolButton* PageButton(QWidget* parent, const char* name, const char* caption, int x, const char* hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromUtf8(caption));
    button->setGeometry(x, 318, 28, 24);
    button->setAutoRaise(true);
    button->setToolTip(Hint(hint));
    return button;
}

QPlainTextEdit* Memo(QWidget* parent, const char* name, int x) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QString::fromLatin1(name));
    memo->setReadOnly(true);
    memo->setGeometry(x, 210, 264, 100);
    return memo;
}

}  // namespace

// Creates the form on the first call, parented to the owner's top-level window or to none; later
// owners are ignored while it lives.
TSearchForm* TSearchForm::Instance(QWidget* owner) {
    // The constructor stores itself in searchForm, so the pointer returned is the new form.
    if (searchForm == nullptr) new TSearchForm(owner != nullptr ? owner->window() : nullptr);
    return searchForm;
}

TSearchForm::TSearchForm(QWidget* parent) : QDialog(parent) {
    searchForm = this;
    setObjectName(QStringLiteral("SearchForm"));
    setWindowTitle(QString::fromUtf8("Vokabel suchen..."));
    setModal(true);
    BuildForm();
}

TSearchForm::~TSearchForm() {
    if (searchForm == this) searchForm = nullptr;
}

void TSearchForm::BuildForm() {
    // Only a starting width; the end of BuildForm widens it to fit the memos and buttons.
    setFixedWidth(616);
    Label1 = new QLabel(QString::fromUtf8("Folgenden Text suchen:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 4, 300, 20);
    SearchText = new QLineEdit(this);
    // The callback returns TextCharset, so the guard always uses the fonts loaded by the latest
    // FormShow.
    FieldInput::Guard(SearchText, [this] { return TextCharset(); });
    SearchText->setObjectName(QStringLiteral("SearchText"));
    SearchText->setGeometry(8, 24, 460, 24);
    SearchText->setMaxLength(kSearchTextLength);
    connect(SearchText, &QLineEdit::textChanged, this,
            [this] { SearchButton->setEnabled(!SearchText->text().isEmpty()); });
    SonderzButton4 = new QToolButton(this);
    SonderzButton4->setObjectName(QStringLiteral("SonderzButton4"));
    SonderzButton4->setGeometry(472, 24, 28, 24);
    // Without focus, clicking leaves the caret in SearchText, where SonderzButton4Click inserts.
    SonderzButton4->setFocusPolicy(Qt::NoFocus);
    SonderzButton4->installEventFilter(this);
    connect(SonderzButton4, &QToolButton::clicked, this, &TSearchForm::SonderzButton4Click);
    SonderzTimer4 = new QTimer(this);
    // Single shot after 10 ms, so SonderzTimer4Timer runs once eventFilter's right-click handling
    // has returned.
    SonderzTimer4->setInterval(10);
    SonderzTimer4->setSingleShot(true);
    connect(SonderzTimer4, &QTimer::timeout, this, &TSearchForm::SonderzTimer4Timer);

    GroupBox1 = new QGroupBox(QString::fromUtf8("Suchen in:"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(8, 54, 160, 72);
    S_FS = Check(GroupBox1, "S_FS", "Fremdsprache", 8, 20, 140);
    S_MS = Check(GroupBox1, "S_MS", "Muttersprache", 8, 44, 140);
    for (QCheckBox* box : {S_FS, S_MS}) box->resize(WidthFor(box, 140), box->height());
    // At least 160, wider when a check box or the group's own size hint needs more.
    GroupBox1->resize(std::max({160, RightOf({S_FS, S_MS}, 12), GroupBox1->sizeHint().width()}), GroupBox1->height());
    // Unchecking either box checks and disables the other, so at least one language is always
    // searched.
    connect(S_FS, &QCheckBox::toggled, this, [this](bool on) { LanguageBoxToggled(S_MS, on); });
    connect(S_MS, &QCheckBox::toggled, this, [this](bool on) { LanguageBoxToggled(S_FS, on); });
    // Wide enough for its caption, which ends before the fuzzy box beside it.
    CaseSensitive = Check(this, "CaseSensitive", "Groß-/Kleinschreibung ignorieren", 8, 150, 228);
    CaseSensitive->resize(WidthFor(CaseSensitive, 228), CaseSensitive->height());
    CaseSensitive->setChecked(true);
    CaseSensitive->setToolTip(Hint("hallo = HaLLo|"));
    // The second column begins right of the first.
    const int column2 = std::max(240, RightOf({GroupBox1, CaseSensitive}, 12));
    S_Teilbed = Check(this, "S_Teilbed", "auch Wortteile", column2, 56, 220);
    S_Teilbed->setToolTip(Hint("findet auch \"computer\" beim Suchen von \"com\"|"));

    TrefferArt = new QGroupBox(QString::fromUtf8("Such-Modus"), this);
    TrefferArt->setObjectName(QStringLiteral("TrefferArt"));
    TrefferArt->setGeometry(column2, 78, 260, 66);
    TrefferArt->setToolTip(Hint("Art der Suche bestimmen|"));
    // Ids 0 and 1 are what TrefferArtIndex and FormShow use: 0 takes the best hit, 1 lists all
    // hits.
    TrefferArtItems = new QButtonGroup(this);
    auto* best = new QRadioButton(QString::fromUtf8("besten Treffer verwenden"), TrefferArt);
    best->setGeometry(8, 18, 240, 20);
    auto* all = new QRadioButton(QString::fromUtf8("Alle Treffer unten anzeigen"), TrefferArt);
    all->setGeometry(8, 40, 240, 20);
    TrefferArtItems->addButton(best, 0);
    TrefferArtItems->addButton(all, 1);
    for (QRadioButton* item : {best, all}) item->resize(WidthFor(item, 240), item->height());
    TrefferArt->resize(std::max({260, RightOf({best, all}, 12), TrefferArt->sizeHint().width()}), TrefferArt->height());

    // Shares TrefferArt's column, level with CaseSensitive; FormShow shows either TrefferArt or
    // this box, by SearchMode.
    AutoFuzzy_SB = Check(this, "AutoFuzzy_SB", "automatisch Fuzzy verwenden", TrefferArt->x(),
                         CaseSensitive->y() - 2, 220);
    S_Teilbed->resize(WidthFor(S_Teilbed, 220), S_Teilbed->height());
    AutoFuzzy_SB->resize(WidthFor(AutoFuzzy_SB, 220), AutoFuzzy_SB->height());
    // The buttons' column right of the second; the search text reaches up to it.
    const int buttonsX = std::max(508, RightOf({S_Teilbed, TrefferArt, AutoFuzzy_SB}, 8));
    SearchText->resize(buttonsX - 48, SearchText->height());
    SonderzButton4->move(SearchText->geometry().right() + 5, SonderzButton4->y());

    SearchButton = Button(this, "SearchButton", "&Suchen", 8, "Sucht nach dem angegebenen Text|");
    SearchButton->setDefault(true);
    SearchOKButton = Button(this, "SearchOKButton", "Übernehmen", 40, "Übernimmt die Vokabel in die Eingabemaske|");
    SearchAbort = Button(this, "SearchAbort", "Abbruch", 72, "Bricht die Suche ab|");
    BitBtn1 = Button(this, "BitBtn1", "&Hilfe", 104, "Hilfe zum Thema Suchen|");
    // Hidden and disabled, yet connected; its handler, UebernehmenClick, also runs from the search
    // and OK paths.
    Uebernehmen = Button(this, "Uebernehmen", "Übernehmen", 136, "|");
    Uebernehmen->hide();
    Uebernehmen->setEnabled(false);
    for (QPushButton* button : {SearchButton, SearchOKButton, SearchAbort, BitBtn1, Uebernehmen}) {
        button->setGeometry(buttonsX, button->y(), WidthFor(button, 100), button->height());
    }
    connect(SearchButton, &QPushButton::clicked, this, &TSearchForm::SearchButtonClick);
    connect(SearchOKButton, &QPushButton::clicked, this, &TSearchForm::SearchOKButtonClick);
    connect(SearchAbort, &QPushButton::clicked, this, &TSearchForm::SearchAbortClick);
    connect(BitBtn1, &QPushButton::clicked, this, [] {
        TheDocumentFrame().ShowHelpPage("Dialogfelder\\suchen.html");
    });
    connect(Uebernehmen, &QPushButton::clicked, this, &TSearchForm::UebernehmenClick);

    Label3 = new QLabel(QString::fromUtf8("Folgende Vokabeln wurden gefunden:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(8, 188, 400, 20);
    // The first memo is as wide as the widest heading of a hit, which must
    // stay on one line; the second stands beside it.
    Memo1 = Memo(this, "Memo1", 8);
    const QString widest = QString::fromUtf8(HitHeading({0.999, kMaxEntries, 1}));
    // The text's advance plus document margin and frame on both sides, plus 4 px.
    const int headingWidth = QFontMetrics(Memo1->font()).horizontalAdvance(widest) +
                             2 * (int(Memo1->document()->documentMargin()) + Memo1->frameWidth()) + 4;
    Memo1->resize(std::max(Memo1->width(), headingWidth), Memo1->height());
    Memo2 = Memo(this, "Memo2", Memo1->geometry().right() + 9);
    // The form grows to fit Memo2 with a 9 px margin and the button column with 8 px.
    setFixedWidth(std::max({width(), Memo2->geometry().right() + 9, RightOf({SearchButton, SearchOKButton}, 8)}));
    s_first = PageButton(this, "s_first", "|<", 8, "Erste/Beste Übereinstimmung|");
    s_prev = PageButton(this, "s_prev", "<", 38, "Vorherige Übereinstimmung|");
    s_next = PageButton(this, "s_next", ">", 68, "Nächste Übereinstimmung|");
    s_last = PageButton(this, "s_last", ">|", 98, "Letzte/Schlechteste Übereinstimmung|");
    connect(s_first, &QToolButton::clicked, this, &TSearchForm::s_firstClick);
    connect(s_prev, &QToolButton::clicked, this, &TSearchForm::s_prevClick);
    connect(s_next, &QToolButton::clicked, this, &TSearchForm::s_nextClick);
    connect(s_last, &QToolButton::clicked, this, &TSearchForm::s_lastClick);

    SetHelpContext(this, 700);
    // Context help ids for single widgets, beside the form's own 700.
    const std::pair<QWidget*, int> contexts[] = {
        {SearchText, 701},   {S_FS, 702},           {S_MS, 703},        {S_Teilbed, 704},
        {TrefferArt, 705},   {CaseSensitive, 706},  {SearchButton, 707}, {SearchOKButton, 708},
        {SearchAbort, 709},  {Memo1, 710},          {Memo2, 711},
    };
    for (const auto& [widget, context] : contexts) SetHelpContext(widget, context);
}

// Unchecking the sender checks the other box and locks it; checking the sender unlocks it again.
void TSearchForm::LanguageBoxToggled(QCheckBox* other, bool checked) {
    if (checked) {
        other->setEnabled(true);
    } else {
        other->setChecked(true);
        other->setEnabled(false);
    }
}

// No checked radio button (-1) counts as best-hit mode.
int TSearchForm::TrefferArtIndex() const { return TrefferArtItems->checkedId() == 1 ? 1 : 0; }

uint8_t TSearchForm::TextCharset() const { return searchFonts_.TableFS.Charset; }

void TSearchForm::SetHeightInLines(int lines) {
    // The short form leaves the result area out, never the check boxes above
    // it; the long one shows all of it, its page buttons too.
    const bool results = lines > 12;
    for (QWidget* w : {static_cast<QWidget*>(Label3), static_cast<QWidget*>(Memo1), static_cast<QWidget*>(Memo2),
                       static_cast<QWidget*>(s_first), static_cast<QWidget*>(s_prev), static_cast<QWidget*>(s_next),
                       static_cast<QWidget*>(s_last)}) {
        w->setVisible(results);
    }
    int bottom = 0;
    for (const QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // isVisibleTo counts children that will show even while the form itself is hidden.
        if (!w->isWindow() && w->isVisibleTo(this)) bottom = std::max(bottom, w->geometry().bottom() + 1);
    }
    setFixedHeight(std::max(lines * QFontMetrics(font()).height(), bottom + 6));
}

void TSearchForm::ShowFor(TMDIChild* window) {
    // A null window leaves the form unshown; otherwise the call blocks until the dialog closes.
    if (window == nullptr) return;
    searched_ = window;
    FormShow();
    exec();
}

void TSearchForm::FormShow() {
    const SettingsTyp& s = Optionen.Settings;
    S_FS->setEnabled(true);
    S_MS->setEnabled(true);
    // setChecked emits toggled only on a change, so the two lines below apply the language rule to
    // a box that stays unchecked. With both settings off, S_MS ends checked and disabled and S_FS
    // unchecked.
    S_FS->setChecked(s.SearchInFS);
    S_MS->setChecked(s.SearchInMS);
    if (!S_FS->isChecked()) LanguageBoxToggled(S_MS, false);
    if (!S_MS->isChecked()) LanguageBoxToggled(S_FS, false);
    S_Teilbed->setChecked(s.SearchTeil);
    CaseSensitive->setChecked(s.SucheGrossKleinIgnorieren);
    AutoFuzzy_SB->setChecked(s.SearchAutoFuzzy);
    TrefferArtItems->button(s.AlleTrefferZeigen ? 1 : 0)->setChecked(true);
    // Mode 1 hides the hit-mode choice and offers auto fuzzy instead.
    TrefferArt->setVisible(SearchMode != 1);
    AutoFuzzy_SB->setVisible(SearchMode == 1);

    for (QWidget* w : {static_cast<QWidget*>(s_first), static_cast<QWidget*>(s_prev),
                       static_cast<QWidget*>(s_next), static_cast<QWidget*>(s_last),
                       static_cast<QWidget*>(SearchOKButton)}) {
        w->setEnabled(false);
    }
    // Each show starts without hits or results, with paging and OK disabled and in the short
    // 12-line form.
    list_ = HitList{};
    ResultRow = 0;
    ResultField = 0;
    Memo1->clear();
    Memo2->clear();
    SetHeightInLines(12);

    const VocabDocument& doc = searched_->Document();
    // Searches run on what is taken here; FindNextHit compares the file name to notice another
    // document.
    SearchEntries = doc.Entries;
    SearchFileName = doc.FileName;
    searchFonts_ = doc.Fonts;

    FocusSearchText();
    SonderzButton4->setText(FieldText(Optionen.Settings.LetztesSonderzeichen, TextCharset()));

    const uint8_t header = doc.Fonts.TableHeader.Charset;
    auto name = [&](int k) { return FieldText(doc.ColumnNames.Field(k).Get(), header); };
    S_FS->setToolTip(platform::PlainToolTip(name(1) + '\n' + name(2)));
    QStringList ms;
    for (int k = 3; k <= 7; ++k) ms << name(k);
    S_MS->setToolTip(platform::PlainToolTip(ms.join('\n')));
    // Set here because text kept from the last show emits no textChanged.
    SearchButton->setEnabled(!SearchText->text().isEmpty());
}

void TSearchForm::FocusSearchText() {
    SearchText->setFocus();
    SearchText->selectAll();
}

void TSearchForm::UebernehmenClick() {
    // Stores the options; the hit mode goes to ListeAlleTrefferZeigen in SearchMode 1 and to
    // AlleTrefferZeigen otherwise.
    SettingsTyp& s = Optionen.Settings;
    s.SearchInFS = S_FS->isChecked();
    s.SearchInMS = S_MS->isChecked();
    s.SearchTeil = S_Teilbed->isChecked();
    s.SucheGrossKleinIgnorieren = CaseSensitive->isChecked();
    s.SearchAutoFuzzy = AutoFuzzy_SB->isChecked();
    (SearchMode == 1 ? s.ListeAlleTrefferZeigen : s.AlleTrefferZeigen) = TrefferArtIndex() == 1;
}

void TSearchForm::Take(const SearchHit& hit) {
    ResultRow = hit.Row;
    ResultField = hit.Field;
    // accept ends ShowFor's exec with ResultRow and ResultField set.
    accept();
}

void TSearchForm::SearchButtonClick() {
    // The text becomes bytes in the foreign-language charset before preparing; an empty prepared
    // text beeps and searches nothing.
    const std::string text = FieldBytes(SearchText->text(), TextCharset());
    const std::string prepared = PrepareSearchText(text, CaseSensitive->isChecked());
    if (prepared.empty()) {
        QApplication::beep();
        return;
    }
    // The options are stored first, so the SearchAutoFuzzy read below matches the check box.
    UebernehmenClick();
    const SearchSettings settings{S_FS->isChecked(), S_MS->isChecked(), S_Teilbed->isChecked(),
                                  CaseSensitive->isChecked()};
    const SearchHitArray hits = ScoreEntries(SearchEntries, prepared, settings);
    if (SearchMode == 1) {
        // walk_ keeps the hits for FindNextHit. With no hit a message appears and an exact hit is
        // taken at once. Fuzzy-only hits are taken when auto fuzzy is on or the user agrees.
        switch (walk_.Collect(hits)) {
            case HitWalk::First::None:
                Dialogs().MessageDlg("Keine Übereinstimmung gefunden, auch nicht unter Verwendung der Fuzzy-Logik!",
                                     MsgDlgType::Information, platform::mbOK);
                FocusSearchText();
                return;
            case HitWalk::First::Exact:
                Take(walk_.TakeFirstExact());
                return;
            case HitWalk::First::FuzzyOnly:
                if (Optionen.Settings.SearchAutoFuzzy ||
                    Dialogs().MessageDlg("Keine exakte Übereinstimmung gefunden. Fuzzy-Logik einsetzen?",
                                         MsgDlgType::Information, platform::mbYes | platform::mbNo) ==
                        ModalResult::Yes) {
                    Take(walk_.TakeFirstFuzzy());
                } else {
                    FocusSearchText();
                }
                return;
        }
    }
    // Best-hit mode ends the dialog with the best hit; list mode keeps it open and grows it to 25
    // lines.
    if (TrefferArtIndex() == 0) {
        Take(BestHit(hits));
        return;
    }
    list_.Start(hits, SearchEntries);
    SearchOKButton->setEnabled(!list_.Empty());
    EnablePaging();
    SetHeightInLines(25);
    ShowHit();
}

void TSearchForm::EnablePaging() {
    s_first->setEnabled(list_.FirstEnabled());
    s_prev->setEnabled(list_.PreviousEnabled());
    s_next->setEnabled(list_.NextEnabled());
    s_last->setEnabled(list_.LastEnabled());
}

void TSearchForm::ShowHit() {
    // With an empty list both memos are just cleared.
    if (list_.Empty()) {
        Memo1->clear();
        Memo2->clear();
        return;
    }
    const SearchHit& hit = list_.Shown();
    const VokabelTyp& entry = SearchEntries[hit.Row];
    QString heading = QString::fromUtf8(HitHeading(hit));
    const std::string fs = HitFieldLines(entry, true);
    // The heading and the foreign-language lines share Memo1, while Memo2 gets the mother-tongue
    // lines, each in its own table font's charset.
    if (!fs.empty()) heading += '\n' + FieldText(fs, searchFonts_.TableFS.Charset);
    Memo1->setPlainText(heading);
    Memo2->setPlainText(FieldText(HitFieldLines(entry, false), searchFonts_.TableMS.Charset));
}

// Each paging button moves the shown hit, then refreshes the buttons and the memos.
void TSearchForm::s_firstClick() {
    list_.ToFirst();
    EnablePaging();
    ShowHit();
}

void TSearchForm::s_prevClick() {
    list_.ToPrevious();
    EnablePaging();
    ShowHit();
}

void TSearchForm::s_nextClick() {
    list_.ToNext();
    EnablePaging();
    ShowHit();
}

void TSearchForm::s_lastClick() {
    list_.ToLast();
    EnablePaging();
    ShowHit();
}

void TSearchForm::SearchOKButtonClick() {
    // The settings are stored even when no hit is shown.
    UebernehmenClick();
    if (list_.Empty()) return;
    Take(list_.Shown());
}

void TSearchForm::SearchAbortClick() {
    // Only ResultRow is reset; ResultField keeps its last value.
    ResultRow = 0;
    QDialog::reject();
}

// Escape and the close button also go through SearchAbortClick.
void TSearchForm::reject() { SearchAbortClick(); }

bool TSearchForm::FindNextHit(TMDIChild* window) {
    // Continues the mode-1 walk in the same window and file, returning true with the result set.
    // For another window or file it opens that window's search and returns false.
    if (window == nullptr) return false;
    // Another window, even one without a name like the searched one.
    if (searched_ != window || window->Document().FileName != SearchFileName) {
        window->Suchen1Click();
        return false;
    }
    const SearchHit hit = walk_.FindNextHit(Optionen.Settings.SearchAutoFuzzy);
    ResultRow = hit.Row;
    ResultField = hit.Field;
    return true;
}

// ---- The special character ----------------------------------------------------

void TSearchForm::SonderzButton4Click() {
    // Inserts the shown character at the caret and cuts to 255: with 255 characters and the caret
    // at 10, the last character drops and the caret ends at 11.
    const int caret = SearchText->cursorPosition();
    const QString character = SonderzButton4->text();
    QString text = SearchText->text();
    text.insert(caret, character);
    SearchText->setText(text.left(kSearchTextLength));
    SearchText->setCursorPosition(std::min(caret + int(character.size()), int(SearchText->text().size())));
}

void TSearchForm::SonderzTimer4Timer() {
    SonderzTimer4->stop();
    // The popup may have changed LetztesSonderzeichen, so the caption is refreshed; the character
    // is inserted only if one was chosen.
    SonderzButton4->setText(FieldText(Optionen.Settings.LetztesSonderzeichen, TextCharset()));
    if (specialChosen_) SonderzButton4Click();
}

bool TSearchForm::event(QEvent* event) { return HandleHelpEvent(this, event) || QDialog::event(event); }

bool TSearchForm::eventFilter(QObject* watched, QEvent* event) {
    // A right press opens the special-character popup 25 px below the cursor and is consumed, so
    // the button does not react to it; left clicks reach the button as usual.
    if (watched == SonderzButton4 && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // Always the Western popup here.
            specialChosen_ = TheDocumentFrame().PopupSpecialCharacters(
                SonderzButton4->mapToGlobal(mouse->position().toPoint() + QPoint(0, 25)), false);
            SonderzTimer4->start();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
