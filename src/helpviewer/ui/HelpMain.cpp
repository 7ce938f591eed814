/*
 * Builds and drives the help viewer's main window around an HTML pane: a tool row, a splitter with
 * a search/history tab pane beside the viewer, a status line for the link under the mouse, and
 * menus. The constructor builds the widgets first and the menus second, then applies stored
 * settings through the menu actions, so that order is needed. The first page opens from a zero
 * timer after the first show, and pages handed over by another start arrive through
 * OnCommandLineReceived. Each history change of the viewer rebuilds both the 128 fixed history
 * menu actions and the history list, and search results are kept in results_ row for row with the
 * search list. Most user actions run inside Guard, which turns a std::exception into an error box,
 * and wheel events over the viewer are caught by an application-wide filter and replayed as arrow
 * keys.
 */
#include "helpviewer/ui/HelpMain.h"

#include "frame/CommandLine.h"
#include "frame/HelpContexts.h"
#include "frame/InstanceManager.h"
#include "frame/ui/InstanceManagerQt.h"
#include "helpviewer/HelpTexts.h"
#include "platform/CodePage.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/WindowFront.h"
#include "platform/ui/WindowStacking.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <exception>

namespace helpviewer {

namespace {

// Page texts, titles and links arrive as Windows-1252 bytes; they are converted to UTF-8 before
// becoming a QString.
QString FromPage(const std::string& bytes) {
    return QString::fromStdString(platform::BytesToUtf8(platform::CodePage::Cp1252, bytes));
}

// Rows of one fixed height, 400 pixels wide: a line longer than the pane is
// scrolled to, not shortened.
class FixedRowHeight : public QStyledItemDelegate {
public:
    FixedRowHeight(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    // The option and index are ignored, so every row gets the same size whatever its text.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {400, height_}; }

private:
    int height_;
};

// A list box whose click also comes from the keyboard: when a key moves the
// current row, and on Enter.
class KeyboardListBox : public QListWidget {
public:
    KeyboardListBox(QWidget* parent, int rowHeight) : QListWidget(parent) {
        // With uniform sizes the view can take one row's size for all rows, which matches the
        // delegate's fixed height.
        setUniformItemSizes(true);
        setTextElideMode(Qt::ElideNone);
        setItemDelegate(new FixedRowHeight(rowHeight, this));
    }
    std::function<void(int row, bool enter)> OnKeyClick;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // The row is read before the base handling so that a key that moves the current row can be
        // told apart from one that does not.
        const int before = currentRow();
        QListWidget::keyPressEvent(event);
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // Accepted, the Enter key does not travel on to the parent widgets.
        if (enter) event->accept();
        // A key that leaves the row unchanged, such as Up on the first row, gives no click unless
        // it is Enter; an empty list (row −1) never gives one.
        if ((enter || currentRow() != before) && currentRow() >= 0 && OnKeyClick) OnKeyClick(currentRow(), enter);
    }
};

// A speed button with its glyph beside the caption; wider than 80 pixels
// only where the caption needs it.
QToolButton* Button(QWidget* parent, QHBoxLayout* row, const char* text, const QIcon& glyph) {
    auto* b = new QToolButton(parent);
    b->setText(QString::fromUtf8(text));
    b->setIcon(glyph);
    b->setIconSize(QSize(16, 16));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setFixedHeight(22);
    b->setMinimumWidth(80);
    row->addWidget(b);
    return b;
}

}  // namespace

THelpMainForm::THelpMainForm(platform::TRegistry& registry, std::string firstPage, QWidget* parent)
    : QMainWindow(parent), registry_(registry), firstPage_(std::move(firstPage)) {
    setWindowTitle(QString::fromUtf8(kHelpTitle));
    QApplication::setWindowIcon(platform::HelpViewerIcon());
    setGeometry(152, 110, 818, 531);
    // Both paths are set before the widgets and menus are built, since their handlers read them
    // later.
    DefaultPagePath = platform::ProgramFile("Hilfe/index.html");
    HelpFolder = platform::ProgramFile("Hilfe");
    BuildWidgets();
    BuildMenus();

    // Cleared again in the destructor, so the handler cannot reach a destroyed window.
    OnCommandLineReceived = [this] { OpenHandedOverPage(ReceivedCommandLine); };
    // The filter sees every object's events; only wheel events are handled, and the destructor
    // removes it.
    qApp->installEventFilter(this);

    Viewer->OnHotSpotCovered = [this](const std::string& src) { StatusLabel->setText(FromPage(src)); };
    // Only shell links are marked handled and passed to OnOpenExternally; any other link is left
    // to the viewer.
    Viewer->OnHotSpotClick = [this](const std::string& src, bool& handled) {
        if (!IsShellLink(src)) return;
        if (OnOpenExternally) OnOpenExternally(src);
        handled = true;
    };
    Viewer->OnHistoryChange = [this] { ViewerHistoryChange(); };
    Viewer->OnKeyPress = [this](int ch) {
        if (ch == 8) BackClick();
    };
    Viewer->SetBorderStyle(htmlengine::THTMLBorderStyle::htNone);
    // 128 matches the fixed count of history menu actions built in BuildMenus and the cap used in
    // ViewerHistoryChange.
    Viewer->SetHistoryMaxCount(128);
    // Hidden at start, so PageControlResize returns at once and leaves both toggle buttons
    // unchecked.
    PageControl->hide();
    PageControlResize();

    TViewerSettings settings;
    // The stored settings are applied through vg and the size actions, which exist only after
    // BuildMenus.
    LoadViewerSettings(registry_, settings);
    vg->setChecked(settings.StayOnTop);
    N141Click(settings.FontSize);
    ApplyStayOnTop();
    platform::InFrontWhileActive(this);
}

THelpMainForm::~THelpMainForm() {
    qApp->removeEventFilter(this);
    OnCommandLineReceived = nullptr;
}

void THelpMainForm::BuildWidgets() {
    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* top = new QWidget(central);
    top->setFixedHeight(24);
    auto* row = new QHBoxLayout(top);
    row->setContentsMargins(1, 1, 1, 1);
    row->setSpacing(0);
    // Each glyph comes from platform::Glyph with two names given.
    BackButton = Button(top, row, "Zurück", platform::Glyph("go-previous", "zurueck"));
    ForwardButton = Button(top, row, "Vorwärts", platform::Glyph("go-next", "vorwaerts"));
    row->addSpacing(24);
    InhaltButton = Button(top, row, "Inhalt", platform::Glyph("go-home", "inhalt"));
    row->addSpacing(24);
    SearchToolButton = Button(top, row, "Suchen", platform::Glyph("edit-find", "suchen"));
    HistoryToolButton = Button(top, row, "Verlauf", platform::Glyph("document-open-recent", "verlauf"));
    SearchToolButton->setCheckable(true);
    HistoryToolButton->setCheckable(true);
    row->addSpacing(24);
    EndButton = Button(top, row, "Ende (ESC)", platform::Glyph("application-exit", "ende"));
    ReloadButton = Button(top, row, "Neu laden", platform::Glyph("view-refresh", "neuladen"));
    // Hidden here, the reload stays reachable through the F5 menu item.
    ReloadButton->hide();
    row->addStretch();
    column->addWidget(top);

    Splitter = new QSplitter(central);
    Splitter->setHandleWidth(3);
    // The tab pane is the splitter's first child and the viewer its second, so stretch factor 1 on
    // index 1 gives the viewer all extra width when the window grows.
    PageControl = new QTabWidget(Splitter);
    SuchenSheet = new QWidget;
    auto* s = new QVBoxLayout(SuchenSheet);
    auto* label = new QLabel(QString::fromUtf8("Such&text:"), SuchenSheet);
    SearchEdit = new QLineEdit(SuchenSheet);
    label->setBuddy(SearchEdit);
    SearchButton = new QPushButton(QString::fromUtf8("&Suchen"), SuchenSheet);
    SearchButton->setFixedSize(60, 23);
    auto* line = new QHBoxLayout;
    line->addWidget(SearchEdit);
    line->addWidget(SearchButton);
    auto* searchBox = new KeyboardListBox(SuchenSheet, 16);
    SearchBox = searchBox;
    s->addWidget(label);
    s->addLayout(line);
    s->addWidget(SearchBox);
    HistorySheet = new QWidget;
    auto* h = new QVBoxLayout(HistorySheet);
    auto* historyBox = new KeyboardListBox(HistorySheet, 13);
    HistoryBox = historyBox;
    h->addWidget(HistoryBox);
    PageControl->addTab(SuchenSheet, QString::fromUtf8("&Suchen"));
    PageControl->addTab(HistorySheet, QString::fromUtf8("&Verlauf"));
    Viewer = new htmlengine::THtmlPane(Splitter);
    Splitter->setStretchFactor(1, 1);
    // The pane opens 201 wide, whatever its contents would ask for.
    Splitter->setSizes({201, width() - 201 - Splitter->handleWidth()});
    column->addWidget(Splitter, 1);
    setCentralWidget(central);
    StatusLabel = new QLabel(this);
    // Plain text keeps a link address from being read as markup.
    StatusLabel->setTextFormat(Qt::PlainText);  // the link under the mouse
    statusBar()->addWidget(StatusLabel, 1);

    connect(BackButton, &QToolButton::clicked, this, [this] { Guard([this] { BackClick(); }); });
    connect(ForwardButton, &QToolButton::clicked, this, [this] { Guard([this] { ForwardClick(); }); });
    connect(InhaltButton, &QToolButton::clicked, this, [this] { Guard([this] { InhaltButtonClick(); }); });
    connect(SearchToolButton, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(HistoryToolButton, &QToolButton::clicked, this, [this] { SpeedButton4Click(); });
    // Closing through close() runs closeEvent, which saves the settings.
    connect(EndButton, &QToolButton::clicked, this, &QWidget::close);
    connect(ReloadButton, &QToolButton::clicked, this, [this] { Guard([this] { ReloadButtonClick(); }); });
    connect(SearchButton, &QPushButton::clicked, this, [this] { Guard([this] { SearchButtonClick(); }); });
    connect(SearchEdit, &QLineEdit::returnPressed, this, [this] { Guard([this] { SearchButtonClick(); }); });
    connect(SearchBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Guard([this, item] { SearchBoxClick(SearchBox->row(item)); }); });
    searchBox->OnKeyClick = [this](int row, bool enter) {
        // The row is clicked before the focus moves, so the opened page is already loaded when
        // Enter sends the keyboard to the viewer.
        Guard([this, row] { SearchBoxClick(row); });
        // Stepping through the results keeps the list at hand; Enter goes to
        // the page, also when the page shown is already the row's.
        if (enter) Viewer->setFocus();
        else SearchBox->setFocus();
    };
    connect(HistoryBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { Guard([this, item] { HistoryBoxClick(HistoryBox->row(item)); }); });
    // The history list ignores the Enter flag: HistoryBoxClick itself puts the focus back on the
    // list.
    historyBox->OnKeyClick = [this](int row, bool) { Guard([this, row] { HistoryBoxClick(row); }); };
    // Switching tabs or dragging the splitter re-syncs the two toggle buttons with the pane shown.
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageControlResize(); });
    connect(Splitter, &QSplitter::splitterMoved, this, [this] { PageControlResize(); });
}

