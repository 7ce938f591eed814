/*
 * Tests the wizard that starts a new or recent document. Pure helpers come first: pruning and
 * removing recent-file slots, listing template files, and picking the page to open on. A
 * TNewWizard is then driven against FakeFrame, which records every call the wizard makes on its
 * frame and adds the documents it creates to an MDI area of its own. The WizardTest fixture copies
 * the global Optionen, points the template folder at a fresh temporary folder, and builds the
 * wizard last. It releases the wizard before putting the copied settings back.
 */
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QCheckBox>
#include <QTableView>
#include <filesystem>
#include <fstream>
#include <memory>

#include "documents/LoadSave.h"
#include "documents/NewWizard.h"
#include "documents/ui/Childwin.h"
#include "documents/ui/new_wiz.h"
#include "platform/Dialogs.h"

namespace {

using platform::ModalResult;

// Fills the slots from index 0 in the order given. Every slot past the given names keeps the value
// a default-constructed RecentSlots gives it.
RecentSlots Slots(std::initializer_list<const char*> names) {
    RecentSlots recent;
    size_t i = 0;
    for (const char* name : names) recent[i++] = name;
    return recent;
}

// Each case prunes `before` with a predicate that reports only the names in `missing` as gone.
// Later slots move up to close each gap, so in "third and fourth gone" the names 5 to 9 move up
// two places. The returned listing holds the non-empty slots in order. In the last case "1" goes,
// and the empty slot stays as a slot, now first.
TEST(WizardListsTest, MissingRecentFilesLeaveTheSlots) {
    struct Case {
        const char* name;
        RecentSlots before;
        std::vector<std::string> missing;
        RecentSlots after;
    };
    const std::vector<Case> cases = {
        {"ninth gone", Slots({"1", "2", "3", "4", "5", "6", "7", "8", "9"}), {"9"},
         Slots({"1", "2", "3", "4", "5", "6", "7", "8"})},
        {"third and fourth gone", Slots({"1", "2", "3", "4", "5", "6", "7", "8", "9"}), {"3", "4"},
         Slots({"1", "2", "5", "6", "7", "8", "9"})},
        {"empty recent stay", Slots({"1", "", "3"}), {"1"}, Slots({"", "3"})},
    };
    for (const Case& c : cases) {
        RecentSlots recent = c.before;
        // A path counts as existing unless it is one of the case's missing names.
        const auto exists = [&](const std::string& path) {
            return std::find(c.missing.begin(), c.missing.end(), path) == c.missing.end();
        };
        // PruneRecentFiles edits `recent` in place and also returns what the wizard would list.
        const std::vector<std::string> listed = PruneRecentFiles(recent, exists);
        EXPECT_EQ(recent, c.after) << c.name;
        // The expected listing is the expected slots with the empty ones skipped, so the listing
        // never shows an empty slot even where the slots keep one.
        std::vector<std::string> expected;
        for (const std::string& s : c.after) {
            if (!s.empty()) expected.push_back(s);
        }
        EXPECT_EQ(listed, expected) << c.name;
    }
    // With "a" stored twice, only the first occurrence is removed; the later "a" stays and moves
    // up to the second slot.
    RecentSlots recent = Slots({"a", "b", "a", "c"});
    RemoveRecentFile(recent, "a");
    EXPECT_EQ(recent, Slots({"b", "a", "c"}));
}

// ListTemplates takes files whose extension is plv in any case and skips other files. The result
// is sorted without regard to case, so "Z.Plv" comes after "b.PLV". An empty folder gives an empty
// list, while a missing folder gives nullopt, so callers can tell the two apart.
TEST(WizardListsTest, TemplatesOfTheFolderAndThePageShown) {
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    for (const char* name : {"b.PLV", "a.plv", "notizen.txt", "Z.Plv"}) std::ofstream(folder + "/" + name) << "x";
    EXPECT_EQ(ListTemplates(folder), (std::vector<std::string>{"a.plv", "b.PLV", "Z.Plv"}));
    std::filesystem::create_directory(folder + "/leer");
    EXPECT_EQ(ListTemplates(folder + "/leer"), std::vector<std::string>{});
    EXPECT_EQ(ListTemplates(folder + "/fehlt"), std::nullopt);
    // A caption is the file name without its extension. The no-template item has a fixed caption
    // of its own.
    EXPECT_EQ(TemplateCaption("Englisch Lektion 1.PLV"), "Englisch Lektion 1");
    EXPECT_EQ(TemplateCaption(kNoTemplateItem), "Standard - keine Vorlage öffnen");

    // A forced start always gives page 0. Otherwise the stored page is used: 7 is clamped down to
    // 1 and -3 is clamped up to 0.
    EXPECT_EQ(WizardStartPage(true, 1), 0);
    EXPECT_EQ(WizardStartPage(false, 1), 1);
    EXPECT_EQ(WizardStartPage(false, 7), 1);
    EXPECT_EQ(WizardStartPage(false, -3), 0);
}

// Documents in an area of its own; a path named `unreadable` opens nothing.
class FakeFrame : public NewWizardFrame {
public:
    // Records each requested path, including the unreadable one. For the unreadable path no window
    // is added, so `active` keeps pointing at the earlier document;
    // ModesStartOnlyOnTheFileJustOpened relies on this.
    void WizardOpenFile(const std::string& path) override {
        opened.push_back(path);
        if (path == unreadable) return;
        auto doc = std::make_unique<VocabDocument>();
        doc->FileName = path;
        Add(new TMDIChild(std::move(doc)));
    }
    void WizardNewFromTemplate(const std::string& templatePath) override {
        // The template path with ">" appended is turned into a request. When Create returns null,
        // nothing is added and `active` is unchanged.
        if (TMDIChild* child = TMDIChild::Create(DocumentRequest::FromMarker(templatePath + ">"))) Add(child);
    }
    void WizardNewEmpty() override { Add(new TMDIChild(std::make_unique<VocabDocument>())); }
    void WizardUpdateMRU(const std::string& path) override { mru.push_back(path); }
    void WizardOpenDialog() override { ++openDialogs; }
    TMDIChild* WizardActiveDocument() override { return active; }

