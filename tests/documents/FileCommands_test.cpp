/*
 * Tests the document-level file commands: save as, plain save, append, properties, saving as a
 * template, and export. FileCommandsTest replaces the file layer with FakeFiles through
 * ScopedFiles. Saves are then recorded in `files.saves` with their name and version, reads come
 * from `files.files`, and a non-empty message makes a save or read fail. FileCommandsOnDiskTest
 * writes real formats into a temp directory. In both fixtures, scripted dialogs answer file
 * choices, message boxes and password prompts in the order queued. `hooks` carries the properties
 * editor and a callback that records each name added to the recent files.
 */
#include <gtest/gtest.h>

#include <memory>

#include "documents/DocumentFileCommands.h"
#include "documents/DocumentTestFiles.h"
#include "documents/FileFormatTestSupport.h"
#include "platform/Dialogs.h"

using platform::FileDialogResult;
using platform::ModalResult;
using platform::MsgDlgType;

namespace {

// The question asked when a password is given for a document whose target version is too old for
// passwords.
const char kVersionQuestion[] =
    "Sie haben ein Kennwort für die Datei angegeben. Dies ist aber nur für Vokabeldateien ab Version 1.4 möglich. "
    "Möchten Sie die Datei mit der neuen Version, mit den Kennwörtern, abspeichern?";

// An accepted file dialog answer holding one name and the filter it was chosen under; the filter
// defaults to 1.
FileDialogResult Chosen(const std::string& name, int filterIndex = 1) { return {true, {name}, filterIndex}; }

// The message boxes shown, without the file dialogs.
std::vector<platform::ScriptedDialogs::Shown> Messages(const platform::ScriptedDialogs& dialogs) {
    // Only records of kind "message" are kept, so the file dialogs the same test answered are left
    // out.
    std::vector<platform::ScriptedDialogs::Shown> boxes;
    for (const auto& shown : dialogs.shown) {
        if (shown.kind == "message") boxes.push_back(shown);
    }
    return boxes;
}

class FileCommandsTest : public ::testing::Test {
protected:
    // Both options are off, so no directory change and no properties dialog take part unless a
    // test turns them on. Rows 1 to 3 and the description "Alt" are the starting state that the
    // append and properties tests build on.
    FileCommandsTest() {
        Optionen.VerzeichnisAutomatischWechseln = false;
        Optionen.BeschreibungBeimErstenSpeichern = false;
        for (int r = 1; r <= 3; ++r) doc->Entries[r] = MakeEntry("fs" + std::to_string(r), "ms");
        doc->Description = "Alt";
    }

    bool SaveAs() { return SaveDocumentAs(*doc, hooks); }

    DefaultOptionsForTest options;
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scopedDialogs{dialogs};
    FakeFiles files;
    ScopedFiles scopedFiles{files};
    std::unique_ptr<VocabDocument> doc = std::make_unique<VocabDocument>();
    std::vector<std::string> mru;
    // The properties editor is left unset; the second callback collects every name passed to the
    // recent files.
    FileCommandHooks hooks{nullptr, [this](const std::string& name) { mru.push_back(name); }};
};

TEST_F(FileCommandsTest, TheFilterChoosesVersionAndExtension) {
    struct Case {
        int filter;
        std::string typed, saved;
        int version;
    } cases[] = {
        {1, "/d/a", "/d/a.PLK", 15}, {2, "/d/a", "/d/a.PLK", 14},  {3, "/d/a", "/d/a.PLK", 13},
        {4, "/d/a", "/d/a.PLK", 11}, {5, "/d/a", "/d/a.VOK", 0},   {6, "/d/a", "/d/a.PLK", 15},
        {4, "/d/a.plk", "/d/a.plk", 11}, {5, "/d.x/a", "/d.x/a.VOK", 0},
    };
    // Filters 1 to 4 give PLK versions 15, 14, 13 and 11, filter 5 gives VOK version 0, and filter
    // 6 gives PLK version 15. A typed extension is kept, and a dot in the directory is not taken
    // as one. The recent files get only a name that differs from the document's previous one: of
    // the eight saves, five qualify. "/d/a.plk" counts as new because its case differs from
    // "/d/a.PLK".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed + " filter " + std::to_string(c.filter));
        files.saves.clear();
        dialogs.fileAnswers.push_back(Chosen(c.typed, c.filter));
        ASSERT_TRUE(SaveAs());
        ASSERT_EQ(files.saves.size(), 1u);
        EXPECT_EQ(files.saves[0].fileName, c.saved);
        EXPECT_EQ(files.saves[0].version, c.version);
        EXPECT_EQ(doc->FileName, c.saved);
        EXPECT_EQ(doc->FormatVersion, c.version);
        EXPECT_EQ(doc->Caption, c.saved);
    }
    EXPECT_EQ(dialogs.fileRequests[0].title, "Vokabeldatei speichern...");
    // Only a changed name goes into the recent files.
    EXPECT_EQ(mru, (std::vector<std::string>{"/d/a.PLK", "/d/a.VOK", "/d/a.PLK", "/d/a.plk", "/d.x/a.VOK"}));
}