void THelpMainForm::BuildMenus() {
    QMenu* datei = menuBar()->addMenu(QString::fromUtf8("&Datei"));
    datei->addAction(QString::fromUtf8("&Öffnen..."), QKeySequence(Qt::CTRL | Qt::Key_O), this,
                     [this] { Guard([this] { ffnen1Click(); }); });
    datei->addSeparator();
    datei->addAction(QString::fromUtf8("&Inhalt"), QKeySequence(Qt::CTRL | Qt::Key_I), this,
                     [this] { Guard([this] { InhaltButtonClick(); }); });
    datei->addAction(QString::fromUtf8("&Neu laden"), QKeySequence(Qt::Key_F5), this,
                     [this] { Guard([this] { ReloadButtonClick(); }); });
    datei->addSeparator();
    datei->addAction(QString::fromUtf8("&Beenden"), QKeySequence(Qt::ALT | Qt::Key_F4), this, &QWidget::close);

    HistoryMenuItem = menuBar()->addMenu(QString::fromUtf8("&Verlauf"));
    HistoryMenuItem->setEnabled(false);
    // The actions are made once, hidden, and only relabelled and shown by ViewerHistoryChange;
    // action i always goes to history entry i.
    for (int i = 0; i < 128; ++i) {
        QAction* item = HistoryMenuItem->addAction(QString());
        item->setCheckable(true);
        item->setVisible(false);
        connect(item, &QAction::triggered, this, [this, i] { Guard([this, i] { HistoryItemClick(i); }); });
        HistoryItems[size_t(i)] = item;
    }

    QMenu* optionen = menuBar()->addMenu(QString::fromUtf8("&Optionen"));
    QMenu* size = optionen->addMenu(QString::fromUtf8("&Schriftgröße"));
    // A QActionGroup is exclusive by default, so checking one size unchecks the others.
    sizes_ = new QActionGroup(this);
    auto sizeItem = [&](const char* text, int points) {
        QAction* a = size->addAction(QString::fromUtf8(text));
        a->setCheckable(true);
        sizes_->addAction(a);
        connect(a, &QAction::triggered, this, [this, points] { N141Click(points); });
        return a;
    };
    N101 = sizeItem("10 pt", 10);
    N121 = sizeItem("12 pt", 12);
    N141 = sizeItem("14 pt", 14);
    // 12 pt is checked until the stored size is applied in the constructor.
    N121->setChecked(true);
    vg = optionen->addAction(QString::fromUtf8("Immer im &Vordergrund"));
    vg->setCheckable(true);
    connect(vg, &QAction::triggered, this, [this](bool on) { vgClick(on); });

    QMenu* hilfe = menuBar()->addMenu(QString::fromUtf8("&Hilfe"));
    HilfezumProgramm1 = hilfe->addAction(QString::fromUtf8("Hilfe zum Programm"), this, [this] {
        Guard([this] {
            Viewer->OpenHtmlFile(platform::ProgramFile("Hilfe/help.html"));
            UpdateViewerCaption();
        });
    });
    HilfezumProgramm1->setVisible(false);
    hilfe->addAction(QString::fromUtf8("&Info..."), this, [this] { Guard([this] { ShowAboutPage(); }); });
}

