// Every dialog of the documents under the UI fonts of the common desktops:
// each text has its room and nothing lies over it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QButtonGroup>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTextCursor>
#include <QTemporaryDir>
#include <functional>

#include "WindowTestSupport.h"
#include "common/DialogTable.h"
#include "documents/ui/Beschreibung_box.h"
#include "documents/ui/Edit.h"
#include "documents/ui/FeldauswahlForm.h"
#include "documents/ui/FontChooser.h"
#include "documents/ui/Font_select_unit.h"
#include "documents/ui/GotoUnit.h"
#include "documents/ui/PrnInfo_Unit.h"
#include "documents/ui/SpaltenNamenUnit.h"
#include "documents/ui/kennwort_unit.h"
#include "documents/ui/new_wiz.h"
#include "documents/ui/searchUnit.h"
#include "platform/Dialogs.h"

namespace {

// Builds the exact prompt text that ExpectNameKept splits apart again, so the two must keep the
// same text before and after the name.
std::string PasswordPrompt(const std::string& name) {
    return "Kennwort zum Lesen der Datei \"" + name + "\" eingeben:";
}

// What the prompt shows of a file name: its start and its end, the middle
// perhaps shortened, never nothing.
void ExpectNameKept(const QString& shown, const std::string& name) {
    const QString full = QString::fromStdString(name);
    const QString before = QStringLiteral("Kennwort zum Lesen der Datei \"");
    const QString after = QStringLiteral("\" eingeben:");
    ASSERT_TRUE(shown.startsWith(before) && shown.endsWith(after)) << shown.toStdString();
    // Takes what lies between the two fixed parts. For "a.plk" the shown text is 30 + 5 + 11 = 46
    // characters, and mid(30, 46 - 30 - 11) gives back "a.plk".
    const QString kept = shown.mid(before.size(), shown.size() - before.size() - after.size());
    if (kept == full) return;
    // indexOf gives -1 when the shortening mark is absent, and the next check then fails.
    const qsizetype cut = kept.indexOf(QChar(0x2026));
    ASSERT_GE(cut, 3) << shown.toStdString();  // some letters of the start
    EXPECT_TRUE(full.startsWith(kept.left(cut))) << shown.toStdString();
    // Counts the characters after the mark. ".plk" alone gives exactly 4, so an extension with at
    // least its dot passes.
    EXPECT_GE(kept.size() - cut - 1, 4) << shown.toStdString();  // the end, extension and more
    EXPECT_TRUE(full.endsWith(kept.mid(cut + 1))) << shown.toStdString();
}

// Each test gets scripted platform dialogs and its own settings. Members are built in declaration
// order, so dialogs_ exists before scoped_ takes it, and it outlives scoped_.
class DocumentDialogsTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // Points this setting at a directory of the test's own. The directory starts empty, so
        // what it holds does not depend on the machine.
        Optionen.Settings.VorlagenVerzeichnis = dir_.path().toStdString();
    }

    DefaultOptionsForTest options_;
    platform::ScriptedDialogs dialogs_;
    platform::ScopedDialogs scoped_{dialogs_};
    QTemporaryDir dir_;
};


void Search(int mode, const Look& look) {
    const auto window = ShowThreeEntryWindow();
    // The caller owns the returned form and deletes it below.
    TSearchForm* form = TSearchForm::Instance(window.get());
    // The two callers pass 1 (opened from the window) and 0 (opened from the entry mask).
    form->SearchMode = mode;
    LookWhenModal([&] { form->ShowFor(window.get()); }, look);
    delete form;  // the next font set-up makes its own
}