// The document is modified and protected by both passwords before it is saved under another name.
TEST_F(FileCommandsTest, SaveAsUnderANewNameDropsThePasswordsUnlessNewOnesAreGiven) {
    doc->FileName = "/d/alt.plk";
    doc->ReadPassword = "lesen";
    doc->WritePassword = "schreiben";
    doc->SetModified(true);
    dialogs.fileAnswers.push_back(Chosen("/d/neu.plk"));
    ASSERT_TRUE(SaveAs());
    EXPECT_EQ(doc->ReadPassword, "");
    EXPECT_EQ(doc->WritePassword, "");
    EXPECT_EQ(doc->Modified, 0);
    EXPECT_EQ(mru, std::vector<std::string>{"/d/neu.plk"});

    // With the option on the properties come up, and a password given there
    // makes version 11 ask for 14.
    Optionen.BeschreibungBeimErstenSpeichern = true;
    // The editor stands for the properties dialog. A read password given there, with filter 4
    // (version 11), triggers the version question, and Yes raises the save to version 14.
    hooks.editProperties = [](VocabDocument& d) { d.ReadPassword = "neu"; };
    dialogs.fileAnswers.push_back(Chosen("/d/alt11.plk", 4));
    dialogs.messageAnswers.push_back(ModalResult::Yes);
    ASSERT_TRUE(SaveAs());
    EXPECT_EQ(dialogs.Texts().back(), kVersionQuestion);
    EXPECT_EQ(files.saves.back().version, 14);
    EXPECT_EQ(doc->FormatVersion, 14);
    EXPECT_EQ(doc->ReadPassword, "neu");
}

TEST_F(FileCommandsTest, AFailedSaveAsKeepsNameVersionModifiedAndPasswords) {
    doc->FileName = "/d/alt.plk";
    doc->FormatVersion = 14;
    doc->ReadPassword = "lesen";
    doc->SetModified(true);
    // A non-empty saveMessage makes the fake save fail with that text, which is then shown as an
    // Information box.
    files.saveMessage = "Die Datei konnte nicht geschrieben werden.";
    dialogs.fileAnswers.push_back(Chosen("/d/neu.plk"));
    EXPECT_FALSE(SaveAs());
    EXPECT_EQ(dialogs.shown.back().text, files.saveMessage);
    EXPECT_EQ(dialogs.shown.back().type, MsgDlgType::Information);
    EXPECT_EQ(doc->FileName, "/d/alt.plk");
    EXPECT_EQ(doc->FormatVersion, 14);
    EXPECT_EQ(doc->Modified, 1);
    // The next plain save of the old file must keep its protection.
    EXPECT_EQ(doc->ReadPassword, "lesen");
    EXPECT_TRUE(mru.empty());
}

