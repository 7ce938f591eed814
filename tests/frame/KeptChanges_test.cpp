// Nothing a user changes is lost: after a save, every road that changes what
// a save writes marks the document, closing it asks, and "Ja" writes a file
// that holds the change. And what the user set survives the save itself.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "FrameTestSupport.h"
#include "common/WhenUp.h"
#include "documents/DocumentFileCommands.h"
#include "documents/EntryClipboard.h"
#include "documents/LoadSave.h"
#include "documents/SmallDialogs.h"
#include "documents/ui/Beschreibung_box.h"
#include "documents/ui/Childwin.h"
#include "documents/ui/Edit.h"
#include "documents/ui/FeldauswahlForm.h"
#include "documents/ui/Font_select_unit.h"
#include "documents/ui/GotoUnit.h"
#include "documents/ui/SpaltenNamenUnit.h"
#include "documents/ui/TabelleModel.h"
#include "platform/ui/SessionEnd.h"
#include "training/ui/QuizStart.h"
#include "training/ui/abfragen.h"

using platform::ModalResult;

namespace {

// Only the end of the close question is compared, because its start names the file.
const char* const kCloseQuestionEnd = " wurde geändert. Änderungen speichern?";

// Entries are numbered from 1, so row i of the list goes to entry i+1. The file is written by the
// program's own saver, and an empty message means the save succeeded.
void WriteFile(const std::string& path, const std::vector<std::pair<std::string, std::string>>& rows) {
    auto doc = std::make_unique<VocabDocument>();
    for (std::size_t i = 0; i < rows.size(); ++i) doc->Entries[i + 1] = MakeEntry(rows[i].first, rows[i].second);
    ASSERT_EQ(SaveVocabularyFile(path, *DocumentFileData(*doc), 15, FileFormatOptions::From(Optionen)), "");
}

// The file as the program reads it; the read password, if asked, comes
// from the test's dialogs.
std::unique_ptr<VocabularyFileData> ReadBack(const std::string& path) {
    auto data = std::make_unique<VocabularyFileData>();
    // A failed load reports its message through the expectation, and the (possibly partial) data
    // is still returned.
    const LoadResult result = LoadVocabularyFile(path, *data, true, 1, FileFormatOptions::From(Optionen));
    EXPECT_FALSE(result.Failed()) << result.Message;
    return data;
}

std::vector<std::string> ForeignWords(const VocabularyFileData& data) {
    std::vector<std::string> words;
    // Collection stops at the first entry not in use, so the list covers only the leading run of
    // entries and never goes past kMaxEntries.
    for (int r = 1; r <= kMaxEntries && data.Entries[r].InUse != 0; ++r) words.push_back(data.Entries[r].FS1.Get());
    return words;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size check comes first so that the subtraction cannot wrap around for a text shorter
    // than its end.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Press and release are sent straight to the target and handled at once, so the target needs
// neither focus nor an active window.
void Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

void Type(QWidget* target, const QString& text) {
    // Each character goes as its own key event with key code 0, so the widget sees only the text.
    for (const QChar c : text) Key(target, 0, QString(c));
}

class KeptChangesTest : public LiveFrameTest {
protected:
    // These settings skip the description prompt and the quiz options, keep the quiz in file order
    // without a beep, and make a quiz produce an error list.
    void BeforeShow() override {
        Optionen.BeschreibungBeimErstenSpeichern = false;
        Optionen.Abfragen.OptionenVorAbfragenAnzeigen = false;
        Optionen.Abfragen.ZufaelligeReihenfolge = false;
        Optionen.Abfragen.BeepBeiFehler = false;
        Optionen.Abfragen.FehlerlisteErstellen = true;
    }
    void TearDown() override {
        // The editor is hidden and the editor's document cleared before the frame's own teardown
        // runs.
        if (TEditForm* editor = TEditForm::Existing()) editor->hide();
        SetDocumentInEditor(nullptr);
        LiveFrameTest::TearDown();
    }

    // "tiere.plk" with Maus, Haus and Baum, opened in the frame.
    TMDIChild* OpenAnimals(const std::string& name) {
        // Kept in the fixture so that ReadBack can find the file after its window is closed, and
        // so that a road can point it at another file.
        path = dir.Path(name);
        WriteFile(path, {{"Maus", "mouse"}, {"Haus", "house"}, {"Baum", "tree"}});
        form->OpenFile(path);
        TMDIChild* child = form->ActiveDocument();
        EXPECT_NE(child, nullptr);
        return child;
    }

    TEditForm& EditorOn(TMDIChild& child) {
        // The editor opens on row 4, behind the three entries.
        child.Bearbeiten1->trigger();  // F4: behind the entries, row 4
        TEditForm* editor = TEditForm::Existing();
        EXPECT_TRUE(editor != nullptr && editor->isVisible());
        return *editor;
    }

    // The entry the user types into the editor: "Igel", Tab, Tab, "hedgehog".
    static void TypeHedgehog(TEditForm& editor) {
        // The keys go straight to each field, so typing into the second field stands for the two
        // Tabs.
        editor.FSEdit1->setFocus();
        Type(editor.FSEdit1, QStringLiteral("Igel"));
        Type(editor.MSEdit1, QStringLiteral("hedgehog"));
    }

    // The cell's editor of the grid, opened as a click does.
    static QLineEdit* OpenCell(TMDIChild& child, int column, int row) {
        // Rows and columns are numbered from 1 here, while model indices start at 0.
        const QModelIndex index = child.Model().index(row - 1, column - 1);
        child.Tabelle->setCurrentIndex(index);
        child.Tabelle->edit(index);
        // The grid's delegate keeps the line edit it opened, and typing goes into that.
        return static_cast<TabelleDelegate*>(child.Tabelle->itemDelegate())->Editor();
    }

    static void TypeIntoCell(TMDIChild& child, int column, int row, const QString& text) {
        QLineEdit* cell = OpenCell(child, column, row);
        ASSERT_NE(cell, nullptr);
        // Selecting all first makes the typed text replace the cell instead of adding to it.
        cell->selectAll();
        Type(cell, text);
        // Index row equals the 1-based row, so this is the next row. For row 2 the cell at index 1
        // is edited and index 2 (row 3) becomes current, and leaving the cell commits the text.
        child.Tabelle->setCurrentIndex(child.Model().index(row, column - 1));  // leaves the cell
    }

    std::vector<std::string> Texts() const { return dialogs.Texts(); }

    std::string path;
};

// One way a change can reach what a save writes, in three phases run around a save and a close.
struct Road {
    const char* name;
    // Before the save: what leads up to the change (an open editor, an edit
    // to undo).
    std::function<void(TMDIChild&)> before;
    // After the save: the change. It gives the window that must ask (the
    // error list is a window of its own); null means the document itself.
    std::function<TMDIChild*(TMDIChild&)> change;
    // What the written file holds then.
    std::function<void(const VocabularyFileData&)> kept;
};

// An entry appended after the three animals lands in row 4, with its second field intact.
void HedgehogInRowFour(const VocabularyFileData& data) {
    EXPECT_EQ(ForeignWords(data), (std::vector<std::string>{"Maus", "Haus", "Baum", "Igel"}));
    EXPECT_EQ(data.Entries[4].MS1.Get(), "hedgehog");
}

}  // namespace

// Each road after a save: the document is marked, Ctrl+F4 asks, and "Ja"
// writes a file that holds the change, read back with the loader.
TEST_F(KeptChangesTest, EveryRoadThatChangesWhatIsSavedMarksAsksAndKeeps) {
    // Opens the editor on row 4 and types the entry before the save, so only the button press that
    // stores it comes after the save.
    const auto editorOpen = [&](TMDIChild& child) { TypeHedgehog(EditorOn(child)); };
    const auto nothing = [](TMDIChild&) {};
    const Road roads[] = {
        {"editor OK", editorOpen,
         [&](TMDIChild&) {
             // OK stores the typed entry and hides the editor.
             TEditForm::Existing()->ButtonFertig->click();
             EXPECT_FALSE(TEditForm::Existing()->isVisible());
             return nullptr;
         },
         HedgehogInRowFour},
        {"editor Nächste", editorOpen,
         [&](TMDIChild&) {
             TEditForm* editor = TEditForm::Existing();
             editor->ButtonNext->setFocus();
             editor->ButtonNext->click();
             // Next stores row 4 and moves on to row 5, and Abbrechen then closes the editor
             // without storing the empty row.
             EXPECT_EQ(editor->EditRow(), 5);
             editor->BitBtn1->click();  // Abbrechen: stores nothing more
             return nullptr;
         },
         HedgehogInRowFour},
        {"editor Vorherige",
         [&](TMDIChild& child) {
             // Turned on so that Vorherige stores the typed entry before moving back to row 3.
             Optionen.BeiVorherigesSpeichern = true;
             editorOpen(child);
         },
         [&](TMDIChild&) {
             TEditForm* editor = TEditForm::Existing();
             editor->ButtonLast->click();
             EXPECT_EQ(editor->EditRow(), 3);
             editor->BitBtn1->click();
             return nullptr;
         },
         HedgehogInRowFour},
        {"editor Gehe zu", editorOpen,
         [&](TMDIChild&) {
             TEditForm* editor = TEditForm::Existing();
             // The Go-to dialog is answered by entry number 1 as it comes up, so going there first
             // stores the typed row 4.
             WhenUp(&GotoForm(), [] {
                 GotoForm().SetItemIndex(kGotoNumber);
                 GotoForm().VokNumber->setText("1");
                 GotoForm().Goto_OKClick();
             });
             editor->ButtonGoto->click();
             EXPECT_EQ(editor->EditRow(), 1);
             editor->BitBtn1->click();
             return nullptr;
         },
         HedgehogInRowFour},
        {"cell typing", nothing,
         [&](TMDIChild& child) {
             // Row 2 changes from Haus to Hose.
             TypeIntoCell(child, 1, 2, QStringLiteral("Hose"));
             return nullptr;
         },
         [](const VocabularyFileData& data) {
             EXPECT_EQ(ForeignWords(data), (std::vector<std::string>{"Maus", "Hose", "Baum"}));
         }},
        {"cell paste", nothing,
         [&](TMDIChild& child) {
             // Row 3, third column; the result shows this column holds the second field.
             child.Tabelle->setCurrentIndex(child.Model().index(2, 2));
             QApplication::clipboard()->setText(QStringLiteral("Eiche"));
             child.Einfgen1->trigger();
             return nullptr;
         },
         [](const VocabularyFileData& data) { EXPECT_EQ(data.Entries[3].MS1.Get(), "Eiche"); }},
        {"delete row", nothing,
         [&](TMDIChild& child) {
             // The tag picks the 1-based row the row menu acts on: row 1 removes Maus, and below,
             // row 3 empties Baum, which then ends the word list.
             child.TabMenuZTag = 1;
             child.DelLineClick();
             return nullptr;
         },
         [](const VocabularyFileData& data) {
             EXPECT_EQ(ForeignWords(data), (std::vector<std::string>{"Haus", "Baum"}));
         }},
        {"clear row", nothing,
         [&](TMDIChild& child) {
             child.TabMenuZTag = 3;
             child.Inhaltlschen1Click();
             return nullptr;
         },
         [](const VocabularyFileData& data) {
             EXPECT_EQ(ForeignWords(data), (std::vector<std::string>{"Maus", "Haus"}));
         }},
        {"cut marked rows", nothing,
         [&](TMDIChild& child) {
             // Marked is counted from 0, so index 1 marks row 2, Haus.
             child.Document().Marks.Marked[1] = 1;  // row 2
             child.Ausschneiden3Click();
             return nullptr;
         },
         [](const VocabularyFileData& data) {
             EXPECT_EQ(ForeignWords(data), (std::vector<std::string>{"Maus", "Baum"}));
         }},
        {"entry clipboard before a row", nothing,
         [&](TMDIChild& child) {
             // Row 3, Baum, is copied to the entry clipboard and put before row 1, which shifts
             // the rest down.
             child.TabMenuZTag = 3;
             child.Vokabelkopieren1Click();
             child.TabMenuZTag = 1;
             child.InhaltvordieserZeileeinfgen1Click();
             return nullptr;
         },
         [](const VocabularyFileData& data) {
             EXPECT_EQ(ForeignWords(data), (std::vector<std::string>{"Baum", "Maus", "Haus", "Baum"}));
         }},
        {"shuffle", nothing,
         [&](TMDIChild& child) {
             child.Vermischen1->trigger();
             return nullptr;
         },
         [](const VocabularyFileData& data) {
             const std::vector<std::string> words = ForeignWords(data);
             EXPECT_EQ(words.size(), 3u);
             // Only a different order of the same three words is required.
             EXPECT_NE(words, (std::vector<std::string>{"Maus", "Haus", "Baum"}));
         }},
        {"undo",
         [&](TMDIChild& child) { TypeIntoCell(child, 1, 1, QStringLiteral("Igel")); },
         [&](TMDIChild& child) {
             child.UndoMenu->trigger();
             return nullptr;
         },
         [](const VocabularyFileData& data) { EXPECT_EQ(data.Entries[1].FS1.Get(), "Maus"); }},
        {"redo",
         [&](TMDIChild& child) {
             // Typed and undone before the save, so only the redo after the save brings Igel back.
             TypeIntoCell(child, 1, 1, QStringLiteral("Igel"));
             child.UndoMenu->trigger();
         },
         [&](TMDIChild& child) {
             child.UnundoMenu->trigger();
             return nullptr;
         },
         [](const VocabularyFileData& data) { EXPECT_EQ(data.Entries[1].FS1.Get(), "Igel"); }},
        {"sort", nothing,
         [&](TMDIChild& child) {
             // The field chooser is answered with its first field, and sorting by it gives Baum,
             // Haus, Maus.
             WhenUp(&FeldAuswahl(), [] {
                 FeldAuswahl().AuswahlBox->setCurrentIndex(0);
                 FeldAuswahl().BitBtn1->click();
             });
             child.Alphabetischsortieren1->trigger();
             return nullptr;
         },
         [](const VocabularyFileData& data) {
             EXPECT_EQ(ForeignWords(data), (std::vector<std::string>{"Baum", "Haus", "Maus"}));
         }},
        {"append", nothing,
         [&](TMDIChild& child) {
             const std::string more = dir.Path("mehr.plk");
             // The appended file holds only Igel, which lands in row 4.
             WriteFile(more, {{"Igel", "hedgehog"}});
             dialogs.fileAnswers.push_back({true, {more}, 1});
             child.Hinzufgen1->trigger();
             return nullptr;
         },
         HedgehogInRowFour},
        {"properties", nothing,
         [&](TMDIChild& child) {
             WhenUp(&DateiEigenschaften_Form(), [] {
                 TDateiEigenschaften_Form& properties = DateiEigenschaften_Form();
                 properties.Descr->setText(QStringLiteral("Tiere"));
                 // Flagged as modified, as typing would flag it.
                 properties.Descr->setModified(true);
                 properties.BitBtn1Click();
             });
             child.Eigenschaften1->trigger();
             return nullptr;
         },
         [](const VocabularyFileData& data) { EXPECT_EQ(data.Description, "Tiere"); }},
        {"column names", nothing,
         [&](TMDIChild& child) {
             WhenUp(&SpaltenNamenForm(), [] {
                 SpaltenNamenForm().Edits[0]->setText(QStringLiteral("Deutsch"));
                 SpaltenNamenForm().BitBtn1->click();
             });
             child.Spaltennamen1->trigger();
             return nullptr;
         },
         [](const VocabularyFileData& data) { EXPECT_EQ(data.ColumnNames.FS1.Get(), "Deutsch"); }},
        {"fonts", nothing,
         [&](TMDIChild& child) {
             WhenUp(&FontForm(), [] {
                 FontForm().MSFSinTabKopfBox->setChecked(true);
                 FontForm().Font_OKButton->click();
             });
             child.SchriftartenfrdieseDatei1->trigger();
             return nullptr;
         },
         [](const VocabularyFileData& data) { EXPECT_EQ(data.Fonts.HeaderFonts, 1); }},
        {"quiz error list", nothing,
         [&](TMDIChild& child) -> TMDIChild* {
             TAbfrageForm& quiz = AbfrageForm();
             // Three wrong answers put all three entries on the error list, and the statistics
             // button then ends the quiz.
             WhenUp(&quiz, [&quiz] {
                 for (int i = 0; i < 3; ++i) {
                     Type(quiz.AbfrEdit, QStringLiteral("x"));
                     Key(quiz.AbfrEdit, Qt::Key_Return, QStringLiteral("\r"));
                 }
                 quiz.StatistikFertigButton->click();
             });
             child.Abfragen1->trigger();
             for (TMDIChild* window : form->Documents()) {
                 // The error list comes up as a document window of its own. Never saved, it asks
                 // for a file name when closed with Ja, so a name is queued and path is redirected
                 // so that ReadBack reads the list.
                 if (CaptionRole(window->Document().Caption) == ErrorListCaption) {
                     // A list never saved asks for its name first.
                     path = dir.Path("fehler.plk");
                     dialogs.fileAnswers.push_back({true, {path}, 1});
                     return window;
                 }
             }
             ADD_FAILURE() << "no error list";
             return nullptr;
         },
         [](const VocabularyFileData& data) {
             EXPECT_EQ(ForeignWords(data), (std::vector<std::string>{"Maus", "Haus", "Baum"}));
         }},
    };
    // Numbers the files road1.plk, road2.plk and so on, so each road starts from a fresh file.
    int number = 0;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        TMDIChild* child = OpenAnimals("road" + std::to_string(++number) + ".plk");
        ASSERT_NE(child, nullptr);
        road.before(*child);
        child->Speichern1->trigger();  // Ctrl+S
        // The save must clear both the mark and the " *" in the title, so what follows shows that
        // the change itself set them again.
        ASSERT_EQ(child->Document().Modified, 0);
        ASSERT_FALSE(child->windowTitle().endsWith(QStringLiteral(" *")));

        TMDIChild* asking = road.change(*child);
        if (asking == nullptr) asking = child;
        EXPECT_EQ(asking->Document().Modified, 1);
        EXPECT_TRUE(asking->windowTitle().endsWith(QStringLiteral(" *"))) << asking->windowTitle().toStdString();

        dialogs.shown.clear();
        // Ja answers the close question, which makes the close write the file.
        dialogs.messageAnswers = {ModalResult::Yes};
        // QPointer becomes null when the window is deleted, so the check holds whether the close
        // deleted the window or only hid it.
        QPointer<TMDIChild> closing = asking;
        asking->Schliessen1->trigger();  // Ctrl+F4
        EXPECT_FALSE(Texts().empty()) << "closed without a question";
        // The close question must be the first message shown.
        if (!Texts().empty()) EXPECT_TRUE(EndsWith(Texts().front(), kCloseQuestionEnd)) << Texts().front();
        EXPECT_TRUE(closing.isNull() || closing->isHidden());
        road.kept(*ReadBack(path));

        // Whatever stays open goes without a question.
        dialogs.messageAnswers.clear();
        for (TMDIChild* window : form->Documents()) {
            // Clearing the flag lets each remaining window close without asking.
            window->Document().SetModified(false);
            window->close();
        }
        // Runs the deletions the closes posted, so no window is left open when the next road
        // starts.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(form->Documents().empty());
    }
}

