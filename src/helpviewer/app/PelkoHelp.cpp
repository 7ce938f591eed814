#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "frame/HelpContexts.h"
#include "frame/InstanceManager.h"
#include "frame/ui/InstanceManagerQt.h"
#include "helpviewer/ui/HelpMain.h"
#include "platform/Registry.h"
#include "platform/Shell.h"
#include "platform/StartupId.h"
#include "platform/ui/PelkoApplication.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/SessionEnd.h"
#include "platform/ui/ShellQt.h"
#include "platform/ui/WindowStacking.h"

int main(int argc, char** argv) {
    // A running viewer learns it through the hand-over.
    const uint32_t userTime = platform::StartupTimeOfThisStart();
    platform::PelkoApplication app(argc, argv, "Pelko32 Hilfe");
    try {
        std::vector<std::string> more;
        if (userTime != 0) more.push_back(UserTimeSwitch(userTime));
        if (InstanceManagerInit(kHelpViewerInstanceMutexName, argc, argv, more) == InstanceStart::End) return 0;
    } catch (const std::exception& e) {
        // In a box as well: a start from a desktop menu has no error output to read.
        std::fprintf(stderr, "%s\n", e.what());
        platform::QtDialogs(platform::Program::HelpViewer).ShowException(e.what());
        return 1;
    }
    platform::QtDialogs dialogs(platform::Program::HelpViewer);
    platform::SetDialogs(&dialogs);
    // From here on a session end ends the program, also inside a box.
    platform::CloseOnSessionEnd(nullptr);
    platform::QtShell shell;
    platform::ScopedShell installedShell(shell);

    int status = 0;
    {
        platform::TRegistry registry;
        const HelpViewerArguments start = ParseHelpViewerArguments(std::vector<std::string>(argv + 1, argv + argc));
        helpviewer::THelpMainForm window(registry, start.page);
        window.OnOpenExternally = [](const std::string& url) { platform::TheShell().OpenAddress(url); };
        dialogs.SetMainWindow(&window);
        platform::CloseOnSessionEnd(&window);
        // A page the program opens on its own leaves the keyboard where it is.
        if (start.request == HelpRequest::OnItsOwn) {
            platform::BringIntoSight(&window);
        } else {
            platform::StartedAt(userTime);
        }
        window.show();
        status = platform::RunUntilSessionEnd();
        platform::CloseOnSessionEnd(nullptr);
    }
    InstanceManagerDone();
    platform::SetDialogs(nullptr);
    return status;
}
