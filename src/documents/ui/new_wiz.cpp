/*
 * Builds the two-page new-file wizard and hands each choice to NewWizardFrame. The "Neu" page
 * creates an empty document or one from a template in Optionen.Settings.VorlagenVerzeichnis. The
 * other page opens recent files from Optionen.Settings.LastFiles, removes them from that list or
 * starts a mode on one of them. Each show caused by the program runs FormShow, which rebuilds both
 * lists from the settings, and done writes the page and the editor box back. List items keep their
 * full text in Qt::UserRole and show a shorter caption, and a missing templates folder waits in
 * untold_ until setVisible reports it.
 */
#include "documents/ui/new_wiz.h"

#include <QAction>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <map>
#include <utility>

#include "documents/AppSettings.h"
#include "documents/FileAccess.h"
#include "documents/NewWizard.h"
#include "documents/ui/Childwin.h"
#include "documents/ui/DialogHelp.h"
#include "platform/Dialogs.h"
#include "platform/ui/ButtonRoom.h"
#include "platform/ui/Hints.h"

namespace {

// Help context of the dialog, used for the context help and for the Hilfe button alike.
constexpr int kHelpContext = 2700;
// Tab index of the "Neu" page; every other index is the recent-files page.
constexpr int kNewPage = 0;

QString Utf8(const std::string& text) { return QString::fromStdString(text); }
QString Utf8(const char* text) { return QString::fromUtf8(text); }

using platform::Hint;

// Adds a menu action and sets its object name beside its caption.
QAction* Item(QMenu* menu, const char* name, const char* caption) {
    QAction* action = menu->addAction(Utf8(caption));
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

// The list item keeps its full text; it shows only the caption.
void AddItem(QListWidget* list, const std::string& full, const std::string& caption) {
    auto* item = new QListWidgetItem(Utf8(caption), list);
    item->setData(Qt::UserRole, Utf8(full));
}

// Reads back the full text AddItem stored, not the caption; for a recent file this is the whole
// path.
std::string FullText(const QListWidgetItem* item) { return item->data(Qt::UserRole).toString().toStdString(); }

// Function-local map, built on first use with only the quiz start, which calls the document's own
// Abfragen1Click with the wizard as origin. Learning and hangman appear only after SetModeStart.
// The popup enables a mode only while it has an entry here, and StartMode does nothing without
// one.
std::map<WizardMode, TNewWizard::ModeStart>& ModeStarts() {
    static std::map<WizardMode, TNewWizard::ModeStart> starts = {
        {WizardMode::Quiz, [](TMDIChild& window) { window.Abfragen1Click(ModeOrigin::Wizard); }}};
    return starts;
}

}  // namespace

// Adds or replaces a mode's start, the quiz default included; the map is shared by every wizard.
void TNewWizard::SetModeStart(WizardMode mode, ModeStart start) { ModeStarts()[mode] = std::move(start); }

// The frame is held by reference and must outlive the wizard.
TNewWizard::TNewWizard(NewWizardFrame& frame, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), frame_(frame) {
    setObjectName(QStringLiteral("NewWizard"));
    setWindowTitle(Utf8("Neue Datei... / Dateien öffnen..."));
    SetHelpContext(this, kHelpContext);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    New = new QWidget;
    New->setObjectName(QStringLiteral("New"));
    Label2 = new QLabel(Utf8("Datei von folgender Vorlage erstellen:"), New);
    ListBox1 = new QListWidget(New);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
    open_edit_box = new QCheckBox(Utf8("Eingabe&dialog automatisch öffnen"), New);
    auto* newLayout = new QVBoxLayout(New);
    newLayout->addWidget(Label2);
    newLayout->addWidget(ListBox1);
    newLayout->addWidget(open_edit_box);
    PageControl->addTab(New, Utf8("Neu"));

    Open = new QWidget;
    Open->setObjectName(QStringLiteral("Open"));
    Label1 = new QLabel(Open);
    Label1->setTextFormat(Qt::PlainText);
    LastFilesBox = new QListWidget(Open);
    LastFilesBox->setObjectName(QStringLiteral("LastFilesBox"));
    // Several recent files can be selected at once; opening and removal act on all of them, while
    // the mode starts need exactly one.
    LastFilesBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LastFilesBox->setContextMenuPolicy(Qt::CustomContextMenu);
    LastFilesBox->setToolTip(Hint("Sie können mit Shift und STRG auch mehrere Dateien wählen!|"));
    auto* openLayout = new QVBoxLayout(Open);
    openLayout->addWidget(Label1);
    openLayout->addWidget(LastFilesBox);
    PageControl->addTab(Open, Utf8("Letzte Dateien ..."));

    BitBtn1 = new QPushButton(Utf8("&Erstellen!"), this);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(Utf8("Abbrechen"), this);
    BitBtn2->setToolTip(Hint("Schließt den Assistenten|"));
    BitBtn3 = new QPushButton(Utf8("Ö&ffnen..."), this);
    BitBtn3->setToolTip(Hint("Zeigt den normalen Datei-Öffnen Dialog an|"));
    HelpButt = new QPushButton(Utf8("&Hilfe"), this);
    HelpButt->setToolTip(Hint("Öffnet die Hilfe mit der Erklärung zum Neu-Assistenten|"));
    CheckBox1 = new QCheckBox(Utf8("Diesen Assistenten bei jedem Start öffnen"), this);
    // Only BitBtn1 is default, so Enter runs BitBtn1Click wherever the focus is.
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, HelpButt}) b->setAutoDefault(false);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    HelpButt->setObjectName(QStringLiteral("HelpButt"));
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    open_edit_box->setObjectName(QStringLiteral("open_edit_box"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CheckBox1, 1);
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3, HelpButt}) {
        platform::LeaveCaptionAir(*b);
        buttons->addWidget(b);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(buttons);
    BuildPopups();

    connect(PageControl, &QTabWidget::currentChanged, this, &TNewWizard::PageControlChange);
    connect(BitBtn1, &QPushButton::clicked, this, &TNewWizard::BitBtn1Click);
    // Cancel goes through the overridden done, so page and editor box are stored on cancel too.
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(Rejected); });
    connect(BitBtn3, &QPushButton::clicked, this, &TNewWizard::BitBtn3Click);
    connect(HelpButt, &QPushButton::clicked, this, [] { platform::ShowHelpContext(kHelpContext); });
    // Written at once on each user click rather than in done; FormShow's setChecked emits no
    // clicked.
    connect(CheckBox1, &QCheckBox::clicked, this, [](bool on) { Optionen.Settings.ShowWizAtStartUp = on; });
    connect(ListBox1, &QListWidget::itemDoubleClicked, this, &TNewWizard::ListBox1DblClick);
    connect(LastFilesBox, &QListWidget::itemDoubleClicked, this, &TNewWizard::LastFilesBoxDblClick);
    connect(LastFilesBox, &QListWidget::currentItemChanged, this, &TNewWizard::ShowFolderOfCurrentFile);
    // Mouse presses reach the viewports, not the lists; eventFilter uses them to move the current
    // item on a right click.
    ListBox1->viewport()->installEventFilter(this);
    LastFilesBox->viewport()->installEventFilter(this);
}

