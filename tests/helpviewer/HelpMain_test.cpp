/*
 * Exercises the help viewer's main window through its public widgets and slots, each test against
 * a temporary program folder that holds a few help pages and a registry file. The fixture points
 * the platform's program folder at a fresh directory before each test and restores the previous
 * folder afterwards, so each form finds its pages under Hilfe there. Message boxes go to a
 * scripted dialogs object for the fixture's lifetime, unless a test installs real Qt boxes in an
 * inner scope. Most tests build the form, show it, drive clicks, keys and wheel events, and then
 * read back the viewer's loaded file, history cursor, title and panes. The last test checks the
 * HelpTexts helper functions with no window at all.
 */
#include "helpviewer/HelpTexts.h"
#include "helpviewer/ui/HelpMain.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/ui/Glyphs.h"
#include "platform/ui/QtDialogs.h"
#include "common/DialogTable.h"
#include "common/NoIconTheme.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QScrollBar>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>
#include <QSplitter>
#include <QPushButton>
#include <QWheelEvent>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace helpviewer {
namespace {

// Each test gets its own directory and three pages: an index linking to a.html and to a web
// address with an uppercase scheme, a.html linking to b.html, and b.html with an empty title,
// which the title and history checks rely on.
class HelpWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the trailing X characters in place, so the pattern has to be a writable
        // array rather than a string literal; the result is copied into dir_.
        char pattern[] = "/tmp/pelko-helpmain-XXXXXX";
        dir_ = ::mkdtemp(pattern);
        // The previous folder is saved first so TearDown can put it back, since otherwise a later
        // test would keep looking in a removed directory.
        previousFolder_ = platform::ProgramFolder();
        // The folder is given with a trailing slash, and the paths the tests expect are dir_
        // followed by /Hilfe/ and the page name.
        platform::SetProgramFolder(dir_ + "/");
        Write("Hilfe/index.html", "<title>Inhalt</title><a href=\"a.html\">A</a> <a href=\"HTTP://x.example/\">Web</a>");
        Write("Hilfe/a.html", "<title>Seite A</title><a href=\"b.html\">B</a>");
        Write("Hilfe/b.html", "<title></title>ohne Titel");
    }
    void TearDown() override {
        platform::SetProgramFolder(previousFolder_);
        std::filesystem::remove_all(dir_);
    }
    // Creates any missing parent folders, writes the text byte for byte in binary mode so no line
    // ending or encoding conversion happens, and returns the full path. Writing an existing name
    // replaces the page, as tests do with index.html before building the form.
    std::string Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir_ + "/" + name).parent_path());
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is returned.
        std::ofstream(dir_ + "/" + name, std::ios::binary) << text;
        return dir_ + "/" + name;
    }
    // Tests that read the loaded file, title or history right after construction depend on this
    // pump having run.
    static void Show(THelpMainForm& form) {
        form.show();
        QApplication::processEvents();  // the first page opens from the event loop
    }
    // Absolute path of a page, in the form compared against LoadedFileName and the history
    // entries.
    std::string Page(const std::string& name) { return dir_ + "/Hilfe/" + name; }
    // Each test opens its registry on this file, so a second form in the same test reads what the
    // first one stored, while other tests start empty.
    std::string RegistryFile() { return dir_ + "/registry.reg"; }

    // dir_ is set in SetUp and names the directory that TearDown removes.
    std::string dir_, previousFolder_;
    platform::ScriptedDialogs dialogs_;
    // Declared after dialogs_, so it is built after it and destroyed before it; while it lives,
    // message boxes land in dialogs_, whose Texts() the missing-page tests read.
    platform::ScopedDialogs scoped_{dialogs_};
};

