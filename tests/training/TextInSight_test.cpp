// Every dialog of the training modes under the UI fonts of the common
// desktops: each text has its room and nothing lies over it.
#include <gtest/gtest.h>

#include <QStackedWidget>
#include <QTemporaryDir>
#include <functional>

#include "common/ModalCheck.h"
#include "common/TextInSight.h"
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

using Look = std::function<void(QWidget&)>;

struct DialogCase {
    const char* name;
    std::function<void(const Look&)> open;
};

class TrainingDialogsTextTest : public QuizUiTest {
protected:
    TrainingDialogsTextTest() {
        Optionen.Hangman = HangmanOptionenTyp{};
        Optionen.Hangman.Dateinamenbeginn = mode_test::MakeSeries(dir.path().toStdString(), 1, 3);
        Fill(quizzed, {{"house", "Haus"}, {"dog", "Hund"}, {"cat", "Katze"}});
    }

    // A quiz dialog made under the font in use, run until `steps` are done.
    void Quiz(const std::function<void(TAbfrageForm&)>& steps) {
        TAbfrageForm quiz(nullptr, Optionen, random);
        quiz.SetHost(&host);
        quiz.SetSound(&sound);
        quiz.Session().Entries() = quizzed->Document().Entries;
        quiz.SetQuizDocument(quizzed);
        quiz.SetQuizFileName("/home/lena/Dokumente/tiere.plk");
        RunModal(quiz, [&] { steps(quiz); });
    }

    static void Modal(const std::function<void()>& open, const Look& look) {
        EXPECT_TRUE(LookAtModal(open, [&](QDialog& dialog) { look(dialog); }));
    }

    QTemporaryDir dir;
    mode_test::ScriptedRandom scripted;
};

}  // namespace

TEST_F(TrainingDialogsTextTest, EveryTextIsInSightUnderTheDesktopFonts) {
    Optionen.Abfragen.FuzzyLogic = true;  // the statistics' longest line
    const DialogCase cases[] = {
        {"Abfragen, Frage", [&](const Look& look) { Quiz([&](TAbfrageForm& q) { look(q); }); }},
        {"Abfragen, Bewertung",
         [&](const Look& look) {
             Quiz([&](TAbfrageForm& q) {
                 Answer(q, "mouse");
                 look(q);
             });
         }},
        {"Abfragen, Statistik",
         [&](const Look& look) {
             Quiz([&](TAbfrageForm& q) {
                 for (const char* answer : {"house", "dog", "cat"}) Answer(q, answer);
                 EXPECT_EQ(q.AbfrNotebook->currentIndex(), 1);
                 look(q);
             });
         }},
        {"Abfrage-Optionen",
         [&](const Look& look) {
             TAbfrOptForm form(nullptr, Optionen);
             Modal([&] { form.ShowQuizOptions(25); }, look);
         }},
        {"Wortteil-Logik",
         [&](const Look& look) {
             TWTLogikForm form(nullptr, Optionen);
             Modal([&] { form.exec(); }, look);
         }},
        {"Wörter ignorieren",
         [&](const Look& look) {
             TStringEingForm form;
             Modal([&] { form.exec(); }, look);
         }},
        {"Bericht drucken",
         [&](const Look& look) {
             TUserNameForm form;
             Modal([&] { form.AskUserName(); }, look);
         }},
        {"Lernen",
         [&](const Look& look) {
             TLernForm form(nullptr, Optionen, scripted);
             Modal([&] { StartLearning(*quizzed, ModeOrigin::Menu, form); }, look);
         }},
        {"Hangman",
         [&](const Look& look) {
             THangmanForm form(nullptr, Optionen, scripted);
             form.SetHost(&host);
             Modal([&] { StartHangman(*quizzed, ModeOrigin::Menu, form); }, look);
         }},
    };
    for (const DesktopFont& font : kDesktopFonts) {
        DesktopFontInUse inUse(font);
        for (const DialogCase& c : cases) {
            SCOPED_TRACE(std::string(font.family) + " " + std::to_string(font.points) + ": " + c.name);
            c.open([&](QWidget& window) {
                for (const std::string& fault : TextsOutOfSight(window)) ADD_FAILURE() << fault;
            });
        }
    }
}
