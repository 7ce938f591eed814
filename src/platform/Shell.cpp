/*
 * Keeps one process-wide Shell pointer: TheShell gives the installed shell, or, while none is
 * installed, an inert one that starts and opens nothing and reports false. ScopedShell installs a
 * shell and puts back the one it found.
 */
#include "platform/Shell.h"

namespace platform {
namespace {

class InertShell : public Shell {
public:
    bool StartProgram(const std::string&, const std::vector<std::string>&, StartedFor) override { return false; }
    bool OpenAddress(const std::string&) override { return false; }
};

// A function-local static, so it is null before any code at all can ask for it.
Shell*& Installed() {
    static Shell* shell = nullptr;
    return shell;
}

}  // namespace

Shell& TheShell() {
    static InertShell inert;
    return Installed() != nullptr ? *Installed() : inert;
}

void SetShell(Shell* shell) { Installed() = shell; }

bool RecordingShell::StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                                  StartedFor startedFor) {
    starts.push_back({program, arguments, startedFor});
    return result;
}

bool RecordingShell::OpenAddress(const std::string& address) {
    addresses.push_back(address);
    return result;
}

// The previous shell is saved before installing; nested scopes must end in reverse order to
// restore each in turn.
ScopedShell::ScopedShell(Shell& shell) : previous_(Installed()) { SetShell(&shell); }

ScopedShell::~ScopedShell() { SetShell(previous_); }

}  // namespace platform