// With a NoIconTheme in scope, each speed button must still carry a non-empty 16-pixel icon.
TEST_F(HelpWindow, SpeedButtonsCarryGlyphsAndTheWindowItsIcon) {
    NoIconTheme none;
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry);
    Show(form);
    // All seven speed buttons must be at least 80 wide. The sizeHint check applies only to visible
    // buttons, because a hidden button's width says nothing about its caption.
    for (QToolButton* button : {form.BackButton, form.ForwardButton, form.InhaltButton, form.SearchToolButton,
                                form.HistoryToolButton, form.EndButton, form.ReloadButton}) {
        EXPECT_FALSE(button->icon().pixmap(16).isNull()) << button->text().toStdString();
        EXPECT_GE(button->width(), 80);
        // The caption is not cut.
        if (button->isVisible()) EXPECT_GE(button->width(), button->sizeHint().width());
    }
    // Compared as 32-pixel images, so the check is on the pixels rather than on which icon object
    // was set.
    EXPECT_EQ(form.windowIcon().pixmap(32).toImage(), platform::HelpViewerIcon().pixmap(32).toImage());
}

// The window with its search and its history pane, under the UI fonts of
// the common desktops: each text has its room and nothing lies over it.
TEST_F(HelpWindow, EveryTextIsInSightUnderTheDesktopFonts) {
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    // withPane takes a member pointer to one of the pane buttons, or nullptr for the bare window,
    // and returns a builder that ExpectEveryTextInSight calls with a Look. Each call builds a
    // fresh form, so the three cases share no window state.
    const auto withPane = [&](QToolButton* THelpMainForm::*pane) {
        // pane is captured by value because the outer lambda has returned by the time this one
        // runs.
        return [&, pane](const Look& look) {
            THelpMainForm form(registry);
            Show(form);
            if (pane != nullptr) (form.*pane)->click();
            // A second pump lets the pane opened by the click lay itself out before the look is
            // taken.
            QApplication::processEvents();
            look(form);
        };
    };
    ExpectEveryTextInSight({
        {"Hilfe", withPane(nullptr)},
        {"Hilfe, Suche", withPane(&THelpMainForm::SearchToolButton)},
        {"Hilfe, Verlauf", withPane(&THelpMainForm::HistoryToolButton)},
    });
}

TEST_F(HelpWindow, StartsOnIndexAndKeepsHistory) {
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry);
    Show(form);
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("index.html"));
    // The title is the product name, a dash, and the shown page's title.
    EXPECT_EQ(form.windowTitle(), "Pelko32 Hilfe - Inhalt");
    EXPECT_TRUE(form.HistoryMenuItem->isEnabled());

    form.Viewer->OpenHtmlFile(Page("a.html"));
    form.Viewer->OpenHtmlFile(Page("b.html"));
    // b.html has an empty title, so nothing follows the dash.
    EXPECT_EQ(form.windowTitle(), "Pelko32 Hilfe - ");
    // Three pages opened give three rows, newest first: row 0 is b.html, row 1 a.html, row 2 the
    // index.
    ASSERT_EQ(form.HistoryBox->count(), 3);
    EXPECT_EQ(form.HistoryBox->item(0)->text(), "");
    EXPECT_EQ(form.HistoryBox->item(1)->text(), "Seite A");
    // Menu items read the file path, two dashes and the title; item 0 shows the bare path because
    // b.html has no title, as HistoryItemCaption defines.
    EXPECT_EQ(form.HistoryItems[1]->text().toStdString(), Page("a.html") + "--Seite A");
    EXPECT_EQ(form.HistoryItems[0]->text().toStdString(), Page("b.html"));
    EXPECT_TRUE(form.HistoryItems[0]->isChecked());
    // The menu holds more items than there are pages in the history, and the ones past its end are
    // hidden.
    EXPECT_FALSE(form.HistoryItems[3]->isVisible());

    form.ForwardClick();  // at the newest: nothing
    // Cursor 0 is the newest entry, and Back moves it toward the oldest.
    EXPECT_EQ(form.Viewer->HistoryCursor(), 0);
    form.BackClick();
    form.BackClick();
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("index.html"));
    form.BackClick();  // at the oldest: nothing
    // Cursor 2 is the index, the oldest of the three, and its menu item is the checked one.
    EXPECT_EQ(form.Viewer->HistoryCursor(), 2);
    EXPECT_TRUE(form.HistoryItems[2]->isChecked());
    // HistoryBoxClick jumps by row straight to that entry, here from the oldest to the newest.
    form.HistoryBoxClick(0);
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("b.html"));
}