    // Each added child becomes `active`, so WizardActiveDocument always returns the most recently
    // added window.
    void Add(TMDIChild* child) {
        area.addSubWindow(child);
        child->show();
        active = child;
    }

    QMdiArea area;
    // Null until the first document is added.
    TMDIChild* active = nullptr;
    std::string unreadable;
    std::vector<std::string> opened;
    std::vector<std::string> mru;
    int openDialogs = 0;
};

class WizardTest : public ::testing::Test {
protected:
    // Optionen is copied before any setting is changed. The wizard is built only after the
    // template folder, the recent files, the stored page and the edit flag are set.
    void SetUp() override {
        saved_ = std::make_unique<OptionenTyp>(Optionen);
        ASSERT_TRUE(dir_.isValid());
        templates_ = dir_.filePath("Vorlagen").toStdString();
        std::filesystem::create_directory(templates_);
        Optionen.Settings.VorlagenVerzeichnis = templates_;
        Optionen.Settings.LastFiles = {};
        Optionen.Settings.LastWizPage = 0;
        Optionen.Settings.WizOpensEdit = false;
        wizard_ = std::make_unique<TNewWizard>(frame_);
    }
    void TearDown() override {
        // The wizard is released first, so the settings copied in SetUp are written back as the
        // last step.
        wizard_.reset();
        Optionen = *saved_;
    }

    // Writes a real file, so the wizard's existence check keeps the path in the recent list.
    std::string RecentFile(const std::string& name) {
        const std::string path = dir_.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path) << "x";
        return path;
    }

    // SaveTemplate returns an empty string on success, and the assertion requires it. The template
    // carries a description and a first column name, which the tests read back from the document
    // made from it.
    void SaveSampleTemplate(const std::string& name, const std::string& description) {
        auto data = std::make_unique<VocabularyFileData>();
        data->Description = description;
        data->ColumnNames.FS1.Set("Englisch");
        ASSERT_EQ(SaveTemplate(templates_ + "/" + name, *data, {false, true, true}), "");
    }