// A never-saved document's first save keeps the passwords set on it, and the
// properties dialog that comes with that save shows them as set; a real save
// under another name still makes a copy without them.
TEST_F(KeptChangesTest, PasswordsOfANewDocumentSurviveItsFirstSave) {
    // Turned on so that the first save brings up the properties dialog as well.
    Optionen.BeschreibungBeimErstenSpeichern = true;
    form->Neu1Click();
    TMDIChild* child = form->ActiveDocument();
    ASSERT_NE(child, nullptr);
    TypeIntoCell(*child, 1, 1, QStringLiteral("Igel"));
    // The read password is set through the properties dialog before the document has a file name.
    WhenUp(&DateiEigenschaften_Form(), [] {
        TDateiEigenschaften_Form& properties = DateiEigenschaften_Form();
        properties.leseschutz1->setText(QStringLiteral("geheim"));
        properties.leseschutz2->setText(QStringLiteral("geheim"));
        properties.BitBtn1Click();
    });
    child->Eigenschaften1->trigger();  // Alt+Return
    ASSERT_EQ(child->Document().ReadPassword, "geheim");

    const std::string first = dir.Path("neu.plk");
    std::string shownOnFirstSave;
    // The first save asks for a name first and then shows the properties dialog, which records
    // what its password field shows.
    dialogs.fileAnswers.push_back({true, {first}, 1});
    WhenUp(&DateiEigenschaften_Form(), [&shownOnFirstSave] {
        shownOnFirstSave = DateiEigenschaften_Form().leseschutz1->text().toStdString();
        DateiEigenschaften_Form().BitBtn1Click();
    });
    child->Speichern1->trigger();
    EXPECT_EQ(shownOnFirstSave, "geheim");
    EXPECT_EQ(child->Document().FileName, first);
    EXPECT_EQ(child->Document().ReadPassword, "geheim");
    // The file is read back with the password queued as the answer, and the queue being empty
    // afterwards shows that the file asked for it.
    dialogs.passwordAnswers = {"geheim"};
    EXPECT_EQ(ReadBack(first)->ReadPassword, "geheim");
    EXPECT_TRUE(dialogs.passwordAnswers.empty());  // the file asked for it

    // Saved under another name it is a copy, which carries none.
    const std::string copy = dir.Path("kopie.plk");
    // Starts as "?" so that the check fails if the dialog never shows for the copy.
    std::string shownForTheCopy = "?";
    dialogs.fileAnswers.push_back({true, {copy}, 1});
    WhenUp(&DateiEigenschaften_Form(), [&shownForTheCopy] {
        shownForTheCopy = DateiEigenschaften_Form().leseschutz1->text().toStdString();
        DateiEigenschaften_Form().BitBtn1Click();
    });
    child->Speichernunter1->trigger();
    EXPECT_EQ(shownForTheCopy, "");
    EXPECT_EQ(ReadBack(copy)->ReadPassword, "");
    EXPECT_EQ(ReadBack(copy)->Entries[1].FS1.Get(), "Igel");
}