// A page's title and a link's address are shown as they are: tags as text in
// the status bar, an "&" as itself in the history menu.
TEST_F(HelpWindow, TitlesAndLinksShowTheirTagsAndAmpersandsAsTheyAre) {
    // The title carries escaped entities and the link target an escaped tag. The long run of W
    // makes the link wide enough that the probe point at x 40 lands on it.
    Write("Hilfe/index.html",
          "<title>Fragen &amp; &lt;b&gt;Antworten&lt;/b&gt;</title>"
          "<a href=\"&lt;b&gt;fett.html\">WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW</a>");
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry);
    // A fixed size keeps the link under the probe point.
    form.resize(800, 500);
    Show(form);
    // The caption shows the decoded title with its ampersand and tags as plain characters.
    EXPECT_EQ(form.HistoryItems[0]->iconText().toStdString(), Page("index.html") + "--Fragen & <b>Antworten</b>");

    QWidget* panel = form.Viewer->PaintPanel();
    panel->grab();  // links are found where they were painted
    // A move with no button held over the link is what makes the form show the hovered address.
    QMouseEvent move(QEvent::MouseMove, QPointF(40, 12), panel->mapToGlobal(QPointF(40, 12)), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
    // The label holds the decoded address, and PlainText keeps the tag from being rendered as
    // markup.
    EXPECT_EQ(form.StatusLabel->text(), "<b>fett.html");
    EXPECT_EQ(form.StatusLabel->textFormat(), Qt::PlainText);
}

// Sends a bare key press to the widget with sendEvent, so it is handled at once, without focus or
// the event loop; no release follows.
void Key(QWidget* w, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

TEST_F(HelpWindow, HistoryListGoesWhereItIsClickedOrKeyedTo) {
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry);
    Show(form);
    form.Viewer->OpenHtmlFile(Page("a.html"));
    form.Viewer->OpenHtmlFile(Page("b.html"));
    // Opens the history pane, so the list has a geometry to click into.
    form.SpeedButton4Click();
    QApplication::processEvents();
    // Sends a real press and release to the list's viewport at the centre of the row, which is how
    // a click differs from a row change made in code.
    auto click = [&](int row) {
        QWidget* list = form.HistoryBox->viewport();
        const QPoint at = form.HistoryBox->visualItemRect(form.HistoryBox->item(row)).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // On press the held buttons include the left button, and on release none are held, as
            // a mouse reports them.
            QMouseEvent e(type, QPointF(at), QPointF(list->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list, &e);
        }
    };
    click(1);
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("a.html"));
    // Row 1 is a.html, one step back from the newest entry.
    EXPECT_EQ(form.Viewer->HistoryCursor(), 1);
    form.ForwardClick();
    form.HistoryBox->setCurrentRow(1);  // moving the list's row is no click
    // ForwardClick moved the cursor to 0, and setting the row did not move it back.
    EXPECT_EQ(form.Viewer->HistoryCursor(), 0);
    // A click on the row that is already current still navigates.
    click(1);
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("a.html"));
    EXPECT_EQ(form.Viewer->HistoryCursor(), 1);

    // The shown page is the current row; a key that moves the row goes there.
    EXPECT_EQ(form.HistoryBox->currentRow(), 1);
    // Down from row 1 moves to row 2, the index, and opens it at once.
    Key(form.HistoryBox, Qt::Key_Down);
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("index.html"));
    EXPECT_EQ(form.HistoryBox->currentRow(), 2);
    Key(form.HistoryBox, Qt::Key_Down);  // at the end: nothing moves
    EXPECT_EQ(form.Viewer->HistoryCursor(), 2);
    // Setting the row alone does not navigate, so the index stays shown until Return.
    form.HistoryBox->setCurrentRow(0);
    Key(form.HistoryBox, Qt::Key_Return);  // Enter goes to the row
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("b.html"));
    EXPECT_EQ(form.Viewer->HistoryCursor(), 0);
}