    // Shown modally; whatever the step does, the wizard is gone soon after.
    int RunModal(const std::function<void()>& step) {
        // The step runs once exec() has started its event loop. The reject after 3000 ms is a
        // fallback, so exec() returns even when the step leaves the wizard open.
        QTimer::singleShot(0, wizard_.get(), step);
        QTimer::singleShot(3000, wizard_.get(), [this] { wizard_->reject(); });
        return wizard_->exec();
    }

    // Records the messages that are shown and hands out scripted answers. scoped_ installs it
    // before the wizard exists and keeps it installed for the fixture's lifetime.
    platform::ScriptedDialogs dialogs_;
    platform::ScopedDialogs scoped_{dialogs_};
    std::unique_ptr<OptionenTyp> saved_;
    QTemporaryDir dir_;
    std::string templates_;
    FakeFrame frame_;
    std::unique_ptr<TNewWizard> wizard_;
};

// The list starts with the fixed no-template item, followed by one caption per template. The
// wizard opens on page 0, whose action button reads "Erstellen".
TEST_F(WizardTest, MakesADocumentFromATemplate) {
    SaveSampleTemplate("Englisch.PLV", "Lektion eins");
    wizard_->show();
    ASSERT_EQ(wizard_->ListBox1->count(), 2);
    EXPECT_EQ(wizard_->ListBox1->item(0)->text().toStdString(), "Standard - keine Vorlage öffnen");
    EXPECT_EQ(wizard_->ListBox1->item(1)->text().toStdString(), "Englisch");
    EXPECT_EQ(wizard_->PageControl->currentIndex(), 0);
    EXPECT_EQ(wizard_->BitBtn1->text().toStdString(), "Erstellen");

    // Clicking with row 1 chosen builds a document from the template's contents. The document has
    // no file name, and the wizard hides itself.
    wizard_->ListBox1->setCurrentRow(1);
    wizard_->BitBtn1->click();
    ASSERT_NE(frame_.active, nullptr);
    EXPECT_EQ(frame_.active->Document().Description, "Lektion eins");
    EXPECT_EQ(frame_.active->Document().ColumnNames.FS1.Get(), "Englisch");
    EXPECT_TRUE(frame_.active->Document().FileName.empty());
    EXPECT_FALSE(wizard_->isVisible());

    // Item 0 makes an empty document.
    TMDIChild* fromTemplate = frame_.active;
    wizard_->show();
    wizard_->ListBox1DblClick();
    // The double click added a new window, which is now the active one.
    EXPECT_NE(frame_.active, fromTemplate);
    EXPECT_TRUE(frame_.active->Document().Description.empty());
}