void TNewWizard::BuildPopups() {
    vorlagen_popup = new QMenu(this);
    vorlagen_popup->setObjectName(QStringLiteral("vorlagen_popup"));
    DateinachdieserVorlageerstellen1 =
        Item(vorlagen_popup, "DateinachdieserVorlageerstellen1", "Datei nach dieser Vorlage erstellen");
    Dateierstellenundsofortbearbeiten1 =
        Item(vorlagen_popup, "Dateierstellenundsofortbearbeiten1", "Datei erstellen und sofort bearbeiten");
    vorlagen_popup->addSeparator();
    Vorlagelschen1 = Item(vorlagen_popup, "Vorlagelschen1", "Vorlage löschen");
    // This entry never opens the entry editor and the next one always does; the button and a
    // double click follow open_edit_box instead.
    connect(DateinachdieserVorlageerstellen1, &QAction::triggered, this, [this] { CreateDocument(false, false); });
    connect(Dateierstellenundsofortbearbeiten1, &QAction::triggered, this, [this] { CreateDocument(false, true); });
    connect(Vorlagelschen1, &QAction::triggered, this, &TNewWizard::Vorlagelschen1Click);
    // Item 0 stands for no file.
    connect(vorlagen_popup, &QMenu::aboutToShow, this,
            [this] { Vorlagelschen1->setEnabled(ListBox1->currentRow() > 0); });
    connect(ListBox1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { vorlagen_popup->exec(ListBox1->viewport()->mapToGlobal(pos)); });

    lastfiles_popup = new QMenu(this);
    lastfiles_popup->setObjectName(QStringLiteral("lastfiles_popup"));
    ffnen1 = Item(lastfiles_popup, "ffnen1", "Ö&ffnen");
    Lernen1 = Item(lastfiles_popup, "Lernen1", "&Lernen");
    Abfragen1 = Item(lastfiles_popup, "Abfragen1", "&Abfragen");
    Hangman1 = Item(lastfiles_popup, "Hangman1", "&Hangman");
    lastfiles_popup->addSeparator();
    ausderListelschen1 = Item(lastfiles_popup, "ausderListelschen1", "aus der Liste löschen");
    connect(ffnen1, &QAction::triggered, this, &TNewWizard::OpenSelectedFiles);
    connect(Lernen1, &QAction::triggered, this, [this] { StartMode(WizardMode::Learn); });
    connect(Abfragen1, &QAction::triggered, this, [this] { StartMode(WizardMode::Quiz); });
    connect(Hangman1, &QAction::triggered, this, [this] { StartMode(WizardMode::Hangman); });
    connect(ausderListelschen1, &QAction::triggered, this, &TNewWizard::ausderListelschen1Click);
    // A mode needs exactly one selected file and a registered start; Öffnen and removal stay
    // enabled for any selection, even none.
    connect(lastfiles_popup, &QMenu::aboutToShow, this, [this] {
        const bool one = LastFilesBox->selectedItems().size() == 1;
        Lernen1->setEnabled(one && ModeStarts().count(WizardMode::Learn) != 0);
        Abfragen1->setEnabled(one && ModeStarts().count(WizardMode::Quiz) != 0);
        Hangman1->setEnabled(one && ModeStarts().count(WizardMode::Hangman) != 0);
    });
    connect(LastFilesBox, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { lastfiles_popup->exec(LastFilesBox->viewport()->mapToGlobal(pos)); });
}