// A folder that took the document's name meanwhile: the save is refused in
// words, the folder and all it holds stay as they were (no backup of it),
// and the document stays marked.
TEST_F(KeptChangesTest, SavingOntoAFolderRefusesAndTouchesNothing) {
    // Runs once with backups on and once with them off, each with its own file.
    for (const bool backups : {true, false}) {
        SCOPED_TRACE(backups);
        Optionen.Sicherungskopien = backups;
        TMDIChild* child = OpenAnimals(backups ? "mit.plk" : "ohne.plk");
        ASSERT_NE(child, nullptr);
        TypeIntoCell(*child, 1, 1, QStringLiteral("Igel"));
        // The saved file is moved away and a folder holding a file takes its name.
        std::filesystem::rename(path, dir.Path("weg.plk"));
        std::filesystem::create_directory(path);
        std::ofstream(path + "/inhalt.txt") << "bleibt";

        dialogs.shown.clear();
        child->Speichern1->trigger();
        ASSERT_EQ(Texts().size(), 1u);
        EXPECT_EQ(Texts().front(), "Die Datei \"" + path +
                                       "\" wurde nicht gespeichert: Unter diesem Namen steht ein Ordner. Wählen Sie "
                                       "\"Speichern unter...\" und einen anderen Namen.");
        EXPECT_TRUE(std::filesystem::is_directory(path));
        std::ifstream kept(path + "/inhalt.txt");
        std::string content;
        kept >> content;
        EXPECT_EQ(content, "bleibt");
        // Not even a backup of the folder is made.
        EXPECT_FALSE(std::filesystem::exists(BackupFileName(path)));
        // The refused save leaves the document marked, with " *" still in its title.
        EXPECT_EQ(child->Document().Modified, 1);
        EXPECT_TRUE(child->windowTitle().endsWith(QStringLiteral(" *")));
    }
}