// The middle recent file does not exist. Showing the wizard lists only the two that exist. It also
// compacts the stored slots: b moves up into slot 1 and slot 2 is cleared.
TEST_F(WizardTest, OpensRecentFilesAndDropsTheMissingOnes) {
    const std::string a = RecentFile("a.plk");
    const std::string b = RecentFile("b.plk");
    Optionen.Settings.LastFiles = {a, dir_.filePath("weg.plk").toStdString(), b};
    Optionen.Settings.LastWizPage = 1;
    wizard_->show();
    EXPECT_EQ(wizard_->PageControl->currentIndex(), 1);
    EXPECT_EQ(wizard_->BitBtn1->text().toStdString(), "Öffnen");
    ASSERT_EQ(wizard_->LastFilesBox->count(), 2);
    EXPECT_EQ(wizard_->LastFilesBox->item(1)->text().toStdString(), "b.plk");
    EXPECT_EQ(Optionen.Settings.LastFiles[1], b);
    EXPECT_TRUE(Optionen.Settings.LastFiles[2].empty());

    // Nothing selected: a modeless wizard stays open.
    wizard_->LastFilesBox->clearSelection();
    wizard_->BitBtn1->click();
    EXPECT_TRUE(frame_.opened.empty());
    EXPECT_TRUE(wizard_->isVisible());

    // With two rows selected, both files open in list order, the wizard hides, and the stored page
    // stays 1.
    wizard_->LastFilesBox->item(0)->setSelected(true);
    wizard_->LastFilesBox->item(1)->setSelected(true);
    wizard_->BitBtn1->click();
    EXPECT_EQ(frame_.opened, (std::vector<std::string>{a, b}));
    EXPECT_FALSE(wizard_->isVisible());
    EXPECT_EQ(Optionen.Settings.LastWizPage, 1);

    // Shown modally the button closes it even with nothing selected.
    const int result = RunModal([this] {
        wizard_->LastFilesBox->clearSelection();
        wizard_->BitBtn1->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(frame_.opened.size(), 2u);
}

// ForceNewPage makes the wizard open on page 0 without overwriting the stored page 1. The edit
// checkbox is saved even when the wizard is cancelled. ForceNewPage is cleared after a single use.
TEST_F(WizardTest, ForcedNewPageKeepsTheStoredPage) {
    Optionen.Settings.LastWizPage = 1;
    wizard_->ForceNewPage = true;
    const int result = RunModal([this] {
        EXPECT_EQ(wizard_->PageControl->currentIndex(), 0);
        wizard_->open_edit_box->setChecked(true);
        wizard_->BitBtn2->click();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(Optionen.Settings.LastWizPage, 1);
    EXPECT_TRUE(Optionen.Settings.WizOpensEdit);
    EXPECT_FALSE(wizard_->ForceNewPage);

    wizard_->show();
    // With the flag cleared, the next show opens on the stored page again.
    EXPECT_EQ(wizard_->PageControl->currentIndex(), 1);
    wizard_->PageControl->setCurrentIndex(0);
    // This button asks the frame for its open dialog once. It also stores the current page, 0,
    // since this run was not forced.
    wizard_->BitBtn3->click();
    EXPECT_EQ(frame_.openDialogs, 1);
    EXPECT_EQ(Optionen.Settings.LastWizPage, 0);
}

// SetModeStart registers a callback for a mode, kept on the class rather than on the instance, so
// the test clears it at the end. The callback notes whether the table was hidden at the moment the
// mode started.
TEST_F(WizardTest, ModesStartOnlyOnTheFileJustOpened) {
    const std::string a = RecentFile("a.plk");
    const std::string b = RecentFile("b.plk");
    Optionen.Settings.LastFiles = {a, b};
    std::vector<TMDIChild*> started;
    bool tableHidden = false;
    TNewWizard::SetModeStart(WizardMode::Learn, [&](TMDIChild& window) {
        started.push_back(&window);
        tableHidden = window.Tabelle->isHidden();
        window.AnzeigButtonClick();  // as a mode shows the list again
    });
    wizard_->show();
    wizard_->LastFilesBox->setCurrentRow(1);
    // StartMode opens the selected recent file (row 1, file b) and calls the mode's callback on
    // that new window while its table is hidden.
    wizard_->StartMode(WizardMode::Learn);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]->Document().FileName, b);
    EXPECT_TRUE(tableHidden);
    EXPECT_FALSE(wizard_->isVisible());

    // The file did not open: another document is active and keeps its list.
    frame_.unreadable = a;
    wizard_->show();
    wizard_->LastFilesBox->setCurrentRow(0);
    wizard_->StartMode(WizardMode::Learn);
    EXPECT_EQ(started.size(), 1u);
    EXPECT_FALSE(frame_.active->Tabelle->isHidden());
    TNewWizard::SetModeStart(WizardMode::Learn, nullptr);
}

TEST_F(WizardTest, RemovingFilesAndTemplates) {
    const std::string a = RecentFile("a.plk");
    const std::string b = RecentFile("b.plk");
    Optionen.Settings.LastFiles = {a, b};
    SaveSampleTemplate("Alt.plv", "");
    SaveSampleTemplate("Neu.plv", "");
    wizard_->show();

    wizard_->LastFilesBox->setCurrentRow(0);
    // Removing the selected recent file moves b up into slot 0 and shrinks the list. It also calls
    // WizardUpdateMRU once, with an empty path.
    wizard_->ausderListelschen1Click();
    EXPECT_EQ(Optionen.Settings.LastFiles[0], b);
    EXPECT_EQ(wizard_->LastFilesBox->count(), 1);
    EXPECT_EQ(frame_.mru, std::vector<std::string>{""});

    // Item 0 has no file and stays.
    wizard_->ListBox1->setCurrentRow(0);
    // Item 0 is not a file: no question is asked and the list keeps all three items.
    wizard_->Vorlagelschen1Click();
    EXPECT_EQ(wizard_->ListBox1->count(), 3);
    EXPECT_TRUE(dialogs_.shown.empty());

    wizard_->ListBox1->setCurrentRow(1);
    // The first answer is No, so the file stays. The second answer is Yes, so the file is deleted
    // and its item leaves the list. The question quotes the file name with its extension.
    dialogs_.messageAnswers = {ModalResult::No, ModalResult::Yes};
    wizard_->Vorlagelschen1Click();
    EXPECT_TRUE(std::filesystem::exists(templates_ + "/Alt.plv"));
    wizard_->Vorlagelschen1Click();
    EXPECT_FALSE(std::filesystem::exists(templates_ + "/Alt.plv"));
    EXPECT_EQ(wizard_->ListBox1->count(), 2);
    EXPECT_EQ(dialogs_.shown[0].text, "Sind Sie sicher, dass Sie die Vorlage \"Alt.plv\" löschen möchten?");

    // A file that cannot be deleted is reported and stays listed.
    std::filesystem::remove(templates_ + "/Neu.plv");
    wizard_->ListBox1->setCurrentRow(1);
    dialogs_.messageAnswers = {ModalResult::Yes};
    wizard_->Vorlagelschen1Click();
    EXPECT_EQ(wizard_->ListBox1->count(), 2);
    EXPECT_EQ(dialogs_.Texts().back(), "Die Vorlage \"Neu.plv\" konnte nicht gelöscht werden.");
}

// A missing template folder is reported once, when the wizard is shown. The list then holds only
// the no-template item.
TEST_F(WizardTest, AMissingTemplatesFolderIsToldAndLeavesTheEmptyDocument) {
    Optionen.Settings.VorlagenVerzeichnis = templates_ + "/fehlt";
    wizard_->show();
    ASSERT_EQ(dialogs_.Texts().size(), 1u);
    EXPECT_EQ(dialogs_.Texts()[0], "Der eingestellte Ordner \"" + templates_ +
                                       "/fehlt\" existiert nicht. Es können keine Vorlagen geöffnet werden.");
    EXPECT_EQ(wizard_->ListBox1->count(), 1);
    // The checkbox writes ShowWizAtStartUp as soon as it is clicked.
    wizard_->CheckBox1->click();
    EXPECT_EQ(Optionen.Settings.ShowWizAtStartUp, wizard_->CheckBox1->isChecked());
}

// The templates that ship are listed by their names as written, umlauts and
// all, and a document made from one reads its file.
TEST_F(WizardTest, ShippedTemplatesAreListedByTheirNames) {
    // The shipped templates are read from the build's binary folder, whose path is given by
    // PELKO_BIN_DIR. No message may appear.
    Optionen.Settings.VorlagenVerzeichnis = PELKO_BIN_DIR "/Vorlagen";
    wizard_->show();
    EXPECT_TRUE(dialogs_.shown.empty());
    // Exactly one item must match the caption exactly, as written in UTF-8 in this source.
    const QList<QListWidgetItem*> french = wizard_->ListBox1->findItems("Französisch", Qt::MatchExactly);
    ASSERT_EQ(french.size(), 1);
    wizard_->ListBox1->setCurrentItem(french[0]);
    wizard_->BitBtn1->click();
    ASSERT_NE(frame_.active, nullptr);
    EXPECT_EQ(frame_.active->Document().ColumnNames.FS1.Get(), "Franz\xF6sisch");  // Windows-1252 in the file
}

}  // namespace
