/*
 * Drives document windows (TMDIChild) through their menu actions and checks which windows open,
 * what gets appended or saved, and which boxes appear. Every dialog goes to a ScriptedDialogs
 * installed for the fixture's lifetime. Each file or message dialog takes the next queued answer
 * and is recorded in `shown` and `fileRequests`, so a test queues its answers before it triggers
 * an action. Windows() finds the open document windows among Qt's top-level widgets, which lets a
 * test count the windows an action opened. CountingFrame stands in for the document frame and
 * records the import, help and options calls that windows forward to it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

#include "documents/DocumentFileCommands.h"
#include "documents/DocumentTestFiles.h"
#include "documents/FileFormatTestSupport.h"
#include "documents/ui/Childwin.h"
#include "documents/ui/DocumentFrame.h"
#include "documents/ui/TabelleModel.h"
#include "platform/Dialogs.h"

namespace {

// Collects the top-level widgets that are TMDIChild windows; comparing the count before and after
// an action shows whether the action opened a window.
std::vector<TMDIChild*> Windows() {
    std::vector<TMDIChild*> windows;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* child = qobject_cast<TMDIChild*>(w)) windows.push_back(child);
    }
    return windows;
}

// scopedDialogs is initialised from dialogs, so it must be declared after it; members are built in
// declaration order.
class FileCommandsWindowTest : public ::testing::Test {
protected:
    DefaultOptionsForTest options;
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scopedDialogs{dialogs};
    TempDir dir;
};

// A file of one entry, "pivo" and "Bier", in a format version.
void WriteOneEntryFile(const std::string& path, uint8_t version) {
    // Row 1 alone is filled, so a reader of this file sees exactly one entry.
    auto source = std::make_unique<VocabDocument>();
    source->Entries[1] = MakeEntry("pivo", "Bier");
    // ASSERT_EQ in a void helper only returns from the helper, so the calling test carries on
    // after a failed write.
    ASSERT_EQ(SaveVocabularyFile(path, *DocumentFileData(*source), version, FileFormatOptions::From(Optionen)), "");
}

TEST_F(FileCommandsWindowTest, ASearchResultRowOpensItsSourceFileOnce) {
    // The name holds an ampersand, so the test can check how the menu text escapes it.
    const std::string path = dir.Path("quelle & mehr.plk");
    WriteOneEntryFile(path, 15);
    QPointer<TMDIChild> result = TMDIChild::Create(DocumentRequest::FromMarker("\x1b"));
    result->SetCaption(SearchResultCaption);
    result->Document().Entries[1] = MakeEntry("pivo", "Bier");
    result->Document().SourceFiles[1] = path;
    // Set to 1, the same key used for the entry and its source file just below.
    result->TabMenuZTag = 1;
    // Emitting aboutToShow runs the popup's preparation without opening the menu.
    emit result->TabMenuZ->aboutToShow();
    EXPECT_TRUE(result->FileofVok->isVisible());
    // In Qt menu text a single & marks a mnemonic, so the action shows the path with the ampersand
    // doubled.
    EXPECT_EQ(result->FileofVok->text().toStdString(), dir.Path("quelle && mehr.plk"));

    // The first trigger opens the source file as a second window; the second trigger must reuse
    // that window, so the count stays at two.
    result->FileofVok->trigger();
    ASSERT_EQ(Windows().size(), 2u);
    result->FileofVok->trigger();
    EXPECT_EQ(Windows().size(), 2u);

    // Another window's popup shows no source file.
    result->SetCaption("Vokabeldatei 1");
    // Once the caption differs from SearchResultCaption, the same preparation hides the action.
    emit result->TabMenuZ->aboutToShow();
    EXPECT_FALSE(result->FileofVok->isVisible());

    // Guarding the windows with QPointer means that if deleting one window also destroys another,
    // data() returns null and delete does nothing.
    std::vector<QPointer<TMDIChild>> all;
    for (TMDIChild* w : Windows()) all.emplace_back(w);
    for (auto& w : all) delete w.data();
}

// "&Hinzufügen..." reads a name of any extension as DOS text only when it
// was chosen under the DOS filter; under the others as a native file.
TEST_F(FileCommandsWindowTest, AppendReadsByTheFilterTheFileWasChosenUnder) {
    // The file is written in version 0 under a .vok name and then renamed to .txt, so only the
    // filter, not the extension, can decide how it is read.
    const std::string path = dir.Path("liste.txt");
    WriteOneEntryFile(dir.Path("liste.vok"), 0);
    std::filesystem::rename(dir.Path("liste.vok"), path);
    struct Case {
        int filter;
        bool readAsDos;
    } const cases[] = {{1, false}, {2, true}, {3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        // Clearing the record first means the boxes gathered below belong to this case only.
        dialogs.shown.clear();
        QPointer<TMDIChild> w = TMDIChild::Create(DocumentRequest::FromMarker("\x1b"));
        // Row 1 is filled, so an appended entry lands in row 2; RefreshGrid makes the model show
        // the current rows.
        w->Document().Entries[1] = MakeEntry("Maus", "mouse");
        w->RefreshGrid();
        dialogs.fileAnswers.push_back({true, {path}, c.filter});
        w->Hinzufgen1->trigger();
        EXPECT_EQ(dialogs.fileRequests.back().title, "Vokabeldatei hinzufügen...");
        // Only the DOS reading (filter 2) appends "pivo"; the native reading refuses the file, so
        // row 2 and its grid cell stay empty.
        EXPECT_EQ(w->Document().Entries[2].FS1.Get(), c.readAsDos ? "pivo" : "");
        EXPECT_EQ(w->Model().CellText(1, 2).toStdString(), c.readAsDos ? "pivo" : "");
        // Read as a native file it is refused with the file layer's message.
        std::vector<platform::MsgDlgType> boxes;
        for (const auto& shown : dialogs.shown) {
            if (shown.kind == "message") boxes.push_back(shown.type);
        }
        // Exactly one Error box appears, and only for a native reading.
        EXPECT_EQ(boxes, c.readAsDos ? std::vector<platform::MsgDlgType>{}
                                     : std::vector<platform::MsgDlgType>{platform::MsgDlgType::Error});
        delete w.data();
    }
}

// The frame's part of the forwarders, counted; its options dialog hides the
// description line.
class CountingFrame : public DocumentFrame {
public:
    // Each override only records its call, so a test can see that a window forwarded the action to
    // the frame.
    void ImportFiles() override { ++imports; }
    void ShowHelpPage(const std::string& page) override { helpPages.push_back(page); }
    void ShowOptionsPage(int page) override {
        pages.push_back(page);
        // Clearing this option stands in for a choice made in the options dialog, so the test can
        // watch the windows react to it.
        Optionen.BeschreibungImFensterZeigen = false;
    }
    int imports = 0;
    std::vector<int> pages;
    std::vector<std::string> helpPages;
};

TEST_F(FileCommandsWindowTest, ImportAndOptionsGoToTheFrameAndEveryWindowFollowsTheOptions) {
    // Starting from true makes the change made by CountingFrame::ShowOptionsPage visible.
    Optionen.BeschreibungImFensterZeigen = true;
    CountingFrame frame;
    // The frame is unset again at the end of the test, while it still exists; the windows are
    // declared after it and so are destroyed before it.
    SetDocumentFrame(&frame);
    std::unique_ptr<TMDIChild> first(TMDIChild::Create(DocumentRequest::FromMarker("\x1b")));
    std::unique_ptr<TMDIChild> second(TMDIChild::Create(DocumentRequest::FromMarker("\x1b")));
    // Laying out the second window first lets the test check that its description line was visible
    // before the options changed.
    second->FormResize();
    ASSERT_FALSE(second->DescMemo->isHidden());

    ASSERT_TRUE(first->Importieren1->isEnabled());
    first->Importieren1->trigger();
    EXPECT_EQ(frame.imports, 1);

    ASSERT_TRUE(first->Optionen1->isEnabled());
    first->Optionen1->trigger();
    EXPECT_EQ(frame.pages, std::vector<int>{-1});
    // The second window, not the one whose action was triggered, hides its description line, so
    // the option change reaches every window.
    EXPECT_TRUE(second->DescMemo->isHidden());

    // The marked rows' popup explains marking.
    ASSERT_TRUE(first->Hilfe1->isEnabled());
    first->Hilfe1->trigger();
    EXPECT_EQ(frame.helpPages, std::vector<std::string>{"Allgemeines\\markieren.html"});
    SetDocumentFrame(nullptr);
}

TEST_F(FileCommandsWindowTest, ASaveThatFailsShowsOneBox) {
    const std::string loop = dir.Path("kreis.plk");
    // The link's relative target is its own name, so opening it keeps resolving to itself and
    // fails with too many levels of symbolic links.
    std::filesystem::create_symlink("kreis.plk", loop);
    std::unique_ptr<TMDIChild> window(TMDIChild::Create(DocumentRequest::FromMarker("\x1b")));
    window->Document().FileName = loop;
    window->Document().FormatVersion = 15;
    window->Speichern1->trigger();
    // Exactly one text is shown: the file layer's message inside the creation error.
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Die Datei \"" + loop +
                                                        "\" kann nicht angelegt werden: Zu viele symbolische "
                                                        "Verknüpfungen hintereinander."});
    // The link still exists, so the failed save did not replace it.
    EXPECT_TRUE(std::filesystem::is_symlink(loop));
}

// DOS text has no passwords: a protected document saved as such says so
// first, whichever filter the save dialog showed.
TEST_F(FileCommandsWindowTest, SavingAProtectedFileAsDosTextWarnsFirst) {
    // Both options are off, so the scripted answers below meet only the file dialog and the
    // password warning.
    Optionen.BeschreibungBeimErstenSpeichern = false;
    Optionen.Settings.HinweisBeiSchreibschutz = false;
    const std::string path = dir.Path("a.plk");
    {
        auto source = std::make_unique<VocabDocument>();
        source->Description = "Tschechisch";
        source->Entries[1] = MakeEntry("pivo", "Bier");
        // The write password is what makes the saved document protected.
        source->WritePassword = "abc";
        ASSERT_EQ(SaveVocabularyFile(path, *DocumentFileData(*source), 15, FileFormatOptions::From(Optionen)), "");
    }
    const std::string warning =
        "Dateien von Pelko für DOS (*.VOK) können keine Kennwörter enthalten. Die Datei wird ohne Kennwörter "
        "gespeichert.";
    const struct {
        const char* typed;
        int filter;
        const char* saved;
    } cases[] = {{"a.vok", 1, "a.vok"}, {"b", 5, "b.VOK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        std::unique_ptr<TMDIChild> window(TMDIChild::Create(DocumentRequest::FromMarker(path)));
        ASSERT_TRUE(window);
        const std::string saved = dir.Path(c.saved);
        dialogs.shown.clear();
        dialogs.fileAnswers.push_back({true, {dir.Path(c.typed)}, c.filter});
        // Cancel on the warning must leave everything as it was: no file, the old name, and the
        // password still set.
        dialogs.messageAnswers.push_back(platform::ModalResult::Cancel);
        window->Speichernunter1->trigger();
        EXPECT_EQ(dialogs.Texts().back(), warning);
        EXPECT_FALSE(std::filesystem::exists(saved));
        EXPECT_EQ(window->Document().FileName, path);
        EXPECT_EQ(window->Document().WritePassword, "abc");

        dialogs.fileAnswers.push_back({true, {dir.Path(c.typed)}, c.filter});
        // OK writes the DOS file; the document then takes the new name, version 0 and an empty
        // write password.
        dialogs.messageAnswers.push_back(platform::ModalResult::OK);
        window->Speichernunter1->trigger();
        EXPECT_EQ(dialogs.Texts().back(), warning);
        // The DOS text starts with the description line, ended by CR LF.
        EXPECT_EQ(fmt_test::ReadFile(saved).substr(0, 13), "Tschechisch\r\n");
        EXPECT_EQ(window->Document().FileName, saved);
        EXPECT_EQ(window->Document().FormatVersion, 0);
        EXPECT_EQ(window->Document().WritePassword, "");
    }
}

}  // namespace