// modal_ tells BitBtn1Click and setVisible whether the wizard runs its own loop; a plain show
// leaves it false.
int TNewWizard::exec() {
    modal_ = true;
    const int result = QDialog::exec();
    modal_ = false;
    return result;
}

void TNewWizard::done(int result) {
    // With ForceNewPage set, the stored page is kept, so a show forced onto "Neu" does not
    // overwrite the user's last page. The flag holds for one close only.
    if (!ForceNewPage) Optionen.Settings.LastWizPage = PageControl->currentIndex();
    ForceNewPage = false;
    Optionen.Settings.WizOpensEdit = open_edit_box->isChecked();
    QDialog::done(result);
}

void TNewWizard::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system; only shows caused by the program rebuild the
    // lists.
    if (event->spontaneous()) return;
    showing_ = true;
    FormShow();
}

void TNewWizard::setVisible(bool visible) {
    // The base class sends the show event within this call, so showing_ is already set when
    // FormShow ran for this show.
    QDialog::setVisible(visible);
    if (!visible || !showing_) return;
    // Told once the wizard stands at its size: a box whose loop ran inside
    // the show event left the window short of what its layout asks. Shown
    // modally, the wizard tells it from its own loop, which a hide during
    // the box must be able to end.
    showing_ = false;
    if (modal_) {
        QMetaObject::invokeMethod(this, &TNewWizard::TellMissingTemplatesFolder, Qt::QueuedConnection);
    } else {
        TellMissingTemplatesFolder();
    }
}

void TNewWizard::TellMissingTemplatesFolder() {
    // exchange empties untold_ before the box opens, so a call during the box cannot report the
    // same text again.
    if (untold_.empty()) return;
    const std::string text = std::exchange(untold_, {});
    platform::Dialogs().MessageDlg(text, platform::MsgDlgType::Error, platform::mbOK);
}