TEST_F(FileCommandsTest, SaveAsUnderTheSameName) {
    // Only a read password: the file keeps it.
    doc->FileName = "/d/alt.plk";
    doc->ReadPassword = "lesen";
    // Filter 2 gives version 14. With only a read password the save follows the filter and the
    // password stays.
    dialogs.fileAnswers.push_back(Chosen("/d/alt.plk", 2));
    ASSERT_TRUE(SaveAs());
    EXPECT_EQ(doc->ReadPassword, "lesen");
    EXPECT_EQ(files.saves.back().version, 14);

    // A write password: a plain save in the document's own version.
    doc->WritePassword = "schreiben";
    doc->FormatVersion = 15;
    // With a write password the filter is ignored: filter 4 would mean version 11, but the save
    // keeps the document's version 15.
    dialogs.fileAnswers.push_back(Chosen("/d/alt.plk", 4));
    ASSERT_TRUE(SaveAs());
    EXPECT_EQ(files.saves.back().version, 15);
    EXPECT_EQ(doc->WritePassword, "schreiben");
    // The name never changed, so no recent-file entry was added.
    EXPECT_TRUE(mru.empty());
}

TEST_F(FileCommandsTest, DosTextCannotKeepPasswords) {
    doc->ReadPassword = "lesen";
    const std::string warning =
        "Dateien von Pelko für DOS (*.VOK) können keine Kennwörter enthalten. Die Datei wird ohne Kennwörter "
        "gespeichert.";
    // Save as DOS text with a password given in the properties: no offer
    // of version 14, which the name would ignore.
    doc->FileName = "/d/alt.plk";
    Optionen.BeschreibungBeimErstenSpeichern = true;
    // The password set in properties is taken back when the warning is cancelled: the document
    // again has "lesen" and its old name.
    hooks.editProperties = [](VocabDocument& d) { d.ReadPassword = "neu"; };
    dialogs.fileAnswers.push_back(Chosen("/d/dos", 5));
    dialogs.messageAnswers.push_back(ModalResult::Cancel);
    EXPECT_FALSE(SaveAs());
    EXPECT_EQ(dialogs.Texts().back(), warning);
    EXPECT_TRUE(files.saves.empty());
    EXPECT_EQ(doc->ReadPassword, "lesen");
    EXPECT_EQ(doc->FileName, "/d/alt.plk");

    // A plain save of a DOS document.
    doc->FileName = "/d/alt.vok";
    doc->FormatVersion = 0;
    // A plain save of a VOK document that still has a password shows the same warning, and OK
    // writes version 0.
    dialogs.messageAnswers.push_back(ModalResult::OK);
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(dialogs.Texts().back(), warning);
    ASSERT_EQ(files.saves.size(), 1u);
    EXPECT_EQ(files.saves[0].version, 0);
}

TEST_F(FileCommandsTest, PlainSave) {
    // An imported semicolon file is refused.
    doc->FileName = "/d/import.csv";
    // The .csv name alone leads to the refusal; nothing reaches the file layer.
    EXPECT_FALSE(doc->Save());
    EXPECT_EQ(dialogs.Texts().back(), "Datei wurde importiert. Wählen Sie \"Speichern unter...\"");
    EXPECT_TRUE(files.saves.empty());

    // An unnamed document goes to save as.
    doc->FileName.clear();
    // Plain save of an unnamed document calls this handler, which runs save as.
    doc->SaveAsHandler = [this] { return SaveAs(); };
    dialogs.fileAnswers.push_back(Chosen("/d/neu.plk"));
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(doc->FileName, "/d/neu.plk");

    // Version 13 with a password: No keeps 13.
    doc->FormatVersion = 13;
    doc->WritePassword = "x";
    // Version 13 with a write password asks the version question; No keeps version 13.
    dialogs.messageAnswers.push_back(ModalResult::No);
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(files.saves.back().version, 13);

    // A failed save leaves the document modified.
    doc->SetModified(true);
    files.saveMessage = "voll";
    // The document is still version 13 with a password, so the question comes again and is
    // answered No. The failed plain save then shows an Error box, unlike the Information box after
    // a failed save as.
    dialogs.messageAnswers.push_back(ModalResult::No);
    EXPECT_FALSE(doc->Save());
    EXPECT_EQ(dialogs.shown.back().type, MsgDlgType::Error);
    EXPECT_EQ(doc->Modified, 1);
}