// Only std::exception is caught; the message goes to the dialogs installed for the program.
void THelpMainForm::Guard(const std::function<void()>& action) {
    try {
        action();
    } catch (const std::exception& e) {
        platform::Dialogs().ShowException(e.what());
    }
}

// ---- start and end

void THelpMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // shown_ makes the first page open only on the first show, not on a later show after hiding.
    if (shown_) return;
    shown_ = true;
    // From the event loop, so an error box about the page runs inside it.
    QTimer::singleShot(0, this, [this] { Guard([this] { FormShow(); }); });
}

void THelpMainForm::FormShow() {
    // No existence test here: a missing page is reported by the viewer.
    Viewer->OpenHtmlFile(firstPage_.empty() ? DefaultPagePath : firstPage_);
    PageControlResize();
}

void THelpMainForm::closeEvent(QCloseEvent* event) {
    InstanceClose instance;
    TViewerSettings settings;
    settings.StayOnTop = vg->isChecked();
    // Read back from the checked action: 14, else 12, else 10.
    settings.FontSize = N141->isChecked() ? 14 : N121->isChecked() ? 12 : 10;
    // A failure is shown, and the close goes on; a page handed over
    // meanwhile keeps the window open.
    Guard([&] { SaveViewerSettings(registry_, settings); });
    if (!instance.StopAnswering()) {
        event->ignore();
        return;
    }
    event->accept();
}

