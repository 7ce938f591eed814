/*
 * Maps numeric help contexts to pages in the help folder, starts the help viewer on a page, and
 * reads the viewer's own start arguments back. On the program side, HelpContextToPage asks
 * HelpContextPage for the page, and ShowHelpPage builds the start through HelpViewerLaunch and
 * hands it to the shell; an unknown context ends in an error box instead. On the viewer side,
 * HandedOverHelpArguments drops the sender's program from a handed-over text, and
 * ParseHelpViewerArguments picks out the page, the request kind and the user time.
 */
#include "frame/HelpContexts.h"

#include <charconv>
#include <cstring>
#include <utility>

#include "frame/CommandLine.h"
#include "platform/Dialogs.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

namespace {

// Messages with a number of their own.
const std::pair<int32_t, const char*> kExactContexts[] = {
    {2001, "Allgemeines\\automatisches_oeffnen.html"},
    {2002, "Allgemeines\\kennwoerter.html"},
    {2003, "Fehler\\konnte_fehlerliste_nicht_erstellen.html"},
    {5501, "Fehler\\keine_vokabeln_eingegeben.html"},
    {5507, "Fehler\\std_verz_existiert_nicht.html"},
    {5508, "Fehler\\vorl_verz_existiert_nicht.html"},
    {5509, "Fehler\\beep_file_existiert_nicht.html"},
    {7001, "Fehler\\programmierer.html"},
    {9282, "Allgemeines\\kontakt_zum_programmierer.html"},
};

// Dialogs by context div 100.
const std::pair<int32_t, const char*> kDialogContexts[] = {
    {1, "Dialogfelder\\abfragen.html"},
    {2, "Dialogfelder\\beschreibung.html"},
    {3, "Dialogfelder\\edit.html"},
    {4, "Dialogfelder\\feldauswahl.html"},
    {5, "Dialogfelder\\goto.html"},
    {6, "Dialogfelder\\hangman\\index.html"},
    {7, "Dialogfelder\\suchen.html"},
    {9, "Dialogfelder\\Optionen\\wortteillogik.html"},
    {10, "Dialogfelder\\Optionen\\index.html"},
    {11, "Dialogfelder\\Optionen\\drucken.html"},
    {12, "Dialogfelder\\Optionen\\abfragen.html"},
    {13, "Dialogfelder\\Optionen\\dateien.html"},
    {14, "Dialogfelder\\Optionen\\eingabe.html"},
    {15, "Dialogfelder\\Optionen\\hangman.html"},
    {16, "Dialogfelder\\Optionen\\lernen.html"},
    {18, "Dialogfelder\\indateiensuchen.html"},
    {25, "Dialogfelder\\Optionen\\schriftarten.html"},
    {26, "Dialogfelder\\Lernen.html"},
    {27, "Dialogfelder\\neu-assistent.html"},
};

}  // namespace

// Exact numbers are tried first, then the hundreds: 1203 is no exact number, 1203 / 100 = 12, so
// it gives "Dialogfelder\Optionen\abfragen.html"; 1750 gives 17, which no dialog has, so the
// result is nothing.
std::optional<std::string> HelpContextPage(int32_t context) {
    for (const auto& [number, page] : kExactContexts) {
        if (number == context) return page;
    }
    // Negative contexts never reach the dialog table, where truncating division would turn -120
    // into -1.
    if (context < 0) return std::nullopt;
    for (const auto& [dialog, page] : kDialogContexts) {
        if (dialog == context / 100) return page;
    }
    return std::nullopt;
}

std::string WrongHelpCallText(int32_t context) {
    return "Falscher Hilfe-Aufruf (#" + std::to_string(context) + "). Bitte kontaktieren Sie den Programmierer.";
}

HelpViewerStart HelpViewerLaunch(const std::string& page, HelpRequest request) {
    // The page is given under "Hilfe\" and turned into a full path by ProgramFile; the viewer
    // program sits directly in the program folder.
    HelpViewerStart start{platform::ProgramFolder() + "PelkoHelp", {platform::ProgramFile("Hilfe\\" + page)}};
    // The switch goes after the page, so the page stays the first argument.
    if (request == HelpRequest::OnItsOwn) start.arguments.emplace_back(kOnItsOwnSwitch);
    return start;
}

std::string UserTimeSwitch(uint32_t time) { return kUserTimeSwitch + std::to_string(time); }

// Switches may stand anywhere; only the first other argument becomes the page, and later ones are
// passed over.
HelpViewerArguments ParseHelpViewerArguments(const std::vector<std::string>& args) {
    HelpViewerArguments parsed;
    for (const std::string& arg : args) {
        if (arg == kOnItsOwnSwitch) {
            parsed.request = HelpRequest::OnItsOwn;
        } else if (arg.starts_with(kUserTimeSwitch)) {
            const char* last = arg.data() + arg.size();
            uint32_t time = 0;
            // The digits after the prefix must fill the rest of the argument: "/Zeit:12x", a bare
            // "/Zeit:" or a value too big for 32 bits leave userTime as it was. With several valid
            // time switches, the last one wins.
            const auto [end, error] = std::from_chars(arg.data() + strlen(kUserTimeSwitch), last, time);
            if (error == std::errc() && end == last) parsed.userTime = time;
        } else if (parsed.page.empty()) {
            parsed.page = arg;
        }
    }
    return parsed;
}

HelpViewerArguments HandedOverHelpArguments(const std::string& text) {
    std::vector<std::string> tokens = SplitHandedOverCommandLine(text);
    // The first token is the sender's program.
    if (!tokens.empty()) tokens.erase(tokens.begin());
    return ParseHelpViewerArguments(tokens);
}

void ShowHelpPage(const std::string& page, platform::Shell& shell, HelpRequest request) {
    const HelpViewerStart start = HelpViewerLaunch(page, request);
    // Only a user's request starts the viewer as one for the user; a page opened on its own is
    // started for the program.
    shell.StartProgram(start.program, start.arguments,
                       request == HelpRequest::User ? platform::StartedFor::User : platform::StartedFor::Program);
}

void HelpContextToPage(int32_t context, platform::Shell& shell, platform::DialogSeam& dialogs) {
    if (const std::optional<std::string> page = HelpContextPage(context)) {
        ShowHelpPage(*page, shell);
        return;
    }
    // Contexts without a page show their number to the user in an error box.
    dialogs.MessageDlg(WrongHelpCallText(context), platform::MsgDlgType::Error, platform::mbOK);
}