TEST_F(FileCommandsTest, CancelledSaveAsChangesNothing) {
    // A default FileDialogResult is not accepted, so the dialog counts as cancelled.
    dialogs.fileAnswers.push_back({});
    EXPECT_FALSE(SaveAs());
    EXPECT_TRUE(files.saves.empty());
    EXPECT_EQ(doc->FileName, "");
}

TEST_F(FileCommandsTest, AppendFillsTheRowsAfterTheLastUsedOne) {
    // Rows 1 to 3 and 7 are used. Appending starts after the last used row, so rows 4 to 6 stay
    // empty and the two new entries go to rows 8 and 9.
    doc->Entries[7] = MakeEntry("sieben", "7");
    doc->SetModified(false);
    FakeFile& other = files.files["/d/mehr.plk"];
    other.data.Description = "Neu";
    other.data.Entries[1] = MakeEntry("acht", "8");
    other.data.Entries[2] = MakeEntry("neun", "9");
    other.data.ColumnNames.FS1.Set("Englisch");
    dialogs.fileAnswers.push_back(Chosen("/d/mehr.plk"));

    const std::string name = ChooseFileToAppend(*doc).name;
    EXPECT_EQ(dialogs.fileRequests[0].title, "Vokabeldatei hinzufügen...");
    // The document's description and the file's are joined with " + ", and the file's column name
    // replaces the empty one. The read is asked to accept any extension, and a single undo step
    // takes back rows, description and columns together.
    ASSERT_TRUE(AppendVocabularyFile(*doc, name, 0));
    EXPECT_EQ(doc->Entries[7].FS1.Get(), "sieben");
    EXPECT_EQ(doc->Entries[8].FS1.Get(), "acht");
    EXPECT_EQ(doc->Entries[9].FS1.Get(), "neun");
    EXPECT_EQ(doc->Description, "Alt + Neu");
    EXPECT_EQ(doc->ColumnNames.FS1.Get(), "Englisch");
    EXPECT_EQ(doc->Modified, 1);
    EXPECT_EQ(files.allowAnyExtension, std::vector<bool>{true});
    ASSERT_TRUE(doc->UndoStep());
    EXPECT_EQ(doc->LastUsedRow(), 7);
    EXPECT_EQ(doc->Description, "Alt");
}

TEST_F(FileCommandsTest, AFileThatCannotBeReadAppendsNothing) {
    FakeFile& broken = files.files["/d/kaputt.plk"];
    broken.message = "Die Datei ist beschädigt.";
    // The read fails with a message even though the fake still returns an entry and a column name;
    // none of it may reach the document.
    broken.data.Entries[1] = MakeEntry("halb", "gelesen");
    broken.data.ColumnNames.FS1.Set("Fremd");
    const SpaltennamenTyp names = doc->ColumnNames;
    EXPECT_FALSE(AppendVocabularyFile(*doc, "/d/kaputt.plk", 0));
    EXPECT_EQ(dialogs.Texts().back(), broken.message);
    EXPECT_EQ(dialogs.shown.back().type, MsgDlgType::Error);
    EXPECT_EQ(doc->LastUsedRow(), 3);
    EXPECT_EQ(doc->ColumnNames, names);
    EXPECT_EQ(doc->Description, "Alt");
    // Even after the failed read, the undo caption names the append.
    EXPECT_EQ(doc->UndoCaption(), "&Rückgängig: Vokabeldatei hinzufügen");
}