TEST_F(HelpWindow, MissingFirstPageIsReported) {
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    // A first page given to the constructor that does not exist gives one message and leaves the
    // viewer with no file.
    THelpMainForm form(registry, Page("fehlt.html"));
    Show(form);
    ASSERT_EQ(dialogs_.Texts().size(), 1u);
    EXPECT_EQ(dialogs_.Texts()[0], "Can't locate file: " + Page("fehlt.html"));
    EXPECT_EQ(form.Viewer->LoadedFileName(), "");
}

TEST_F(HelpWindow, BoxAboutAMissingFirstPageStandsOnTheViewerThatStaysOnTop) {
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry, Page("fehlt.html"));
    // Stay-on-top is switched on before the window is shown, and the box is expected to be
    // parented to the form.
    form.vg->trigger();
    // Real Qt boxes replace the scripted dialogs in this scope, so the message becomes a modal
    // widget that the timer can find.
    platform::QtDialogs boxes(platform::Program::HelpViewer);
    boxes.SetMainWindow(&form);
    platform::ScopedDialogs scoped(boxes);
    const QString name = QApplication::applicationName();
    QApplication::setApplicationName("Pelko32 Hilfe");  // as the program's application object
    QWidget* parent = nullptr;
    QString title, caption;
    // Answers the box once it is up.
    QTimer answer;
    // Polls every 10 ms. Once a modal box is up, it stops, records what the test checks, and
    // clicks the first button so the blocking box returns.
    answer.start(10);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* box = qobject_cast<platform::MessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) return;
        answer.stop();
        parent = box->parentWidget();
        caption = box->windowTitle();
        // Read while the box is up; with no page loaded, the title is the bare product name.
        title = form.windowTitle();
        box->Buttons().first()->click();
    });
    // Shown, but not yet the active window: the box comes from the event loop.
    Show(form);
    EXPECT_EQ(parent, &form);
    EXPECT_EQ(caption, "Pelko32 Hilfe");
    EXPECT_EQ(title, "Pelko32 Hilfe");
    // Turns stay-on-top back off and restores the application name for later tests.
    form.vg->trigger();
    QApplication::setApplicationName(name);
}

TEST_F(HelpWindow, HandOverRestoresAMinimisedViewerAndKeepsAMaximisedOne) {
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry);
    Show(form);
    form.showMaximized();
    // The handed-over command line is quoted arguments, with the program path first and then the
    // page.
    form.OpenHandedOverPage("\"/opt/pelko/PelkoHelp\" \"" + Page("a.html") + "\"");
    EXPECT_TRUE(form.isMaximized());
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("a.html"));
    // Minimised while the maximised flag is still set, so restoring should bring back a maximised
    // window.
    form.setWindowState(Qt::WindowMinimized | Qt::WindowMaximized);
    form.OpenHandedOverPage("\"/opt/pelko/PelkoHelp\"");
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.isMaximized());
    // showNormal clears the maximised state first, so this minimise restores to a normal window.
    form.showNormal();
    form.showMinimized();
    form.OpenHandedOverPage("\"/opt/pelko/PelkoHelp\"");
    EXPECT_FALSE(form.isMinimized());
    EXPECT_FALSE(form.isMaximized());
    // A page the trainer opens on its own comes into sight too, but the
    // window cannot take the keyboard until the user turns to it.
    form.showMinimized();
    // The extra third argument opens the page without taking focus: the window comes up but
    // carries the no-focus flag.
    form.OpenHandedOverPage("\"/opt/pelko/PelkoHelp\" \"" + Page("b.html") + "\" \"/Hintergrund\"");
    EXPECT_FALSE(form.isMinimized());
    EXPECT_TRUE(form.windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("b.html"));
}