void THelpMainForm::keyPressEvent(QKeyEvent* event) {
    // Escape closes through close(), so the settings are saved as with the End button.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// ---- pages and history

void THelpMainForm::InhaltButtonClick() {
    Viewer->OpenHtmlFile(DefaultPagePath);
    UpdateViewerCaption();
}

void THelpMainForm::ReloadButtonClick() { Viewer->ReloadDocument(); }
// Back moves to the next higher history index and forward to the next lower one, counted from the
// viewer's cursor.
void THelpMainForm::BackClick() { Viewer->GoToHistoryEntry(Viewer->HistoryCursor() + 1); }
void THelpMainForm::ForwardClick() { Viewer->GoToHistoryEntry(Viewer->HistoryCursor() - 1); }
void THelpMainForm::HistoryItemClick(int index) { Viewer->GoToHistoryEntry(index); }

void THelpMainForm::HistoryBoxClick(int row) {
    Viewer->GoToHistoryEntry(row);
    // The focus returns to the list so that the arrow keys go on stepping through it.
    HistoryBox->setFocus();
}

void THelpMainForm::ffnen1Click() {
    platform::FileDialogRequest request;
    // Description and pattern alternate, separated by "|".
    request.filter = "HTML Dateien (*.htm;*.html)|*.htm;*.html|Alle Dateien (*.*)|*.*";
    // The dialog starts in the folder of the page shown, when a file is loaded.
    if (!Viewer->LoadedFileName().empty()) request.initialDir = htmlengine::FolderOf(Viewer->LoadedFileName());
    const platform::FileDialogResult result = platform::Dialogs().OpenFileDialog(request);
    // A cancelled dialog or an empty choice leaves the page as it is.
    if (!result.accepted || result.files.empty()) return;
    Viewer->OpenHtmlFile(result.files.front());
    // Pages picked by file or by search show their bare page title; the contents, about and
    // history paths go through ViewerCaption.
    SetBareCaption();
}

void THelpMainForm::ViewerHistoryChange() {
    const auto& entries = Viewer->History().Entries;
    const int count = int(entries.size());
    // With no entries the whole menu is disabled instead of showing an empty list.
    HistoryMenuItem->setEnabled(count > 0);
    for (int i = 0; i < 128; ++i) {
        QAction* item = HistoryItems[size_t(i)];
        if (i < count) {
            const auto& e = entries[size_t(i)];
            // An "&" of a title would become an accelerator.
            item->setText(FromPage(HistoryItemCaption(e.File, e.Title)).replace(u'&', QStringLiteral("&&")));
            // The checked action marks the entry at the viewer's history cursor.
            item->setChecked(i == Viewer->HistoryCursor());
            item->setVisible(true);
        } else {
            item->setVisible(false);
        }
    }
    HistoryBox->clear();
    // The list shows the titles only, while the menu uses HistoryItemCaption with file and title.
    for (int i = 0; i < std::min(count, 128); ++i) HistoryBox->addItem(FromPage(entries[size_t(i)].Title));
    // The shown page is the list's current row, so the keys step on from there.
    HistoryBox->setCurrentRow(Viewer->HistoryCursor());
    UpdateViewerCaption();
    // The focus ends on the viewer after each history change, so the keys scroll the page.
    Viewer->setFocus();
}

void THelpMainForm::UpdateViewerCaption() { setWindowTitle(FromPage(ViewerCaption(Viewer->PageTitle()))); }
void THelpMainForm::SetBareCaption() { setWindowTitle(FromPage(Viewer->PageTitle())); }

void THelpMainForm::ShowAboutPage() {
    const std::string page = AboutPage();
    // The about page is shown from memory, not opened from a file.
    Viewer->ShowHtmlBuffer(page.data(), int32_t(page.size()));
    UpdateViewerCaption();
}

void THelpMainForm::OpenHandedOverPage(const std::string& commandLine) {
    const HelpViewerArguments handedOver = HandedOverHelpArguments(commandLine);
    if (handedOver.request == HelpRequest::User) {
        // Only a request marked as from the user brings the window to the front, with the user
        // time handed over.
        platform::BringToFront(this, handedOver.userTime);
    } else {
        // A page the program opens on its own comes into sight and leaves
        // the keyboard where it is.
        platform::BringIntoSight(this);
    }
    for (const std::string& page : HandedOverFilesToOpen(commandLine, OwnExecutablePath()))
        Guard([this, &page] { Viewer->OpenHtmlFile(page); });
}

// ---- options

void THelpMainForm::N141Click(int size) {
    // Any size goes to the viewer, but only 10 and 14 check their own action; any other size, e.g.
    // 11, checks the 12 pt action.
    Viewer->SetDefFontSize(size);
    (size == 10 ? N101 : size == 14 ? N141 : N121)->setChecked(true);
}

void THelpMainForm::vgClick(bool checked) {
    // Setting the check again keeps vg in step when this is called from other code than its own
    // trigger.
    vg->setChecked(checked);
    ApplyStayOnTop();
}

void THelpMainForm::ApplyStayOnTop() { platform::StaysOnTop(this, vg->isChecked()); }

// ---- search and history pane

void THelpMainForm::SearchButtonClick() {
    SearchBox->clear();
    // Both are cleared first, so a search text that cannot be converted leaves an empty list and
    // no results.
    results_.clear();
    // The pages are Windows-1252; a character without a code there matches nothing.
    if (const auto text = platform::Utf8ToBytes(platform::CodePage::Cp1252, SearchEdit->text().toStdString()))
        results_ = SearchHelpFolder(HelpFolder, *text);
    // Row i of the list shows results_[i], which SearchBoxClick relies on.
    for (const TSearchResult& r : results_) SearchBox->addItem(FromPage(ShownPart(r.Line)));
}

void THelpMainForm::SearchBoxClick(int row) {
    // A row outside the results, e.g. −1 or a stale row, opens nothing.
    if (row < 0 || row >= int(results_.size())) return;
    // The path is kept beside the line: an "@" in a title cannot cut it.
    Viewer->OpenHtmlFile(results_[size_t(row)].Path);
    SetBareCaption();
}

void THelpMainForm::SpeedButton1Click() {
    // The current tab counts even while the pane is hidden: with the history tab current, the
    // button shows the pane on the search tab instead of toggling it.
    if (PageControl->currentWidget() == HistorySheet) {
        PageControl->show();
        PageControl->setCurrentWidget(SuchenSheet);
        SearchEdit->setFocus();
        SearchToolButton->setChecked(true);
    } else {
        PageControl->setVisible(!PageControl->isVisible());
        SearchToolButton->setChecked(PageControl->isVisible());
    }
    PageControlResize();
}

void THelpMainForm::SpeedButton4Click() {
    if (PageControl->currentWidget() == SuchenSheet) {
        PageControl->show();
        PageControl->setCurrentWidget(HistorySheet);
        HistoryToolButton->setChecked(true);
    } else {
        // From the history tab this only toggles the pane's visibility; PageControlResize then
        // sets the buttons when it is shown.
        PageControl->setVisible(!PageControl->isVisible());
    }
    PageControlResize();
}

void THelpMainForm::PageControlResize() {
    // A hidden pane returns before the toggle buttons are touched, so they keep the checks set by
    // the click handlers.
    if (!PageControl->isVisible()) return;
    const bool history = PageControl->currentWidget() == HistorySheet;
    HistoryToolButton->setChecked(history);
    SearchToolButton->setChecked(!history);
}

// ---- wheel

bool THelpMainForm::eventFilter(QObject* watched, QEvent* event) {
    // Any event other than a wheel goes to the base filter unchanged.
    if (event->type() != QEvent::Wheel) return QMainWindow::eventFilter(watched, event);
    // Only a wheel meant for the viewer: a dialog or a menu over it, or one
    // that blocks it, gets its own.
    auto* target = qobject_cast<QWidget*>(watched);
    // The wheel is handled only when aimed at the viewer or a child of it and no modal window or
    // popup is active.
    if (!target || (target != Viewer && !Viewer->isAncestorOf(target)) || QApplication::activeModalWidget() ||
        QApplication::activePopupWidget())
        return false;
    auto* wheel = static_cast<QWheelEvent*>(event);
    const QPoint at = Viewer->mapFromGlobal(wheel->globalPosition().toPoint());
    // A point outside the viewer's rectangle, e.g. over a child scrolled out, is left alone; the
    // right and bottom edges still count as inside.
    if (at.x() < 0 || at.y() < 0 || at.x() > Viewer->width() || at.y() > Viewer->height()) return false;
    if (!Viewer->hasFocus()) Viewer->setFocus();
    // The vertical wheel scrolls up and down, a sideways one (or swipe) sideways.
    WheelToArrowKeys(wheelRest_, wheel->angleDelta().y(), Qt::Key_Up, Qt::Key_Down);
    WheelToArrowKeys(wheelRestX_, wheel->angleDelta().x(), Qt::Key_Left, Qt::Key_Right);
    // Returning true consumes the wheel, so the viewer does not also scroll from the wheel event
    // itself.
    return true;
}

void THelpMainForm::WheelToArrowKeys(int& rest, int delta, int backKey, int forwardKey) {
    // Touchpads send small steps: one notch is 120.
    rest += delta;
    // Division truncates toward zero: steps of 60 and 60 give rest 120, one notch and rest 0; a
    // single step of −180 gives −1 notch and rest −60.
    const int notches = rest / 120;
    rest -= notches * 120;
    if (notches == 0) return;
    // Away from the user (or to the left) goes back.
    const int key = WheelArrowKey(notches) == 38 ? backKey : forwardKey;
    // The key count is WheelKeyCount of the system's lines per wheel step times the number of
    // notches, in either direction.
    const int count = WheelKeyCount(QApplication::wheelScrollLines()) * std::abs(notches);
    for (int i = 0; i < count; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        // Press and release are sent straight to the viewer, one pair per step, without going
        // through the event queue.
        QApplication::sendEvent(Viewer, &press);
        QApplication::sendEvent(Viewer, &release);
    }
}

}  // namespace helpviewer
