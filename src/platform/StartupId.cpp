/*
 * Builds startup ids of the form program-pid-serial_TIME<time> and reads the time back out of one,
 * from a given string or from this start's own environment.
 */
#include "platform/StartupId.h"

#include <charconv>
#include <cstdlib>

namespace platform {

namespace {
constexpr char kTime[] = "_TIME";
}

std::string StartupIdWithTime(const std::string& program, long pid, unsigned serial, uint32_t time) {
    return program + "-" + std::to_string(pid) + "-" + std::to_string(serial) + kTime + std::to_string(time);
}

uint32_t StartupTimeOfThisStart() {
    const char* id = std::getenv("DESKTOP_STARTUP_ID");
    return id != nullptr ? StartupIdTime(id) : 0;
}

uint32_t StartupIdTime(const std::string& id) {
    // The last "_TIME" counts, should the program name contain one too.
    const size_t at = id.rfind(kTime);
    if (at == std::string::npos) return 0;
    // sizeof counts the terminating null, hence the - 1: it steps past the five letters.
    const char* first = id.data() + at + sizeof kTime - 1;
    const char* last = id.data() + id.size();
    uint32_t time = 0;
    const auto [end, error] = std::from_chars(first, last, time);
    // All of the rest must be a number that fits 32 bits: "_TIME123" gives 123, while "_TIME12a"
    // or an overflow gives 0.
    return error == std::errc() && end == last ? time : 0;
}

}  // namespace platform
