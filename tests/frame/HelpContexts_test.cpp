/*
 * Checks two things: the table that maps a numeric help context to a page of the help, and the
 * bridge that starts the help viewer for a page. The table test lists contexts with the page each
 * must give, followed by contexts that must give none, negatives included. The bridge tests set a
 * temporary program folder before each test and clear it afterwards, and record shell starts and
 * scripted dialogs. They check the viewer's path and its page argument, the switch added for pages
 * opened on the program's own account, and how the viewer's argument parser and the hand-over
 * command line carry the request kind and the user time.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/CommandLine.h"
#include "frame/HelpContexts.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"
#include "platform/TempDir.h"

namespace {

TEST(HelpContextsTest, ExactNumbersFirstThenTheDialogByHundreds) {
    // Exact numbers and ranges of a hundred both appear here: 1105 gives the print options page
    // while 1000 gives the options index, and 611 gives the hangman index.
    const std::pair<int, const char*> cases[] = {
        {1105, "Dialogfelder\\Optionen\\drucken.html"},
        {1000, "Dialogfelder\\Optionen\\index.html"},
        {611, "Dialogfelder\\hangman\\index.html"},
        {2001, "Allgemeines\\automatisches_oeffnen.html"},
        {250, "Dialogfelder\\beschreibung.html"},
        {2599, "Dialogfelder\\Optionen\\schriftarten.html"},
        {2650, "Dialogfelder\\Lernen.html"},
        {2799, "Dialogfelder\\neu-assistent.html"},
        {9282, "Allgemeines\\kontakt_zum_programmierer.html"},
        {5509, "Fehler\\beep_file_existiert_nicht.html"},
        {1801, "Dialogfelder\\indateiensuchen.html"},
        {100, "Dialogfelder\\abfragen.html"},
    };
    for (const auto& [context, page] : cases) {
        // value_or turns a missing page into readable text in the failure, instead of throwing.
        EXPECT_EQ(HelpContextPage(context).value_or("none"), page) << context;
    }
    // Gaps between the known ranges, numbers just past them such as 2004 and 2800, and negative
    // numbers all give no page.
    for (int context : {0, 99, 850, 1750, 1900, 2000, 2004, 2800, 5500, 9999, -150, -1}) {
        EXPECT_FALSE(HelpContextPage(context).has_value()) << context;
    }
}

class HelpBridgeTest : public ::testing::Test {
protected:
    // Help paths are built under this folder, so it is set before each test and cleared after it.
    void SetUp() override { platform::SetProgramFolder(folder); }
    void TearDown() override { platform::SetProgramFolder(""); }

    TempDir dir;
    // Ends in a slash because file names are appended to it directly. It also holds a space, yet
    // the page must still arrive as one argument.
    std::string folder = dir.Path("Pelko 32 Programm") + "/";
    platform::RecordingShell shell;
    platform::ScriptedDialogs dialogs;
};

TEST_F(HelpBridgeTest, TheViewerGetsThePagePathAsOneArgumentMatchedToTheFilesOnDisk) {
    // Only lower-case folder and file names exist on disk, so the started path must take their
    // case rather than the case in the page name.
    std::filesystem::create_directories(folder + "hilfe/dialogfelder");
    TempDir::Write(folder + "hilfe/dialogfelder/lernen.html", "<html></html>");

    // 2601 lies in the same range as 2650 and gives Lernen.html, found on disk as lernen.html.
    HelpContextToPage(2601, shell, dialogs);
    ShowHelpPage("Allgemeines\\history.html", shell);

    ASSERT_EQ(shell.starts.size(), 2u);
    EXPECT_EQ(shell.starts[0].program, folder + "PelkoHelp");
    EXPECT_EQ(shell.starts[0].arguments, std::vector<std::string>{folder + "hilfe/dialogfelder/lernen.html"});
    // A page that is not there still goes to the viewer, which reports it.
    EXPECT_EQ(shell.starts[1].arguments, std::vector<std::string>{folder + "Hilfe/Allgemeines/history.html"});
    // Neither start shows a dialog, including the one for the absent page.
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(HelpBridgeTest, AnUnknownContextShowsTheErrorAndStartsNothing) {
    // 1750 is one of the contexts without a page, so the message names that number and nothing
    // starts.
    HelpContextToPage(1750, shell, dialogs);
    EXPECT_TRUE(shell.starts.empty());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].text, "Falscher Hilfe-Aufruf (#1750). Bitte kontaktieren Sie den Programmierer.");
    EXPECT_EQ(dialogs.shown[0].type, platform::MsgDlgType::Error);
    EXPECT_EQ(dialogs.shown[0].buttons, platform::mbOK);
}

// A page the trainer opens on its own carries a switch after it, and is
// started as for no user's action; the viewer reads the switch at its start
// and in a hand-over, in any place after the program, and still takes the
// first other argument for its page. A second start hands the user's time on.
TEST_F(HelpBridgeTest, APageOpenedOnItsOwnTellsTheViewerAtStartAndInAHandOver) {
    // A page opened on the program's own account gets the switch after it and is started for the
    // program rather than the user.
    ShowHelpPage("ErsteSchritte\\index.html", shell, HelpRequest::OnItsOwn);
    ShowHelpPage("index.html", shell);
    ASSERT_EQ(shell.starts.size(), 2u);
    const std::vector<std::string>& args = shell.starts[0].arguments;
    EXPECT_EQ(args, (std::vector<std::string>{folder + "Hilfe/ErsteSchritte/index.html", "/Hintergrund"}));
    EXPECT_EQ(shell.starts[0].startedFor, platform::StartedFor::Program);
    EXPECT_EQ(shell.starts[1].startedFor, platform::StartedFor::User);

    struct Case {
        std::vector<std::string> args;
        std::string page;
        HelpRequest request;
        uint32_t userTime = 0;
    };
    // Each case is an argument list for the viewer, with the page, request kind and user time it
    // must parse to. The switch matches only in its exact case, so "/hintergrund" is taken as the
    // page. A switch before the page still works. The largest 32-bit time survives the round trip.
    // A time with a trailing letter or one past 4294967295 leaves the time at 0 and is not taken
    // as a page.
    const Case cases[] = {
        {args, args[0], HelpRequest::OnItsOwn},
        {{args[0]}, args[0], HelpRequest::User},
        {{}, "", HelpRequest::User},
        {{"/Hintergrund", args[0]}, args[0], HelpRequest::OnItsOwn},
        {{"/hintergrund"}, "/hintergrund", HelpRequest::User},
        {{args[0], UserTimeSwitch(4294967295u)}, args[0], HelpRequest::User, 4294967295u},
        {{"/Zeit:12x", args[0]}, args[0], HelpRequest::User},
        {{"/Zeit:4294967296"}, "", HelpRequest::User},
    };
    for (const Case& c : cases) {
        const HelpViewerArguments parsed = ParseHelpViewerArguments(c.args);
        // The size of the argument list tells the cases apart in a failure message.
        EXPECT_EQ(parsed.page, c.page) << c.args.size();
        EXPECT_EQ(parsed.request, c.request) << c.args.size();
        EXPECT_EQ(parsed.userTime, c.userTime) << c.args.size();
        // A second start hands the same over to the running viewer.
        const std::string text = BuildHandOverCommandLine(folder + "PelkoHelp", c.args, dir.Path());
        EXPECT_EQ(HandedOverHelpArguments(text).request, c.request) << text;
        EXPECT_EQ(HandedOverHelpArguments(text).userTime, c.userTime) << text;
    }
    // The program's own path is no switch.
    EXPECT_EQ(HandedOverHelpArguments("\"/Hintergrund\" \"" + args[0] + "\"").request, HelpRequest::User);
}

}  // namespace
