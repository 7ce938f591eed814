// The document window's file commands and document-wide settings: save,
// save as, export, append, template, properties, fonts, column names, the
// sort dialog and a search result's source file.

#include <QCheckBox>
#include <QComboBox>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>

#include "documents/DocumentFileCommands.h"
#include "documents/RowOperations.h"
#include "documents/SmallDialogs.h"
#include "documents/ui/Beschreibung_box.h"
#include "documents/ui/Childwin.h"
#include "documents/ui/DocumentFrame.h"
#include "documents/ui/FeldauswahlForm.h"
#include "documents/ui/Font_select_unit.h"
#include "documents/ui/SpaltenNamenUnit.h"
#include "platform/CaseFold.h"
#include "platform/ui/Hourglass.h"

namespace {

// A double click on the description line opens the properties.
class DoubleClickFilter : public QObject {
public:
    // The handler is kept by value and the filter is parented to the window passed in, so it lives
    // only as long as that window.
    DoubleClickFilter(std::function<void()> handler, QObject* parent) : QObject(parent), handler_(std::move(handler)) {}

protected:
    // Only a double click runs the handler, and that event is consumed; every other event goes on
    // to the base filter, so single clicks and typing reach the memo as usual.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonDblClick) return QObject::eventFilter(watched, event);
        handler_();
        return true;
    }

private:
    std::function<void()> handler_;
};

// Most commands below call this first, before they read or change the document.
void CloseEditors() { TheDocumentFrame().CloseEditorsBeforeNew(); }

}  // namespace

void TMDIChild::WireFileCommands() {
    // The document can start Save As through this window, and the returned bool tells it whether
    // the file was saved.
    doc_->SaveAsHandler = [this] { return Speichernunter1Click(); };
    // Each action is paired with a void member handler. Two pairs of actions share a handler: the
    // description and properties items, and the two column-name items.
    const std::pair<QAction*, void (TMDIChild::*)()> commands[] = {
        {Speichern1, &TMDIChild::Speichern1Click},
        {Exportieren1, &TMDIChild::Exportieren1Click},
        {Hinzufgen1, &TMDIChild::Hinzufgen1Click},
        {AlsVorlagespeichern1, &TMDIChild::AlsVorlagespeichern1Click},
        {Beschreibungndern1, &TMDIChild::Beschreibungndern1Click},
        {Eigenschaften1, &TMDIChild::Beschreibungndern1Click},
        {SchriftartenfrdieseDatei1, &TMDIChild::SchriftartenfrdieseDatei1Click},
        {Spaltennamen1, &TMDIChild::Spaltennamen1Click},
        {Namen1, &TMDIChild::Spaltennamen1Click},
        {Alphabetischsortieren1, &TMDIChild::Alphabetischsortieren1Click},
        {FileofVok, &TMDIChild::FileofVokClick},
    };
    for (const auto& [action, handler] : commands) {
        action->setEnabled(true);
        connect(action, &QAction::triggered, this, handler);
    }
    // Save As is wired apart because its handler returns bool, which does not fit the void
    // member-pointer type of the table above.
    Speichernunter1->setEnabled(true);
    connect(Speichernunter1, &QAction::triggered, this, [this] { Speichernunter1Click(); });
    Importieren1->setEnabled(true);
    // Import and Options have no member handler, so they are wired to lambdas that close the
    // editors first like the rest.
    connect(Importieren1, &QAction::triggered, this, [] {
        CloseEditors();
        TheDocumentFrame().ImportFiles();
    });
    Optionen1->setEnabled(true);
    connect(Optionen1, &QAction::triggered, this, [] {
        CloseEditors();
        TheDocumentFrame().ShowOptionsPage(-1);
        // The description line may have been switched on or off.
        for (TMDIChild* window : TheDocumentFrame().DocumentWindows()) window->FormResize();
    });
    Hilfe1->setEnabled(true);
    connect(Hilfe1, &QAction::triggered, this,
            [] { TheDocumentFrame().ShowHelpPage("Allgemeines\\markieren.html"); });
    // Each time the tab menu opens, SourceFileItem decides whether the source-file item is shown
    // and with which path.
    connect(TabMenuZ, &QMenu::aboutToShow, this, &TMDIChild::SourceFileItem);
    // The filter goes on the viewport, because a plain text edit receives its mouse events there.
    // It is parented to this window.
    DescMemo->viewport()->installEventFilter(new DoubleClickFilter([this] { Beschreibungndern1Click(); }, this));
}

void TMDIChild::Speichern1Click() { doc_->Save(); }

bool TMDIChild::Speichernunter1Click() {
    CloseEditors();
    FileCommandHooks hooks;
    // SaveDocumentAs reaches back through these hooks to open the properties dialog and to add the
    // new name to the recent-files list.
    hooks.editProperties = [this](VocabDocument&) { Beschreibungndern1Click(); };
    hooks.updateMRU = [](const std::string& name) { TheDocumentFrame().UpdateMRU(name); };
    const bool saved = SaveDocumentAs(*doc_, hooks);
    // The menus are refreshed whether or not the file was saved.
    TheDocumentFrame().UpdateMenuItems();
    return saved;
}

void TMDIChild::Exportieren1Click() {
    CloseEditors();
    ExportDocument(*doc_);
}

