#pragma once
// The help bridge: every help request of the main program ends in a page of
// the help folder "Hilfe" beside the programs, shown by the help viewer. A
// help context (F1 on a control, a box's Help button) names its page through
// the table here; dialogs number their controls by hundreds.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DialogSeam;
class Shell;
}  // namespace platform

// The page of a help context ("Dialogfelder\abfragen.html"), or nothing.
std::optional<std::string> HelpContextPage(int32_t context);
// "Falscher Hilfe-Aufruf (#1750). Bitte kontaktieren Sie den Programmierer."
std::string WrongHelpCallText(int32_t context);

// A page the user asked for comes in front with the keyboard; one the program
// opens on its own is shown without taking the keyboard from the window the
// user works in.
enum class HelpRequest { User, OnItsOwn };

// The switch after the page that says the program opens it on its own. A
// viewer that knows no switches takes it for the name of no file and passes
// over it, at start and when it is handed over.
inline constexpr char kOnItsOwnSwitch[] = "/Hintergrund";

struct HelpViewerStart {
    std::string program;
    std::vector<std::string> arguments;
};
// The viewer in the program folder with the page's full path as its first
// argument; "\" becomes "/" and the path is matched to the files on disk
// without regard to case.
HelpViewerStart HelpViewerLaunch(const std::string& page, HelpRequest request = HelpRequest::User);

// The switch with which a second start of the viewer hands the X time of
// the user's action that asked for the page to the running viewer
// ("/Zeit:<time>"), so that the window manager lets it come in front.
inline constexpr char kUserTimeSwitch[] = "/Zeit:";
std::string UserTimeSwitch(uint32_t time);

// What the viewer takes from its start arguments (without the program).
struct HelpViewerArguments {
    std::string page;  // the first argument that is no switch, or empty
    HelpRequest request = HelpRequest::User;
    uint32_t userTime = 0;  // 0: none handed over
};
HelpViewerArguments ParseHelpViewerArguments(const std::vector<std::string>& args);
// How a handed-over text asks for its page.
HelpViewerArguments HandedOverHelpArguments(const std::string& text);

// Starts the viewer on the page; the outcome is not looked at.
void ShowHelpPage(const std::string& page, platform::Shell& shell, HelpRequest request = HelpRequest::User);
// The application's help handler: the page of the context, or the error box.
void HelpContextToPage(int32_t context, platform::Shell& shell, platform::DialogSeam& dialogs);
