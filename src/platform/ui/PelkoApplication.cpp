#include "platform/ui/PelkoApplication.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "platform/Dialogs.h"
#include "platform/DisplayPlatform.h"
#include "platform/ui/WindowStacking.h"
#include "platform/ui/QtGerman.h"

namespace platform {

namespace {

// Set for the platform plugin only, taken back once it is loaded.
bool platformChosen = false;

// Before the base class loads the platform plugin.
int& PreparePlatform(int& argc) {
    const std::string chosen = ChoosePlatform(CurrentSessionEnvironment());
    platformChosen = !chosen.empty();
    if (platformChosen) setenv("QT_QPA_PLATFORM", chosen.c_str(), 1);
    return argc;
}

}  // namespace

PelkoApplication::PelkoApplication(int& argc, char** argv, const QString& title)
    : QApplication(PreparePlatform(argc), argv) {
    // The programs started from here (the help viewer, a browser for a
    // link) make their own choice.
    if (platformChosen) unsetenv("QT_QPA_PLATFORM");
    SpeakGerman(*this);
    KeepWindowsStacked(*this);
    // Only the name: a display name would be added to every window title.
    setApplicationName(title);
}

bool PelkoApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unbekannte Ausnahme");
    }
    return false;
}

void PelkoApplication::ShowException(const std::string& message) {
    // The box runs its own event loop; a failure inside it must not recurse.
    static bool showing = false;
    if (showing) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return;
    }
    showing = true;
    try {
        Dialogs().ShowException(message);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n%s\n", message.c_str(), e.what());
    }
    showing = false;
}

}  // namespace platform