TEST_F(DocumentDialogsTextTest, EveryTextIsInSightUnderTheDesktopFonts) {
    const std::string longName = "Englisch Vokabeln Lektion 1 bis 12 mit allen Wiederholungen und den Extras dazu.plk";
    ExpectEveryTextInSight({
        {"Kennwort-Abfrage, a long name",
         [&](const Look& look) {
             TKennwortForm form;
             LookWhenModal([&] { form.AskPassword(PasswordPrompt(longName)); },
                   [&](QWidget& w) {
                       // Runs while the prompt is modal, so the label is checked as laid out
                       // before the look at the whole dialog.
                       ExpectNameKept(form.KennwortTxt->text(), longName);
                       look(w);
                   });
         }},
        {"Kennwort-Abfrage, a short name",
         [&](const Look& look) {
             TKennwortForm form;
             LookWhenModal([&] { form.AskPassword(PasswordPrompt("a.plk")); },
                   [&](QWidget& w) {
                       // A short name must appear whole, with nothing cut.
                       EXPECT_EQ(form.KennwortTxt->text().toStdString(), PasswordPrompt("a.plk"));
                       look(w);
                   });
         }},
        {"Dokumentfenster",
         [&](const Look& look) {
             // With its list hidden, as while a training mode runs: the
             // notice and its button.
             const auto window = ShowThreeEntryWindow();
             // Hides the list, so the look covers the notice and its button instead of the grid.
             window->HideTable();
             look(*window);
         }},
        {"Gehe zu",
         [&](const Look& look) {
             const auto window = ShowThreeEntryWindow();
             TGotoForm form;
             LookWhenModal([&] { form.Run(window->Document()); }, look);
         }},
        {"Spaltennamen",
         [&](const Look& look) {
             const auto window = ShowThreeEntryWindow();
             TSpaltenNamenForm form;
             LookWhenModal([&] { form.Run(window.get()); }, look);
         }},
        {"Feldauswahl",
         [&](const Look& look) {
             TFeldAuswahl form;
             // Runs with an empty set of column names and index 0.
             LookWhenModal([&] { form.Run(SpaltennamenTyp{}, 0); }, look);
         }},
        {"Eigenschaften",
         [&](const Look& look) {
             TDateiEigenschaften_Form form;
             LookWhenModal([&] { form.Edit({"Beschreibung", "a", "b"}, 0); }, look);
         }},
        {"Schriftarten",
         [&](const Look& look) {
             const auto window = ShowThreeEntryWindow();
             TFontForm form;
             LookWhenModal([&] { form.Run(window.get()); }, look);
         }},
        {"Schriftart",
         [&](const Look& look) {
             // Builds the chooser from a default font object and shows it modally with exec.
             TFontChooser chooser(TFontObject{});
             LookWhenModal([&] { chooser.exec(); }, look);
         }},
        {"Suchen aus dem Fenster", [&](const Look& look) { Search(1, look); }},
        {"Suchen aus der Eingabemaske", [&](const Look& look) { Search(0, look); }},
        {"Suchen, alle Treffer",
         [&](const Look& look) {
             Search(0, [&](QWidget& w) {
                 // The cast holds because the widget handed to the look is the modal search form
                 // that Search opened.
                 auto& form = static_cast<TSearchForm&>(w);
                 form.SearchText->setText(QStringLiteral("Haus"));
                 // Picks the second hit mode before searching for "Haus", so the dialog is looked
                 // at with its results filled in.
                 form.TrefferArtItems->button(1)->click();
                 form.SearchButtonClick();
                 look(w);
             });
         }},
        {"Editieren/Eingeben",
         [&](const Look& look) {
             const auto window = ShowThreeEntryWindow();
             // The edit action opens the editor without a modal loop. That is why it is fetched
             // with Existing and looked at directly.
             window->Bearbeiten1->trigger();
             TEditForm* editor = TEditForm::Existing();
             ASSERT_NE(editor, nullptr);
             look(*editor);
             // Finishes the editor before deleting it, so the next case starts without one.
             editor->ButtonFertigClick();
             delete editor;
         }},
        {"Drucken",
         [&](const Look& look) {
             TPrintForm form;
             // The print window is looked at without being shown modally.
             look(form);
         }},
        {"Assistent",
         [&](const Look& look) {
             NoFrame frame;
             TNewWizard wizard(frame);
             LookWhenModal([&] { wizard.exec(); }, look);
         }},
    });
}

// The description line above the grid in the desktop's font, also a few
// points larger (a screen of more dots per inch): every line in sight, the
// short first one above a long one too, with no scroll bar.
TEST_F(DocumentDialogsTextTest, TheDescriptionLineShowsAllItsLinesUnderTheDesktopFonts) {
    // The cases are a short first line followed by a 120-character line, three short lines, and a
    // single line ending in a line break.
    const std::string descriptions[] = {"Kurz\r\n" + std::string(120, 'M'), "Drei\r\nkurze\r\nZeilen",
                                        "Eine Zeile\r\n"};
    for (const DesktopFont& font : kDesktopFonts) {
        // Four sizes for each desktop font. A 9-point entry, for example, is tried at 9, 10, 11
        // and 12 points.
        for (int larger = 0; larger <= 3; ++larger) {
            SCOPED_TRACE(std::string(font.family) + " " + std::to_string(font.points + larger));
            DesktopFontInUse inUse({font.family, font.points + larger});
            const auto window = ShowThreeEntryWindow();
            for (const std::string& description : descriptions) {
                SCOPED_TRACE(description.substr(0, 8));
                window->Document().Description = description;
                // The grid is refreshed and the window resized after each new description, so the
                // memo's height is recomputed for that text.
                window->RefreshGrid();
                window->FormResize();
                QPlainTextEdit* memo = window->DescMemo;
                // Moving to the end would scroll the memo if any line lay out of sight.
                memo->moveCursor(QTextCursor::End);
                // A scroll range of 0 means all lines fit.
                EXPECT_EQ(memo->verticalScrollBar()->maximum(), 0);
                // After the move to the end, the top-left point still lies on position 0, so the
                // first line stays in view.
                EXPECT_EQ(memo->cursorForPosition(QPoint(2, 2)).position(), 0);
            }
        }
    }
}

}  // namespace