void TMDIChild::Hinzufgen1Click() {
    CloseEditors();
    // An empty name means no file was chosen. The grid, layout and menus are still refreshed
    // below.
    const FileToAppend chosen = ChooseFileToAppend(*doc_);
    if (!chosen.name.empty()) {
        Hourglass hourglass;
        // If the append fails, the method returns before the refresh and the menu update. The
        // hourglass is shown only while appending.
        if (!AppendVocabularyFile(*doc_, chosen.name, chosen.filterIndex)) return;
        AutoSizeColumns(10, 10, 0, false);
    }
    RefreshGrid();
    FormResize();
    TheDocumentFrame().UpdateMenuItems();
}

void TMDIChild::AlsVorlagespeichern1Click() {
    CloseEditors();
    SaveDocumentAsTemplate(*doc_);
}

void TMDIChild::Beschreibungndern1Click() {
    CloseEditors();
    // The dialog edits a copy of the three values. An empty result means it was cancelled, and
    // then neither the document nor the menus are touched.
    const DocumentProperties current{doc_->Description, doc_->ReadPassword, doc_->WritePassword};
    const std::optional<DocumentProperties> edited =
        DateiEigenschaften_Form().Edit(current, doc_->Fonts.TableHeader.Charset);
    if (!edited) return;
    // The grid and layout are redrawn only when ApplyProperties reports true.
    if (ApplyProperties(*doc_, *edited)) {
        RefreshGrid();
        FormResize();
    }
    TheDocumentFrame().UpdateMenuItems();
}

void TMDIChild::SchriftartenfrdieseDatei1Click() {
    CloseEditors();
    // A cancelled fonts dialog leaves the document unmodified.
    if (!ShowDocumentFontsDialog(*this)) return;
    SetModified(true);
    RefreshGrid();
}

void TMDIChild::Spaltennamen1Click() {
    CloseEditors();
    SpaltenNamenForm().Run(this);
}

void TMDIChild::Alphabetischsortieren1Click() {
    CloseEditors();
    // Marks are cleared and repainted before the dialog opens, so they are gone even when the sort
    // is cancelled.
    MarksClear(doc_->Marks);
    RepaintMarks();
    // The field-choice dialog is shared. Its umlaut box is shown only for sorting and is hidden
    // again after the dialog closes.
    TFeldAuswahl& dialog = FeldAuswahl();
    dialog.setWindowTitle(QStringLiteral("Sortieren..."));
    dialog.UmlBox->setChecked(Optionen.UmlauteUmwandeln);
    dialog.UmlBox->show();
    dialog.Label1->setText(QStringLiteral("sortieren nach:"));
    if (dialog.Run(doc_->ColumnNames, doc_->Fonts.TableHeader.Charset) == QDialog::Accepted) {
        Hourglass hourglass;
        // The umlaut option is stored only when the sort is accepted.
        Optionen.UmlauteUmwandeln = dialog.UmlBox->isChecked();
        // The combo index is zero-based while fields count from 1: the first entry, index 0, sorts
        // by field 1.
        SortByField(*doc_, dialog.AuswahlBox->currentIndex() + 1);
    }
    dialog.UmlBox->hide();
    // Gaps close after a cancelled sort too.
    Hourglass hourglass;
    RemoveGaps(*doc_, false);
}

void TMDIChild::SourceFileItem() {
    // The item can only show in a window whose caption marks it as a search result.
    const bool searchResult = doc_->Caption.find(SearchResultCaption) != std::string::npos;
    // The tag holds the row the menu was opened on. Only rows 1 to kMaxEntries index SourceFiles;
    // any other row gives an empty name, which hides the item.
    const int row = TabMenuZTag;
    const std::string file = row >= 1 && row <= kMaxEntries ? doc_->SourceFiles[row] : std::string();
    FileofVok->setVisible(searchResult && !file.empty());
    // The path rides along as data: a "&" in it must not become a mark.
    QString caption = QString::fromStdString(file);
    // For example, a path containing "A&B" is shown as "A&&B", which the menu draws as "A&B".
    FileofVok->setText(caption.replace('&', QStringLiteral("&&")));
    // The unchanged path is kept as the action's data for FileofVokClick.
    FileofVok->setData(QString::fromStdString(file));
}

void TMDIChild::FileofVokClick() {
    const std::string name = FileofVok->data().toString().toStdString();
    if (name.empty()) return;
    TMDIChild* shown = nullptr;
    // File names are compared ignoring case, and this window is skipped. If several windows match,
    // the last one in the list is used.
    for (TMDIChild* window : TheDocumentFrame().DocumentWindows()) {
        if (window != this && platform::EqualsIgnoreCase(window->Document().FileName, name)) shown = window;
    }
    if (shown != nullptr) {
        // A window already showing the file is activated in its MDI area and raised instead of
        // being opened a second time.
        if (shown->mdiArea() != nullptr) shown->mdiArea()->setActiveSubWindow(shown);
        shown->raise();
    } else {
        // OpenDocument may return null, and in that case the recent-files list is left unchanged.
        shown = TheDocumentFrame().OpenDocument(name);
    }
    if (shown != nullptr) TheDocumentFrame().UpdateMRU(name);
}