TEST_F(HelpWindow, FontSizeAndStayOnTopAreKept) {
    {
        // The first form lives in its own block so that it is closed and destroyed before the
        // second form reads the same registry file.
        platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
        THelpMainForm form(registry);
        // Defaults with an empty registry: the 12 item is checked and the default font size is 12.
        EXPECT_TRUE(form.N121->isChecked());
        EXPECT_EQ(form.Viewer->DefFontSize(), 12);
        // The font size items act as a group, so checking one unchecks the other.
        form.N141->trigger();
        EXPECT_TRUE(form.N141->isChecked());
        EXPECT_FALSE(form.N121->isChecked());
        EXPECT_EQ(form.Viewer->DefFontSize(), 14);
        form.vg->trigger();
        EXPECT_TRUE(form.vg->isChecked());
        EXPECT_TRUE(form.windowFlags() & Qt::WindowStaysOnTopHint);
        Show(form);
        form.close();
    }
    // A new registry object on the same file, reading what the first form stored.
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm again(registry);
    EXPECT_TRUE(again.N141->isChecked());
    EXPECT_EQ(again.Viewer->DefFontSize(), 14);
    EXPECT_TRUE(again.vg->isChecked());
    EXPECT_TRUE(again.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(HelpWindow, WebLinksGoOutsideAndHandOverOpensPages) {
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry);
    std::vector<std::string> opened;
    // Replaced so that a web link is recorded here instead of being passed to the desktop.
    form.OnOpenExternally = [&](const std::string& url) { opened.push_back(url); };
    Show(form);
    bool handled = false;
    // The scheme is matched without regard to case, and the form marks the click as handled.
    form.Viewer->OnHotSpotClick("HTTP://x.example/", handled);
    EXPECT_TRUE(handled);
    EXPECT_EQ(opened, (std::vector<std::string>{"HTTP://x.example/"}));
    handled = false;
    // A relative page link is left unhandled, for the viewer to open.
    form.Viewer->OnHotSpotClick("a.html", handled);
    EXPECT_FALSE(handled);

    // The program path first, then two pages: the first page ends up shown.
    form.OpenHandedOverPage("\"/opt/pelko/PelkoHelp.exe\" \"" + Page("a.html") + "\" \"" + Page("b.html") +
                            "\" \"" + Page("fehlt.html") + "\"");
    // The first handed-over page is shown, and the missing third page gives no message.
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("a.html"));
    // b.html sits one entry behind the shown a.html in the history.
    EXPECT_EQ(form.Viewer->History().Entries[1].File, Page("b.html"));
    EXPECT_TRUE(dialogs_.Texts().empty());
}

