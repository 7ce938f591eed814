/*
 * Drives the training dialogs (quiz options, word-part list, learning and hangman) through their
 * Qt widgets and checks their controls, the options they write back and the messages they leave in
 * `dialogs`. Each dialog runs modally through ShowQuizOptions, StartQuiz, StartLearning or
 * StartHangman, so the checks are queued with WhenShown and run inside exec(). What a check needs
 * from outside comes from fixtures: the quizzed document window, the recorded message boxes, a
 * host that records help pages and popup choices, and a ScriptedRandom handed to each form.
 * HangmanFormTest also writes a picture series into a temporary folder before each test.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "documents/ui/FieldInput.h"
#include "platform/CodePage.h"
#include "training/ModeTestSupport.h"
#include "training/ThmFile.h"
#include "training/QuizUiSupport.h"
#include "training/ui/LernUnit.h"
#include "training/ui/ModeFrame.h"
#include "training/ui/QuizStart.h"
#include "training/ui/StateLed.h"
#include "training/ui/StringEingUnit.h"
#include "training/ui/WTLogikForm.h"
#include "training/ui/abfr_opt.h"
#include "training/ui/hangman_unit.h"

using namespace quiz_test;
using mode_test::ScriptedRandom;

namespace {

// Runs `steps` once the dialog's exec() is under way; whatever they leave
// open is closed afterwards, so that no test hangs.
void WhenShown(QDialog& dialog, std::function<void()> steps) {
    // A zero-delay timer fires only once the event loop runs, which for a modal dialog is inside
    // its exec(). Using the dialog as the timer's context drops the call if the dialog is
    // destroyed first. The dialog is captured by reference, so it must outlive the call.
    QTimer::singleShot(0, &dialog, [&dialog, steps] {
        steps();
        // This is queued only after `steps` returns, so it runs after any nested modal dialog the
        // steps opened has closed.
        QTimer::singleShot(0, &dialog, [&dialog] {
            // A dialog the steps already closed is left alone; one still open is rejected so that
            // exec() returns.
            if (dialog.isVisible()) dialog.reject();
        });
    });
}

class ModeFormTest : public QuizUiTest {
protected:
    // Tests install hooks whose lambdas capture their locals by reference, such as `pages`.
    // Clearing both hooks here keeps them from being called after those locals are gone.
    ~ModeFormTest() override {
        SetQuizOptionsDialog(nullptr);
        SetGeneralOptionsDialog(nullptr);
    }
    // Refreshes the cached copy and returns the member, so each EXPECT_EQ compares against an
    // object that stays alive.
    const std::vector<std::string>& Texts() {
        texts = dialogs.Texts();
        return texts;
    }
    std::vector<std::string> texts;
    ScriptedRandom scripted;
};

}  // namespace

// With 25 entries the count spinner starts at its maximum of 25. In the "all" mode the spinner is
// disabled. Choosing a random number enables it, and moving the slider to 7 sets the spinner to 7.
// The final reject makes ShowQuizOptions return Rejected.
TEST_F(ModeFormTest, CompactOptionsSetTheirControlsAndWriteTheQuizOptions) {
    TAbfrOptForm& options = AbfrOptForm();
    WhenShown(options, [&options] {
        EXPECT_EQ(options.vokanz2->value(), 25);
        EXPECT_EQ(options.vokanz2->maximum(), 25);
        EXPECT_EQ(options.AbfrCount2->value(), 25);
        EXPECT_EQ(options.AbfrCount2->tickInterval(), 2);
        EXPECT_TRUE(options.allbtn->isChecked());
        EXPECT_FALSE(options.vokanz2->isEnabled());
        options.randomnumberbtn->click();
        EXPECT_TRUE(options.vokanz2->isEnabled());
        options.AbfrCount2->setValue(7);
        EXPECT_EQ(options.vokanz2->value(), 7);
    });
    EXPECT_EQ(options.ShowQuizOptions(25), QDialog::Rejected);

    // From the quiz command: the choice of entries and the options written.
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}, {"cow", "Kuh"}, {"pig", "Schwein"}});
    // With these options, and with the dialog registered for the quiz command, StartQuiz opens
    // this options dialog before the quiz, showing the current direction and order.
    Optionen.Abfragen.OptionenVorAbfragenAnzeigen = true;
    Optionen.Abfragen.ZufaelligeReihenfolge = true;
    RegisterQuizOptionsDialog();
    int asked = 0;
    WhenShown(options, [&] {
        EXPECT_TRUE(options.AbfrRichtung2[0]->isChecked());
        EXPECT_TRUE(options.ZufallBox2->isChecked());
        // The same dialog object is shown again, so the radio choice made in the first part is
        // still there. The spinner now holds the 4 entries of the list.
        EXPECT_TRUE(options.randomnumberbtn->isChecked());  // kept from before
        EXPECT_EQ(options.vokanz2->value(), 4);
        options.vokanz2->setValue(2);
        options.AbfrRichtung2[1]->setChecked(true);
        options.ZufallBox2->setChecked(false);
        // This is queued before BitBtn1 starts the quiz, so it runs inside the quiz form's exec().
        // It reads ProgressMax, which is 2 because the spinner was set to 2.
        WhenShown(*form, [&] { asked = form->Session().ProgressMax(); });
        options.BitBtn1->click();
    });
    StartQuiz(*quizzed, ModeOrigin::Menu, *form);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(Optionen.Abfragen.MutterspracheZuFremdsprache);
    EXPECT_FALSE(Optionen.Abfragen.ZufaelligeReihenfolge);

    // Cancel starts no quiz.
    WhenShown(options, [&options] { options.BitBtn2->click(); });
    asked = 0;
    StartQuiz(*quizzed, ModeOrigin::MarkedRows, *form);
    EXPECT_TRUE(options.markedbtn->isChecked());
    EXPECT_EQ(asked, 0);
    // Sets the choice back to "all", since the form from AbfrOptForm() keeps its state between
    // shows.
    options.allbtn->setChecked(true);
}

TEST_F(ModeFormTest, WordPartDialogCascadesEditsTheListAndSaves) {
    // Only slots 3 and 7 hold text, and slot 7 holds only blanks. The dialog therefore lists one
    // entry.
    SettingsTyp& s = Optionen.Settings;
    s.AllgemIgnorieren = true;
    s.KlammerIgnorieren = true;
    s.WortteileIgnorieren = false;
    s.IgnorierenWennVergessen = true;
    s.IgnorierenWennZuViel = false;
    s.Wortteile = {};
    s.Wortteile[3].Set("to");
    s.Wortteile[7].Set("   ");
    TWTLogikForm wt(nullptr, Optionen);
    std::deque<std::optional<std::string>> typed;
    std::vector<std::string> offered;
    // Each prompt records the text it offers, then takes the next scripted answer. std::nullopt is
    // an answer that adds nothing.
    wt.SetAskWordPart([&](const std::string& text) {
        offered.push_back(text);
        auto answer = typed.front();
        typed.pop_front();
        return answer;
    });
    wt.show();
    EXPECT_EQ(wt.ListBox->count(), 1);
    EXPECT_EQ(wt.ListBox->currentRow(), 0);
    EXPECT_TRUE(wt.KlammerBox->isChecked());
    EXPECT_FALSE(wt.wordsbox->isChecked());

    // Unchecking "vergessen" while "zu viel" is also off unchecks the master box. That cascades to
    // KlammerBox, which is unchecked and disabled. Checking "zu viel" afterwards brings the master
    // box back and restores KlammerBox's check.
    wt.vergbox->click();  // neither "vergessen" nor "zu viel": no ignoring
    EXPECT_FALSE(wt.ignoreBox->isChecked());
    EXPECT_FALSE(wt.KlammerBox->isChecked());
    EXPECT_FALSE(wt.KlammerBox->isEnabled());
    wt.zuvielbox->click();
    EXPECT_TRUE(wt.ignoreBox->isChecked());
    EXPECT_TRUE(wt.KlammerBox->isChecked());
    EXPECT_TRUE(wt.wordsbox->isEnabled());

    // Three additions, each offered an empty text. "to" is already listed, so it gets
    // kWordPartTwiceText. The nullopt answer adds nothing, and "sb." is added. Editing row 1
    // offers its "to", and answering "to" again is refused with kWordPartEditRefusedText.
    typed = {std::string("to"), std::nullopt, std::string("sb.")};
    wt.NewBtn->click();
    wt.NewBtn->click();
    wt.NewBtn->click();
    typed = {std::string("to")};
    wt.ListBox->setCurrentRow(1);
    wt.EditBtn->click();
    EXPECT_EQ(offered, (std::vector<std::string>{"", "", "", "to"}));
    EXPECT_EQ(Texts(), (std::vector<std::string>{kWordPartTwiceText, kWordPartEditRefusedText}));

    // Unchecking the master box clears AllgemIgnorieren and KlammerIgnorieren on OK, while the two
    // condition boxes keep the values set above. OK writes the list from slot 0 on, so "sb." and
    // "to" fill slots 0 and 1 and slot 3 becomes empty.
    wt.ignoreBox->click();
    wt.OkBtn->click();
    EXPECT_FALSE(wt.isVisible());
    EXPECT_EQ(s.Wortteile[0].Get(), "sb.");
    EXPECT_EQ(s.Wortteile[1].Get(), "to");
    EXPECT_TRUE(s.Wortteile[3].Empty());
    EXPECT_FALSE(s.AllgemIgnorieren);
    EXPECT_FALSE(s.KlammerIgnorieren);  // unchecked with the master box
    EXPECT_FALSE(s.IgnorierenWennVergessen);
    EXPECT_TRUE(s.IgnorierenWennZuViel);

    // Full list: no input is asked for.
    wt.show();
    // Each added name differs ("w0", "w1", …), so none is refused as a duplicate until the list
    // holds kMaxWordParts entries.
    for (int i = 0; wt.Parts().Count() < kMaxWordParts; ++i) {
        typed = {"w" + std::to_string(i)};
        wt.NewBtn->click();
    }
    offered.clear();
    // Once the list is full, New prompts for nothing and only shows kWordPartsFullText.
    wt.NewBtn->click();
    EXPECT_TRUE(offered.empty());
    EXPECT_EQ(Texts().back(), kWordPartsFullText);
    wt.reject();
}

TEST_F(ModeFormTest, WordPartInputRefusesLettersWithoutACodeAndSaysWhyABlankIsNotTaken) {
    Optionen.Settings.Wortteile = {};
    TWTLogikForm wt(nullptr, Optionen);
    wt.show();
    // WhenUp runs the steps once the input form comes up. A typed ł has no code in the code page
    // in use and is dropped without a message. Pasting "łódź" with Ctrl+V is refused whole with
    // one kLetterNotInCodePage message, and the field stays empty.
    WhenUp<TStringEingForm>([this](TStringEingForm& input) {
        Key(input.Eingabe, 0, QString::fromUtf8("ł"));
        EXPECT_EQ(input.Eingabe->text(), QString());
        QApplication::clipboard()->setText(QString::fromUtf8("łódź"));
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
        QApplication::sendEvent(input.Eingabe, &paste);
        QCoreApplication::processEvents();
        EXPECT_EQ(Texts(), std::vector<std::string>{kLetterNotInCodePage});
        EXPECT_EQ(input.Eingabe->text(), QString());
        // Three blanks are accepted by the input form, but the word-part dialog refuses them with
        // kWordPartBlankText and adds no row.
        input.Eingabe->setText(QStringLiteral("   "));
        input.BitBtn1->click();
    });
    wt.NewBtn->click();
    EXPECT_EQ(Texts(), (std::vector<std::string>{kLetterNotInCodePage, kWordPartBlankText}));
    EXPECT_EQ(wt.ListBox->count(), 0);
    wt.reject();
}

TEST_F(ModeFormTest, LearningRoundThroughTheDialogEndsWithTheQuestion) {
    // Mode 0 with three repetitions of three entries makes nine steps, counted "1 von 9" to "9 von
    // 9". The scripted No answers the closing question, which ends learning.
    Optionen.Abfragen.LernModus = 0;
    Optionen.Abfragen.EinzelneBedeutungenLernen = false;
    Optionen.Abfragen.WiederholungsAnzahl = 3;
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}, {"cow", "Kuh"}});
    quizzed->Document().Marks.Marked[0] = 1;
    TLernForm learn(nullptr, Optionen, scripted);
    dialogs.messageAnswers = {platform::ModalResult::No};
    int shows = 0;
    bool listHidden = false;
    WhenShown(learn, [&] {
        listHidden = quizzed->Tabelle->isHidden();
        // ASSERT inside the lambda leaves only the lambda, so the bound of 9 and the isVisible
        // check keep the loop from running on if the dialog closed early.
        for (int i = 0; i < 9 && learn.isVisible(); ++i) {
            ASSERT_TRUE(learn.ShowBtn->isVisibleTo(&learn));
            EXPECT_TRUE(learn.ShowBtn->isDefault());
            ++shows;
            EXPECT_EQ(learn.Fortschritt->text().toStdString(), std::to_string(shows) + " von 9");
            const QString shown = learn.AnzeigeL->text();
            learn.ShowBtn->click();
            const int row = learn.Session().CurrentRow();
            // The question side shows MS1 followed by five line breaks, and the answer side shows
            // FS1 followed by two, which pads both labels.
            EXPECT_EQ(shown, QString::fromStdString(quizzed->Document().Entries[row].MS1.Get()) + "\n\n\n\n\n");
            EXPECT_EQ(learn.RichtigL->text(),
                      QString::fromStdString(quizzed->Document().Entries[row].FS1.Get()) + "\n\n");
            if (i < 8) learn.NextBtn->click();
        }
    });
    StartLearning(*quizzed, ModeOrigin::Menu, learn);
    EXPECT_EQ(shows, 9);
    // The table is hidden while learning runs and shown again afterwards. The mark set on row 0 is
    // gone once learning ends.
    EXPECT_TRUE(listHidden);
    EXPECT_FALSE(quizzed->Tabelle->isHidden());
    EXPECT_FALSE(MarksAny(quizzed->Document().Marks));
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Das waren alle Vokabeln! Liste noch mal durchgehen?"}));
    EXPECT_FALSE(learn.isVisible());
}

TEST_F(ModeFormTest, LearningDialogOpensCentredAtTheSizeItTakes) {
    Optionen.Abfragen.LernModus = 0;
    Optionen.Abfragen.EinzelneBedeutungenLernen = false;
    Fill(quizzed, {{"dog", "Hund"}});
    TLernForm learn(nullptr, Optionen, scripted);
    QRect shown;
    QRect screen;
    int height = 0;
    WhenShown(learn, [&] {
        shown = learn.frameGeometry();
        screen = learn.screen()->availableGeometry();
        height = learn.height();
    });
    StartLearning(*quizzed, ModeOrigin::Menu, learn);
    // The dialog opens at a height of 125 + 200 + 10 = 335 pixels. Its centre lies within one
    // pixel of the screen's centre, which allows for rounding of odd sizes.
    EXPECT_EQ(height, 125 + 200 + 10);
    EXPECT_LE(std::abs(shown.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(shown.center().y() - screen.center().y()), 1);
}

TEST_F(ModeFormTest, LearningRestartsWithNewSettingsAndClosesWithNothingToShow) {
    // Mode 1 with single meanings on two entries counts six steps at the starting repetition
    // count, so one show and Next give "2 von 6". The options button opens page 5, whose hook sets
    // one repetition and returns OK. Learning then restarts at "1 von 2", one step for each of the
    // two entries.
    Optionen.Abfragen.LernModus = 1;
    Optionen.Abfragen.EinzelneBedeutungenLernen = true;
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    TLernForm learn(nullptr, Optionen, scripted);
    std::vector<int> pages;
    SetGeneralOptionsDialog([&pages](int page) {
        pages.push_back(page);
        Optionen.Abfragen.WiederholungsAnzahl = 1;
        return platform::ModalResult::OK;
    });
    QString before;
    QString after;
    WhenShown(learn, [&] {
        learn.ShowBtn->click();
        learn.NextBtn->click();
        before = learn.Fortschritt->text();
        learn.LernOptionenButt->click();
        after = learn.Fortschritt->text();
    });
    StartLearning(*quizzed, ModeOrigin::Menu, learn);
    EXPECT_EQ(before, QStringLiteral("2 von 6"));
    EXPECT_EQ(after, QStringLiteral("1 von 2"));
    EXPECT_EQ(pages, std::vector<int>{5});

    // Mode 3 leaves nothing to show for this list, so the dialog closes on its own. The two-second
    // timer only guards against a hang, and it marks the run as failed if it has to reject.
    Optionen.Abfragen.LernModus = 3;
    bool closedAlone = true;
    QTimer::singleShot(2000, &learn, [&] {
        closedAlone = false;
        learn.reject();
    });
    StartLearning(*quizzed, ModeOrigin::Menu, learn);
    EXPECT_TRUE(closedAlone);
}

// Whether every line of `label` is drawn whole: ink in its last line's
// band, none on its edges; and the label lies wholly within `dialog`.
void ExpectLinesWhole(QLabel* label, QDialog& dialog) {
    const QString text = label->text();
    const int lines = std::max<int>(1, int(text.count(QLatin1Char('\n'))));
    const std::vector<int> ink = InkRows(label->grab().toImage());
    ASSERT_FALSE(ink.empty());
    EXPECT_GT(ink.front(), 0);
    EXPECT_LT(ink.back(), label->height() - 1);
    EXPECT_GE(ink.back(), (lines - 1) * label->fontMetrics().lineSpacing());
    // Walks from the label up to the dialog and checks that each widget's geometry lies inside its
    // parent's rectangle.
    for (QWidget* w = label; w != &dialog; w = w->parentWidget()) {
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
    }
}

TEST_F(ModeFormTest, LearningShowsBothSidesWholeAtLargeTableFonts) {
    // Entry 1 gets letters with descenders and both table fonts are set to 36 points. This is run
    // in the three modes 0–2, with and without single meanings, six runs in all, each at one
    // repetition.
    FillWithDescenders(quizzed->Document().Entries[1]);
    quizzed->Document().Fonts.TableFS.Size = LEInt32(36);
    quizzed->Document().Fonts.TableMS.Size = LEInt32(36);
    Optionen.Abfragen.WiederholungsAnzahl = 1;
    for (const bool single : {false, true}) {
        for (const uint8_t mode : {0, 1, 2}) {
            SCOPED_TRACE(testing::Message() << "mode " << int(mode) << (single ? ", single meanings" : ""));
            Optionen.Abfragen.LernModus = mode;
            Optionen.Abfragen.EinzelneBedeutungenLernen = single;
            TLernForm learn(nullptr, Optionen, scripted);
            dialogs.messageAnswers = {platform::ModalResult::No};
            int shows = 0;
            WhenShown(learn, [&] {
                EXPECT_TRUE(learn.screen()->availableGeometry().contains(learn.frameGeometry()));
                // Each step checks that the question is drawn whole and sits above Panel1. After
                // Show, it checks that the answer is drawn whole above Fortschritt, which in turn
                // sits above NextBtn. The loop ends when either button is hidden, and the step
                // count must equal the session's total.
                while (learn.isVisible() && !learn.ShowBtn->isHidden()) {
                    ++shows;
                    ASSERT_EQ(learn.AnzeigeL->font().pointSize(), 36);
                    ExpectLinesWhole(learn.AnzeigeL, learn);
                    EXPECT_LT(learn.AnzeigeL->geometry().bottom(), learn.Panel1->y());
                    learn.ShowBtn->click();
                    ExpectLinesWhole(learn.RichtigL, learn);
                    EXPECT_LT(learn.RichtigL->geometry().bottom(), learn.Fortschritt->y());
                    EXPECT_LT(learn.Fortschritt->geometry().bottom(), learn.NextBtn->y());
                    if (learn.NextBtn->isHidden()) break;
                    learn.NextBtn->click();
                }
            });
            StartLearning(*quizzed, ModeOrigin::Menu, learn);
            EXPECT_EQ(shows, learn.Session().Total());
        }
    }
}

TEST_F(ModeFormTest, AfterHelpTheKeysGoOnToTheButtonThatLeadsOn) {
    Fill(quizzed, {{"dog", "Hund"}});
    // Help pages go to `host` while it is set. It is cleared afterwards so that no later call
    // reaches it.
    SetQuizHost(&host);
    TLernForm learn(nullptr, Optionen, scripted);
    QWidget* afterHelp[2] = {};
    WhenShown(learn, [&] {
        // A mouse click on Help takes the focus. Afterwards the focus returns to ShowBtn before
        // the answer is shown and to NextBtn after it, while both clicks open the same help page.
        QTest::mouseClick(learn.ButtonHelp, Qt::LeftButton);
        afterHelp[0] = learn.focusWidget();
        learn.ShowBtn->click();
        QTest::mouseClick(learn.ButtonHelp, Qt::LeftButton);
        afterHelp[1] = learn.focusWidget();
    });
    StartLearning(*quizzed, ModeOrigin::Menu, learn);
    SetQuizHost(nullptr);
    EXPECT_EQ(host.helpPages, (std::vector<std::string>(2, "Dialogfelder\\lernen.html")));
    EXPECT_EQ(afterHelp[0], learn.ShowBtn);
    EXPECT_EQ(afterHelp[1], learn.NextBtn);
}

namespace {

class HangmanFormTest : public ModeFormTest {
protected:
    // Starts from default hangman options with a picture series written into the temporary folder.
    // The form gets `host`, which records help pages and popup choices.
    HangmanFormTest() {
        Optionen.Hangman = HangmanOptionenTyp{};
        Optionen.Hangman.Dateinamenbeginn = mode_test::MakeSeries(dir.path().toStdString(), 1, 3);
        hangman = std::make_unique<THangmanForm>(nullptr, Optionen, scripted);
        hangman->SetHost(&host);
    }
    // Sends `text` to the word box with key code 0 unless a key is given.
    void Press(const QString& text, int key = 0) { Key(hangman->HangmanBox, key, text); }
    QString Box() const { return hangman->HangmanBox->text(); }

    QTemporaryDir dir;
    std::unique_ptr<THangmanForm> hangman;
};

}  // namespace

TEST_F(HangmanFormTest, WordWonThroughTheDialogThenNoWordIsLeft) {
    Fill(quizzed, {{"Ball", "Ball"}});
    bool listHidden = false;
    WhenShown(*hangman, [&] {
        listHidden = quizzed->Tabelle->isHidden();
        // Each letter of "Ball" shows as "_" followed by a space. The guess "l" uncovers both l's.
        EXPECT_EQ(Box(), QStringLiteral("_ _ _ _ "));
        EXPECT_FALSE(hangman->HangmanImage->pixmap().isNull());
        Press("l");
        EXPECT_EQ(Box(), QStringLiteral("_ _ l l "));
        // Return counts as a wrong guess: the picture moves from 1 to 2 and the dialog stays open.
        Press("\r", Qt::Key_Return);  // a guess like any other
        EXPECT_TRUE(hangman->isVisible());
        EXPECT_EQ(hangman->Game().Picture(), 2);
        Press("B");
        Press("a");
        // With the word complete, the LED turns green and WeiterLabel appears. A space then moves
        // on, and since no word is left the game shows "Alle Wörter wurden erraten!" and closes.
        EXPECT_EQ(Box(), QStringLiteral("B a l l "));
        EXPECT_TRUE(hangman->WeiterLabel->isVisibleTo(hangman.get()));
        EXPECT_EQ(hangman->StateLED->Color(), QColor(0, 255, 0));
        Press(" ");
    });
    StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
    EXPECT_TRUE(listHidden);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"Alle Wörter wurden erraten!"}));
    EXPECT_FALSE(hangman->isVisible());
}

TEST_F(HangmanFormTest, MaskedWordIsNeverSelected) {
    Fill(quizzed, {{"Ball", "Ball"}, {"Katze", "cat"}});
    std::vector<bool> selected;
    WhenShown(*hangman, [&] {
        // Showing the dialog focused the field as a Tab would.
        selected.push_back(hangman->HangmanBox->hasSelectedText());
        // With the series of test pictures, two wrong guesses reach the last picture and lose the
        // word. The space then moves to the next word.
        Press("x");
        Press("q");  // lost at the last picture
        Press(" ");
        // Every letter of the next word is masked and followed by a space, so the underscores make
        // up half the text. For example, "Katze" gives "_ _ _ _ _ ", 10 characters and 5
        // underscores.
        EXPECT_EQ(Box().count(QChar('_')), Box().size() / 2);  // the next word, masked
        selected.push_back(hangman->HangmanBox->hasSelectedText());
        QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(hangman->HangmanBox, &tabbedIn);
        // Text is not selected at the first show, after the next word and after a Tab focus event.
        selected.push_back(hangman->HangmanBox->hasSelectedText());
    });
    StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
    EXPECT_EQ(selected, std::vector<bool>(3, false));
}

TEST_F(HangmanFormTest, KeyWithoutACodeInTheWordsCodePageIsNoGuess) {
    struct Case {
        uint8_t charset;  // of the foreign side, the one asked
        const char* box;
        const char* guessed;
    };
    const Case cases[] = {
        {0, "_ _ _ _ ", ""},  // Western has no ł: a beep, the picture stays
        {238, "ł _ _ _ ", "\xb3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.charset));
        // The word is stored as Cp1250 bytes, and only the foreign side's charset changes between
        // cases. With charset 0 the key has no code and is no guess. With 238 it is a right guess.
        // In both cases the picture stays at 1.
        Fill(quizzed, {{*platform::Utf8ToBytes(platform::CodePage::Cp1250, "łódź"), "Boot"}});
        quizzed->Document().Fonts.TableFS.Charset = c.charset;
        WhenShown(*hangman, [&] {
            Press(QStringLiteral("ł"));
            EXPECT_EQ(Box().toStdString(), c.box);
            EXPECT_EQ(hangman->Game().GuessedLetters(), c.guessed);
            EXPECT_EQ(hangman->Game().Picture(), 1);
        });
        StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
    }
}

TEST_F(HangmanFormTest, DeleteIsNoGuess) {
    Fill(quizzed, {{"Ball", "ball"}});
    WhenShown(*hangman, [&] {
        // Delete, sent as character 127, is neither a right nor a wrong guess.
        Press(QString(QChar(127)), Qt::Key_Delete);
        EXPECT_EQ(hangman->Game().GuessedLetters(), "");
        EXPECT_EQ(hangman->Game().Picture(), 1);
    });
    StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
}

TEST_F(HangmanFormTest, WordLostAtTheLastPictureShowsTheWord) {
    Fill(quizzed, {{"Ball", "Ball"}, {"Katze", "cat"}});
    // Entry 2 is taken out of use, so "Ball" is the only word. Since the lost game is not
    // continued, no message appears.
    quizzed->Document().Entries[2].InUse = 0;
    WhenShown(*hangman, [&] {
        // One wrong guess turns the LED yellow. The second reaches the last picture, turns it red
        // and shows the word unmasked without spaces. Guessed letters are stored in upper case.
        Press("x");
        EXPECT_EQ(hangman->StateLED->Color(), QColor(255, 255, 0));
        // "*" waits for its letter and is never shown in the word.
        Press("*");
        EXPECT_EQ(Box(), QStringLiteral("_ _ _ _ "));
        Press("q");
        EXPECT_EQ(Box(), QStringLiteral("Ball"));
        EXPECT_EQ(hangman->StateLED->Color(), QColor(255, 0, 0));
        EXPECT_EQ(hangman->Game().GuessedLetters(), "XQ");
    });
    StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
    EXPECT_TRUE(Texts().empty());
}

TEST_F(HangmanFormTest, SpecialCharacterButtonGuessesItsCaptionAndTranslationsMakeRoom) {
    // The foreign side "bár" is asked, and its translation "Bär" is shown with a line break after
    // it.
    Fill(quizzed, {{"b\xe1r", "B\xe4r"}});  // bár, Bär
    Optionen.Settings.LetztesSonderzeichen = "\xe1";  // á
    Optionen.Hangman.UebersetzungAnzeigen = true;
    WhenShown(*hangman, [&] {
        // The foreign side is asked: the translations take 125 pixels above the word.
        const int boxHeight = hangman->HangmanBox->height();
        EXPECT_EQ(hangman->HangmanBox->y(), hangman->BoxTop + 125);
        EXPECT_EQ(hangman->SonderzButton3->y(), hangman->BoxTop + 125);
        // The translations push the word box and the button down by 125 pixels. The height is
        // round(boxHeight × 2.5) + 125 + BoxTop + 10; for example, a 24-pixel box gives 60 + 125 +
        // BoxTop + 10.
        EXPECT_EQ(hangman->height(), int(std::lround(boxHeight * 2.5)) + 125 + hangman->BoxTop + 10);
        EXPECT_TRUE(hangman->TransLabel->isVisibleTo(hangman.get()));
        EXPECT_EQ(hangman->TransLabel->text().toStdString(), "Bär\n");

        // The button's caption comes from LetztesSonderzeichen, and clicking it guesses that
        // letter.
        EXPECT_EQ(hangman->SonderzButton3->text().toStdString(), "á");
        hangman->SonderzButton3->click();
        EXPECT_EQ(Box().toStdString(), "_ á _ ");

        host.popupChoice = "r";
        // A right press starts SonderzTimer3. Its handler is called directly, so no wait is
        // needed: it takes the host's popup choice "r" as the new caption and guesses it. Both
        // guesses are right, so the picture stays at 1.
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), hangman->SonderzButton3->mapToGlobal(QPointF(5, 5)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(hangman->SonderzButton3, &press);
        EXPECT_TRUE(hangman->SonderzTimer3->isActive());
        hangman->SonderzTimer3Timer();
        EXPECT_EQ(hangman->SonderzButton3->text(), QStringLiteral("r"));
        EXPECT_EQ(Box().toStdString(), "_ á r ");
        EXPECT_EQ(hangman->Game().Picture(), 1);

        hangman->HelpButt->click();
        EXPECT_EQ(host.helpPages, (std::vector<std::string>{"Dialogfelder\\hangman\\index.html"}));
    });
    StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
}

TEST_F(HangmanFormTest, TranslationsStandInTheOtherSidesTableFontAndItsColour) {
    // The translation label takes the size and colour of the side not asked. Colours are stored
    // with red in the low byte, so 0x0000C0 reads as QColor(192, 0, 0) and 0x008000 as QColor(0,
    // 128, 0).
    struct Case {
        bool foreignAsked;
        QColor color;
        int points;
    } const cases[] = {
        {true, QColor(0, 128, 0), 11},  // the mother-tongue font
        {false, QColor(192, 0, 0), 15},  // the foreign-language font
    };
    Optionen.Hangman.UebersetzungAnzeigen = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.foreignAsked);
        Fill(quizzed, {{"Ball", "Ball"}});
        Optionen.Hangman.FremdspracheFragen = c.foreignAsked;
        Optionen.Hangman.MutterspracheFragen = !c.foreignAsked;
        SchriftartenTyp& fonts = quizzed->Document().Fonts;
        fonts.TableFS.Color = LE32(0x0000C0);
        fonts.TableFS.Size = LEInt32(15);
        fonts.TableMS.Color = LE32(0x008000);
        fonts.TableMS.Size = LEInt32(11);
        WhenShown(*hangman, [&] {
            const QLabel* label = hangman->TransLabel;
            ASSERT_EQ(label->text().toStdString(), "Ball\n");
            EXPECT_EQ(label->font().pointSize(), c.points);
            EXPECT_EQ(label->palette().color(QPalette::WindowText), c.color);
        });
        StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
    }
}

TEST_F(HangmanFormTest, LargeTableFontsGetTheRoomTheirLinesNeed) {
    struct Case {
        bool foreignAsked;
        int lines;  // translations shown under the masked word
    } const cases[] = {{true, 5}, {false, 2}};
    Optionen.Hangman.UebersetzungAnzeigen = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.foreignAsked);
        VokabelTyp& entry = quizzed->Document().Entries[1];
        // With the foreign side asked, the label shows "Hund" and the four meanings in fields 4–7,
        // which makes 5 line breaks. With the mother-tongue side asked, it shows "pqy" and "qpy",
        // which makes 2.
        entry = MakeEntry("pqy", "Hund");
        entry.FS2.Set("qpy");
        const char* const meanings[] = {"K\xf6ter", "yppq", "Gep\344ck", "Jagd"};
        for (int k = 0; k < 4; ++k) entry.Field(4 + k).Set(meanings[k]);
        Optionen.Hangman.FremdspracheFragen = c.foreignAsked;
        Optionen.Hangman.MutterspracheFragen = !c.foreignAsked;
        SchriftartenTyp& fonts = quizzed->Document().Fonts;
        fonts.TableFS.Size = LEInt32(24);
        fonts.TableMS.Size = LEInt32(24);
        WhenShown(*hangman, [&] {
            const QLabel* label = hangman->TransLabel;
            const QLineEdit* box = hangman->HangmanBox;
            ASSERT_EQ(label->text().count(QLatin1Char('\n')), c.lines);
            // At 24 points, the label must be tall enough for its lines and end above the word
            // box. The box must be at least its size hint, and the dialog must leave one box
            // height below it.
            EXPECT_GE(label->height(), c.lines * QFontMetrics(label->font()).lineSpacing());
            EXPECT_LE(label->geometry().bottom(), box->y());
            EXPECT_GE(box->height(), box->sizeHint().height());
            EXPECT_EQ(hangman->SonderzButton3->y(), box->y());
            EXPECT_GE(hangman->height(), box->geometry().bottom() + box->height());
        });
        StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
    }
}

TEST_F(HangmanFormTest, LongWordShowsWholeOrItsStartWithASignOfMore) {
    // "Q" and 49 further letters; the guess "q" uncovers the first.
    Fill(quizzed, {{"Q" + std::string(49, 'x'), "Wort"}});
    for (const int points : {12, 36}) {
        SCOPED_TRACE(points);
        quizzed->Document().Fonts.TableFS.Size = LEInt32(points);
        WhenShown(*hangman, [&] {
            Press("q");
            QLineEdit* box = hangman->HangmanBox;
            ASSERT_TRUE(Box().startsWith(QStringLiteral("Q _ _ ")));
            EXPECT_TRUE(hangman->screen()->availableGeometry().contains(hangman->frameGeometry()));
            EXPECT_LE(hangman->SonderzButton3->geometry().right(), hangman->width());
            EXPECT_GT(hangman->StateLED->x(), box->geometry().right());
            // Underscores only in the middle of the box; the "Q" at its start
            // reaches above them; at 36 points the word cannot be whole, and
            // three dots above the underscores end the box.
            const QImage image = box->grab().toImage();
            const QFontMetrics metrics(box->font());
            // Ink rows are compared by column band. The middle 40 pixels hold only underscores,
            // while the start band, the width of "Q _ " plus 8, holds the taller "Q". An ellipsis
            // at the right end has ink above the underscores' first row.
            const std::vector<int> underscores = InkRows(image, box->width() / 2 - 20, box->width() / 2 + 20);
            ASSERT_FALSE(underscores.empty());
            const std::vector<int> start = InkRows(image, 0, metrics.horizontalAdvance(QStringLiteral("Q _ ")) + 8);
            ASSERT_FALSE(start.empty());
            EXPECT_LT(start.front(), underscores.front());
            const std::vector<int> end = InkRows(image, box->width() - metrics.horizontalAdvance(QStringLiteral("\u2026")) - 8, box->width());
            if (points == 12) {
                EXPECT_GT(box->width(), metrics.horizontalAdvance(Box()));
                EXPECT_TRUE(end.empty() || end.front() >= underscores.front());
            } else {
                ASSERT_FALSE(end.empty());
                EXPECT_LT(end.front(), underscores.front());
            }
        });
        StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
    }
}

TEST_F(HangmanFormTest, LongTranslationEndsInAnEllipsis) {
    // Fifty M's at 24 points do not fit, so the translation must end in an ellipsis.
    Fill(quizzed, {{"Ball", std::string(50, 'M')}});
    Optionen.Hangman.UebersetzungAnzeigen = true;
    quizzed->Document().Fonts.TableMS.Size = LEInt32(24);
    WhenShown(*hangman, [&] { ExpectEllipsis(hangman->TransLabel); });
    StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
}

TEST_F(HangmanFormTest, BrokenSeriesGiveTheirMessageAndTheGameDoesNotStart) {
    Fill(quizzed, {{"Ball", "Ball"}});
    const std::string folder = dir.path().toStdString();
    // Three broken series: a .thm file that does not exist, one whose name pattern has no "#", and
    // one whose pictures are missing. Each gives its own message with help context 611, and the
    // dialog closes by itself before the two-second guard.
    mode_test::WriteText(folder + "/nohash.thm", "bild.bmp\n1\n3\n");
    mode_test::WriteText(folder + "/nopics.thm", "fehlt#.bmp\n1\n3\n");
    const std::string missing = folder + "/fehlt.thm";
    for (const std::string& thm : {missing, folder + "/nohash.thm", folder + "/nopics.thm"}) {
        Optionen.Hangman.Dateinamenbeginn = thm;
        bool closedAlone = true;
        QTimer::singleShot(2000, hangman.get(), [&] {
            closedAlone = false;
            hangman->reject();
        });
        StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
        EXPECT_TRUE(closedAlone) << thm;
    }
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].text, std::string(kThmReadErrorStart) + missing + kThmReadErrorEnd);
    EXPECT_EQ(dialogs.shown[1].text, kThmNoHashText);
    EXPECT_EQ(dialogs.shown[2].text, kThmNoPicturesText);
    for (const auto& s : dialogs.shown) EXPECT_EQ(s.helpContext, 611);

    // A picture that is missing later on is told once; the game goes on.
    Optionen.Hangman.Dateinamenbeginn = mode_test::MakeSeries(folder, 1, 3);
    // With pictures 2 and 3 removed, the game still starts. The first missing picture is reported
    // once, and the second wrong guess still turns the LED red.
    std::filesystem::remove(folder + "/bild2.bmp");
    std::filesystem::remove(folder + "/bild3.bmp");
    dialogs.shown.clear();
    WhenShown(*hangman, [&] {
        Press("x");
        Press("y");
        EXPECT_EQ(hangman->StateLED->Color(), QColor(255, 0, 0));
    });
    StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_NE(dialogs.shown[0].text.find("bild2.bmp konnte nicht geladen werden."), std::string::npos);
}

TEST_F(HangmanFormTest, OptionsPageFirstWhenAskedAndAbortEndsTheCommand) {
    Fill(quizzed, {{"Ball", "Ball"}});
    // The general options open on page 4 before each start. Abort ends the command without
    // playing, while Cancel still plays.
    Optionen.Hangman.OptionenBeimStarten = true;
    std::vector<int> pages;
    platform::ModalResult answer = platform::ModalResult::Abort;
    SetGeneralOptionsDialog([&](int page) {
        pages.push_back(page);
        return answer;
    });
    bool played = false;
    WhenShown(*hangman, [&] { played = true; });
    StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
    EXPECT_FALSE(played);
    answer = platform::ModalResult::Cancel;
    StartHangman(*quizzed, ModeOrigin::Menu, *hangman);
    EXPECT_TRUE(played);
    EXPECT_EQ(pages, (std::vector<int>{4, 4}));

    // A document without complete entries starts nothing.
    TMDIChild* empty = AddWindow("Vokabeldatei 2");
    dialogs.shown.clear();
    StartHangman(*empty, ModeOrigin::Menu, *hangman);
    TLernForm learn(nullptr, Optionen, scripted);
    StartLearning(*empty, ModeOrigin::Menu, learn);
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].helpContext, 5501);
    EXPECT_EQ(dialogs.shown[1].text, dialogs.shown[0].text);
}
