/*
 * Drives the live main frame through its menus, toolbar buttons and keys, and checks how the
 * frame, the document windows and the one entry editor work together. Most tests build a new
 * document holding three entries and then trigger actions as a user would. They check what the
 * editor, the status panel, the recent-file lists, the shell starts and the print requests show
 * afterwards. A modal dialog is answered by a callback queued before the action that opens it,
 * either through WhenUp or a zero-delay timer, because the action only returns once that dialog's
 * loop ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <memory>

#include "documents/DocumentTestFiles.h"
#include "documents/SmallDialogs.h"
#include "documents/ui/Childwin.h"
#include "documents/ui/Edit.h"
#include "documents/ui/GotoUnit.h"
#include "documents/ui/PrnInfo_Unit.h"
#include "frame/ui/Main.h"
#include "FrameTestSupport.h"
#include "common/WhenUp.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "platform/TempDir.h"

using platform::FileDialogResult;

namespace {

class FrameWiringTest : public LiveFrameTest {
protected:
    // With the description prompt off, a first save does not bring up the properties dialog, which
    // none of these tests answer.
    void BeforeShow() override { Optionen.BeschreibungBeimErstenSpeichern = false; }

    // A new document with three entries, active in the frame.
    TMDIChild* DocumentWithEntries() {
        // Entries are written into the document directly and numbered from 1, so RefreshGrid must
        // run before the grid shows them. An editor opened afterwards lands on row 4, the first
        // empty one.
        form->Neu1Click();
        TMDIChild* child = form->ActiveDocument();
        child->Document().Entries[1] = MakeEntry("Maus", "mouse");
        child->Document().Entries[2] = MakeEntry("Haus", "house");
        child->Document().Entries[3] = MakeEntry("Baum", "tree");
        child->RefreshGrid();
        return child;
    }
    static TEditForm* Editor() { return TEditForm::Existing(); }
    // False both when no editor exists and when it exists but is hidden.
    static bool EditorShown() { return Editor() != nullptr && Editor()->isVisible(); }
};

TEST_F(FrameWiringTest, F4OpensTheEditorAndANewDocumentStoresAndClosesItFirst) {
    // The frame made the one editor at start.
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(Editor()->parentWidget(), form.get());

    TMDIChild* child = DocumentWithEntries();
    // With three entries the editor opens on the row after them, so its number label reads 4.
    child->Bearbeiten1->trigger();  // F4
    ASSERT_TRUE(EditorShown());
    EXPECT_EQ(Editor()->EditDocument, child);
    EXPECT_EQ(Editor()->NRLabel->text(), "4");
    // The toolbar's check state is read only after UpdateMenuItems has brought it in line with the
    // editor.
    form->UpdateMenuItems();
    EXPECT_TRUE(form->EditBtn->isChecked());

    // Ctrl+N: the typed entry is stored and the editor gone before the wizard shows.
    Editor()->FSEdit1->setText("Katze");
    Editor()->MSEdit1->setText("cat");
    // Starts true, so the check below fails if the wizard never shows at all.
    bool shownWhileEditing = true;
    WhenUp(form->NewWizard, [&] {
        shownWhileEditing = EditorShown();
        // Rejecting ends the wizard's modal loop, so the trigger below returns.
        form->NewWizard->reject();
    });
    child->Neu1->trigger();
    EXPECT_FALSE(shownWhileEditing);
    EXPECT_FALSE(EditorShown());
    EXPECT_FALSE(form->EditBtn->isChecked());
    // The typed entry is stored in row 4, the row the editor stood on.
    EXPECT_EQ(child->Document().Entries[4].FS1.Get(), "Katze");
    EXPECT_EQ(child->Document().Entries[4].MS1.Get(), "cat");

    // The toolbar button opens and closes it; the desktop's "Leere Datei" stores first.
    form->EditBtn->trigger();
    ASSERT_TRUE(EditorShown());
    // With Katze stored in row 4, the editor now opens on row 5.
    EXPECT_EQ(Editor()->NRLabel->text(), "5");
    form->EditBtn->trigger();
    EXPECT_FALSE(EditorShown());
    // The document's F4 action is checkable and follows the editor being hidden through the
    // toolbar.
    EXPECT_FALSE(child->Bearbeiten1->isChecked());

    form->EditBtn->trigger();
    Editor()->FSEdit1->setText("Hund");
    Editor()->MSEdit1->setText("dog");
    form->LeereDatei1->trigger();
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(child->Document().Entries[5].FS1.Get(), "Hund");
    // Besides storing Hund in row 5, "Leere Datei" opens a second document.
    EXPECT_EQ(form->Documents().size(), 2u);
}

// The editor is a tool window of the main window, whose menus underline V,
// H and F as well; while the editor is active its own letters win.
TEST_F(FrameWiringTest, AltAndALetterOfTheEditorPressItsOwnButton) {
    TMDIChild* child = DocumentWithEntries();
    child->Bearbeiten1->trigger();  // F4, on row 4
    ASSERT_TRUE(EditorShown());
    // Alt with a letter must reach the editor's widgets rather than the main window's menus, so
    // the editor has to be the active window first.
    Editor()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Editor()));
    // Sends the key to whatever widget holds focus, as a real key press would.
    auto press = [](Qt::Key letter) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, letter, Qt::AltModifier);
    };
    press(Qt::Key_V);  // "&Vorherige"
    // Vorherige moves from row 4 back to row 3, whose second field shows "tree" unchanged.
    EXPECT_EQ(Editor()->NRLabel->text(), "3");
    EXPECT_EQ(Editor()->MSEdit1->text(), "tree");  // no "v" typed
    press(Qt::Key_F);  // "&Fremdsprache": into its first field
    EXPECT_EQ(QApplication::focusWidget(), Editor()->FSEdit1);
    press(Qt::Key_H);  // "&Hilfe"
    ASSERT_EQ(shell.starts.size(), 1u);
    EXPECT_NE(shell.starts[0].arguments.at(0).find("edit.html"), std::string::npos);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);  // no menu of the main window opened
    // Still "Baum", so neither Alt+F nor Alt+H typed a letter into the field.
    EXPECT_EQ(Editor()->FSEdit1->text(), "Baum");
}

TEST_F(FrameWiringTest, TheEditorGoesToARowThroughTheGoToDialogAndTellsTheFrame) {
    TMDIChild* child = DocumentWithEntries();
    child->Bearbeiten1->trigger();
    ASSERT_TRUE(EditorShown());

    // The Go-to dialog runs modally inside the click below; the zero-delay timer fires once its
    // loop runs, picks the first entry and confirms.
    QTimer::singleShot(0, form.get(), [] {
        GotoForm().SetItemIndex(kGotoFirst);
        GotoForm().Goto_OK->click();
    });
    Editor()->ButtonGoto->click();
    EXPECT_EQ(Editor()->NRLabel->text(), "1");
    EXPECT_EQ(Editor()->FSEdit1->text(), "Maus");

    // The count of a new entry goes to the frame's panel 2.
    Editor()->VokAnz->click();
    Editor()->FSEdit1->setText("Katze");
    Editor()->MSEdit1->setText("cat");
    Editor()->ButtonNext->click();
    EXPECT_EQ(form->StatusPanels[2]->text(), "Anzahl der Vokabeln: 4");

    Editor()->ButtonHelp->click();
    ASSERT_FALSE(shell.starts.empty());
    // The help path is built under the program folder set up by the fixture.
    EXPECT_EQ(shell.starts.back().arguments, std::vector<std::string>{dir.Path("Hilfe/Dialogfelder/edit.html")});
    // Finishing keeps Katze in row 4, where Next had already stored it.
    Editor()->ButtonFertigClick();
    EXPECT_EQ(child->Document().Entries[4].FS1.Get(), "Katze");
}

TEST_F(FrameWiringTest, TheEntryCountFollowsRowsThatComeAndGo) {
    TMDIChild* child = DocumentWithEntries();
    child->Tabelle->setFocus();
    // The grid needs focus and a current cell so that the Ctrl keys below act on it.
    child->Tabelle->setCurrentIndex(child->Tabelle->model()->index(0, 0));
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(child->Tabelle, k, modifiers);
    };
    // Each step pairs an action with the text panel 2 must show after it. The count goes 3 to 1
    // when two rows are cut, back to 3 when they are pasted, then 1 on undo and 3 on redo.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* count;
    } const steps[] = {
        {"cut two marked rows by key",
         [&] {
             // Rows 1 and 3 are marked, so Ctrl+X removes those two and leaves only Haus.
             MarksSet(child->Document().Marks, 1);
             MarksSet(child->Document().Marks, 3);
             key(Qt::Key_X);
         },
         "Anzahl der Vokabeln: 1"},
        {"paste them before the first row by key", [&] { key(Qt::Key_V); }, "Anzahl der Vokabeln: 3"},
        {"undo the paste", [&] { child->UndoMenu->trigger(); }, "Anzahl der Vokabeln: 1"},
        {"redo it", [&] { child->UnundoMenu->trigger(); }, "Anzahl der Vokabeln: 3"},
    };
    for (const Step& step : steps) {
        // Labels any failure with the step that caused it.
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(form->StatusPanels[2]->text().toStdString(), step.count);
    }
}

TEST_F(FrameWiringTest, SaveAsPutsTheFileFirstInTheRecentFiles) {
    TMDIChild* child = DocumentWithEntries();
    const std::string path = dir.Path("neu.plk");
    // Queues the answer the save dialog will get, choosing the path in the test folder.
    dialogs.fileAnswers.push_back(FileDialogResult{true, {path}, 1});
    child->Speichernunter1->trigger();
    EXPECT_EQ(child->Document().FileName, path);
    // The saved file goes to the front of the recent files: first in the settings, then in the
    // document's and the frame's recent-file actions.
    EXPECT_EQ(Optionen.Settings.LastFiles[0], path);
    EXPECT_TRUE(child->F[0]->isVisible());
    EXPECT_TRUE(child->F[0]->text().contains("neu.plk"));
    EXPECT_TRUE(form->FM[0]->text().contains("neu.plk"));
}

TEST_F(FrameWiringTest, TheMenuPrintStoresTheEditorFirstAndTheButtonPrintsAtOnce) {
    // With an output file set, a direct print writes a PDF there.
    PrintForm().OutputFileName = dir.Path("liste.pdf");
    TMDIChild* child = DocumentWithEntries();
    child->Bearbeiten1->trigger();
    Editor()->FSEdit1->setText("Katze");
    Editor()->MSEdit1->setText("cat");
    // An empty answer cancels the print dialog, so one print request is recorded and nothing is
    // written.
    dialogs.printAnswers.push_back({});  // the print dialog, cancelled
    child->Drucken1->trigger();
    EXPECT_FALSE(EditorShown());
    EXPECT_EQ(child->Document().Entries[4].FS1.Get(), "Katze");
    ASSERT_EQ(dialogs.printRequests.size(), 1u);

    child->Bearbeiten1->trigger();
    // The toolbar button prints without a dialog: the request count stays at 1, the PDF appears,
    // and the editor stays open.
    form->DruckBtn->trigger();
    EXPECT_EQ(dialogs.printRequests.size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(dir.Path("liste.pdf")));
    EXPECT_TRUE(EditorShown());
    // Reset so the output name does not carry over into later tests.
    PrintForm().OutputFileName.clear();
}

TEST_F(FrameWiringTest, CloseEditorsBeforeNewHidesTheWizardWithoutClosingIt) {
    // A stored page of 0 beforehand lets the last check tell whether the wizard stored its page 1.
    Optionen.Settings.LastWizPage = 0;
    bool fallback = false;
    WhenUp(form->NewWizard, [this] {
        ASSERT_TRUE(form->NewWizard->isVisible());
        // Moving to page 1 means a proper close would store a page that differs from 0.
        form->NewWizard->PageControl->setCurrentIndex(1);
        // Runs while the wizard is showing, so it hides a wizard that is still in its modal loop.
        EXPECT_TRUE(form->CloseEditorsBeforeNew());
    });
    // Should hiding not end the wizard, this does, and the test fails.
    QTimer::singleShot(3000, form.get(), [this, &fallback] {
        fallback = true;
        form->NewWizard->reject();
    });
    // Returns when the wizard's loop ends. If fallback stayed false, the hiding alone ended it.
    form->NeuWizard1Click();
    EXPECT_FALSE(fallback);
    EXPECT_FALSE(form->NewWizard->isVisible());
    // Hidden, not closed: the page is not stored.
    EXPECT_EQ(Optionen.Settings.LastWizPage, 0);
}

}  // namespace
