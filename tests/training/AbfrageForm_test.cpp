/*
 * Drives the quiz dialog through whole runs and checks what the user sees and what is left behind
 * once it closes. Each test fills the quizzed document window with Fill, sets the form up for it
 * with Prepare, and then calls RunModal, which runs the given steps while the dialog is open and
 * returns the dialog's result. Answer, Type and Key act as the keyboard would. The global Optionen
 * are set before Prepare, and some tests check them afterwards because the dialog writes back to
 * them. The fixture's host, dialogs and sound record help pages, messages and sounds played, so
 * the tests can count them.
 */
#include <gtest/gtest.h>

#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "common/NoIconTheme.h"
#include "documents/ui/FieldInput.h"
#include "documents/ui/TabelleModel.h"
#include "platform/CodePage.h"
#include "platform/ui/Glyphs.h"
#include "training/QuizSession.h"
#include "training/ui/QuizSound.h"
#include "training/ui/username_form.h"
#include "training/QuizUiSupport.h"

using namespace quiz_test;

namespace {

// The verdict's colour is read from the label's WindowText palette entry; green (0,128,0) marks an
// exact answer and red a wrong one.
QColor TextColor(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

}  // namespace

// Three entries, answered right, wrong, right: the statistics give 3 asked, 2 correct and 1 wrong,
// and the one wrong entry ends up in the error list.
TEST_F(QuizUiTest, WholeQuizOfThreeEntriesEndsOnStatisticsWithTheWrongAnswerInTheErrorList) {
    Fill(quizzed, {{"house", "Haus"}, {"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(quizzed);
    // The lambda runs inside the modal loop, so every check in it sees the dialog while it is
    // open; result is the value the dialog closes with.
    const int result = RunModal(*form, [this] {
        EXPECT_EQ(form->windowTitle().toStdString(), "Vokabeln abfragen  -  mit FUZZY-Logic");
        EXPECT_EQ(form->Richtung1->text().toStdString(), "Muttersprache:");
        EXPECT_EQ(form->Richtung2->text().toStdString(), "Fremdsprache:");
        EXPECT_EQ(form->Abf[0]->text().toStdString(), "Haus");
        EXPECT_EQ(form->Fortschritt->text().toStdString(), "3 Vokabeln werden gefragt...");
        EXPECT_EQ(form->Notebook1->currentIndex(), 0);

        // "house" for "Haus" is exact. The verdict page opens and the next question is already
        // asked, so the progress line reads 1 of 3 with 100% right.
        Answer(*form, "house");
        EXPECT_EQ(form->Notebook1->currentIndex(), 1);
        EXPECT_EQ(form->Bewertung->text().toStdString(), VerdictText(Verdict::Exact));
        EXPECT_EQ(TextColor(form->Bewertung), QColor(0, 128, 0));
        EXPECT_EQ(form->Anzeige2->text().toStdString(), "house");
        EXPECT_EQ(form->Abf[0]->text().toStdString(), "Hund");  // the next question already stands
        EXPECT_EQ(form->VokNr->text().toStdString(), "2");
        EXPECT_EQ(form->Fortschritt->text().toStdString(),
                  "1 von 3 Vokabeln gefragt. Bisher 100% richtig und 0% falsch beantwortet. Datei: tiere.plk");
        EXPECT_TRUE(form->AbfrEdit->text().isEmpty());

        // "katz" is asked against "Hund", so it is wrong: the typed line is struck out, the
        // correct side "dog" is shown, and one error sound is played.
        Answer(*form, "katz");
        EXPECT_EQ(TextColor(form->Bewertung), QColor(255, 0, 0));
        EXPECT_TRUE(form->Anzeige2->font().strikeOut());
        EXPECT_EQ(form->Anzeige3->text().toStdString(), "dog\n\n");
        EXPECT_EQ(sound.played, 1);

        // The last answer is right, so the strike-out goes and the dialog switches to the
        // statistics page with the progress line set to "Fertig.".
        Answer(*form, "cat");
        EXPECT_FALSE(form->Anzeige2->font().strikeOut());
        EXPECT_EQ(form->AbfrNotebook->currentIndex(), 1);
        EXPECT_EQ(form->Fortschritt->text().toStdString(), "Fertig.");
        EXPECT_EQ(form->Statistik1->text().toStdString(),
                  "Es wurden 3 Vokabeln abgefragt\nDavon haben Sie 2 korrekt übersetzt (teilweise durch "
                  "Fuzzy-Logic)\nSie haben 1 Vokabeln falsch übersetzt.");
        // Closing from the statistics page accepts the dialog, which the result check after
        // RunModal relies on.
        form->StatistikFertigButton->click();
    });
    EXPECT_EQ(result, QDialog::Accepted);

    // The error list is a separate, unnamed document window, opened minimised. Row 1 holds the one
    // wrong entry with both sides and row 2 stays unused.
    TMDIChild* list = FindByCaption(ErrorListCaption);
    ASSERT_NE(list, nullptr);
    EXPECT_NE(list, quizzed);
    EXPECT_TRUE(list->isMinimized());
    EXPECT_TRUE(list->Document().FileName.empty());
    EXPECT_EQ(list->Document().Entries[1].FS1.Get(), "dog");
    EXPECT_EQ(list->Document().Entries[1].MS1.Get(), "Hund");
    EXPECT_EQ(list->Document().Entries[2].InUse, 0);
    // The cell check proves that the list's grid model was refreshed, not only its document.
    EXPECT_EQ(list->Model().CellText(1, 1).toStdString(), "dog");  // the grid was refreshed
    // It holds an entry: it asks before it closes.
    EXPECT_EQ(list->Document().Modified, 1);
    // Focus goes back to the quizzed window, not to the new list.
    EXPECT_EQ(area.activeSubWindow(), quizzed);
    // The quizzed document itself is never written.
    EXPECT_EQ(quizzed->Document().Entries[2].FS1.Get(), "dog");
}

// A list that already exists is reused, and since row 1 holds "old" the two wrong answers go to
// rows 2 and 3. The font size of 17 makes the font copy from the quizzed document visible.
TEST_F(QuizUiTest, ErrorListIsFoundAgainFilledFromItsFirstFreeRowAndTakesTheQuizzedFonts) {
    TMDIChild* list = AddWindow(ErrorListCaption);
    Fill(list, {{"old", "alt"}});
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    // Any size other than the list's own proves that the fonts compared below were copied.
    quizzed->Document().Fonts.TableFS.Size = LEInt32(17);
    Prepare(quizzed);
    RunModal(*form, [this] {
        Answer(*form, "x");
        // The empty answer is counted wrong, so both entries land in the list.
        Answer(*form, "");  // an empty answer goes into the list as well
    });
    // Two windows mean that no second list was opened.
    EXPECT_EQ(host.DocumentWindows().size(), 2u);
    EXPECT_EQ(list->Document().Entries[2].FS1.Get(), "dog");
    EXPECT_EQ(list->Document().Entries[3].FS1.Get(), "cat");
    EXPECT_EQ(list->Document().Fonts, quizzed->Document().Fonts);
    // Closed by Abbrechen before the end: the grid shows the additions.
    EXPECT_EQ(list->Model().CellText(1, 3).toStdString(), "cat");
}

// When the list itself is quizzed, the form keeps no error list, opens no other window, and adds
// no row 3 after its two entries.
TEST_F(QuizUiTest, QuizOfTheErrorListItselfKeepsNoList) {
    TMDIChild* list = AddWindow(ErrorListCaption);
    Fill(list, {{"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(list);
    // Answering wrong is what would make a list; nothing happens here.
    RunModal(*form, [this] { Answer(*form, "x"); });
    EXPECT_EQ(form->ErrorListWindow(), nullptr);
    EXPECT_EQ(host.DocumentWindows().size(), 2u);
    EXPECT_EQ(list->Document().Entries[3].InUse, 0);
}

// Escape rejects the dialog half-way, yet the wrong answer already stands in the grid of the list
// that was given beforehand.
TEST_F(QuizUiTest, EscapeClosesTheQuizAndStillRefreshesTheErrorList) {
    TMDIChild* list = AddWindow(ErrorListCaption);
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(quizzed);
    const int result = RunModal(*form, [this] {
        Answer(*form, "x");
        Key(form.get(), Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(list->Model().CellText(1, 1).toStdString(), "dog");
}

// The host refuses to make a new document, so one message with its help context is shown and the
// list option is turned off for later quizzes.
TEST_F(QuizUiTest, ErrorListThatCannotBeMadeSwitchesTheOptionOff) {
    host.refuseNewDocument = true;
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(quizzed);
    RunModal(*form, [this] { Answer(*form, "x"); });
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text,
              "Konnte Vokabelliste für die falsch beantworteten Vokabeln nicht erstellen. Funktion deaktiviert.");
    EXPECT_EQ(dialogs.shown[0].helpContext, 2003);
    EXPECT_FALSE(Optionen.Abfragen.FehlerlisteErstellen);
}

// A real player with a sound file it cannot open: two wrong answers bring one message only, the
// quiz still reaches question 3, and the beep option stays on.
TEST_F(QuizUiTest, SoundFileThatCannotBeOpenedIsReportedOnceAndTheQuizGoesOnSilently) {
    QuizSound realSound;
    form->SetSound(&realSound);
    Optionen.Abfragen.BeepFilename = "/nonexistent/fehler.wav";
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}, {"cow", "Kuh"}});
    Prepare(quizzed);
    RunModal(*form, [this] {
        Answer(*form, "x");
        Answer(*form, "y");
        EXPECT_EQ(form->VokNr->text().toStdString(), "3");
    });
    ASSERT_EQ(dialogs.Texts().size(), 1u);
    EXPECT_EQ(dialogs.Texts()[0], kSoundOpenFailedText);
    EXPECT_TRUE(Optionen.Abfragen.BeepBeiFehler);
}

// Pressing mute silences the first run. The second run turns the beep option off and unchecks
// mute, so the zero count comes from the option alone while the button is hidden.
TEST_F(QuizUiTest, MutedQuizPlaysNoSoundAndTheButtonHidesWithoutTheOption) {
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(quizzed);
    RunModal(*form, [this] {
        EXPECT_TRUE(form->mute->isVisible());
        form->mute->click();
        Answer(*form, "x");
    });
    EXPECT_EQ(sound.played, 0);
    Optionen.Abfragen.BeepBeiFehler = false;
    // Mute is reset between runs because the same form is reused.
    form->mute->setChecked(false);
    RunModal(*form, [this] {
        EXPECT_FALSE(form->mute->isVisible());
        Answer(*form, "x");
    });
    EXPECT_EQ(sound.played, 0);
}

// With no icon theme, the button's icon must match the program's own "lautsprecher" and "stumm"
// glyphs at 16 px, and it toggles back and forth on each click.
TEST_F(QuizUiTest, TheSoundButtonShowsItsStateWithoutAnIconTheme) {
    // The guard removes the icon theme for this scope only.
    NoIconTheme none;
    const QImage sound = platform::OwnGlyph("lautsprecher").pixmap(16).toImage();
    const QImage muted = platform::OwnGlyph("stumm").pixmap(16).toImage();
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(quizzed);
    RunModal(*form, [&] {
        EXPECT_EQ(form->mute->icon().pixmap(16).toImage(), sound);
        form->mute->click();
        EXPECT_EQ(form->mute->icon().pixmap(16).toImage(), muted);
        form->mute->click();
        EXPECT_EQ(form->mute->icon().pixmap(16).toImage(), sound);
        Answer(*form, "x");
    });
}

// A wrong answer starts a 150 ms timer. The test calls its slot six times directly instead of
// waiting, and the background alternates red and button face three times before the timer stops.
TEST_F(QuizUiTest, WrongAnswerBlinksTheTypedLineThreeTimesInSixTicks) {
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(quizzed);
    RunModal(*form, [this] {
        Answer(*form, "x");
        ASSERT_TRUE(form->WrongBlinkTimer->isActive());
        EXPECT_EQ(form->WrongBlinkTimer->interval(), 150);
        const QColor face = form->palette().color(QPalette::Button);
        const QColor red(255, 0, 0);
        std::vector<QColor> seen;
        for (int tick = 0; tick < 6; ++tick) {
            form->WrongBlinkTimerTimer();
            seen.push_back(form->Anzeige2->palette().color(QPalette::Window));
        }
        EXPECT_EQ(seen, (std::vector<QColor>{red, face, red, face, red, face}));
        EXPECT_FALSE(form->WrongBlinkTimer->isActive());
    });
}

// Typing rules of the answer field: ";" is kept while several meanings are on. A star composes
// with the next letter: "*s" gives "š", "*x" stays as typed, and "**" gives one "*". The field
// takes at most 255 characters.
TEST_F(QuizUiTest, AnswerFieldKeyHandling) {
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(quizzed);
    RunModal(*form, [this] {
        Type(form->AbfrEdit, "a;b");
        EXPECT_EQ(form->AbfrEdit->text().toStdString(), "a;b");
        form->AbfrEdit->clear();
        Type(form->AbfrEdit, "*s*x**");
        EXPECT_EQ(form->AbfrEdit->text().toStdString(), "š*x*");
        EXPECT_EQ(form->AbfrEdit->maxLength(), 255);
        // After "*" Delete puts the "*" in and deletes.
        form->AbfrEdit->setText(QStringLiteral("ab"));
        form->AbfrEdit->setCursorPosition(0);
        Type(form->AbfrEdit, "*");
        Key(form->AbfrEdit, Qt::Key_Delete, QString(QChar(127)));
        EXPECT_EQ(form->AbfrEdit->text().toStdString(), "*b");
    });
    // With only one meaning allowed, the typed ";" is dropped, so "a;b" becomes "ab".
    Optionen.Abfragen.MehrereBedeutungen = false;
    RunModal(*form, [this] {
        Type(form->AbfrEdit, "a;b");
        EXPECT_EQ(form->AbfrEdit->text().toStdString(), "ab");
    });
}

// A field that holds a ";" of its own takes it from the keyboard also with
// one meaning only, and typed as shown it is right.
TEST_F(QuizUiTest, FieldHoldingASemicolonIsAnsweredAsItStands) {
    // Without fuzzy logic and with repeat-until-right on, the exact answer "gehen; laufen" ends
    // the single-entry quiz at once, on the statistics page.
    Optionen.Abfragen.MehrereBedeutungen = false;
    Optionen.Abfragen.FuzzyLogic = false;
    Optionen.Abfragen.WiederholenBisRichtig = true;
    Fill(quizzed, {{"gehen; laufen", "gehen"}});
    Prepare(quizzed);
    RunModal(*form, [this] {
        Answer(*form, "gehen; laufen");
        EXPECT_EQ(form->Bewertung->text().toStdString(), VerdictText(Verdict::Exact));
        EXPECT_EQ(form->Anzeige2->text().toStdString(), "gehen; laufen");
        EXPECT_EQ(form->AbfrNotebook->currentIndex(), 1);
    });
}

// After a wrong answer each verdict line shows its own 16 px glyph to its left, within the line's
// height, and the three glyphs differ from one another.
TEST_F(QuizUiTest, VerdictLinesCarryTheirMarkers) {
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(quizzed);
    RunModal(*form, [this] {
        Answer(*form, "x");
        const std::array<std::pair<QLabel*, QLabel*>, 3> marked = {
            {{form->Image1, form->Anzeige1}, {form->Image2, form->Anzeige2}, {form->Image3, form->Anzeige3}}};
        const std::array<const char*, 3> glyphs = {"gefragt", "eingegeben", "richtig"};
        std::vector<QImage> seen;
        for (std::size_t k = 0; k < marked.size(); ++k) {
            const auto [image, line] = marked[k];
            SCOPED_TRACE(glyphs[k]);
            EXPECT_TRUE(image->isVisible());
            ASSERT_FALSE(image->pixmap().isNull());
            EXPECT_EQ(image->pixmap().toImage(), platform::OwnGlyph(glyphs[k]).pixmap(16, 16).toImage());
            // Left of its own line, within its height.
            EXPECT_LE(image->geometry().right(), line->x());
            // One pixel of slack is allowed above the line's top.
            EXPECT_GE(image->y(), line->y() - 1);
            EXPECT_LT(image->y(), line->geometry().bottom());
            seen.push_back(image->pixmap().toImage());
        }
        EXPECT_NE(seen[0], seen[1]);
        EXPECT_NE(seen[1], seen[2]);
        EXPECT_NE(seen[0], seen[2]);
    });
}

// Runs at 20 and 9 points. The verdict page's bottom is read before any Prepare, so it has to stay
// put whatever the font; at 9 points the field is exactly 26 px high.
TEST_F(QuizUiTest, AnswerFieldAndVerdictLinesAreAsHighAsTheirFontsNeed) {
    Fill(quizzed, {{"dog", "Hund"}});
    const int verdictBottom = form->Notebook1->geometry().bottom();
    for (const int points : {20, 9}) {
        SCOPED_TRACE(points);
        quizzed->Document().Fonts.TableFS.Size = LEInt32(points);
        Prepare(quizzed);
        RunModal(*form, [this, points, verdictBottom] {
            QLineEdit* field = form->AbfrEdit;
            ASSERT_EQ(field->font().pointSize(), points);
            const int frame = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field);
            // The frame is counted twice, once above and once below the text.
            EXPECT_GE(field->height(), QFontMetrics(field->font()).height() + 2 * frame);
            if (points == 9) EXPECT_EQ(field->height(), 26);
            // The special-character button follows the field's height.
            EXPECT_EQ(form->SonderzButton2->height(), field->height());
            EXPECT_GT(form->Notebook1->y(), field->geometry().bottom());
            EXPECT_EQ(form->Notebook1->geometry().bottom(), verdictBottom);
            // The verdict's lines too hold their text, one under the other,
            // and all of them within the verdict page.
            Answer(*form, "x");
            // The separator labels are included so that the stacking check also covers them.
            QLabel* lines[] = {form->Anzeige1, form->HLine1, form->Anzeige2, form->HLine2, form->Anzeige3};
            for (QLabel* line : {form->Anzeige1, form->Anzeige2}) {
                EXPECT_GE(line->height(), line->fontMetrics().height());
            }
            for (std::size_t k = 1; k < std::size(lines); ++k) {
                EXPECT_GT(lines[k]->y(), lines[k - 1]->geometry().bottom()) << k;
            }
            EXPECT_LE(form->Anzeige3->geometry().bottom(), form->Notebook1->height());
            EXPECT_GE(form->Anzeige3->height(), form->Anzeige3->fontMetrics().height());
        });
    }
}

// The five mother-tongue fields all hold "pqy", whose descenders would be cut first. They are
// shown at 24 points, so each of the five asked lines must be tall enough and stand below the one
// before.
TEST_F(QuizUiTest, AskedLinesHoldALargeFontWholeAndTheDialogMakesRoomBelowThem) {
    VokabelTyp& entry = quizzed->Document().Entries[1];
    entry = MakeEntry("x", "pqy");
    for (ShortString<50>* field : {&entry.MS2, &entry.MS3, &entry.MS4, &entry.MS5}) field->Set("pqy");
    quizzed->Document().Fonts.TableMS.Size = LEInt32(24);
    Prepare(quizzed);
    RunModal(*form, [this] {
        for (int k = 0; k < 5; ++k) {
            SCOPED_TRACE(k);
            QLabel* line = form->Abf[k];
            ASSERT_EQ(line->font().pointSize(), 24);
            ASSERT_EQ(line->text().toStdString(), "pqy");
            EXPECT_GE(line->height(), line->fontMetrics().height());
            if (k > 0) EXPECT_GT(line->y(), form->Abf[k - 1]->geometry().bottom());
            // The descenders are drawn whole: no ink on the line's edges.
            const std::vector<int> ink = InkRows(line->grab().toImage());
            ASSERT_FALSE(ink.empty());
            EXPECT_GT(ink.front(), 0);
            EXPECT_LT(ink.back(), line->height() - 1);
        }
        // Everything below stands under the asked lines, in order, within the dialog.
        const QWidget* below[] = {form->Richtung2, form->AbfrEdit,  form->Notebook1,
                                  form->Fortschritt, form->ProgressBar1, form->OKBtn};
        // The controls below the asked lines stand in this order, with the OK button at least 10
        // px above the dialog's bottom.
        EXPECT_GT(below[0]->y(), form->Abf[4]->geometry().bottom());
        for (std::size_t k = 1; k < std::size(below); ++k) {
            EXPECT_GT(below[k]->y(), below[k - 1]->geometry().bottom()) << k;
        }
        EXPECT_LE(form->OKBtn->geometry().bottom(), form->height() - 10);
        // The verdict keeps its room.
        Answer(*form, "x");
        // Even with the large asked lines the verdict page keeps at least 200 px, and the correct
        // line fits in it.
        EXPECT_GE(form->Notebook1->height(), 200);
        EXPECT_LE(form->Anzeige3->geometry().bottom(), form->Notebook1->height());
    });
}

// Both directions at 24 and 36 points: the correct line holds 2 newlines when the mother tongue is
// asked and 5 when the foreign side is asked.
TEST_F(QuizUiTest, VerdictShowsEveryCorrectLineWholeAtLargeTableFonts) {
    struct Case {
        bool motherAsked;
        int points;
    } const cases[] = {{true, 24}, {false, 24}, {true, 36}, {false, 36}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << (c.motherAsked ? " pt, mother asked" : " pt, foreign asked"));
        Optionen.Abfragen.MutterspracheZuFremdsprache = c.motherAsked;
        FillWithDescenders(quizzed->Document().Entries[1]);
        quizzed->Document().Fonts.TableFS.Size = LEInt32(c.points);
        quizzed->Document().Fonts.TableMS.Size = LEInt32(c.points);
        Prepare(quizzed);
        RunModal(*form, [this, &c] {
            Answer(*form, "x");
            QLabel* correct = form->Anzeige3;
            const int lines = c.motherAsked ? 2 : 5;
            ASSERT_EQ(correct->font().pointSize(), c.points);
            ASSERT_EQ(correct->text().count(QLatin1Char('\n')), lines);
            // Not covered by anything, nor cut by the page or the dialog...
            for (QWidget* w = correct; w != form.get(); w = w->parentWidget()) {
                EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
            }
            EXPECT_LT(form->Notebook1->geometry().bottom(), form->Fortschritt->y());
            EXPECT_TRUE(form->screen()->availableGeometry().contains(form->frameGeometry()));
            // ...and every line drawn whole: ink in the last line's band, none
            // on the label's edges.
            const std::vector<int> ink = InkRows(correct->grab().toImage());
            ASSERT_FALSE(ink.empty());
            EXPECT_GT(ink.front(), 0);
            EXPECT_LT(ink.back(), correct->height() - 1);
            // Ink must reach the band of the last line. With 5 newlines that is at least 4 line
            // spacings down.
            EXPECT_GE(ink.back(), (lines - 1) * correct->fontMetrics().lineSpacing());
        });
    }
}

// Fields of 50 "M" at 24 points are too wide, so the asked line and all three verdict lines end in
// an ellipsis. Entry 2 is short so that the tip text can be checked as well.
TEST_F(QuizUiTest, LinesTooLongForTheDialogEndInAnEllipsis) {
    const std::string longField(50, 'M');
    VokabelTyp& entry = quizzed->Document().Entries[1];
    entry = MakeEntry(longField, longField);
    // Fields 4 to 7 are long too, so every line of the verdict overflows.
    for (int k = 4; k <= 7; ++k) entry.Field(k).Set(longField);
    quizzed->Document().Entries[2] = MakeEntry("Mo", "Mund");
    quizzed->Document().Fonts.TableFS.Size = LEInt32(24);
    quizzed->Document().Fonts.TableMS.Size = LEInt32(24);
    Prepare(quizzed);
    RunModal(*form, [this] {
        SCOPED_TRACE("asked");
        ExpectEllipsis(form->Abf[0]);
        Answer(*form, QString(50, QLatin1Char('N')));
        for (QLabel* line : {form->Anzeige1, form->Anzeige2, form->Anzeige3}) {
            SCOPED_TRACE(line->objectName().toStdString() + line->text().left(3).toStdString());
            ExpectEllipsis(line);
        }
        // Three tips on "Mo" give "M", then "Mo", then the full word with the completion note, and
        // that note overflows as well.
        for (int i = 0; i < 3; ++i) form->TipBtn->click();
        ASSERT_EQ(form->Anzeige1->text().toStdString(), "Mo     Diese Bedeutung ist bereits vollständig!");
        ExpectEllipsis(form->Anzeige1);
    });
}

// A mouse click on the help button opens the quiz page of the help and gives focus back to the
// answer field, so typing goes on.
TEST_F(QuizUiTest, AfterHelpTheKeysGoOnIntoTheAnswer) {
    Fill(quizzed, {{"dog", "Hund"}});
    Prepare(quizzed);
    RunModal(*form, [this] {
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        EXPECT_EQ(host.helpPages, (std::vector<std::string>{"Dialogfelder\\abfragen.html"}));
        EXPECT_EQ(form->focusWidget(), form->AbfrEdit);
    });
}

// One caption with every option on and one with none. The width must reach the bold caption's
// advance plus 80 px, at least 560 and at most the screen width. For the short caption that leaves
// 560.
TEST_F(QuizUiTest, DialogIsWideEnoughForItsCaptionWhole) {
    struct Case {
        bool fuzzy, random, repeat;
        const char* caption;
    } const cases[] = {
        {true, true, true,
         "Vokabeln abfragen  -  mit FUZZY-Logic  -  zufällige Reihenfolge  -  Wiederholen, bis Richtig eingegeben "
         "(direkt)"},
        {false, false, false, "Vokabeln abfragen"},
    };
    Fill(quizzed, {{"dog", "Hund"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        Optionen.Abfragen.FuzzyLogic = c.fuzzy;
        Optionen.Abfragen.ZufaelligeReihenfolge = c.random;
        Optionen.Abfragen.WiederholenBisRichtig = c.repeat;
        Optionen.Abfragen.BeiFalschDirektWiederholen = true;
        Prepare(quizzed);
        RunModal(*form, [this, &c] {
            ASSERT_EQ(form->windowTitle().toStdString(), c.caption);
            // The caption in the desktop's font made bold, with room left
            // for a title bar's icon and buttons, as far as the screen allows.
            QFont title = QApplication::font();
            title.setBold(true);
            const int needed = QFontMetrics(title).horizontalAdvance(form->windowTitle()) + 80;
            const QRect screen = form->screen()->availableGeometry();
            EXPECT_GE(form->width(), std::max(560, std::min(needed, screen.width())));
            EXPECT_LE(form->width(), std::max(560, needed + 100));
            // The right-hand controls go along, the lines widen with it.
            EXPECT_EQ(form->BitBtn1->geometry().right(), form->width() - 11);
            EXPECT_EQ(form->ProgressBar1->width(), form->width() - 20);
            EXPECT_EQ(form->Abf[0]->geometry().right(), form->width() - 41);
            EXPECT_LE(form->VokNr->geometry().right(), form->width());
            // Centred on the screen at its final size.
            EXPECT_LE(std::abs(form->frameGeometry().center().x() - screen.center().x()), 10);
        });
    }
}

// Pasting obeys the same rules as typing. By Ctrl+V, "Hund; Köter" loses its ";". Then three
// pastes of letters missing from the code page, by keys, by context menu and by middle click, each
// bring one message and change nothing.
TEST_F(QuizUiTest, PastesIntoTheAnswerKeepToTheTypingRules) {
    Fill(quizzed, {{"dog", "Hund"}});
    Prepare(quizzed);
    Optionen.Abfragen.MehrereBedeutungen = false;
    // Static, so that the captureless lambda handed to SetSelectionSource can read it when the
    // middle click pastes.
    static QString selection;
    FieldInput::SetSelectionSource([] { return selection; });
    RunModal(*form, [this] {
        QLineEdit* edit = form->AbfrEdit;
        Type(edit, "x");
        QApplication::clipboard()->setText(QString::fromUtf8("Hund; Köter"));
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier, QString(QChar(22)));
        QApplication::sendEvent(edit, &paste);
        QCoreApplication::processEvents();
        EXPECT_EQ(edit->text(), QString::fromUtf8("xHund Köter"));  // no ";", as when typed

        // A letter the answer's code page lacks: by the keys, the menu and
        // the middle click.
        QApplication::clipboard()->setText(QString::fromUtf8("łódź"));
        QApplication::sendEvent(edit, &paste);
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(edit, &menuEvent);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            // The menu's paste entry is found by its text and triggered directly.
            if (action->text().startsWith(QStringLiteral("&Paste"))) action->trigger();
        }
        menu->close();
        selection = QString::fromUtf8("źle");
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent click(type, QPointF(5, 5), edit->mapToGlobal(QPointF(5, 5)), Qt::MiddleButton,
                              type == QEvent::MouseButtonPress ? Qt::MiddleButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(edit, &click);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(dialogs.Texts(), std::vector<std::string>(3, kLetterNotInCodePage));
        EXPECT_EQ(edit->text(), QString::fromUtf8("xHund Köter"));
    });
    // The selection source is reset so that later tests get the default one again.
    FieldInput::SetSelectionSource(nullptr);
}

// Six entries with answers right, right, wrong give 2 of 3, which is 66,67% and 33,33%. The
// 40-character name must fit whole in the wrapped line. The long name keeps its start and its end
// and loses its middle to "…".
TEST_F(QuizUiTest, ProgressLineIsReadableWholeOrLosesOnlyTheMiddleOfAVeryLongName) {
    const std::string stats =
        "3 von 6 Vokabeln gefragt. Bisher 66,67% richtig und 33,33% falsch beantwortet. Datei: ";
    const std::string ordinary = "Englisch_Grundwortschatz_Lektion_1-2.plk";  // 40 characters
    const std::string veryLong = "A" + std::string(150, 'x') + "Z.plk";
    for (const std::string& name : {ordinary, veryLong}) {
        SCOPED_TRACE(name.size());
        Fill(quizzed, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "5"}, {"f", "6"}});
        Prepare(quizzed);
        form->SetQuizFileName("/home/lena/Dokumente/" + name);
        RunModal(*form, [&] {
            for (const char* answer : {"a", "b", "x"}) Answer(*form, answer);
            const QLabel* line = form->Fortschritt;
            const QString text = line->text();
            // The wrapped text's bounding box, measured at the label's width, must fit inside the
            // label.
            const QRect needed = line->fontMetrics().boundingRect(QRect(0, 0, line->width(), 1000),
                                                                  int(line->alignment()) | Qt::TextWordWrap, text);
            EXPECT_TRUE(line->wordWrap());
            EXPECT_LE(needed.width(), line->width());
            EXPECT_LE(needed.height(), line->height());
            if (name == ordinary) {
                EXPECT_EQ(text.toStdString(), stats + name);
            } else {
                EXPECT_TRUE(text.startsWith(QString::fromStdString(stats + "Axxx")));
                EXPECT_TRUE(text.contains(QChar(0x2026)));  // …
                EXPECT_TRUE(text.endsWith(QStringLiteral("xxZ.plk")));
            }
        });
    }
}

// The foreign field holds "łódź" as Cp1250 bytes. With charset 0 the keys for ł and ź are refused,
// so "ód" is shown and judged wrong. With the other charset the whole word is taken and judged
// exact.
TEST_F(QuizUiTest, KeyWithoutACodeInTheFieldsCodePageIsRefusedSoWhatIsShownIsJudged) {
    struct Case {
        uint8_t charset;  // of the typed (foreign) side
        const char* shown;
        const char* verdict;
    };
    const Case cases[] = {
        {0, "ód", "Die Vokabel wurde falsch übersetzt"},  // Western: no ł, no ź
        {238, "łódź", "Die Vokabel wurde absolut korrekt übersetzt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.charset));
        Fill(quizzed, {{*platform::Utf8ToBytes(platform::CodePage::Cp1250, "łódź"), "Boot"}, {"cat", "Katze"}});
        quizzed->Document().Fonts.TableFS.Charset = c.charset;
        Prepare(quizzed);
        RunModal(*form, [&] {
            Type(form->AbfrEdit, QStringLiteral("łódź"));
            EXPECT_EQ(form->AbfrEdit->text().toStdString(), c.shown);
            Key(form->AbfrEdit, Qt::Key_Return, QStringLiteral("\r"));
            EXPECT_EQ(form->Anzeige2->text().toStdString(), c.shown);
            EXPECT_EQ(form->Bewertung->text().toStdString(), c.verdict);
        });
    }
}

// The first tip opens the verdict page with "d". Three more give "do", "dog" and then the full
// word with the completion note. With tips off the button is disabled.
TEST_F(QuizUiTest, TipsShowOnTheVerdictPageOneLetterMorePerPress) {
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(quizzed);
    RunModal(*form, [this] {
        EXPECT_TRUE(form->TipBtn->isEnabled());
        form->TipBtn->click();
        EXPECT_EQ(form->Notebook1->currentIndex(), 1);
        EXPECT_EQ(form->Anzeige1->text().toStdString(), "d");
        for (int i = 0; i < 3; ++i) form->TipBtn->click();
        EXPECT_EQ(form->Anzeige1->text().toStdString(), "dog     Diese Bedeutung ist bereits vollständig!");
    });
    Optionen.Abfragen.TipsZulassen = false;
    RunModal(*form, [this] { EXPECT_FALSE(form->TipBtn->isEnabled()); });
}

// The button shows the last special character kept in the settings and inserts it at the cursor,
// moving it from 1 to 2. A right press starts a timer; its slot is called directly and opens the
// popup, and the host's choice ñ becomes the caption and is inserted at position 2.
TEST_F(QuizUiTest, SpecialCharacterButtonInsertsItsCaptionOrTheCharacterChosenInThePopup) {
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(quizzed);
    Optionen.Settings.LetztesSonderzeichen = "\xe9";  // é
    RunModal(*form, [this] {
        EXPECT_EQ(form->SonderzButton2->text().toStdString(), "é");
        Type(form->AbfrEdit, "ab");
        form->AbfrEdit->setCursorPosition(1);
        form->SonderzButton2->click();
        EXPECT_EQ(form->AbfrEdit->text().toStdString(), "aéb");
        EXPECT_EQ(form->AbfrEdit->cursorPosition(), 2);

        host.popupChoice = "\xf1";  // ñ
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), form->SonderzButton2->mapToGlobal(QPointF(5, 5)),
                          Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(form->SonderzButton2, &press);
        EXPECT_TRUE(form->SonderzTimer2->isActive());
        // The timer slot is called directly rather than waited for.
        form->SonderzTimer2Timer();
        EXPECT_EQ(form->SonderzButton2->text().toStdString(), "ñ");
        EXPECT_EQ(form->AbfrEdit->text().toStdString(), "aéñb");
    });
}

// The error list exists as soon as the quiz starts. The trick menu's actions still target the
// quizzed window: one fills in both foreign meanings, two hide and show its table and memo, and
// the last removes the menu and clears its setting, so the next run has no menu either.
TEST_F(QuizUiTest, TrickMenuActsOnTheQuizzedWindowEvenAfterTheErrorListWasMade) {
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    quizzed->Document().Entries[1].FS2.Set("hound");
    Prepare(quizzed);
    RunModal(*form, [this] {
        ASSERT_NE(FindByCaption(ErrorListCaption), nullptr);
        EXPECT_EQ(form->TrickLabel->contextMenuPolicy(), Qt::CustomContextMenu);
        form->grn->trigger();
        EXPECT_EQ(form->AbfrEdit->text().toStdString(), "dog; hound");
        form->NEBEL1->trigger();
        EXPECT_TRUE(quizzed->Tabelle->isHidden());
        EXPECT_TRUE(quizzed->DescMemo->isHidden());
        form->ROT1->trigger();
        EXPECT_FALSE(quizzed->Tabelle->isHidden());
        EXPECT_FALSE(quizzed->DescMemo->isHidden());
        EXPECT_TRUE(FindByCaption(ErrorListCaption)->isMinimized());
        form->WEGDAMIT1->trigger();
        EXPECT_EQ(form->TrickLabel->contextMenuPolicy(), Qt::NoContextMenu);
    });
    EXPECT_FALSE(Optionen.Settings.MenueaufrufErmoeglichen);
    RunModal(*form, [this] { EXPECT_EQ(form->TrickLabel->contextMenuPolicy(), Qt::NoContextMenu); });
}

// After both answers are right, NochMal starts the same entries again on the first page with an
// empty verdict. Emptying the session's entries makes the next run go straight to "Fertig.".
TEST_F(QuizUiTest, NochmalAsksTheSameEntriesAgainAndAnEmptyCopyEndsAtOnce) {
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(quizzed);
    RunModal(*form, [this] {
        Answer(*form, "dog");
        Answer(*form, "cat");
        ASSERT_EQ(form->AbfrNotebook->currentIndex(), 1);
        form->NochMalButton->click();
        EXPECT_EQ(form->AbfrNotebook->currentIndex(), 0);
        EXPECT_EQ(form->Notebook1->currentIndex(), 0);
        EXPECT_EQ(form->Abf[0]->text().toStdString(), "Hund");
        EXPECT_TRUE(form->Bewertung->text().isEmpty());
    });
    // Done between runs, so that Prepare's entries are replaced before the dialog opens again.
    form->Session().Entries() = VokabelArrayTyp{};
    RunModal(*form, [this] {
        EXPECT_EQ(form->AbfrNotebook->currentIndex(), 1);
        EXPECT_EQ(form->Fortschritt->text().toStdString(), "Fertig.");
    });
}

// When the foreign side is asked, the question takes the foreign font (21 pt), while the answer
// and the correct line take the mother-tongue font (9 pt). A plain click on the help button also
// records the page.
TEST_F(QuizUiTest, ForeignSideAskedTakesTheDocumentsForeignFontForTheQuestion) {
    Optionen.Abfragen.MutterspracheZuFremdsprache = false;
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    quizzed->Document().Fonts.TableFS.Size = LEInt32(21);
    quizzed->Document().Fonts.TableMS.Size = LEInt32(9);
    Prepare(quizzed);
    RunModal(*form, [this] {
        EXPECT_EQ(form->Richtung1->text().toStdString(), "Fremdsprache:");
        EXPECT_EQ(form->Abf[0]->text().toStdString(), "dog");
        EXPECT_EQ(form->Abf[0]->font().pointSize(), 21);
        EXPECT_EQ(form->AbfrEdit->font().pointSize(), 9);
        EXPECT_EQ(form->Anzeige3->font().pointSize(), 9);
        form->BitBtn1->click();
    });
    EXPECT_EQ(host.helpPages, (std::vector<std::string>{"Dialogfelder\\abfragen.html"}));
}

// Printing the result asks for a name first. Cancelling the prompt writes no PDF; giving a name
// writes it and keeps the name in the options.
TEST_F(QuizUiTest, ResultIsPrintedWithTheNameAskedForAndNotAtAllWhenThePromptIsCancelled) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("ergebnis.pdf"));
    form->SetPrintFileName(pdf.toStdString());
    Fill(quizzed, {{"dog", "Hund"}, {"cat", "Katze"}});
    Prepare(quizzed);
    // Answers the name prompt once it is up: the name, or cancel without one.
    const auto answerPrompt = [](const QString& name) {
        QTimer::singleShot(0, &UserNameForm(), [name] {
            TUserNameForm& prompt = UserNameForm();
            prompt.username->setText(name);
            (name.isEmpty() ? prompt.BitBtn2 : prompt.BitBtn1)->click();
            if (prompt.isVisible()) prompt.reject();
        });
    };
    RunModal(*form, [this, &pdf, &answerPrompt] {
        Answer(*form, "dog");
        Answer(*form, "cat");
        answerPrompt({});
        form->BitBtn2->click();
        EXPECT_FALSE(QFile::exists(pdf));
        answerPrompt(QStringLiteral("Lena"));
        form->BitBtn2->click();
        EXPECT_TRUE(QFile::exists(pdf));
    });
    EXPECT_EQ(Optionen.Abfragen.Username, "Lena");
}