TEST_F(FileCommandsTest, AFullTableIsRefusedBeforeTheDialog) {
    // With every row up to kMaxEntries filled, the command refuses before any file dialog and
    // names row 500 in its message.
    for (int r = 1; r <= kMaxEntries; ++r) doc->Entries[r] = MakeEntry("x", "y");
    EXPECT_EQ(ChooseFileToAppend(*doc).name, "");
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(dialogs.Texts().back(),
              "Die letzte Vokabel (Nr.500) ist schon ausgefüllt. Hinzufügen nicht möglich.");
}

TEST_F(FileCommandsTest, PropertiesTakeOverWhatChanged) {
    doc->SetModified(false);
    // Values equal to the current ones change nothing and return false, so Modified stays 0.
    EXPECT_FALSE(ApplyProperties(*doc, {"Alt", "", ""}));
    EXPECT_EQ(doc->Modified, 0);

    // New passwords mark the document modified but record no undo step; a new description does
    // record one.
    EXPECT_TRUE(ApplyProperties(*doc, {"Alt", "lesen", "schreiben"}));
    EXPECT_EQ(doc->Modified, 1);
    EXPECT_FALSE(doc->UndoEnabled());  // passwords are no undo step
    EXPECT_EQ(doc->ReadPassword, "lesen");
    EXPECT_EQ(doc->WritePassword, "schreiben");

    EXPECT_TRUE(ApplyProperties(*doc, {"Neu", "lesen", "schreiben"}));
    EXPECT_EQ(doc->UndoCaption(), "&Rückgängig: Beschreibung ändern");
    // Undoing the description step restores "Alt" but leaves the passwords as set.
    ASSERT_TRUE(doc->UndoStep());
    EXPECT_EQ(doc->Description, "Alt");
    EXPECT_EQ(doc->ReadPassword, "lesen");
}

// With the real formats on disk.
class FileCommandsOnDiskTest : public ::testing::Test {
protected:
    // Three options are off and two rows are filled so that real files can be written and read
    // back.
    FileCommandsOnDiskTest() {
        Optionen.VerzeichnisAutomatischWechseln = false;
        Optionen.BeschreibungBeimErstenSpeichern = false;
        Optionen.Sicherungskopien = false;
        doc->Entries[1] = MakeEntry("pivo", "Bier");
        doc->Entries[2] = MakeEntry("voda", "Wasser");
    }

    DefaultOptionsForTest options;
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scopedDialogs{dialogs};
    TempDir dir;
    std::unique_ptr<VocabDocument> doc = std::make_unique<VocabDocument>();
};

TEST_F(FileCommandsOnDiskTest, SaveAsVersion13WritesThatVersion) {
    // Filter 3 means version 13 and appends ".PLK" to the typed name; reading the file back
    // confirms both the version and row 2.
    dialogs.fileAnswers.push_back(Chosen(dir.Path("alt"), 3));
    ASSERT_TRUE(SaveDocumentAs(*doc, {}));
    auto data = std::make_unique<VocabularyFileData>();
    const LoadResult loaded =
        LoadVocabularyFile(dir.Path("alt.PLK"), *data, true, 1, FileFormatOptions::From(Optionen));
    ASSERT_FALSE(loaded.Failed()) << loaded.Message;
    EXPECT_EQ(loaded.Kind, FileKind::Native);
    EXPECT_EQ(loaded.Version, 13);
    EXPECT_EQ(data->Entries[2].FS1.Get(), "voda");
}