TEST_F(HelpWindow, SearchPaneAndAboutPage) {
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry);
    Show(form);
    // The search button shows the pane on its search sheet. The history button switches it to the
    // history sheet, and the two buttons' checked states follow. A second history click while that
    // sheet is shown hides the pane.
    form.SpeedButton1Click();
    EXPECT_TRUE(form.PageControl->isVisible());
    EXPECT_TRUE(form.SearchToolButton->isChecked());
    form.SpeedButton4Click();
    EXPECT_EQ(form.PageControl->currentWidget(), form.HistorySheet);
    EXPECT_TRUE(form.HistoryToolButton->isChecked());
    EXPECT_FALSE(form.SearchToolButton->isChecked());
    form.SpeedButton4Click();
    EXPECT_FALSE(form.PageControl->isVisible());

    form.SearchEdit->setText("seite");
    // Lowercase seite finds the title Seite A; only a.html contains that word.
    form.SearchButtonClick();
    ASSERT_EQ(form.SearchBox->count(), 1);
    // A result row is the page title followed by a space.
    EXPECT_EQ(form.SearchBox->item(0)->text(), "Seite A ");
    form.SearchBoxClick(0);
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("a.html"));
    EXPECT_EQ(form.windowTitle(), "Seite A");  // bare until the next history change

    // From the keyboard: Enter opens the row, a key that moves the row opens the next.
    form.SearchEdit->setText("href");
    form.SearchButtonClick();
    ASSERT_EQ(form.SearchBox->count(), 2);  // "Inhalt", then "Seite A"
    // The window is activated so that the focus changes below can be checked.
    form.activateWindow();
    form.SearchBox->setCurrentRow(0);
    // Enter opens the row and hands focus to the page.
    Key(form.SearchBox, Qt::Key_Enter);
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("index.html"));
    EXPECT_EQ(form.focusWidget(), form.Viewer);
    form.SearchBox->setFocus();
    // Down moves to row 1 and opens it, while focus stays in the list.
    Key(form.SearchBox, Qt::Key_Down);
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("a.html"));
    EXPECT_EQ(form.focusWidget(), form.SearchBox);  // the arrows step on through the results
    // Enter on the result an arrow opened: the page takes the focus, so the
    // next arrow is the page's.
    Key(form.SearchBox, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.Viewer);
    // Once the page has focus, Down belongs to the page, so the loaded file does not change.
    Key(form.focusWidget(), Qt::Key_Down);
    EXPECT_EQ(form.Viewer->LoadedFileName(), Page("a.html"));

    // The about page loads no file, and the title carries its heading.
    form.ShowAboutPage();
    EXPECT_EQ(form.windowTitle(), QString::fromUtf8("Pelko32 Hilfe - Info über die Pelko32 Hilfe"));
    EXPECT_EQ(form.Viewer->LoadedFileName(), "");
}

TEST_F(HelpWindow, PaneOpensAtItsWidthWithFixedRows) {
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry);
    Show(form);
    form.SpeedButton1Click();
    QApplication::processEvents();
    // The pane is expected to open 201 wide.
    EXPECT_EQ(form.PageControl->width(), 201);
    form.SearchEdit->setText("seite");
    form.SearchButtonClick();
    ASSERT_EQ(form.SearchBox->count(), 1);
    // Search rows are 16 high and history rows 13 high, whatever the font.
    EXPECT_EQ(form.SearchBox->visualItemRect(form.SearchBox->item(0)).height(), 16);
    // Lines are 400 wide, so a long title is scrolled to rather than cut.
    EXPECT_EQ(form.SearchBox->visualItemRect(form.SearchBox->item(0)).width(), 400);
    EXPECT_GT(form.SearchBox->horizontalScrollBar()->maximum(), 0);
    form.SpeedButton4Click();
    QApplication::processEvents();
    ASSERT_GT(form.HistoryBox->count(), 0);
    EXPECT_EQ(form.HistoryBox->visualItemRect(form.HistoryBox->item(0)).height(), 13);
    // Hidden and shown again, the pane keeps the width the user gave it.
    form.Splitter->setSizes({250, form.Splitter->width() - 250 - form.Splitter->handleWidth()});
    // Two clicks hide the pane and show it again.
    form.SpeedButton4Click();
    form.SpeedButton4Click();
    QApplication::processEvents();
    EXPECT_EQ(form.PageControl->width(), 250);
}

TEST_F(HelpWindow, SearchTextGoesInThePagesCodePage) {
    // The page is stored as single bytes that are not valid UTF-8, so the typed text has to be
    // converted to the pages' code page before matching.
    Write("Hilfe/gruss.html", "<title>Gr\xFC\xDF" "e</title>f\xFCr alle");
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry);
    Show(form);
    form.SearchEdit->setText(QString::fromUtf8("für"));
    form.SearchButtonClick();
    ASSERT_EQ(form.SearchBox->count(), 1);
    // The title is decoded from the page's code page for display.
    EXPECT_EQ(form.SearchBox->item(0)->text(), QString::fromUtf8("Grüße "));
    // Capitals find the small umlaut, as small letters find capitals.
    form.SearchEdit->setText(QString::fromUtf8("FÜR ALLE"));
    form.SearchButtonClick();
    ASSERT_EQ(form.SearchBox->count(), 1);
    // A character the pages cannot hold matches nothing.
    form.SearchEdit->setText(QString::fromUtf8("für д"));
    form.SearchButtonClick();
    EXPECT_EQ(form.SearchBox->count(), 0);
}

