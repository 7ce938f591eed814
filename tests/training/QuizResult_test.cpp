/*
 * Checks the quiz result helpers on their own, with no session running: the statistics text built
 * from QuizCounters, the printed date and time, the pie figure's flags and end point, and copying
 * a wrong entry into an error-list document. Each test fills counters or a document by hand, calls
 * one helper and compares what it returns.
 */
#include <gtest/gtest.h>

#include <memory>

#include "training/QuizResult.h"

// With repetition (second argument true) the text reports finished entries and attempts. Without
// it, the text reports the first-try rights and a wrong count of FinishedCount minus
// FirstTryRightCount, here 4 − 3 = 1. The third argument only adds the fuzzy-logic remark.
TEST(QuizResultTest, StatisticsTexts) {
    QuizCounters c;
    c.FinishedCount = 4;
    c.AttemptCount = 6;
    c.FirstTryRightCount = 3;
    EXPECT_EQ(StatisticsText(c, true, true),
              "Es wurden 4 Vokabeln abgefragt\rbis sie richtig eingegeben wurden.\rDazu benötigten Sie 6 Versuche.");
    EXPECT_EQ(StatisticsText(c, false, true),
              "Es wurden 4 Vokabeln abgefragt\rDavon haben Sie 3 korrekt übersetzt (teilweise durch Fuzzy-Logic)\r"
              "Sie haben 1 Vokabeln falsch übersetzt.");
    EXPECT_EQ(StatisticsText(c, false, false),
              "Es wurden 4 Vokabeln abgefragt\rDavon haben Sie 3 korrekt übersetzt\rSie haben 1 Vokabeln falsch "
              "übersetzt.");
}

TEST(QuizResultTest, PrintedDateReadsAsGermanDatesDo) {
    // The fields are given as year, month, day, hour, minute and second, and are printed day first
    // with two-digit padding, as 01.02 and 00:00:09 show.
    EXPECT_EQ(ResultDateTimeText({2026, 12, 11, 2, 38, 35}), "11.12.2026, 02:38:35");
    EXPECT_EQ(ResultDateTimeText({2024, 2, 1, 0, 0, 9}), "01.02.2024, 00:00:09");
}

TEST(QuizResultTest, PieFigures) {
    struct Case {
        uint16_t finished, attempts, firstTry;
        bool repeat;
        bool drawn, green;
        int x, y;
    };
    // Without repetition the right share is FirstTryRightCount/FinishedCount. With repetition it
    // is FinishedCount/AttemptCount, so the last case uses 4/6 and ignores firstTry.
    const Case cases[] = {
        {0, 0, 0, false, false, false, 0, 0},    // nothing asked: nothing drawn
        {5, 5, 0, false, true, false, 0, 0},     // red disc only
        {4, 6, 0, true, true, false, 0, 0},      // also with repetition
        {4, 4, 4, false, true, true, 50, 0},     // all right: full green
        {4, 4, 3, false, true, true, 100, 50},   // a quarter wrong
        {4, 4, 2, false, true, true, 50, 100},   // half
        {4, 6, 1, true, true, true, 93, 75},     // right share 4/6 by attempts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.finished) + "/" + std::to_string(c.attempts) + "/" + std::to_string(c.firstTry));
        QuizCounters counters;
        counters.FinishedCount = c.finished;
        counters.AttemptCount = c.attempts;
        counters.FirstTryRightCount = c.firstTry;
        const ResultPie pie = ResultPieFor(counters, c.repeat);
        EXPECT_EQ(pie.drawn, c.drawn);
        EXPECT_EQ(pie.greenPart, c.green);
        // The end point is checked only when a green part exists; a red-only disc has no border
        // between the parts.
        if (c.green) {
            EXPECT_EQ(pie.endX, c.x);
            EXPECT_EQ(pie.endY, c.y);
        }
    }
}

// Rows count from 1 and the list holds rows up to 500. AddToErrorList takes the lowest free row,
// so the gap at 200 is filled before 499 and 500.
TEST(QuizResultTest, ErrorListFillsTheFirstFreeRowUntilFull) {
    auto doc = std::make_unique<VocabDocument>();
    VokabelArrayTyp* list = &doc->Entries;
    for (int row = 1; row <= 498; ++row) (*list)[row].InUse = 1;
    (*list)[200].InUse = 0;  // a gap is filled first
    VokabelTyp wrong;
    wrong.FS1.Set("falsch");
    wrong.InUse = 1;
    wrong.Reserve = 7;

    ASSERT_TRUE(AddToErrorList(*doc, wrong));
    // The whole record is compared, so every field of the entry, Reserve included, must be copied.
    EXPECT_EQ((*list)[200], wrong);
    EXPECT_EQ(doc->Modified, 1);
    EXPECT_EQ(doc->FirstFreeRow(), 499);
    ASSERT_TRUE(AddToErrorList(*doc, wrong));
    EXPECT_EQ((*list)[499], wrong);  // the whole record, reserve included
    ASSERT_TRUE(AddToErrorList(*doc, wrong));
    EXPECT_EQ((*list)[500], wrong);
    EXPECT_EQ(doc->FirstFreeRow(), 501);

    // The copy proves that a refused add, once row 500 is taken, writes nothing and returns false.
    const VokabelArrayTyp before = *list;
    EXPECT_FALSE(AddToErrorList(*doc, wrong));
    EXPECT_EQ(*list, before);
}
