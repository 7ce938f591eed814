#include "platform/DisplayPlatform.h"

#include <cstdlib>

namespace platform {

namespace {

std::string Variable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

}  // namespace

SessionEnvironment CurrentSessionEnvironment() {
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"),
            Variable("XDG_SESSION_TYPE")};
}

std::string ChoosePlatform(const SessionEnvironment& env) {
    if (!env.qtPlatform.empty()) return "";
    // Without any display (a headless session, a CI machine) the program
    // still starts and ends normally instead of aborting in the display plugin.
    if (env.display.empty() && env.waylandDisplay.empty()) return "offscreen";
    const bool wayland = !env.waylandDisplay.empty() || env.sessionType == "wayland";
    if (wayland && !env.display.empty()) return "xcb";
    return "";
}

}  // namespace platform