TEST_F(HelpWindow, WheelScrollsTheWayItTurns) {
    // A 2000-wide table lets the page scroll sideways, and 100 paragraphs let it scroll down.
    std::string body = "<table width=2000><tr><td>breit</td></tr></table>";
    for (int i = 0; i < 100; ++i) body += "<p>Zeile</p>";
    Write("Hilfe/lang.html", "<title>Lang</title>" + body);
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry, Page("lang.html"));
    Show(form);
    QWidget* panel = form.Viewer->PaintPanel();
    // Sends one wheel event with the given angle delta, where 120 is one notch and a negative y
    // means turning the wheel toward the user.
    auto wheel = [&](QPoint delta) {
        const QPoint at(50, 50);
        QWheelEvent e(QPointF(at), QPointF(panel->mapToGlobal(at)), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        QApplication::sendEvent(panel, &e);
    };
    // Expected distances scale with the desktop's lines per notch.
    const int lines = QApplication::wheelScrollLines();
    ASSERT_GT(lines, 0);
    wheel({0, -120});
    // One notch down is expected to move 16 pixels per line vertically, and sideways the
    // expectation is 15 per line.
    EXPECT_EQ(form.Viewer->VerticalPosition(), 16 * lines);
    EXPECT_EQ(form.Viewer->HorizontalPosition(), 0);
    wheel({-120, 0});  // sideways: never up or down
    EXPECT_EQ(form.Viewer->VerticalPosition(), 16 * lines);
    EXPECT_EQ(form.Viewer->HorizontalPosition(), 15 * lines);
    wheel({120, 0});
    EXPECT_EQ(form.Viewer->HorizontalPosition(), 0);
    wheel({0, 0});  // a touchpad's start or end of a swipe
    EXPECT_EQ(form.Viewer->VerticalPosition(), 16 * lines);
    wheel({0, 60});  // half notches add up
    EXPECT_EQ(form.Viewer->VerticalPosition(), 16 * lines);
    // The second half completes one notch up, taking the page back to the top.
    wheel({0, 60});
    EXPECT_EQ(form.Viewer->VerticalPosition(), 0);
}

// A wheel over the open dialog or a menu is theirs, even where the page lies
// beneath it.
TEST_F(HelpWindow, WheelOverADialogOrAMenuLeavesThePage) {
    std::string body;
    for (int i = 0; i < 100; ++i) body += "<p>Zeile</p>";
    Write("Hilfe/lang.html", "<title>Lang</title>" + body);
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry, Page("lang.html"));
    platform::QtDialogs boxes(platform::Program::HelpViewer);
    boxes.SetMainWindow(&form);
    platform::ScopedDialogs scoped(boxes);
    Show(form);
    ASSERT_EQ(form.Viewer->LoadedFileName(), Page("lang.html"));
    // Every event uses one global point over the middle of the page, so a scrolled page would show
    // that the page took a wheel meant for another widget.
    const QPoint overPage = form.Viewer->mapToGlobal(form.Viewer->rect().center());
    auto wheelAt = [&](QWidget* w) {
        // The local position is mapped from that global point for whichever widget receives the
        // event.
        QWheelEvent e(QPointF(w->mapFromGlobal(overPage)), QPointF(overPage), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    };

    // The file list of "Öffnen...", turned while the dialog is up.
    bool turned = false;
    QTimer answer;
    answer.start(10);
    // Once the open dialog is the modal widget, the timer wheels each visible item view in it and
    // then rejects the dialog through its slot, so ffnen1Click returns.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog) return;
        answer.stop();
        const auto views = dialog->findChildren<QAbstractItemView*>();
        for (QAbstractItemView* view : views) {
            if (!view->isVisible()) continue;
            wheelAt(view->viewport());
            turned = true;
        }
        QMetaObject::invokeMethod(dialog, "reject");
    });
    // Blocks in the dialog until the timer rejects it.
    form.ffnen1Click();
    EXPECT_TRUE(turned);
    EXPECT_EQ(form.Viewer->VerticalPosition(), 0);

    // An open menu.
    QMenu* menu = form.HistoryMenuItem;
    // Enabled explicitly so that the popup shows whatever state the menu was in.
    menu->setEnabled(true);
    menu->popup(overPage);
    QApplication::processEvents();
    ASSERT_TRUE(menu->isVisible());
    wheelAt(menu);
    menu->close();
    EXPECT_EQ(form.Viewer->VerticalPosition(), 0);

    // The page itself still takes it.
    wheelAt(form.Viewer->PaintPanel());
    // The same event sent to the page's panel does scroll, so the zero positions above come from
    // where the wheel was, not from a page that cannot scroll.
    EXPECT_GT(form.Viewer->VerticalPosition(), 0);
}