TEST_F(FileCommandsOnDiskTest, AWriteProtectedFileAsksForItsPasswordOnTheNextSave) {
    const std::string path = dir.Path("geschuetzt.plk");
    dialogs.fileAnswers.push_back(Chosen(path));
    Optionen.BeschreibungBeimErstenSpeichern = true;
    FileCommandHooks hooks;
    // A write password set through the properties editor during the first save as; writing the new
    // file asks for no password.
    hooks.editProperties = [](VocabDocument& d) { d.WritePassword = "geheim"; };
    ASSERT_TRUE(SaveDocumentAs(*doc, hooks));
    EXPECT_TRUE(dialogs.passwordAnswers.empty());

    // A wrong password three times: nothing is written.
    doc->Entries[3] = MakeEntry("caj", "Tee");
    const std::string before = TempDir::Read(path);
    // Three wrong answers refuse the save and leave the file's bytes unchanged; the right password
    // lets the next save through.
    dialogs.passwordAnswers = {"a", "b", "c"};
    EXPECT_FALSE(doc->Save());
    EXPECT_EQ(TempDir::Read(path), before);
    dialogs.passwordAnswers = {"geheim"};
    EXPECT_TRUE(doc->Save());
    EXPECT_EQ(dialogs.shown.back().text, "Bitte das Schreibschutzkennwort eingeben:");
    EXPECT_NE(TempDir::Read(path), before);
}

TEST_F(FileCommandsOnDiskTest, Template) {
    const std::string path = dir.Path("vorlage.plv");
    // Two used rows: the warning first; Cancel ends.
    dialogs.messageAnswers.push_back(ModalResult::Cancel);
    SaveDocumentAsTemplate(*doc);
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(dialogs.shown.back().type, MsgDlgType::Warning);

    // One used row asks nothing.
    doc->Entries[2] = BlankEntry;
    doc->ColumnNames.FS1.Set("Tschechisch");
    dialogs.shown.clear();
    dialogs.fileAnswers.push_back(Chosen(path));
    SaveDocumentAsTemplate(*doc);
    EXPECT_TRUE(Messages(dialogs).empty());
    EXPECT_EQ(dialogs.fileRequests.back().title, "Als Vorlage speichern...");
    EXPECT_EQ(dialogs.fileRequests.back().initialDir, Optionen.Settings.VorlagenVerzeichnis);
    auto data = std::make_unique<VocabularyFileData>();
    ASSERT_EQ(LoadTemplate(path + ">", *data), "");
    EXPECT_EQ(data->ColumnNames.FS1.Get(), "Tschechisch");

    // An existing file: No keeps it.
    const std::string before = TempDir::Read(path);
    doc->ColumnNames.FS1.Set("Polnisch");
    dialogs.fileAnswers.push_back(Chosen(path));
    // The command itself asks about overwriting an existing file, and No leaves the file's bytes
    // unchanged.
    dialogs.messageAnswers.push_back(ModalResult::No);
    SaveDocumentAsTemplate(*doc);
    EXPECT_EQ(dialogs.Texts().back(), "Die gewählte Datei existiert bereits. Überschreiben?");
    EXPECT_EQ(TempDir::Read(path), before);
    // Asked once: the file dialog does not ask first.
    EXPECT_FALSE(dialogs.fileRequests.back().confirmOverwrite);
}

TEST_F(FileCommandsOnDiskTest, ExportWritesSemicolonTextAndReportsAFailure) {
    dialogs.fileAnswers.push_back(Chosen(dir.Path("liste.csv")));
    // Export writes the rows as text, shows no message and does not mark the document modified.
    ExportDocument(*doc);
    EXPECT_NE(TempDir::Read(dir.Path("liste.csv")).find("pivo"), std::string::npos);
    EXPECT_TRUE(Messages(dialogs).empty());
    EXPECT_EQ(doc->Modified, 0);

    // A file in a directory that does not exist cannot be written, which is reported by exactly
    // one Information box.
    dialogs.fileAnswers.push_back(Chosen(dir.Path("fehlt/liste.csv")));
    ExportDocument(*doc);
    ASSERT_EQ(Messages(dialogs).size(), 1u);
    EXPECT_EQ(Messages(dialogs)[0].type, MsgDlgType::Information);
}

}  // namespace
