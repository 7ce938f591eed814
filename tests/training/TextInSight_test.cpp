// Every dialog of the training modes under the UI fonts of the common
// desktops: each text has its room and nothing lies over it.
#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTemporaryDir>
#include <functional>

#include "common/DialogTable.h"
#include "training/ModeTestSupport.h"
#include "training/QuizUiSupport.h"
#include "training/ui/LernUnit.h"
#include "training/ui/StringEingUnit.h"
#include "training/ui/WTLogikForm.h"
#include "training/ui/abfr_opt.h"
#include "training/ui/hangman_unit.h"
#include "training/ui/username_form.h"

using namespace quiz_test;

namespace {

// Adds a temporary directory and a scripted random source for the learning and hangman dialogs,
// and gives the quizzed window three rows.
class TrainingDialogsTextTest : public QuizUiTest {
protected:
    TrainingDialogsTextTest() {
        // The Hangman options are reset first so that only the file-name start points at the
        // series made in the temporary directory, which lives as long as the fixture.
        Optionen.Hangman = HangmanOptionenTyp{};
        Optionen.Hangman.Dateinamenbeginn = mode_test::MakeSeries(dir.path().toStdString(), 1, 3);
        Fill(quizzed, {{"house", "Haus"}, {"dog", "Hund"}, {"cat", "Katze"}});
    }

    // A quiz dialog made under the font in use, run until `steps` are done.
    void Quiz(const std::function<void(TAbfrageForm&)>& steps) {
        // A new dialog is built on each call, so it is laid out under whatever font is current at
        // that moment.
        TAbfrageForm quiz(nullptr, Optionen, random);
        quiz.SetHost(&host);
        quiz.SetSound(&sound);
        // The entries are copied into the session as the quiz start does, before the window and
        // file name are set.
        quiz.Session().Entries() = quizzed->Document().Entries;
        quiz.SetQuizDocument(quizzed);
        quiz.SetQuizFileName("/home/lena/Dokumente/tiere.plk");
        // RunModal rejects the dialog after steps if it is still shown, so a look that fails
        // cannot leave exec() waiting.
        RunModal(quiz, [&] { steps(quiz); });
    }

    QTemporaryDir dir;
    mode_test::ScriptedRandom scripted;
};

}  // namespace

TEST_F(TrainingDialogsTextTest, EveryTextIsInSightUnderTheDesktopFonts) {
    // With FuzzyLogic on, the statistics carry their fuzzy remark, their longest line.
    Optionen.Abfragen.FuzzyLogic = true;  // the statistics' longest line
    // Each pair names a view and how to reach it; look is called while that view is shown.
    ExpectEveryTextInSight({
        {"Abfragen, Frage", [&](const Look& look) { Quiz([&](TAbfrageForm& q) { look(q); }); }},
        {"Abfragen, Bewertung",
         [&](const Look& look) {
             Quiz([&](TAbfrageForm& q) {
                 // Row 1 expects "house", so "mouse" is wrong and brings up the verdict page.
                 Answer(q, "mouse");
                 look(q);
             });
         }},
        {"Abfragen, Statistik",
         [&](const Look& look) {
             Quiz([&](TAbfrageForm& q) {
                 // Three right answers in row order finish the quiz, and page 1 of the notebook
                 // should then hold the statistics.
                 for (const char* answer : {"house", "dog", "cat"}) Answer(q, answer);
                 EXPECT_EQ(q.AbfrNotebook->currentIndex(), 1);
                 look(q);
             });
         }},
        {"Abfrage-Optionen",
         [&](const Look& look) {
             TAbfrOptForm form(nullptr, Optionen);
             // LookWhenModal starts the call and runs look while its modal dialog is up.
             LookWhenModal([&] { form.ShowQuizOptions(25); }, look);
         }},
        {"Wortteil-Logik",
         [&](const Look& look) {
             TWTLogikForm form(nullptr, Optionen);
             LookWhenModal([&] { form.exec(); }, look);
         }},
        {"Wörter ignorieren",
         [&](const Look& look) {
             TStringEingForm form;
             LookWhenModal([&] { form.exec(); }, look);
         }},
        {"Bericht drucken",
         [&](const Look& look) {
             TUserNameForm form;
             LookWhenModal([&] { form.AskUserName(); }, look);
         }},
        {"Lernen",
         [&](const Look& look) {
             TLernForm form(nullptr, Optionen, scripted);
             // Learning uses the scripted random source, so the view it opens on is fixed from run
             // to run.
             LookWhenModal([&] { StartLearning(*quizzed, ModeOrigin::Menu, form); }, look);
         }},
        {"Hangman",
         [&](const Look& look) {
             THangmanForm form(nullptr, Optionen, scripted);
             form.SetHost(&host);
             // The host is set first so the hangman dialog has its window host while the mode
             // starts.
             LookWhenModal([&] { StartHangman(*quizzed, ModeOrigin::Menu, form); }, look);
         }},
    });
}