TEST_F(HelpWindow, RadioButtonsSitOnThePagesColour) {
    // Two radio buttons: one on the plain page, and one in a cell with a red background.
    Write("Hilfe/form.html", "<title>F</title><form><input type=radio name=r checked> Eins "
                             "<table><tr><td bgcolor=\"#FF0000\"><input type=radio name=r> Zwei</td></tr></table></form>");
    platform::TRegistry registry(platform::RegRoot::CurrentUser, RegistryFile());
    THelpMainForm form(registry, Page("form.html"));
    Show(form);
    QWidget* panel = form.Viewer->PaintPanel();
    const QImage shot = panel->grab().toImage();
    // The grabbed panel's bottom-right pixel lies outside the table, so it shows the page's own
    // background.
    const QColor face = shot.pixelColor(shot.width() - 1, shot.height() - 1);  // the page without BGCOLOR
    const auto radios = panel->findChildren<QRadioButton*>();
    ASSERT_EQ(radios.size(), 2);
    // The first radio's parent must match the page colour both in its palette and in the pixel
    // painted at its corner.
    QWidget* onPage = radios[0]->parentWidget();
    EXPECT_EQ(onPage->palette().color(QPalette::Window), face);
    EXPECT_EQ(shot.pixelColor(onPage->geometry().topLeft()), face);
    EXPECT_EQ(radios[1]->parentWidget()->palette().color(QPalette::Window), QColor(255, 0, 0));
}

TEST(HelpTexts, RulesOfTheWindow) {
    // An empty title leaves the path alone; otherwise two dashes join the path and the title.
    EXPECT_EQ(HistoryItemCaption("/h/a.html", ""), "/h/a.html");
    EXPECT_EQ(HistoryItemCaption("/h/a.html", "T"), "/h/a.html--T");
    // Mail links and plain web links with any letter case count as links for the desktop.
    EXPECT_TRUE(IsShellLink("mailto:x@y"));
    EXPECT_TRUE(IsShellLink("Http://x"));
    EXPECT_FALSE(IsShellLink("https://x"));  // as the pages are written: no secure links
    EXPECT_FALSE(IsShellLink("a.html"));
    // Negative and zero deltas map to the same arrow key, and a positive delta maps to the other.
    EXPECT_EQ(WheelArrowKey(-120), 40);
    EXPECT_EQ(WheelArrowKey(0), 40);
    EXPECT_EQ(WheelArrowKey(120), 38);
    // The key count passes positive values through and turns a negative one into zero.
    EXPECT_EQ(WheelKeyCount(3), 3);
    EXPECT_EQ(WheelKeyCount(-1), 0);
}

}  // namespace
}  // namespace helpviewer
