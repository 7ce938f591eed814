// The startup id carries the user's time to a program started for the user.
#include <gtest/gtest.h>

#include "platform/StartupId.h"

namespace {

TEST(StartupIdTest, TheTimeComesBackOutOfTheIdOnlyWhenWhole) {
    const std::string id = platform::StartupIdWithTime("Pelko32", 4711, 3, 4294967295u);
    EXPECT_EQ(id, "Pelko32-4711-3_TIME4294967295");
    EXPECT_EQ(platform::StartupIdTime(id), 4294967295u);
    // Launchers put more before the time; the last one counts.
    EXPECT_EQ(platform::StartupIdTime("xterm/_TIME1/2-3_TIME98765"), 98765u);
    for (const char* none : {"", "Pelko32-1-1", "Pelko32-1-1_TIME", "x_TIME12a", "x_TIME4294967296", "x_TIME-1"}) {
        EXPECT_EQ(platform::StartupIdTime(none), 0u) << none;
    }
}

}  // namespace
