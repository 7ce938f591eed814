/*
 * Tests the main frame window on a live form set up by LiveFrameTest, whose shell records the
 * programs it starts and the addresses it opens. The tests cover the help menu, the first-start
 * page, hint durations, the buttons and status panels that follow the open documents, wheel
 * scrolling in a document grid, and the window menu with its arrangements. They also cover the
 * special-character popups, the folder chooser's paths and keys, and the toolbar glyphs and
 * program icon on a desktop without an icon theme.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QWheelEvent>
#include <filesystem>
#include <memory>

#include "documents/DocumentTestFiles.h"
#include "documents/ui/Childwin.h"
#include "documents/ui/TabelleModel.h"
#include "common/WhenUp.h"
#include "frame/ui/AllgOptionen.h"
#include "frame/ui/DirectoryUnit.h"
#include "frame/ui/FileSearchUnit.h"
#include "frame/ui/FrameDialogs.h"
#include "frame/ui/Main.h"
#include "FrameTestSupport.h"
#include "common/NoIconTheme.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "platform/TempDir.h"
#include "platform/ui/Glyphs.h"
#include "training/ui/QuizHost.h"

namespace {

class FrameWindowTest : public LiveFrameTest {
protected:
    // processEvents alone does not run deferred deletes, so they are flushed explicitly. Three
    // rounds let events posted by one round be handled in the next, so closed windows are really
    // gone afterwards.
    static void ProcessEvents() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // Reads the text of status panel i.
    QString Panel(int i) const { return form->StatusPanels[i]->text(); }
};

// The two help items start the help viewer in the program folder, each with its own page, and the
// homepage item opens one address.
TEST_F(FrameWindowTest, HelpMenuStartsTheViewerAndWebItemsOpenTheirAddresses) {
    form->Index1->trigger();
    form->NeuesindieserVersion1->trigger();
    form->Homepage1->trigger();
    ASSERT_EQ(shell.starts.size(), 2u);
    EXPECT_EQ(shell.starts[0].program, dir.Path("PelkoHelp"));
    EXPECT_EQ(shell.starts[0].arguments, std::vector<std::string>{dir.Path("Hilfe/index.html")});
    EXPECT_EQ(shell.starts[1].arguments, std::vector<std::string>{dir.Path("Hilfe/Allgemeines/history.html")});
    EXPECT_EQ(shell.addresses.size(), 1u);
    // The quiz reaches the same bridge through the frame's host.
    ASSERT_NE(TheQuizHost(), nullptr);
    // A help page given with backslashes reaches the viewer as a path with forward slashes.
    TheQuizHost()->ShowHelpPage("Dialogfelder\\abfragen.html");
    EXPECT_EQ(shell.starts.back().arguments, std::vector<std::string>{dir.Path("Hilfe/Dialogfelder/abfragen.html")});
}

TEST_F(FrameWindowTest, TheFirstStartShowsTheFirstStepsPageWhenTheSplashEnds) {
    Optionen.StandardArbeitsverzeichnis = dir.Path() + "/";
    Optionen.Settings.VorlagenVerzeichnis = dir.Path();
    Optionen.Abfragen.BeepBeiFehler = false;
    Optionen.Settings.ShowWizAtStartUp = false;
    // Runs the end of the splash twice. Only with NochNieGestartet set is the viewer started, with
    // the first-steps page and "/Hintergrund". With the options set above, neither run shows a
    // dialog.
    for (const bool firstStart : {true, false}) {
        shell.starts.clear();
        Optionen.NochNieGestartet = firstStart;
        form->SplashTimerTimer();
        if (firstStart) {
            ASSERT_EQ(shell.starts.size(), 1u);
            // Opened on its own: the viewer leaves the keyboard where it is.
            EXPECT_EQ(shell.starts[0].arguments,
                      (std::vector<std::string>{dir.Path("Hilfe/ErsteSchritte/index.html"), "/Hintergrund"}));
        } else {
            EXPECT_TRUE(shell.starts.empty());
        }
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(FrameWindowTest, HintsOfEveryWindowStayTenSeconds) {
    QWidget dialogControl;
    dialogControl.setToolTip("Hinweis");
    // Checked on a toolbar button and on a widget that belongs to no frame window. Each gets a
    // duration of 10000 ms once the tooltip event reaches it.
    for (QWidget* widget : {form->SpeedPanel->widgetForAction(form->OpenBtn), &dialogControl}) {
        QHelpEvent hint(QEvent::ToolTip, QPoint(1, 1), widget->mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(widget, &hint);
        EXPECT_EQ(widget->toolTipDuration(), 10000);
    }
}

// With no document, the save and tile items are off and panel 2 says that no file is open. A new
// empty document turns them on, leaves undo off and fills panels 1 and 2.
TEST_F(FrameWindowTest, DocumentButtonsAndPanelsFollowTheDocuments) {
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    EXPECT_FALSE(form->WindowTileItem->isEnabled());
    EXPECT_EQ(Panel(2), "keine Vokabeldatei geöffnet");

    form->Neu1Click();
    TMDIChild* child = form->ActiveDocument();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(form->SaveBtn->isEnabled());
    EXPECT_TRUE(form->WindowTileItem->isEnabled());
    EXPECT_FALSE(form->UndoBtn->isEnabled());
    EXPECT_EQ(Panel(1), "kein Kennwortschutz");
    EXPECT_EQ(Panel(2), "Anzahl der Vokabeln: 0");

    child->Document().ReadPassword = "geheim";
    // Panel 1 changes only after UpdateMenuItems runs again.
    form->UpdateMenuItems();
    EXPECT_EQ(Panel(1), "Leseschutz");

    // The closed window is deleted only by the deferred-delete flush, after which the
    // document-bound items turn off and the panels go back to their empty texts.
    child->close();
    ProcessEvents();
    EXPECT_TRUE(form->Documents().empty());
    EXPECT_FALSE(form->SaveBtn->isEnabled());
    EXPECT_FALSE(form->AbfragBtn->isEnabled());
    EXPECT_EQ(Panel(1), "");
    EXPECT_EQ(Panel(2), "keine Vokabeldatei geöffnet");
}

// Wheel steps over a document's grid, as a user turns the wheel: three rows
// each, in the middle and back from the end of the table, also when the grid
// shows a part of a row.
TEST_F(FrameWindowTest, EachWheelStepMovesThreeRowsAlsoBackFromTheEndOfTheTable) {
    form->Neu1Click();
    TMDIChild* child = form->ActiveDocument();
    ASSERT_NE(child, nullptr);
    // Fills every row, so the table is as long as it can be.
    for (int row = 1; row <= kMaxEntries; ++row) {
        child->Document().Entries[size_t(row)] = MakeEntry("pes " + std::to_string(row), "Hund");
    }
    child->RefreshGrid();
    QTableView* grid = child->Tabelle;
    child->showNormal();
    // Tries heights one pixel apart until the viewport height is no multiple of the row height, so
    // the bottom row is shown only in part.
    for (int height = 400; height < 400 + child->RowHeight(); ++height) {
        child->resize(600, height);
        ProcessEvents();
        if (grid->viewport()->height() % child->RowHeight() != 0) break;
    }
    ASSERT_NE(grid->viewport()->height() % child->RowHeight(), 0);
    // The grid scrolls by rows: its scroll bar's value is the top row's
    // index, the grid's rows counting the header as row 0.
    ASSERT_EQ(grid->verticalScrollMode(), QAbstractItemView::ScrollPerItem);
    const auto top = [grid] { return grid->verticalScrollBar()->value() + 1; };
    // Each step is one wheel notch of 120 at the middle of the viewport. A negative count turns
    // toward the end of the table.
    const auto turn = [grid](int steps) {
        const QPointF at(grid->viewport()->width() / 2.0, grid->viewport()->height() / 2.0);
        for (int i = 0; i < std::abs(steps); ++i) {
            QWheelEvent wheel(at, grid->viewport()->mapToGlobal(at), QPoint(), QPoint(0, steps > 0 ? 120 : -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(grid->viewport(), &wheel);
            QCoreApplication::processEvents();
        }
    };
    // The top row starts at 1. One notch down gives 4, two more give 10, and one back gives 7.
    ASSERT_EQ(top(), 1);
    turn(-1);
    EXPECT_EQ(top(), 4);
    turn(-2);
    EXPECT_EQ(top(), 10);
    turn(1);
    EXPECT_EQ(top(), 7);

    // Down to the end: the last row in view, and no further.
    turn(-200);
    const int lastTop = top();
    EXPECT_EQ(grid->rowAt(grid->viewport()->height() - 1) + 1, child->Model().GridRowCount() - 1);
    turn(-1);
    EXPECT_EQ(top(), lastTop);
    turn(1);
    EXPECT_EQ(top(), lastTop - 3);
    turn(1);
    EXPECT_EQ(top(), lastTop - 6);
}

TEST_F(FrameWindowTest, TheWindowMenuListsTheDocumentsAndMinimisesThemAll) {
    form->Neu1Click();
    form->Neu1Click();
    // The list is built when the menu is about to show. Entries are numbered "&1", "&2" and so on
    // and named by document title.
    emit form->Fenster->aboutToShow();
    QStringList listed;
    for (QAction* action : form->Fenster->actions()) {
        if (action->property("windowList").toBool() && !action->isSeparator()) listed << action->text();
    }
    EXPECT_EQ(listed, (QStringList{"&1 Vokabeldatei 1", "&2 Vokabeldatei 2"}));
    // Showing the menu again rebuilds the list rather than adding to it. The count of 3 includes a
    // separator flagged as part of the list along with the two entries.
    emit form->Fenster->aboutToShow();  // shown again: the list is not doubled
    int count = 0;
    for (QAction* action : form->Fenster->actions()) count += action->property("windowList").toBool() ? 1 : 0;
    EXPECT_EQ(count, 3);

    // After cascading, each window is more than half the area in both directions, and the active,
    // newest one sits lower.
    form->WindowCascadeItemClick();
    const std::vector<TMDIChild*> docs = form->Documents();
    const QSize area = form->ClientArea->viewport()->size();
    for (TMDIChild* child : docs) {
        EXPECT_GT(child->width(), area.width() / 2);
        EXPECT_GT(child->height(), area.height() / 2);
    }
    EXPECT_GT(docs[0]->y(), docs[1]->y());  // the active one in front, its title below the other's

    // Tiling puts the two windows side by side at full height, with widths that add up to the
    // viewport width.
    form->WindowTileItemClick();
    EXPECT_EQ(docs[0]->height(), form->ClientArea->viewport()->height());
    EXPECT_EQ(docs[0]->width() + docs[1]->width(), form->ClientArea->viewport()->width());
    form->WindowMinimizeItemClick();
    for (TMDIChild* child : form->Documents()) EXPECT_TRUE(child->isMinimized());
}

// A fifth window opened after cascading four must still lie wholly inside the area, and it is
// placed on the diagonal, with x equal to y.
TEST_F(FrameWindowTest, NewWindowsStepDownInsideTheArea) {
    for (int i = 0; i < 4; ++i) form->Neu1Click();
    form->WindowCascadeItemClick();  // leaves room only at the right
    form->Neu1Click();
    const QRect area(QPoint(0, 0), form->ClientArea->viewport()->size());
    const std::vector<TMDIChild*> docs = form->Documents();  // the newest first
    ASSERT_EQ(docs.size(), 5u);
    for (TMDIChild* child : docs) EXPECT_TRUE(area.contains(child->geometry())) << child->windowTitle().toStdString();
    EXPECT_EQ(docs[0]->x(), docs[0]->y());
}

TEST_F(FrameWindowTest, ASpecialCharacterIsTakenOnlyWhenChosen) {
    Optionen.Settings.LetztesSonderzeichen = "\xe1";
    // Choose "&E" > "&3   ê" once the popup runs.
    QTimer::singleShot(0, form.get(), [this] {
        QMenu* e = form->Bpop->actions()[1]->menu();
        e->actions()[2]->trigger();
        form->Bpop->close();
    });
    // PopupSpecialCharacters returns true and stores the choice as the last special character.
    // With true as its second argument it uses BpopCz instead of Bpop.
    EXPECT_TRUE(form->PopupSpecialCharacters(QPoint(10, 10), false));
    EXPECT_EQ(Optionen.Settings.LetztesSonderzeichen, "\xea");

    QTimer::singleShot(0, form.get(), [this] {
        QMenu* hacek = form->BpopCz->actions()[2]->menu();
        hacek->actions()[0]->trigger();
        form->BpopCz->close();
    });
    EXPECT_TRUE(form->PopupSpecialCharacters(QPoint(10, 10), true));
    EXPECT_EQ(Optionen.Settings.LetztesSonderzeichen, "\xe8");  // c with caron in Windows-1250

    // Closing the popup without a choice returns false and keeps the stored character.
    QTimer::singleShot(0, form.get(), [this] { form->Bpop->close(); });
    EXPECT_FALSE(form->PopupSpecialCharacters(QPoint(10, 10), false));
    EXPECT_EQ(Optionen.Settings.LetztesSonderzeichen, "\xe8");
}

// The chooser starts in the given folder. Accepting returns that folder without its trailing
// separator.
TEST_F(FrameWindowTest, TheDirectoryChooserStartsInTheGivenFolderAndReturnsItWithoutTheSeparator) {
    std::filesystem::create_directories(dir.Path("Vokabeln/Englisch"));
    TDirectorySelectForm chooser(form.get());
    chooser.SelectedFolder = dir.Path("Vokabeln") + "/";
    QTimer::singleShot(0, &chooser, [&chooser] { chooser.BitBtn1->click(); });
    ASSERT_EQ(chooser.exec(), QDialog::Accepted);
    EXPECT_EQ(chooser.SelectedFolder, dir.Path("Vokabeln"));

    // A folder that is gone leaves the list where it was, without a message.
    chooser.SelectedFolder = dir.Path("weg") + "/";
    QTimer::singleShot(0, &chooser, [&chooser] { chooser.BitBtn2->click(); });
    EXPECT_EQ(chooser.exec(), QDialog::Rejected);
    EXPECT_EQ(chooser.SelectedFolder, dir.Path("weg"));
    EXPECT_EQ(chooser.CurrentFolder(), dir.Path("Vokabeln"));
    EXPECT_TRUE(dialogs.shown.empty());

    // The root folder keeps its separator.
    chooser.SelectedFolder = "/";
    QTimer::singleShot(0, &chooser, [&chooser] { chooser.BitBtn1->click(); });
    chooser.exec();
    EXPECT_EQ(chooser.SelectedFolder, "/");
}

// A path too long for the chooser loses its middle, not its end, where the
// folder about to be chosen stands; the hint holds it whole, and a deeper
// folder does not widen the dialog.
TEST_F(FrameWindowTest, TheFolderChooserShortensALongPathInItsMiddle) {
    const std::string deep =
        dir.Path("Schule und Studium/Sprachen und Vokabeln 2026/Meine Vokabeldateien/Spanisch Oberstufe");
    std::filesystem::create_directories(deep + "/Lektion 1");
    TDirectorySelectForm chooser(form.get());
    chooser.SelectedFolder = deep + "/";
    const auto shownAs = [&chooser](const std::string& path, const QString& last) {
        const QLabel& label = *chooser.VZShow;
        const QString shown = label.text();
        EXPECT_EQ(label.toolTip().toStdString(), path);
        EXPECT_TRUE(shown.startsWith(QString::fromStdString(path.substr(0, 4)))) << shown.toStdString();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(last)) << shown.toStdString();
        EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.contentsRect().width());
        EXPECT_LE(label.geometry().right(), chooser.rect().right());
    };
    QTimer::singleShot(0, &chooser, [&] {
        const int width = chooser.width();
        shownAs(deep, QStringLiteral("Spanisch Oberstufe"));
        // Moving one folder deeper keeps the dialog's width.
        chooser.ChangeTo(deep + "/Lektion 1");
        QCoreApplication::processEvents();
        EXPECT_EQ(chooser.width(), width);
        shownAs(deep + "/Lektion 1", QStringLiteral("Lektion 1"));
        chooser.BitBtn1->click();
    });
    ASSERT_EQ(chooser.exec(), QDialog::Accepted);
    EXPECT_EQ(chooser.SelectedFolder, deep + "/Lektion 1");
}

// The run's one chooser, as the options dialog's "..." and search in files'
// "Verzeichnis auswählen" open it, answered by keys to its focus widget.
TEST_F(FrameWindowTest, ReturnInTheFolderChooserTakesTheFolderShownAndEntersOnlyAFolderMovedTo) {
    std::filesystem::create_directories(dir.Path("Vokabeln/Englisch"));
    // The real dialogs replace the scripted ones while `scoped` lives, so the options dialog and
    // the chooser actually come up.
    FrameDialogs boxes;
    boxes.SetMainWindow(form.get());
    platform::ScopedDialogs scoped(boxes);
    // Sends the key to the focused widget, but only while the chooser is visible and contains that
    // widget. Otherwise the test fails instead of sending the key somewhere else.
    const auto press = [](TDirectorySelectForm& chooser, int key) {
        QWidget* target = QApplication::focusWidget();
        if (!chooser.isVisible() || !chooser.isAncestorOf(target)) {
            ADD_FAILURE() << "the chooser has closed";
            return;
        }
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Return ? QStringLiteral("\r") : QString());
        QApplication::sendEvent(target, &event);
    };
    // Whatever a faulty key left open closes, so that no test hangs.
    const auto closeIfOpen = [](TDirectorySelectForm& chooser) {
        if (chooser.isVisible()) chooser.reject();
    };
    std::vector<std::string> shown;  // the folder above the list when each chooser opened
    // Hands WhenUp a callback for a chooser. The callback notes the folder the chooser shows,
    // waits up to 50 event turns for it to become active, checks that its folder list has the
    // focus, sends the keys, and closes the chooser if it is still open.
    const auto onChooser = [&](std::function<void(TDirectorySelectForm&)> keys) {
        WhenUp<TDirectorySelectForm>([&, keys](TDirectorySelectForm& chooser) {
            shown.push_back(chooser.VZShow->text().toStdString());
            // The test platform activates a shown window a turn or two later.
            for (int turn = 0; turn < 50 && !chooser.isActiveWindow(); ++turn) QCoreApplication::processEvents();
            EXPECT_EQ(QApplication::focusWidget(), chooser.DirectoryListBox1);
            keys(chooser);
            closeIfOpen(chooser);
        });
    };

    Optionen.StandardArbeitsverzeichnis = dir.Path("Vokabeln") + "/";
    TAllgOpt& options = *form->AllgOpt;
    // The steps are registered before Optionen2 is triggered, so they are in place when the
    // options dialog comes up. The options dialog is finally closed with its cancel button.
    WhenUp(&options, [&] {
        options.PageControl1->setCurrentWidget(options.FilePage);
        // Return right after it opens: the start folder, without its separator.
        onChooser([&](TDirectorySelectForm& chooser) { press(chooser, Qt::Key_Return); });
        options.SpeedButton1->click();
        EXPECT_EQ(options.VerzName->text().toStdString(), dir.Path("Vokabeln"));

        // A move and Return enter that folder and leave the chooser open;
        // the next Return takes it.
        onChooser([&](TDirectorySelectForm& chooser) {
            // The list holds ".." and "Englisch" with no current item. Two Down presses land on
            // "Englisch", so the first Return enters it and the second takes it.
            ASSERT_EQ(chooser.DirectoryListBox1->count(), 2);  // "..", "Englisch"
            EXPECT_EQ(chooser.DirectoryListBox1->currentItem(), nullptr);  // nothing looks chosen
            press(chooser, Qt::Key_Down);
            press(chooser, Qt::Key_Down);
            press(chooser, Qt::Key_Return);
            EXPECT_TRUE(chooser.isVisible());
            EXPECT_EQ(chooser.CurrentFolder(), dir.Path("Vokabeln/Englisch"));
            press(chooser, Qt::Key_Return);
        });
        options.SpeedButton1->click();
        EXPECT_EQ(options.VerzName->text().toStdString(), dir.Path("Vokabeln/Englisch"));
        options.Optionen_AbbrechButton->click();
    });
    form->Optionen2->trigger();
    // Both choosers opened in Vokabeln, the folder the options held.
    EXPECT_EQ(shown, (std::vector<std::string>{dir.Path("Vokabeln"), dir.Path("Vokabeln")}));

    // Search in files starts where the chooser was left; Return adds that folder.
    TFileSearchForm& search = *form->FileSearchForm;
    search.show();
    onChooser([&](TDirectorySelectForm& chooser) { press(chooser, Qt::Key_Return); });
    search.Add_Verz->click();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[2], dir.Path("Vokabeln/Englisch"));
    EXPECT_EQ(search.Label2->text().toStdString(), dir.Path("Vokabeln/Englisch"));
    search.hide();
}

}  // namespace

namespace {

// The frame on a desktop without any icon theme.
class FrameWithoutIconThemeTest : public LiveFrameTest {
protected:
    // Removes the icon theme before the form is shown. The theme stays absent until the base
    // teardown has finished with the frame.
    void BeforeShow() override { noTheme = std::make_unique<NoIconTheme>(); }
    void TearDown() override {
        LiveFrameTest::TearDown();
        noTheme.reset();
    }
    std::unique_ptr<NoIconTheme> noTheme;
};

}  // namespace

// The tooltips must appear in this order, and every button must have an icon that yields a pixmap
// at the toolbar's icon size. Default options for a 1024 by 768 screen give the main window width.
// The toolbar's size hint must fit that width, and after resizing to it every button's widget must
// still be visible.
TEST_F(FrameWithoutIconThemeTest, ToolbarShowsAGlyphForEveryButtonAndFitsTheDefaultWidth) {
    const QStringList hints = {"Neu", "Assistent für neue Dateien...", "Öffnen", "Speichern",
                               "Letzten Schritt rückgängig machen", "Änderung durch Rückgängig wiederherstellen",
                               "Liste drucken", "Ausschneiden", "Kopieren", "Einfügen", "Suchen", "Weitersuchen",
                               "Eingabe-Maske", "Lernen", "Abfragen", "Hangman", "Tabelle-Autosize",
                               "Schriftarten...", "Optionen..."};
    QStringList shown;
    for (QAction* action : form->SpeedPanel->actions()) {
        if (action->isSeparator()) continue;
        shown << action->toolTip();
        EXPECT_FALSE(action->icon().isNull()) << action->objectName().toStdString();
        EXPECT_FALSE(action->icon().pixmap(form->SpeedPanel->iconSize()).isNull());
    }
    EXPECT_EQ(shown, hints);
    // The window a first start opens on the smallest usual screen shows them all.
    OptionenTyp defaults;
    SetDefaultOptions(defaults, StartEnvironment{"", "", 1024, 768});
    EXPECT_LE(form->SpeedPanel->sizeHint().width(), defaults.Settings.HauptfensterBreite);
    form->resize(defaults.Settings.HauptfensterBreite, 600);
    QCoreApplication::processEvents();
    for (QAction* action : form->SpeedPanel->actions()) {
        EXPECT_TRUE(form->SpeedPanel->widgetForAction(action)->isVisible()) << action->objectName().toStdString();
    }
}

// The program icon's 32-pixel image must match the main window, a document window and a parentless
// dialog. The desktop file name is checked as well.
TEST_F(FrameWithoutIconThemeTest, EveryWindowCarriesTheProgramIcon) {
    const QImage programIcon = platform::MainProgramIcon().pixmap(32).toImage();
    ASSERT_FALSE(programIcon.isNull());
    form->Neu1Click();
    ASSERT_NE(form->ActiveDocument(), nullptr);
    QDialog box;  // a window without a parent, as the message boxes may be
    for (const QWidget* window : std::initializer_list<const QWidget*>{form.get(), form->ActiveDocument(), &box}) {
        EXPECT_EQ(window->windowIcon().pixmap(32).toImage(), programIcon) << window->metaObject()->className();
    }
    EXPECT_EQ(QGuiApplication::desktopFileName(), "pelko32");
}
