/*
 * Checks, row by row, which Qt platform ChoosePlatform picks from a session's environment. It
 * picks xcb wherever an X display exists beside any sign of Wayland, and offscreen when no display
 * variable is set but none was chosen by the user. Every other row, including a user's own
 * QT_QPA_PLATFORM, expects an empty answer.
 */
#include "platform/DisplayPlatform.h"

#include <gtest/gtest.h>

TEST(DisplayPlatformTest, WaylandSessionsRunThroughTheirXServer) {
    struct Case {
        const char* what;
        platform::SessionEnvironment env;  // QT_QPA_PLATFORM, DISPLAY, WAYLAND_DISPLAY, XDG_SESSION_TYPE
        const char* chosen;
    };
    const Case cases[] = {
        {"Wayland session with XWayland", {"", ":0", "wayland-0", "wayland"}, "xcb"},
        {"Wayland display without a session type", {"", ":0", "wayland-0", ""}, "xcb"},
        {"Wayland session type without a Wayland display", {"", ":0", "", "wayland"}, "xcb"},
        {"the user's own choice on Wayland", {"wayland", ":0", "wayland-0", "wayland"}, ""},
        {"the user's own choice on X", {"offscreen", ":0", "", "x11"}, ""},
        {"Wayland without an X server", {"", "", "wayland-0", "wayland"}, ""},
        {"X11 session", {"", ":0", "", "x11"}, ""},
        {"X display alone", {"", ":0", "", ""}, ""},
        {"X display from a text console", {"", ":1", "", "tty"}, ""},
        {"no display at all", {"", "", "", ""}, "offscreen"},
        {"a Wayland session type without any display", {"", "", "", "wayland"}, "offscreen"},
    };
    // Each row's description is streamed into the failure message, so a failing row names itself.
    for (const Case& c : cases) EXPECT_EQ(platform::ChoosePlatform(c.env), c.chosen) << c.what;
}
