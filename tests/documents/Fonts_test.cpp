/*
 * Checks the rules that size fonts for display and the fonts dialog that edits a document's fonts
 * or the default option fonts. The fixture swaps the font chooser for a scripted one that returns
 * a fixed family, size and charset, or nothing when `chosen` is false. Tests that need the real
 * `TFontChooser` clear that swap and drive it with queued timers. `WhenShown` must be armed before
 * the dialog is opened, through `SchriftartenfrdieseDatei1Click` or `ShowDefaultFontsDialog`,
 * because those calls block until the dialog closes. The destructor removes the chooser swap and
 * deletes every child window still open.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "documents/DocumentTestFiles.h"
#include "documents/FontChoice.h"
#include "documents/ui/Childwin.h"
#include "documents/ui/FontChooser.h"
#include "documents/ui/Font_select_unit.h"
#include "documents/ui/TabelleModel.h"
#include "common/WhenUp.h"
#include "platform/Dialogs.h"

namespace {

// The cases trace the limits the test expects: 24 passes both checks, 25 to 28 fail only right
// after choosing, and 29 fails both. A height of -26 is expected to be judged like 26.
TEST(FontRulesTest, TooHighAtShowAndRightAfterChoosing) {
    struct Case {
        int height;
        bool atShow, justChosen;
    } cases[] = {{24, false, false}, {25, false, true}, {28, false, true}, {29, true, true}, {-26, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        // The second argument selects the stricter check that applies right after a font was
        // chosen; false is the check made when the dialog shows.
        EXPECT_EQ(FontTooHigh(c.height, false), c.atShow);
        EXPECT_EQ(FontTooHigh(c.height, true), c.justChosen);
    }
    // The caption is the face name, the size, then "Punkt".
    EXPECT_EQ(SampleCaption("Arial", 10), "Arial 10 Punkt");
}

// A font record of no size shows at its option font's size, and at the
// program's own default when that one has none either.
TEST(FontRulesTest, AFontOfNoSizeShowsAtTheDefaultsSize) {
    DefaultOptionsForTest defaults;
    // A size of zero or below counts as no size. TableFS at 0 with option 9 shows 9, and
    // TableHeader at 0 with option 0 falls through to 12. PrintFS at 0 with option -7 falls to 10,
    // so table and print places have their own program defaults.
    struct Case {
        FontPlace place;
        int32_t size, optionSize, shown;
    } cases[] = {
        {&SchriftartenTyp::TableFS, 14, 9, 14},      {&SchriftartenTyp::TableFS, 0, 9, 9},
        {&SchriftartenTyp::TableMS, -3, 9, 9},       {&SchriftartenTyp::TableHeader, 0, 0, 12},
        {&SchriftartenTyp::PrintFS, 0, -7, 10},      {&SchriftartenTyp::Print, -1, 11, 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " " << c.optionSize);
        // Only this case's place is changed in the options, and the change is written back so that
        // `Optionen` sees it.
        SchriftartenTyp options = OptionFonts(Optionen);
        (options.*c.place).Size = c.optionSize;
        SetOptionFonts(Optionen, options);
        // Starting from the empty document's fonts means the size is the only field that differs
        // from a fresh document.
        SchriftartenTyp fonts = EmptyDocumentSnapshot.Fonts;
        (fonts.*c.place).Size = c.size;
        EXPECT_EQ(ShownFontSize(fonts.*c.place, c.place, Optionen), c.shown);
        // `ShownFonts` must agree with `ShownFontSize` place by place and replace only the size,
        // keeping the name.
        const SchriftartenTyp shown = ShownFonts(fonts, Optionen);
        EXPECT_EQ((shown.*c.place).Size, c.shown);
        EXPECT_EQ((shown.*c.place).Name.Get(), (fonts.*c.place).Name.Get());
    }
}

class FontsDialogTest : public ::testing::Test {
protected:
    FontsDialogTest() {
        // The scripted chooser starts from the font it is given, so fields it does not set carry
        // over. A `nullopt` return plays a cancelled chooser.
        SetFontChooser([this](const TFontObject& start, QWidget*) -> std::optional<TFontObject> {
            if (!chosen) return std::nullopt;
            TFontObject font = start;
            font.Font.setFamily(QStringLiteral("Liberation Mono"));
            font.Font.setPointSize(17);
            font.Charset = 238;
            return font;
        });
    }
    // Resetting the chooser first keeps the scripted one from reaching the next test.
    ~FontsDialogTest() override {
        SetFontChooser(nullptr);
        // The windows are gathered into `QPointer`s before any is deleted: a pointer whose window
        // is already gone reads as null, and deleting null does nothing.
        std::vector<QPointer<TMDIChild>> children;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* child = qobject_cast<TMDIChild*>(w)) children.emplace_back(child);
        }
        for (auto& child : children) delete child.data();
    }

    TMDIChild* OpenEmpty() {
        // The window is sized and shown so that code depending on a laid-out, visible window runs
        // as it would for the user.
        TMDIChild* w = TMDIChild::Create(DocumentRequest::FromMarker("\x1b"));
        w->resize(700, 400);
        w->show();
        return w;
    }

    // Runs while the dialog is up; it must close it.
    static void WhenShown(std::function<void(TFontForm&)> action) {
        // `WhenUp` waits for the form to come up and then runs the action on it.
        WhenUp(&FontForm(), [action] { action(FontForm()); });
    }

    // What the user does in the real chooser, run while it is up; then OK.
    static void InChooser(std::function<void(TFontChooser&)> action) {
        // The zero-delay timer fires inside the chooser's modal loop, where `activeModalWidget` is
        // the chooser. `ChooseSampleFont` must therefore be called after this to open it. A failed
        // `ASSERT` leaves only the lambda, and the chooser then stays open.
        QTimer::singleShot(0, [action] {
            auto* chooser = qobject_cast<TFontChooser*>(QApplication::activeModalWidget());
            ASSERT_NE(chooser, nullptr);
            action(*chooser);
            chooser->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
    }

    DefaultOptionsForTest options;
    platform::ScriptedDialogs dialogs;
    // Declared after `dialogs`, so the scope is set up after the scripted dialogs exist and ends
    // before they are destroyed; messages shown during a test land in `dialogs`.
    platform::ScopedDialogs scopedDialogs{dialogs};
    // Read by the scripted chooser each time it is asked.
    bool chosen = true;
};

TEST_F(FontsDialogTest, ApplyThenCancelKeepsTheFontsModifiedAndUndoable) {
    TMDIChild* w = OpenEmpty();
    VocabDocument& doc = w->Document();
    const SchriftartenTyp before = doc.Fonts;
    WhenShown([](TFontForm& form) {
        // Opened for a document, the form reports mode 1 and shows `SetDef`. Opened for the
        // defaults, it reports 0 and hides it.
        EXPECT_EQ(form.ModeTag(), 1);
        EXPECT_FALSE(form.SetDef->isHidden());
        EXPECT_EQ(form.Samples[kSampleFS]->text().toStdString(),
                  SampleCaption(Optionen.SchriftFS.Name.Get(), Optionen.SchriftFS.Size));
        form.ChooseSampleFont(kSampleFS);
        EXPECT_EQ(form.Samples[kSampleFS]->text(), "Liberation Mono 17 Punkt");
        // Apply writes the fonts into the document, and the later cancel does not take them back.
        form.Uebernehmen1Click();
        form.Font_AbbrechButton->click();
    });
    w->SchriftartenfrdieseDatei1Click();

    EXPECT_EQ(doc.Fonts.TableFS.Name.Get(), "Liberation Mono");
    EXPECT_EQ(doc.Fonts.TableFS.Charset, 238);
    // The grid model picks up the new size, not only the document record.
    EXPECT_EQ(w->Model().FSFont().Font.pointSize(), 17);
    // Closing must ask, though the dialog ended with "Abbrechen".
    EXPECT_EQ(doc.Modified, 1);
    EXPECT_EQ(doc.UndoCaption(), "&Rückgängig: Schriftarten ändern");
    // One undo step restores both the font record and the model's font.
    ASSERT_TRUE(doc.UndoStep());
    EXPECT_EQ(doc.Fonts, before);
    EXPECT_EQ(w->Model().FSFont().Font.family().toStdString(), before.TableFS.Name.Get());
}

TEST_F(FontsDialogTest, OkStoresTheSamplesAndTheHeaderFlag) {
    TMDIChild* w = OpenEmpty();
    // Cleared here so that the `Modified` check below can only pass if OK set it.
    w->Document().SetModified(false);
    WhenShown([](TFontForm& form) {
        // Dropping the print sample on the table-header sample copies its font; the check after OK
        // shows that the header gets `Optionen.DruckSchrift`.
        form.DropSample(kSamplePrint, kSampleTab);
        EXPECT_EQ(form.Samples[kSampleTab]->text(), form.Samples[kSamplePrint]->text());
        // This checkbox sets the document's `HeaderFonts` flag to 1.
        form.MSFSinTabKopfBox->setChecked(true);
        form.Font_OKButton->click();
    });
    w->SchriftartenfrdieseDatei1Click();
    const VocabDocument& doc = w->Document();
    EXPECT_EQ(doc.Fonts.TableHeader, Optionen.DruckSchrift);
    EXPECT_EQ(doc.Fonts.HeaderFonts, 1);
    EXPECT_EQ(doc.Modified, 1);
    // The options keep their own fonts.
    EXPECT_EQ(Optionen.SchriftTab, EmptyDocumentSnapshot.Fonts.TableHeader);
}

TEST_F(FontsDialogTest, ACancelledChooserLeavesTheSample) {
    TMDIChild* w = OpenEmpty();
    // The chooser now returns nothing, which plays a cancel.
    chosen = false;
    WhenShown([](TFontForm& form) {
        const QString caption = form.Samples[kSampleMS]->text();
        form.ChooseSampleFont(kSampleMS);
        EXPECT_EQ(form.Samples[kSampleMS]->text(), caption);
        form.Font_OKButton->click();
    });
    // Taken before the click that opens the dialog; the timer armed by `WhenShown` has not fired
    // yet.
    const SchriftartenTyp before = w->Document().Fonts;
    w->SchriftartenfrdieseDatei1Click();
    EXPECT_EQ(w->Document().Fonts, before);
}

TEST_F(FontsDialogTest, DefaultFontsWithNoDocumentOpenMakeOneFirst) {
    WhenShown([](TFontForm& form) {
        // With no document, mode 0 and a hidden `SetDef` mark the dialog as editing the defaults.
        EXPECT_EQ(form.ModeTag(), 0);
        EXPECT_TRUE(form.SetDef->isHidden());
        form.ChooseSampleFont(kSampleMS);
        form.Font_OKButton->click();
    });
    EXPECT_TRUE(ShowDefaultFontsDialog());
    // The notice goes through the scripted dialogs, so its text can be read back.
    EXPECT_EQ(dialogs.Texts().front(),
              "Es muss eine Vokabeldatei geöffnet sein, damit dieses Dialogfeld funktioniert. Erstelle automatisch "
              "eine neue Datei.");
    EXPECT_EQ(Optionen.SchriftMS.Name.Get(), "Liberation Mono");
    int windows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* child = qobject_cast<TMDIChild*>(widget)) {
            ++windows;
            // A document keeps its own fonts.
            EXPECT_NE(child->Document().Fonts.TableMS.Name.Get(), "Liberation Mono");
        }
    }
    // Exactly one window was made for the dialog. Its own TableMS font kept its old face, while
    // the option font changed.
    EXPECT_EQ(windows, 1);
}

// The chooser shows a face that is not installed as its substitute; OK
// without picking another face keeps the stored name.
TEST_F(FontsDialogTest, TheChooserKeepsAFaceTheUserDidNotChange) {
    // The real chooser is used from here on. It shows a face that is not installed under a
    // substitute name.
    SetFontChooser(nullptr);
    const auto inChooser = InChooser;
    TMDIChild* w = OpenEmpty();
    SchriftartTyp& fs = w->Document().Fonts.TableFS;
    fs.Name.Set("Times New Roman");
    WhenShown([&](TFontForm& form) {
        // Only the size changes, so the stored face name must survive even though the chooser
        // displayed another face.
        inChooser([](TFontChooser& chooser) { chooser.Size->setValue(17); });
        form.ChooseSampleFont(kSampleFS);
        EXPECT_EQ(form.Samples[kSampleFS]->text().toStdString(), "Times New Roman 17 Punkt");
        // A face the user picked is stored as picked.
        inChooser([](TFontChooser& chooser) { chooser.Face->setCurrentFont(QFont(QStringLiteral("Liberation Mono"))); });
        form.ChooseSampleFont(kSampleMS);
        form.Font_OKButton->click();
    });
    w->SchriftartenfrdieseDatei1Click();
    EXPECT_EQ(fs.Name.Get(), "Times New Roman");
    EXPECT_EQ(fs.Size, 17);
    EXPECT_EQ(w->Document().Fonts.TableMS.Name.Get(), "Liberation Mono");

    // The default fonts in the options likewise.
    Optionen.DruckSchrift.Name.Set("Arial");
    WhenShown([&](TFontForm& form) {
        inChooser([](TFontChooser& chooser) { chooser.Bold->setChecked(true); });
        form.ChooseSampleFont(kSamplePrint);
        form.Font_OKButton->click();
    });
    EXPECT_TRUE(ShowDefaultFontsDialog());
    EXPECT_EQ(Optionen.DruckSchrift.Name.Get(), "Arial");
    // Checking Bold sets bit 0 of `Style`; the face name stays the stored one.
    EXPECT_EQ(Optionen.DruckSchrift.Style & 1, 1);
}

// The chooser opens with the focus in its face box: Return there without a
// change is OK, and keeps a missing face as OK by mouse does.
TEST_F(FontsDialogTest, ReturnInTheFaceBoxWithoutAChangeKeepsAMissingFace) {
    SetFontChooser(nullptr);
    const auto returnInFaceBox = [](TFontChooser& chooser) {
        // Up to 50 event rounds let the chooser become the active window, so that focus has landed
        // in it before the key is sent.
        for (int turn = 0; turn < 50 && !chooser.isActiveWindow(); ++turn) QCoreApplication::processEvents();
        // The focus sits in a child of the face box, its line edit, not in the box itself.
        ASSERT_TRUE(chooser.Face->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    };
    struct Road {
        const char* name;
        std::function<void(TFontChooser&)> ok;
        const char* stored;
    } const roads[] = {
        {"OK by mouse",
         [](TFontChooser& chooser) {
             QTest::mouseClick(chooser.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
         },
         "Pelko Kein Solcher Font"},
        {"Return in the face box", returnInFaceBox, "Pelko Kein Solcher Font"},
        // A face typed in the box is picked.
        {"typed, then Return",
         [&](TFontChooser& chooser) {
             // Selecting all first makes the typed name replace the shown one instead of extending
             // it.
             chooser.Face->lineEdit()->selectAll();
             QTest::keyClicks(chooser.Face, QStringLiteral("Liberation Mono"));
             returnInFaceBox(chooser);
         },
         "Liberation Mono"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        TMDIChild* w = OpenEmpty();
        SchriftartTyp& ms = w->Document().Fonts.TableMS;
        ms.Name.Set("Pelko Kein Solcher Font");
        bool closed = false;
        WhenShown([&](TFontForm& form) {
            // The nested timer runs inside the chooser's modal loop. If this road's OK left the
            // chooser open, it is rejected so the test goes on, and `closed` stays false so the
            // check after the dialog fails.
            QTimer::singleShot(0, [&] {
                auto* chooser = qobject_cast<TFontChooser*>(QApplication::activeModalWidget());
                ASSERT_NE(chooser, nullptr);
                road.ok(*chooser);
                closed = !chooser->isVisible();
                if (!closed) chooser->reject();
            });
            form.ChooseSampleFont(kSampleMS);
            // The caption pairs the stored name with the option size that a fresh document shows.
            EXPECT_EQ(form.Samples[kSampleMS]->text().toStdString(), SampleCaption(road.stored, Optionen.SchriftMS.Size));
            form.Font_OKButton->click();
        });
        w->SchriftartenfrdieseDatei1Click();
        EXPECT_TRUE(closed);
        EXPECT_EQ(ms.Name.Get(), road.stored);
        // Each road gets its own window, so the next road starts from a fresh document.
        delete w;
    }
}

// Picking, in the chooser's list, the face it shows in place of a missing
// one stores that face: the pick is on purpose, though the box shows no
// change.
TEST_F(FontsDialogTest, TheChooserStoresTheShownSubstituteWhenTheUserPicksIt) {
    SetFontChooser(nullptr);
    TMDIChild* w = OpenEmpty();
    SchriftartTyp& ms = w->Document().Fonts.TableMS;
    ms.Name.Set("Pelko Kein Solcher Font");
    std::string shown;
    WhenShown([&](TFontForm& form) {
        InChooser([&](TFontChooser& chooser) {
            shown = chooser.Face->currentText().toStdString();
            chooser.Face->showPopup();
            // Return in the opened list picks the highlighted entry, the substitute, as a
            // deliberate choice.
            QTest::keyClick(chooser.Face->view(), Qt::Key_Return);
        });
        form.ChooseSampleFont(kSampleMS);
        form.Font_OKButton->click();
    });
    w->SchriftartenfrdieseDatei1Click();
    // An empty `shown` would mean the chooser action never ran.
    ASSERT_FALSE(shown.empty());
    EXPECT_NE(shown, "Pelko Kein Solcher Font");
    EXPECT_EQ(ms.Name.Get(), shown);
}

// The dialog shows a font of no size at the default size; it stores the
// record back as it was unless the user picks a font for it.
TEST_F(FontsDialogTest, AFontOfNoSizeStaysSoUntilTheUserPicksOne) {
    TMDIChild* w = OpenEmpty();
    SchriftartenTyp& fonts = w->Document().Fonts;
    // Zero and -2 both count as no size.
    fonts.TableMS.Size = 0;
    fonts.Print.Size = -2;
    const SchriftartenTyp before = fonts;
    WhenShown([](TFontForm& form) {
        EXPECT_EQ(form.Samples[kSampleMS]->text().toStdString(),
                  SampleCaption(Optionen.SchriftMS.Name.Get(), Optionen.SchriftMS.Size));
        // The sample widget's own font, not only its caption, uses the option size.
        EXPECT_EQ(form.Samples[kSampleMS]->font().pointSize(), Optionen.SchriftMS.Size);
        EXPECT_EQ(form.Samples[kSamplePrint]->font().pointSize(), Optionen.DruckSchrift.Size);
        form.Font_OKButton->click();
    });
    w->SchriftartenfrdieseDatei1Click();
    // OK without a pick stores the records unchanged, sizes of zero and below included.
    EXPECT_EQ(fonts, before);

    WhenShown([](TFontForm& form) {
        // Picking gives the record the scripted size of 17.
        form.ChooseSampleFont(kSampleMS);
        form.DropSample(kSamplePrint, kSampleTab);
        form.Font_OKButton->click();
    });
    w->SchriftartenfrdieseDatei1Click();
    EXPECT_EQ(fonts.TableMS.Size, 17);
    // Dropping copies the print record as stored, size -2 included, so the header gets no size
    // filled in.
    EXPECT_EQ(fonts.TableHeader, before.Print);
    EXPECT_EQ(fonts.Print, before.Print);
}

}  // namespace
