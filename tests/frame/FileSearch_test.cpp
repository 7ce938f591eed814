/*
 * Tests searching many vocabulary files for a text. It covers the rule that decides whether one
 * entry matches and how hits fill a result document. It then runs RunFileSearch over real files
 * written into a temporary folder, with RecordingPort standing in for the progress window and
 * ScriptedDialogs answering each question. It also covers how folder and file lists are built.
 * FileSearchFormTest repeats the search through TFileSearchForm and the progress window over a
 * live main form, and checks the dialog's layout and its special-character popup.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <memory>

#include "documents/AppTools.h"
#include "documents/DocumentTestFiles.h"
#include "documents/LoadSave.h"
#include "documents/ui/Childwin.h"
#include "documents/ui/TabelleModel.h"
#include "frame/FileSearch.h"
#include "frame/ui/FileSearchUnit.h"
#include "frame/ui/Main.h"
#include "FrameTestSupport.h"
#include "frame/ui/searchinfounit.h"
#include "platform/Dialogs.h"
#include "platform/TempDir.h"

using platform::ModalResult;

namespace {

// Hands its arguments to MakeEntry in the order fs1, ms1, fs2, ms5, so every call here names both
// FS fields before the MS fields.
VokabelTyp Entry(const std::string& fs1, const std::string& fs2, const std::string& ms1, const std::string& ms5) {
    return MakeEntry(fs1, ms1, fs2, ms5);
}

// The entry holds FS1 "Computer", FS2 "Rechner", MS1 "Haus" and MS5 " Baum" with a leading blank.
// With word parts on, the text is searched as a substring. With the foreign box on, only "com" in
// FS1 is found; with it off, "rech" in FS2 is not found while "aus" and "BAUM" in the MS fields
// are. Without word parts, a whole field must equal the text, any field counts, and " Baum" does
// not equal "baum" because fields are not trimmed. An empty text never matches.
TEST(FileSearchMatchTest, WordPartsLookInTheLanguageOfTheFirstBoxOthersCompareAllFields) {
    const VokabelTyp e = Entry("Computer", "Rechner", "Haus", " Baum");
    struct Case {
        const char* text;
        bool ignoreCase, wordParts, foreign, expected;
    } const cases[] = {
        {"com", true, true, true, true},
        {"com", false, true, true, false},  // case counts
        {"Com", false, true, true, true},
        {"aus", true, true, true, false},   // mother tongue not looked at with the first box on
        {"aus", true, true, false, true},
        {"rech", true, true, false, false},
        {"BAUM", true, true, false, true},
        {"haus", true, false, true, true},  // without word parts every field, either box
        {"haus", true, false, false, true},
        {"computer", true, false, false, true},
        {"hau", true, false, true, false},  // equal, not contained
        {"baum", true, false, true, false}, // fields are not trimmed
        {"", true, true, true, false},
    };
    for (const Case& c : cases) {
        // The text is prepared with the same case flag the options carry, as a search would
        // prepare it.
        const FileSearchOptions options{c.ignoreCase, c.wordParts, c.foreign};
        EXPECT_EQ(EntryMatchesSearch(e, SearchTextForComparison(c.text, c.ignoreCase), options), c.expected)
            << c.text << " " << c.ignoreCase << c.wordParts << c.foreign;
    }
    // Only a to z change case.
    EXPECT_EQ(SearchTextForComparison("m\xfc" "de", true), "M\xfc" "DE");
    // The search text is trimmed of blanks and tabs, so a text made only of these becomes empty,
    // and an empty text never matches.
    EXPECT_EQ(SearchTextForComparison("  \t ", true), "");
}

// AddSearchHit returns the running hit count, which is also the row it filled: 1, then 2. The
// stored row gets InUse 1 although the hit carried 0. PrepareSearchResult sets the caption, puts
// the file count and the search text into the description, and leaves the file name empty.
TEST(FileSearchResultTest, HitsFillRowsInOrderEvenWhenTheyComeWithoutTheirInUseMark) {
    VocabDocument result;
    VokabelTyp hit = Entry("a", "", "b", "");
    hit.InUse = 0;  // as newer files may store it
    EXPECT_EQ(AddSearchHit(result, hit), 1);
    EXPECT_EQ(AddSearchHit(result, hit), 2);
    EXPECT_EQ(result.Entries[1].InUse, 1);
    PrepareSearchResult(result, 3, "Haus");
    EXPECT_EQ(result.Caption, "Suchergebnis");
    EXPECT_EQ(result.Description, "Suchergebnis aus 3 Dateien, Suchbegriff: Haus");
    EXPECT_EQ(result.FileName, "");
}

// A port that records what the progress window would show.
class RecordingPort : public FileSearchPort {
public:
    // One entry per file, written as "k/n path" with k counted from 1.
    std::vector<std::string> started;
    std::vector<std::string> hits;
    int cancelAfterFile = 0;  // the user clicks while the events of this file are served
    int acceptHits = 1000;
    bool cancelled = false;

    void FileStarted(int k, int n, const std::string& path) override {
        started.push_back(std::to_string(k) + "/" + std::to_string(n) + " " + path);
    }
    // Refuses any hit whose count is above acceptHits, as a result window that is gone would. A
    // refused hit ends the search, as AResultThatIsGoneEndsTheSearch shows.
    bool AddHit(const VokabelTyp& entry, int hitCount) override {
        if (hitCount > acceptHits) return false;
        hits.push_back(entry.FS1.Get());
        return true;
    }
    // Cancels when events are served while the number of started files equals cancelAfterFile.
    void ServeEvents() override {
        if (int(started.size()) == cancelAfterFile) cancelled = true;
    }
    bool Cancelled() override { return cancelled; }
    void NormalCursor() override {}
};

class FileSearchRunTest : public ::testing::Test {
protected:
    // Clears every entry slot, sets the default column names and puts the given entries into rows
    // 1, 2 and onward. The file is saved and its path returned; saving must report an empty error
    // string.
    std::string MakeFile(const std::string& name, const std::vector<VokabelTyp>& entries) {
        auto data = std::make_unique<VocabularyFileData>();
        for (auto& e : data->Entries) VocabDocument::ClearEntry(e);
        data->ColumnNames = DefaultColumnNames();
        for (size_t i = 0; i < entries.size(); ++i) data->Entries[i + 1] = entries[i];
        const std::string path = dir.Path(name);
        EXPECT_EQ(SaveVocabularyFile(path, *data, 15, FileFormatOptions{}), "");
        return path;
    }

    DefaultOptionsForTest options;
    TempDir dir;
    platform::ScriptedDialogs dialogs;
    RecordingPort port;
    // Case is ignored, word parts are off and the foreign box is on: an entry matches when any
    // field equals the text, whatever its case.
    const FileSearchOptions exact{true, false, true};
};

// The blanks around " haus " are trimmed. Of file a, x1 matches through MS1 "Haus" and x2 through
// FS2 "HAUS", while y does not. Of file b, x3 matches through MS5. hitSourceFiles is indexed by
// hit number, so hit 2 comes from a and hit 3 from b. No message is shown.
TEST_F(FileSearchRunTest, HitsComeInFileAndRowOrderWithTheirFiles) {
    const std::string a = MakeFile("a.plk", {Entry("x1", "", "Haus", ""), Entry("y", "", "z", ""), Entry("x2", "HAUS", "", "")});
    const std::string b = MakeFile("b.plk", {Entry("x3", "", "", "haus")});
    const auto outcome = RunFileSearch({a, b}, " haus ", exact, port, dialogs);
    EXPECT_EQ(port.hits, (std::vector<std::string>{"x1", "x2", "x3"}));
    EXPECT_EQ(outcome->hitCount, 3);
    EXPECT_EQ(outcome->hitSourceFiles[2], a);
    EXPECT_EQ(outcome->hitSourceFiles[3], b);
    EXPECT_EQ(port.started, (std::vector<std::string>{"1/2 " + a, "2/2 " + b}));
    EXPECT_TRUE(dialogs.shown.empty());
}

// A missing file brings an OK/Cancel question, and a file that cannot be read brings an error
// message. Answering OK to both lets the search go on to a, whose one hit is found.
TEST_F(FileSearchRunTest, MissingAndUnreadableFilesAskWhetherToGoOn) {
    const std::string a = MakeFile("a.plk", {Entry("x1", "", "Haus", "")});
    const std::string broken = dir.Path("broken.plk");
    TempDir::Write(broken, "not a vocabulary file");
    const std::string gone = dir.Path("gone.plk");

    dialogs.messageAnswers = {ModalResult::OK, ModalResult::OK};
    auto outcome = RunFileSearch({gone, broken, a}, "haus", exact, port, dialogs);
    EXPECT_EQ(outcome->hitCount, 1);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].text, "Folgende Datei existiert nicht: " + gone +
                                         ". Mit der nächsten Datei fortfahren oder Abbrechen?");
    EXPECT_EQ(dialogs.shown[0].buttons, platform::mbOKCancel);
    EXPECT_NE(dialogs.shown[1].text.find(" Drücken Sie OK um mit der nächsten Datei fortzufahren oder Abbrechen."),
              std::string::npos);
    EXPECT_EQ(dialogs.shown[1].type, platform::MsgDlgType::Error);

    // Cancel at a missing file keeps the hits so far and searches no further.
    dialogs.shown.clear();
    port.hits.clear();
    dialogs.messageAnswers = {ModalResult::Cancel};
    outcome = RunFileSearch({a, gone, a}, "haus", exact, port, dialogs);
    EXPECT_EQ(outcome->hitCount, 1);
    EXPECT_EQ(dialogs.shown.size(), 1u);
}

// Cancelling happens while the first file's events are served. The second file still starts and
// its first row, b1, is stored before the cancel takes hold. b2 and the third file are never
// reached.
TEST_F(FileSearchRunTest, CancellingTakesEffectAtTheFirstRowOfTheNextFile) {
    const std::string a = MakeFile("a.plk", {Entry("a1", "", "Haus", "")});
    const std::string b = MakeFile("b.plk", {Entry("b1", "", "Haus", ""), Entry("b2", "", "Haus", "")});
    port.cancelAfterFile = 1;
    const auto outcome = RunFileSearch({a, b, a}, "haus", exact, port, dialogs);
    EXPECT_EQ(port.hits, (std::vector<std::string>{"a1", "b1"}));
    EXPECT_EQ(port.started.size(), 2u);
}

// Each file has 300 matching rows. Hits 1 to 300 come from a, and hit 500 is row w199 of b, which
// is still stored. One message then ends the search, and the third file never starts.
TEST_F(FileSearchRunTest, TheFiveHundredthHitIsStoredAndEndsTheSearch) {
    std::vector<VokabelTyp> entries;
    for (int i = 0; i < 300; ++i) entries.push_back(Entry("w" + std::to_string(i), "", "Haus", ""));
    const std::string a = MakeFile("a.plk", entries);
    const std::string b = MakeFile("b.plk", entries);
    const auto outcome = RunFileSearch({a, b, a}, "haus", exact, port, dialogs);
    EXPECT_EQ(outcome->hitCount, 500);
    EXPECT_EQ(port.hits.size(), 500u);
    EXPECT_EQ(port.hits.back(), "w199");
    EXPECT_EQ(outcome->hitSourceFiles[500], b);
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"500 Übereinstimmungen gefunden. Breche die Suche ab."});
    EXPECT_EQ(port.started.size(), 2u);
}

// The port refuses the second hit. The refused hit is not counted, and the search ends before the
// second file starts.
TEST_F(FileSearchRunTest, AResultThatIsGoneEndsTheSearch) {
    const std::string a = MakeFile("a.plk", {Entry("a1", "", "Haus", ""), Entry("a2", "", "Haus", "")});
    port.acceptHits = 1;
    const auto outcome = RunFileSearch({a, a}, "haus", exact, port, dialogs);
    EXPECT_EQ(outcome->hitCount, 1);
    EXPECT_EQ(port.started.size(), 1u);
}

// Folder search takes regular files with a plk extension in any case, sorted by name. c.txt is
// skipped, and so is the folder sub.plk. A trailing separator on the folder path is allowed, and a
// missing folder gives an empty list. NewSearchFiles drops paths already listed and repeats within
// the new list; it compares case-sensitively, so "/x/A.plk" is added.
TEST_F(FileSearchRunTest, FolderFilesAreThePlkFilesOfAnyCaseAndNewPathsOnlyOnce) {
    MakeFile("b.PLK", {});
    MakeFile("a.plk", {});
    TempDir::Write(dir.Path("c.txt"), "x");
    std::filesystem::create_directory(dir.Path("sub.plk"));
    EXPECT_EQ(FolderSearchFiles(dir.Path() + "/"), (std::vector<std::string>{dir.Path("a.plk"), dir.Path("b.PLK")}));
    EXPECT_TRUE(FolderSearchFiles(dir.Path("missing")).empty());
    EXPECT_EQ(NewSearchFiles({"/x/a.plk"}, {"/x/a.plk", "/x/b.plk", "/x/b.plk", "/x/A.plk"}),
              (std::vector<std::string>{"/x/b.plk", "/x/A.plk"}));
}

// The dialog and the progress window over a real frame.
class FileSearchFormTest : public FileSearchRunTest {
protected:
    void SetUp() override {
        // Points PELKO_REGISTRY at a file in the temporary folder before the main form is built,
        // so the settings the frame writes go there. It is unset only after the form is gone.
        setenv("PELKO_REGISTRY", dir.Path("registry.reg").c_str(), 1);
        form = ShowMainFormForTest();
    }
    void TearDown() override {
        form.reset();
        unsetenv("PELKO_REGISTRY");
    }
    // Until the progress window has closed (the search runs from its timer).
    void WaitForSearch() {
        QElapsedTimer timer;
        timer.start();
        // Polls for at most 10 seconds while the window is visible or its search still runs,
        // letting events run for 20 ms each turn.
        while ((form->SearchInfoForm->isVisible() || form->SearchInfoForm->Running()) && timer.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        ASSERT_FALSE(form->SearchInfoForm->isVisible());
    }

    // Installs the scripted dialogs for the live form; the dialogs object belongs to the base
    // fixture.
    platform::ScopedDialogs scoped{dialogs};
    std::unique_ptr<TMainForm> form;
};

// The folder dialog's scripted answer adds a and b in name order. Adding the same folder again and
// answering Yes to the question it brings leaves two files. With the checkbox named CaseSensitive
// checked, "haus" still finds "Haus" and "Hausaufgabe" in FS1 as word parts, while "Maus" and
// "Baum" are not found.
TEST_F(FileSearchFormTest, ASearchOverAFolderFillsTheSearchResultWithItsHitsAndFiles) {
    const std::string a = MakeFile("a.plk", {Entry("Haus", "", "house", ""), Entry("Baum", "", "tree", "")});
    const std::string b = MakeFile("b.PLK", {Entry("Maus", "", "mouse", ""), Entry("Hausaufgabe", "", "homework", "")});
    TFileSearchForm& search = *form->FileSearchForm;
    search.show();
    dialogs.folderAnswers = {dir.Path()};
    search.Add_VerzClick();
    ASSERT_EQ(search.FileList(), (std::vector<std::string>{a, b}));
    // Adding the same folder again with Yes adds nothing twice.
    dialogs.folderAnswers = {dir.Path()};
    dialogs.messageAnswers = {ModalResult::Yes};
    search.Add_VerzClick();
    EXPECT_EQ(search.FileList().size(), 2u);

    search.SearchText->setText("haus");
    search.S_Teilbed->setChecked(true);
    search.S_FS->setChecked(true);
    search.CaseSensitive->setChecked(true);
    search.SearchButtonClick();
    // The search dialog hides at once, and the search itself runs from the progress window's
    // timer.
    EXPECT_FALSE(search.isVisible());
    WaitForSearch();

    // Exactly one result document is built. Its rows hold the hits in order, each row records the
    // file it came from, and the document is not marked as modified.
    ASSERT_EQ(form->Documents().size(), 1u);
    TMDIChild* result = form->Documents().front();
    const VocabDocument& doc = result->Document();
    EXPECT_EQ(doc.Caption, "Suchergebnis");
    EXPECT_EQ(doc.Description, "Suchergebnis aus 2 Dateien, Suchbegriff: haus");
    EXPECT_EQ(doc.Entries[1].FS1.Get(), "Haus");
    EXPECT_EQ(doc.Entries[2].FS1.Get(), "Hausaufgabe");
    EXPECT_EQ(doc.FirstFreeRow(), 3);
    EXPECT_EQ(doc.SourceFiles[1], a);
    EXPECT_EQ(doc.SourceFiles[2], b);
    EXPECT_EQ(result->Model().GridRowCount(), 4);
    EXPECT_EQ(doc.Modified, 0);
}

// A text of only blanks is refused with a message, and no search starts.
TEST_F(FileSearchFormTest, ATextOfBlanksIsRefusedAndNoHitTellsSo) {
    MakeFile("a.plk", {Entry("Haus", "", "house", "")});
    TFileSearchForm& search = *form->FileSearchForm;
    dialogs.fileAnswers = {platform::FileDialogResult{true, {dir.Path("a.plk")}, 1}};
    search.Add_DateienClick();
    dialogs.shown.clear();
    search.SearchText->setText("   ");
    search.SearchButtonClick();
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Bitte zuerst einen Suchtext eingeben!"});
    EXPECT_FALSE(form->SearchInfoForm->Running());

    dialogs.shown.clear();
    // A search that finds nothing says so and opens no document.
    search.SearchText->setText("Garten");
    search.SearchButtonClick();
    WaitForSearch();
    EXPECT_EQ(dialogs.Texts(), std::vector<std::string>{"Keine Übereinstimmung gefunden."});
    EXPECT_TRUE(form->Documents().empty());
}

// The controls stand one close under the other at the heights they need;
// the height the dialog has beyond that goes to the file list, whatever the
// dialog's height.
TEST_F(FileSearchFormTest, NoEmptyBandsBetweenTheControlsTheFileListTakesTheRoom) {
    TFileSearchForm& search = *form->FileSearchForm;
    search.show();
    QCoreApplication::processEvents();
    // A widget whose height depends on its width is measured at its current width; any other
    // widget is measured by its size hint.
    const auto needed = [](const QWidget* w) {
        return w->hasHeightForWidth() ? w->heightForWidth(w->width()) : w->sizeHint().height();
    };
    // The layout is checked once at the height the dialog opens with and once 200 pixels taller.
    for (const int extra : {0, 200}) {
        SCOPED_TRACE(extra);
        // As it opens, and made taller.
        search.resize(search.width(), search.height() + extra);
        QCoreApplication::processEvents();
        const QWidget* column[] = {search.Label1,    search.SearchText,    search.Label24,     search.GroupBox1,
                                   search.CaseSensitive, search.GroupBox2, search.SearchButton};
        for (std::size_t k = 0; k < std::size(column); ++k) {
            SCOPED_TRACE(column[k]->objectName().toStdString() + " " + std::to_string(k));
            // Every control except the files' box may be at most 4 pixels taller than it needs.
            // geometry().bottom() is y plus height minus 1, so the gap to the control above is y
            // minus bottom minus 1, and at most 12 pixels are allowed.
            if (column[k] != search.GroupBox2) EXPECT_LE(column[k]->height(), needed(column[k]) + 4);
            if (k > 0) EXPECT_LE(column[k]->y() - column[k - 1]->geometry().bottom() - 1, 12);
        }
        // In the files' box: the list runs from the buttons' top to the
        // box's bottom and takes whatever height is left.
        const QListWidget* list = search.FileNames;
        // The list's top lines up with the add-folder button. Its bottom lies within 12 pixels of
        // the box's bottom and no higher than the remove button.
        EXPECT_EQ(list->y(), search.Add_Verz->y());
        EXPECT_LE(search.GroupBox2->height() - 1 - list->geometry().bottom(), 12);
        EXPECT_GE(list->geometry().bottom(), search.RemoveBtn->geometry().bottom());
        for (const QWidget* w : {search.Label2, search.Label6}) EXPECT_LE(w->height(), needed(w) + 4);
    }
    search.reject();
}

// The timer fires inside the popup's own event loop. It records where the popup stands, triggers
// the first item of the first submenu and closes the popup. A right press at (5, 7) must open the
// popup 25 pixels lower, at (5, 32) of the button, and insert the chosen character.
TEST_F(FileSearchFormTest, TheSpecialCharacterPopupOpensBelowThePressAndInsertsTheChoice) {
    TFileSearchForm& search = *form->FileSearchForm;
    search.move(100, 100);
    search.show();
    QToolButton* button = search.SonderzButton99;
    const QPoint press(5, 7);
    QPoint shownAt;
    QTimer::singleShot(0, form.get(), [&] {
        QMenu* popup = form->Bpop;
        shownAt = popup->pos();
        QAction* first = popup->actions().front()->menu()->actions().front();
        first->trigger();
        popup->close();
    });
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(press), QPointF(button->mapToGlobal(press)), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(button, &right);
    EXPECT_EQ(shownAt, button->mapToGlobal(press + QPoint(0, 25)));
    EXPECT_EQ(search.SearchText->text(), QString::fromUtf8("á"));
    search.reject();
}

}  // namespace
