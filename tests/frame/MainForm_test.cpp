/*
 * Tests the main frame window: opening files, new untitled documents, recent-file menus, menu
 * merging, hand-overs from a second start, drag and drop, closing with saved settings, and
 * start-up. Each test gets a fixture that points the settings store at a file in a temporary
 * directory and installs scripted dialogs. The dialogs record what was shown and answer from
 * queued results. Each test then shows a fresh main form. Test files are written with the real
 * save routine, so opening them goes through the same file formats the program reads.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <memory>

#include "documents/DocumentTestFiles.h"
#include "documents/LoadSave.h"
#include "documents/ui/Childwin.h"
#include "frame/InstanceManager.h"
#include "frame/ui/Main.h"
#include "FrameTestSupport.h"
#include "platform/Dialogs.h"
#include "platform/TempDir.h"

using platform::FileDialogResult;
using platform::ModalResult;

namespace {

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The variable points the settings store at the temporary registry file, so the close test
        // can check that exactly this file appears and read it back. It must be set before the
        // form is shown.
        setenv("PELKO_REGISTRY", registry.c_str(), 1);
        form = ShowMainFormForTest();
    }
    void TearDown() override {
        // The form is destroyed while the variable is still set, so anything it does during
        // destruction still targets the test's store.
        form.reset();
        unsetenv("PELKO_REGISTRY");
    }

    // A native file made with the file formats.
    std::string MakeFile(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
        // Each call fills a fresh blank array. For two pairs, slots 1 and 2 are filled and slot 0
        // stays blank, giving CountUsedEntries() == 2. The tests read the first pair back from
        // Entries[1]. The pairs must fit in the array after slot 0.
        auto data = std::make_unique<VocabularyFileData>();
        data->Entries = BlankEntries();
        data->ColumnNames = DefaultColumnNames();
        for (size_t i = 0; i < entries.size(); ++i) data->Entries[i + 1] = MakeEntry(entries[i].first, entries[i].second);
        const std::string path = dir.Path(name);
        // An empty string means the save succeeded. Version 15 is what the tests later expect in
        // FormatVersion for native files.
        EXPECT_EQ(SaveVocabularyFile(path, *data, 15, FileFormatOptions{}), "");
        return path;
    }

    static VokabelArrayTyp BlankEntries() {
        VokabelArrayTyp entries{};
        // The array is value-initialised first and then each entry is cleared through the
        // document's own rule, so untouched slots look like never-used entries.
        for (auto& e : entries) VocabDocument::ClearEntry(e);
        return entries;
    }

    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        // Lists file names in the order Documents() returns. Untitled windows give an empty name.
        for (TMDIChild* child : form->Documents()) names.push_back(child->Document().FileName);
        return names;
    }

    std::vector<QString> MenuBarTitles() const {
        std::vector<QString> titles;
        for (QAction* action : form->menuBar()->actions()) titles.push_back(action->text());
        return titles;
    }

    // Lets deferred deletions and timers of zero run.
    static void ProcessEvents() {
        // Deferred deletions are posted explicitly because closed windows are deleted later, and
        // the tests need them gone before counting documents or menus.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // Declared first so the options are at their defaults before the dialogs, directory and form
    // exist.
    DefaultOptionsForTest options;
    platform::ScriptedDialogs dialogs;
    // Installs the scripted dialogs for the fixture's lifetime. Declared after them, so it is
    // destroyed before the object it refers to.
    platform::ScopedDialogs scopedDialogs{dialogs};
    TempDir dir;
    // Uses dir in its initialiser, so it must stay declared after dir. Members are built in
    // declaration order.
    std::string registry = dir.Path("registry.reg");
    std::unique_ptr<TMainForm> form;
};

TEST_F(MainFormTest, OpenFileShowsOneDocumentWithItsEntriesAndActivatesItWhenOpenedAgain) {
    const std::string a = MakeFile("a.plk", {{"pes", "Hund"}, {"kočka", "Katze"}});
    const std::string b = MakeFile("b.plk", {{"dům", "Haus"}});

    form->OpenFile(a);
    ASSERT_EQ(form->Documents().size(), 1u);
    TMDIChild* first = form->Documents()[0];
    EXPECT_EQ(first->Document().FileName, a);
    EXPECT_EQ(first->Document().Entries[1].FS1.Get(), "pes");
    EXPECT_EQ(first->Document().Entries[1].MS1.Get(), "Hund");
    EXPECT_EQ(first->Document().CountUsedEntries(), 2);
    EXPECT_EQ(first->windowTitle().toStdString(), a);
    // Tags count the opened windows: the first gets 1 and the second gets 2.
    EXPECT_EQ(first->Document().Tag, 1);
    EXPECT_EQ(first->Document().FormatVersion, 15);

    form->OpenFile(b);
    ASSERT_EQ(form->Documents().size(), 2u);
    EXPECT_EQ(form->ActiveDocument()->Document().FileName, b);
    EXPECT_EQ(form->ActiveDocument()->Document().Tag, 2);

    // Already open but not active: brought to the front, no second window.
    form->OpenFile(a);
    EXPECT_EQ(form->Documents().size(), 2u);
    EXPECT_EQ(form->ActiveDocument(), first);
    // Most recent first: a, re-activated, moved ahead of b.
    EXPECT_EQ(Optionen.Settings.LastFiles[0], a);
    EXPECT_EQ(Optionen.Settings.LastFiles[1], b);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainFormTest, NewDocumentsCountTheOpenWindowsInTheirCaption) {
    // Both the menu handler and the speed button create a document. With two windows open, the
    // caption number is 2.
    form->Neu1Click();
    form->SpeedButton1->trigger();
    ASSERT_EQ(form->Documents().size(), 2u);
    EXPECT_EQ(form->ActiveDocument()->windowTitle(), "Vokabeldatei 2");
    EXPECT_EQ(form->ActiveDocument()->Document().Tag, 2);
    EXPECT_EQ(form->ActiveDocument()->Document().FileName, "");
    // The same rule leaves captions that repeat once a window has closed.
    form->Documents()[1]->close();
    // One window is left, so the next untitled one counts two windows again and repeats the
    // caption "Vokabeldatei 2".
    ProcessEvents();
    form->Neu1Click();
    EXPECT_EQ(form->ActiveDocument()->windowTitle(), "Vokabeldatei 2");
    // A window that has closed counts no more, also before it is deleted.
    form->Documents()[1]->close();
    form->Neu1Click();
    EXPECT_EQ(form->ActiveDocument()->windowTitle(), "Vokabeldatei 2");
    EXPECT_EQ(form->ActiveDocument()->Document().Tag, 2);
}

TEST_F(MainFormTest, RecentFilesFillTheFrameAndEveryDocumentMenu) {
    // The frame's recent-file section stays hidden while the list is empty.
    EXPECT_FALSE(form->FMT->isVisible());
    const std::string a = MakeFile("a.plk", {{"pes", "Hund"}});
    const std::string b = MakeFile("b.plk", {{"dům", "Haus"}});
    form->OpenFile(a);
    form->OpenFile(b);
    for (TMDIChild* child : form->Documents()) {
        EXPECT_TRUE(child->FT->isVisible());
        EXPECT_TRUE(child->F[1]->isVisible());
        // Only two recent files exist, so the third item is hidden.
        EXPECT_FALSE(child->F[2]->isVisible());
        EXPECT_EQ(child->F[1]->text().toStdString(), "&2  a.plk");  // the path is longer than 25
        EXPECT_EQ(child->F[1]->statusTip().toStdString(), "Öffnet die Datei " + a);
    }
    EXPECT_TRUE(form->FMT->isVisible());
    // The frame's first item is b, the most recently opened. Its accelerator number is the slot
    // index plus one.
    EXPECT_EQ(form->FM[0]->text().toStdString(), "&1  b.plk");

    // A document's recent-file item opens through the frame.
    form->ActiveDocument()->F[1]->trigger();
    EXPECT_EQ(form->ActiveDocument()->Document().FileName, a);
    EXPECT_EQ(form->Documents().size(), 2u);
    EXPECT_EQ(Optionen.Settings.LastFiles[0], a);
}

TEST_F(MainFormTest, MissingAndUnreadableFiles) {
    const std::string gone = dir.Path("gone.plk");
    const std::string keep = MakeFile("keep.plk", {{"pes", "Hund"}});
    Optionen.Settings.LastFiles = {keep, gone, "", "", "", "", "", "", ""};
    form->OpenFile(gone);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Datei nicht gefunden: " + gone});
    // The missing file's recent slot is blanked in place rather than removed.
    EXPECT_EQ(Optionen.Settings.LastFiles[1], "");
    EXPECT_TRUE(form->Documents().empty());

    // A file that does not load opens no window and stays out of the recent
    // files: the good one keeps its place at the top.
    const std::string broken = dir.Path("broken.plk");
    TempDir::Write(broken, "no vocabulary here");
    dialogs.shown.clear();
    form->OpenFile(broken);
    EXPECT_TRUE(form->Documents().empty());
    // Exactly one message is shown for the failed load.
    EXPECT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(Optionen.Settings.LastFiles,
              (std::array<std::string, 9>{keep, "", "", "", "", "", "", "", ""}));
    // Only non-empty recent slots get a visible item.
    EXPECT_TRUE(form->FM[0]->isVisible());
    EXPECT_FALSE(form->FM[1]->isVisible());
}

TEST_F(MainFormTest, ADocumentsMenusReplaceDateiAndVokabelnWithoutDuplicateShortcuts) {
    const std::vector<QString> frameMenus = {"&Datei", "&Vokabeln", "&Fenster", "&Hilfe"};
    EXPECT_EQ(MenuBarTitles(), frameMenus);
    form->Neu1Click();
    EXPECT_EQ(MenuBarTitles(), (std::vector<QString>{"&Datei", "&Bearbeiten", "&Vokabeln", "Vokabel&liste",
                                                      "&Fenster", "&Hilfe"}));
    TMDIChild* child = form->ActiveDocument();
    // While a document is active, the first menu-bar entry is the document's own Datei menu, not
    // the frame's.
    EXPECT_EQ(form->menuBar()->actions()[0]->menu(), child->Datei1);

    // Qt disables a shortcut that two reachable actions claim.
    std::map<QString, int> claims;
    // Recursively counts every shortcut in all menus reachable from the bar. A count above one
    // would make Qt disable that shortcut.
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr) collect(action->menu());
            if (!action->shortcut().isEmpty()) ++claims[action->shortcut().toString()];
        }
    };
    for (QAction* top : form->menuBar()->actions()) collect(top->menu());
    for (const auto& [key, count] : claims) EXPECT_EQ(count, 1) << key.toStdString();

    // The document's "Neu" and "Öffnen" items are the frame's.
    child->Neu2->trigger();
    EXPECT_EQ(form->Documents().size(), 2u);
    // Queued so the file dialog opened by Oeffnen1 has an answer to return. The request's title
    // shows it was the frame's open dialog.
    dialogs.fileAnswers.push_back(FileDialogResult{});
    child->Oeffnen1->trigger();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Vokabeldatei öffnen...");

    for (TMDIChild* doc : form->Documents()) doc->close();
    ProcessEvents();
    EXPECT_TRUE(form->Documents().empty());
    // With the last document gone, the frame's own menus come back unchanged.
    EXPECT_EQ(MenuBarTitles(), frameMenus);
}

// A second start's hand-over that arrives while the open dialog is up.
class HandOverDuringDialog : public platform::ScriptedDialogs {
public:
    // Command-line text delivered from inside the open dialog, as if a second start handed over
    // while the modal dialog was running.
    std::string handOver;
    FileDialogResult OpenFileDialog(const platform::FileDialogRequest& request) override {
        DeliverCommandLine(handOver);
        return ScriptedDialogs::OpenFileDialog(request);
    }
};

TEST_F(MainFormTest, OnlyFilesChosenUnderTheDosFilterBecomeDosDocuments) {
    const std::string dos = MakeFile("alt.vok", {{"pes", "Hund"}});
    const std::string native = MakeFile("neu.plk", {{"kočka", "Katze"}});
    const std::string handed = MakeFile("gereicht.plk", {{"dům", "Haus"}});
    HandOverDuringDialog seam;
    platform::ScopedDialogs scoped(seam);
    seam.handOver = "\"" + OwnExecutablePath() + "\" \"" + handed + "\"";
    // The answer picks dos under filter index 2. The test expects the file chosen this way to load
    // with format version 0.
    seam.fileAnswers.push_back(FileDialogResult{true, {dos}, 2});
    form->FileOpenItemClick();

    // The hand-over waited for the dialog's files and was read as what it is.
    ASSERT_EQ(Files(), (std::vector<std::string>{handed, dos}));
    // Only the file from the dialog under that filter is read as format 0. The handed file, though
    // it arrived during the dialog, keeps its native version 15.
    EXPECT_EQ(form->Documents()[1]->Document().FormatVersion, 0);
    EXPECT_EQ(form->Documents()[0]->Document().FormatVersion, 15);
    EXPECT_EQ(form->Documents()[0]->Document().Entries[1].MS1.Get(), "Haus");

    // So is a file from the recent list afterwards.
    Optionen.Settings.LastFiles[1] = native;
    // The click index is one-based: index 2 opens LastFiles[1], which was just set to native.
    form->_LastFilesClick(2);
    ASSERT_EQ(form->Documents().size(), 3u);
    EXPECT_EQ(form->ActiveDocument()->Document().FileName, native);
    EXPECT_EQ(form->ActiveDocument()->Document().FormatVersion, 15);
    EXPECT_EQ(form->ActiveDocument()->Document().Entries[1].MS1.Get(), "Katze");
}

TEST_F(MainFormTest, HandOversAndDropsWaitForARunningDialog) {
    const std::string a = MakeFile("a.plk", {{"pes", "Hund"}});
    const std::string b = MakeFile("b c.plk", {{"dům", "Haus"}});
    // A hand-over text: the quoted executable path, two quoted files (one containing a blank) and
    // the quoted /a switch.
    const std::string text = "\"" + OwnExecutablePath() + "\" \"" + a + "\" \"" + b + "\" \"/a\"";
    {
        // While this guard lives, the queue is busy and delivered text is held. Leaving the scope
        // lets it run.
        OpenQueue::Busy dialogRunning(MainOpenQueue());
        DeliverCommandLine(text);
        EXPECT_TRUE(form->Documents().empty());
    }
    // Handled last first, so the first file ends active.
    EXPECT_EQ(Files(), (std::vector<std::string>{a, b}));
    // The /a switch is not treated as a file, so no not-found message appears.
    EXPECT_TRUE(dialogs.shown.empty());

    const std::string c = MakeFile("c.plk", {{"voda", "Wasser"}});
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(c)), QUrl::fromLocalFile(QString::fromStdString(b))});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &enter);
    // The drag must be accepted, or the drop would not be delivered.
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(form.get(), &drop);
    // b was already open and is only activated. c is opened new. a is not opened twice.
    EXPECT_EQ(Files(), (std::vector<std::string>{b, c, a}));
}

TEST_F(MainFormTest, CloseAsksEveryDocumentAndRecordsWindowAndFilesOnlyWhenAllAgree) {
    const std::string a = MakeFile("a.plk", {{"pes", "Hund"}});
    const std::string b = MakeFile("b.plk", {{"dům", "Haus"}});
    form->OpenFile(a);
    form->Neu1Click();
    form->OpenFile(b);
    form->move(40, 30);
    form->resize(800, 600);

    form->Documents()[1]->SetModified(true);  // the untitled one
    // Answers the save question for the modified untitled window. Cancel stops the whole close, so
    // no settings are written and all three windows stay.
    dialogs.messageAnswers.push_back(ModalResult::Cancel);
    EXPECT_FALSE(form->close());
    EXPECT_FALSE(std::filesystem::exists(registry));
    EXPECT_EQ(form->Documents().size(), 3u);

    dialogs.messageAnswers.push_back(ModalResult::No);
    // No discards the changes, so every document agrees and the window and file settings are
    // written.
    EXPECT_TRUE(form->close());
    ASSERT_TRUE(std::filesystem::exists(registry));

    // Read back from the store into fresh defaults.
    DefaultOptionsForTest fresh;
    ASSERT_EQ(LoadSettings(), LoadSettingsResult::Done);
    const SettingsTyp& s = Optionen.Settings;
    EXPECT_EQ(s.OpenFilesAtExit[0], a);
    // Each open-files slot keeps the window's position. The untitled window records an empty name.
    EXPECT_EQ(s.OpenFilesAtExit[1], "");
    EXPECT_EQ(s.OpenFilesAtExit[2], b);
    EXPECT_EQ(s.OpenFilesAtExit[3], "");
    EXPECT_EQ(s.HauptfensterStatus, 1);
    EXPECT_EQ(s.HauptfensterBreite, 800);
    EXPECT_EQ(s.HauptfensterHoehe, 600);
    EXPECT_EQ(s.LastFiles[0], b);
    EXPECT_EQ(s.LastFiles[1], a);
}

TEST_F(MainFormTest, StartOpensTheCommandLineOrElseTheFilesOfTheLastExit) {
    const std::string a = MakeFile("a.plk", {{"pes", "Hund"}});
    const std::string b = MakeFile("b c.plk", {{"dům", "Haus"}});
    Optionen.Settings.ReopenLastFiles = true;
    Optionen.Settings.OpenFilesAtExit = {b, a, dir.Path("weg.plk")};

    // Halves of a name with a blank, and the quiz switch.
    form->FormShow({"b", "c.plk", "/a", "fehlt.plk"}, dir.Path());
    // The command line wins, so the files of the last exit are not opened.
    EXPECT_EQ(Files(), std::vector<std::string>{b});
    EXPECT_EQ(form->StartMode, kStartQuiz);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Kann Datei fehlt.plk nicht finden."});
    EXPECT_TRUE(form->SplashTimer->isActive());
    EXPECT_EQ(form->SplashTimer->interval(), 1200);

    // Without one: the slots in order, so the last one is active again.
    form.reset();
    // Made and shown directly so FormShow runs again on a form without command-line files.
    form = std::make_unique<TMainForm>();
    form->show();
    dialogs.shown.clear();
    form->FormShow({}, dir.Path());
    // The saved slots b, a are opened in order, so a, opened last, is active. The missing weg.plk
    // is reported with its full path.
    EXPECT_EQ(Files(), (std::vector<std::string>{a, b}));
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Kann Datei " + dir.Path("weg.plk") + " nicht finden."});
}

TEST_F(MainFormTest, EmptyStartDocumentAndTheChecksWhenTheSplashEnds) {
    // An empty start document is asked for. The wizard is turned off at start-up.
    Optionen.BeimStartLeereDatei = true;
    Optionen.Settings.ShowWizAtStartUp = false;
    Optionen.StandardArbeitsverzeichnis = dir.Path() + "/";
    Optionen.Settings.VorlagenVerzeichnis = dir.Path();
    Optionen.Abfragen.BeepBeiFehler = false;
    form->FormShow({}, dir.Path());
    ASSERT_EQ(form->Documents().size(), 1u);
    EXPECT_EQ(form->ActiveDocument()->windowTitle(), "Vokabeldatei 1");

    Optionen.Settings.VorlagenVerzeichnis = dir.Path("fehlt");
    dialogs.messageAnswers.push_back(ModalResult::OK);
    // Called directly instead of waiting for the timer. With the template directory missing, it
    // stops the timer and shows one message; the test expects help context 5508.
    form->SplashTimerTimer();
    EXPECT_FALSE(form->SplashTimer->isActive());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].helpContext, 5508);
}

}  // namespace
