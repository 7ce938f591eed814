#pragma once
// Which of Qt's platforms the programs draw through. Their windows stack by
// the hints an X11 window manager honours; a Wayland compositor keeps no
// window on top for a program and lets none activate its windows, so on a
// Wayland session they run through its X server (XWayland).

#include <string>

namespace platform {

// The variables the choice depends on; an empty value counts as unset.
struct SessionEnvironment {
    std::string qtPlatform;      // QT_QPA_PLATFORM: the user's own choice
    std::string display;         // DISPLAY
    std::string waylandDisplay;  // WAYLAND_DISPLAY
    std::string sessionType;     // XDG_SESSION_TYPE
};

SessionEnvironment CurrentSessionEnvironment();

// The platform to ask Qt for, or "" to leave Qt's own choice.
std::string ChoosePlatform(const SessionEnvironment& env);

}  // namespace platform