// The desktop session ends while the entry editor shows a typed entry: the
// editor closes keeping it, as its OK does, and the document asks as any
// close does; "Ja" writes the entry.
TEST_F(KeptChangesTest, SessionEndWithTheEditorOpenKeepsItsEntryAndAsks) {
    TMDIChild* child = OpenAnimals("tiere.plk");
    ASSERT_NE(child, nullptr);
    TypeHedgehog(EditorOn(*child));
    dialogs.shown.clear();
    dialogs.messageAnswers = {ModalResult::Yes};
    // Registers the frame to close when the session ends; the registration is removed again after
    // the run.
    platform::CloseOnSessionEnd(form.get());
    // Should the close be refused, the program would run on: end it then.
    QTimer refused;
    refused.setSingleShot(true);
    QObject::connect(&refused, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    refused.start(5000);
    // Raised from inside the running loop, standing for the desktop ending the session.
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    const int status = platform::RunUntilSessionEnd();
    platform::CloseOnSessionEnd(nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(form->isVisible());
    // Exactly one question comes up, the document's close question naming its file.
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts().front(), "Datei " + path + kCloseQuestionEnd);
    // The file holds the typed entry in row 4, showing that the editor stored it before the
    // document was written.
    HedgehogInRowFour(*ReadBack(path));
}