void TNewWizard::FormShow(bool keepPage) {
    SettingsTyp& settings = Optionen.Settings;
    open_edit_box->setChecked(settings.WizOpensEdit);
    if (!keepPage) {
        // Blocked so that setting the page does not run PageControlChange before the lists are
        // filled; it is called explicitly below.
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentIndex(WizardStartPage(ForceNewPage, settings.LastWizPage));
    }

    LastFilesBox->clear();
    // Recent files that FileExists rejects are left out; each shows only its file name and keeps
    // its full path.
    for (const std::string& path : PruneRecentFiles(settings.LastFiles, FileExists)) {
        AddItem(LastFilesBox, path, FileNameOnly(path));
    }

    ListBox1->clear();
    // Row 0 is always the no-template entry, so an empty document is offered even without
    // templates; CreateDocument and the template removal treat row 0 apart.
    AddItem(ListBox1, kNoTemplateItem, TemplateCaption(kNoTemplateItem));
    // A result that tests false stores the message instead of showing it, since the window may not
    // be up yet.
    if (const auto templates = ListTemplates(settings.VorlagenVerzeichnis)) {
        for (const std::string& name : *templates) AddItem(ListBox1, name, TemplateCaption(name));
    } else {
        untold_ = MissingTemplatesFolderText(settings.VorlagenVerzeichnis);
    }

    CheckBox1->setChecked(settings.ShowWizAtStartUp);
    // Runs after both lists are filled, so it can select row 0 and focus the list of the current
    // page.
    PageControlChange();
    ListBox1->setCurrentRow(0);
    // Without recent files no row is current and Label1 ends empty.
    if (LastFilesBox->count() > 0) LastFilesBox->setCurrentRow(0);
    ShowFolderOfCurrentFile();
    // Outside a show, e.g. FormShow(true) on the open wizard, the message appears at once.
    if (!showing_) TellMissingTemplatesFolder();
}

void TNewWizard::ShowFolderOfCurrentFile() {
    const QListWidgetItem* item = LastFilesBox->currentItem();
    // Shows only the folder: for "C:/Vok/englisch.voc" the label reads "C:/Vok".
    Label1->setText(item == nullptr ? QString()
                                    : Utf8(std::filesystem::path(FullText(item)).parent_path().string()));
}

void TNewWizard::PageControlChange() {
    if (PageControl->currentIndex() == kNewPage) {
        BitBtn1->setText(Utf8("Erstellen"));
        BitBtn1->setToolTip(Hint("Erstellt eine Datei mit der gewählten Vorlage|"));
        ListBox1->setFocus();
        ListBox1->setCurrentRow(0);
    } else {
        BitBtn1->setText(Utf8("Öffnen"));
        BitBtn1->setToolTip(Hint("Öffnet die gewählte(n) Datei(en)|"));
        LastFilesBox->setFocus();
        // NoUpdate makes row 0 current without selecting it, so an existing selection survives a
        // page switch.
        if (LastFilesBox->count() > 0) LastFilesBox->setCurrentRow(0, QItemSelectionModel::NoUpdate);
    }
}

void TNewWizard::BitBtn1Click() {
    if (PageControl->currentIndex() == kNewPage) {
        CreateDocument(true, false);
    } else {
        OpenSelectedFiles();
    }
    // Shown modally the button ends the dialog whatever it did.
    if (modal_ && isVisible()) done(Accepted);
}

void TNewWizard::BitBtn3Click() {
    // Closes first, so the wizard is gone before the frame's open dialog appears.
    done(Rejected);
    frame_.WizardOpenDialog();
}

void TNewWizard::ListBox1DblClick() { CreateDocument(true, false); }

// editorByBox lets open_edit_box decide whether the entry editor opens, and editorAlways opens it
// anyway. Row 0 creates an empty document and any other row a document from that template. With no
// current row nothing happens and the dialog stays open.
void TNewWizard::CreateDocument(bool editorByBox, bool editorAlways) {
    const int row = ListBox1->currentRow();
    if (row < 0) return;
    if (row == 0) {
        frame_.WizardNewEmpty();
    } else {
        // The item's full text is joined to the templates folder as the settings hold it at the
        // click.
        frame_.WizardNewFromTemplate(TemplatePath(Optionen.Settings.VorlagenVerzeichnis, FullText(ListBox1->item(row))));
    }
    if (editorAlways || (editorByBox && open_edit_box->isChecked())) {
        // The entry editor opens through the document's own command.
        if (TMDIChild* window = frame_.WizardActiveDocument()) window->Bearbeiten1->trigger();
    }
    done(Accepted);
}

