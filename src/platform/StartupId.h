#pragma once
// The startup id that a program hands to a program it starts for the user
// (DESKTOP_STARTUP_ID): it carries the X time of the user's action, which
// window managers take as the time the new program's first window was asked
// for, and so let it come in front with the keyboard.

#include <cstdint>
#include <string>

namespace platform {

// "<program>-<pid>-<serial>_TIME<time>".
std::string StartupIdWithTime(const std::string& program, long pid, unsigned serial, uint32_t time);
// The time in a startup id, or 0 when it carries none.
uint32_t StartupIdTime(const std::string& id);
// The time in this start's DESKTOP_STARTUP_ID, or 0. Taken before the
// application object is made: Qt takes the variable out of the environment.
uint32_t StartupTimeOfThisStart();

}  // namespace platform