// Full paths of the selected items in list order, not in the order they were selected.
std::vector<std::string> TNewWizard::SelectedFiles() const {
    std::vector<std::string> files;
    for (int i = 0; i < LastFilesBox->count(); ++i) {
        if (LastFilesBox->item(i)->isSelected()) files.push_back(FullText(LastFilesBox->item(i)));
    }
    return files;
}

void TNewWizard::OpenSelectedFiles() {
    const std::vector<std::string> files = SelectedFiles();
    // With nothing selected nothing opens and the dialog stays, unless BitBtn1Click then closes
    // it.
    if (files.empty()) return;
    for (const std::string& path : files) frame_.WizardOpenFile(path);
    done(Accepted);
}

// Opens only the current item, whatever else is selected.
void TNewWizard::LastFilesBoxDblClick() {
    const QListWidgetItem* item = LastFilesBox->currentItem();
    if (item == nullptr) return;
    const std::string path = FullText(item);
    frame_.WizardOpenFile(path);
    done(Accepted);
}

// Requires a registered start, a current item and exactly one selected file; with two files
// selected it returns without opening anything.
void TNewWizard::StartMode(WizardMode mode) {
    const auto start = ModeStarts().find(mode);
    const QListWidgetItem* item = LastFilesBox->currentItem();
    if (start == ModeStarts().end() || item == nullptr || SelectedFiles().size() != 1) return;
    const std::string path = FullText(item);
    frame_.WizardOpenFile(path);
    // A file that did not open leaves no document, or another one active.
    QPointer<TMDIChild> window = frame_.WizardActiveDocument();
    // Comparing the active document's name with the path tells a real open from a failure that
    // left another window active.
    const bool opened = window != nullptr && window->Document().FileName == path;
    if (opened) window->HideTable();
    done(Accepted);
    // The start runs after the wizard has closed; the QPointer check skips it if the window was
    // destroyed meanwhile.
    if (opened && window != nullptr) start->second(*window);
}

void TNewWizard::ausderListelschen1Click() {
    // Only the settings list changes, the files stay on disk; FormShow(true) rebuilds the lists on
    // the current page.
    for (const std::string& path : SelectedFiles()) RemoveRecentFile(Optionen.Settings.LastFiles, path);
    FormShow(true);
    frame_.WizardUpdateMRU("");
}

void TNewWizard::Vorlagelschen1Click() {
    using namespace platform;
    const int row = ListBox1->currentRow();
    // Row 0 is the no-template entry and -1 means no current row; neither can be deleted.
    if (row <= 0) return;
    const std::string item = FullText(ListBox1->item(row));
    if (Dialogs().MessageDlg(DeleteTemplateQuestion(item), MsgDlgType::Confirmation, mbYes | mbNo) !=
        ModalResult::Yes) {
        return;
    }
    std::error_code ec;
    // A false result or a set error code both count as failure, and the item then stays in the
    // list.
    if (!std::filesystem::remove(TemplatePath(Optionen.Settings.VorlagenVerzeichnis, item), ec) || ec) {
        Dialogs().MessageDlg(TemplateNotDeletedText(item), MsgDlgType::Error, mbOK);
        return;
    }
    delete ListBox1->takeItem(row);
}

// Help events go to HandleHelpEvent first; only those it leaves reach QDialog.
bool TNewWizard::event(QEvent* event) { return HandleHelpEvent(this, event) || QDialog::event(event); }

// A right press makes the item under the cursor current, so the context menu acts on it. In the
// recent files a multi-selection is kept and the menu acts on all of it; otherwise ClearAndSelect
// selects just the clicked item. The event is never swallowed.
bool TNewWizard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        const bool right = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
        if (watched == ListBox1->viewport() && right) {
            if (QListWidgetItem* item = ListBox1->itemAt(pos)) ListBox1->setCurrentItem(item);
        }
        if (watched == LastFilesBox->viewport() && right && LastFilesBox->selectedItems().size() <= 1) {
            if (QListWidgetItem* item = LastFilesBox->itemAt(pos)) {
                LastFilesBox->setCurrentItem(item, QItemSelectionModel::ClearAndSelect);
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
