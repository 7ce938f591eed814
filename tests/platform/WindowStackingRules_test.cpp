// Which window a box stands on and which windows hold the above state, for
// the cases the programs under a window manager do not all reach: boxes
// opened from boxes, hidden windows, two windows that stay on top.
#include <gtest/gtest.h>

#include "platform/WindowStackingRules.h"

namespace {

using platform::StackedWindow;
using platform::WindowsByUse;

const char main_[] = "main", wizard[] = "wizard", editor[] = "editor", box[] = "box", inner[] = "inner";

StackedWindow Normal(const char* id) { return {id, true, false, false, false}; }
StackedWindow OnTop(const char* id, bool visible = true) { return {id, visible, false, true, false}; }
StackedWindow Box(const char* id) { return {id, true, true, false, false}; }

TEST(WindowStackingRulesTest, ABoxStandsOnTheBoxBeforeItElseOnAWindowThatStaysOnTopElseOnAny) {
    struct Case {
        const char* name;
        WindowsByUse windows;  // the one used least recently first
        const void* standsOn;
        const void* cameFrom;
    };
    const Case cases[] = {
        {"the main window used after the wizard", {OnTop(wizard), Normal(main_), Box(box)}, wizard, main_},
        {"two windows that stay on top", {OnTop(editor), OnTop(wizard), Normal(main_), Box(box)}, wizard, main_},
        {"a hidden wizard", {Normal(main_), OnTop(editor), OnTop(wizard, false), Box(box)}, editor, editor},
        {"a box from a box", {OnTop(wizard), Box(box), Normal(main_), Box(inner)}, box, main_},
        {"nothing else shown", {Box(box)}, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::WindowBelowBox(c.windows, c.windows.back().id), c.standsOn) << c.name;
        EXPECT_EQ(platform::WindowUsedLast(c.windows, c.windows.back().id), c.cameFrom) << c.name;
    }
}

TEST(WindowStackingRulesTest, OnlyTheBoxesHoldTheAboveStateWhileABoxIsOpen) {
    const StackedWindow viewer{"viewer", true, false, false, true};
    struct Case {
        const char* name;
        StackedWindow window;
        bool boxOpen, inFront, boxesAbove;
        bool above;
        bool givingWay = false;
    };
    const Case cases[] = {
        {"box at its show or while active", Box(box), true, false, true, true},
        {"box while another program is active", Box(box), true, false, false, false},
        {"window that stays on top", OnTop(wizard), false, false, false, true},
        {"window that stays on top, box open", OnTop(wizard), true, true, true, false},
        {"viewer while active, another program's window above", viewer, false, true, false, true},
        {"viewer while another program is active, or none above", viewer, false, false, false, false},
        {"viewer, box open", viewer, true, true, true, false},
        {"main window", Normal(main_), false, true, true, false},
        {"window that stays on top, another program started", OnTop(wizard), false, true, false, false, true},
        {"box, another program started", Box(box), true, true, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::HoldsAbove(c.window, c.boxOpen, c.inFront, c.boxesAbove, c.givingWay), c.above) << c.name;
    }
}

}  // namespace

namespace {

using platform::Area;

bool operator==(const Area& a, const Area& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

// A window whose title bar would open inside a window that stays on top
// stands half out of it, to the right where there is room, else to the left;
// other windows stay.
TEST(WindowStackingRulesTest, AWindowWithItsTitleInsideAWindowOnTopStandsHalfOutOfIt) {
    const Area screen{0, 0, 1920, 1200};
    const Area wizard{777, 582, 646, 361};
    struct Case {
        Area window;
        Area expected;
    };
    const Case cases[] = {
        {{825, 600, 550, 320}, {1100, 600, 550, 320}},  // to the right
        {{825, 657, 550, 320}, {1100, 657, 550, 320}},  // its foot out below
        {{825, 950, 550, 320}, {825, 950, 550, 320}},   // below it
        {{1000, 600, 550, 320}, {1000, 600, 550, 320}}, // its title half out
        {{0, 0, 300, 200}, {0, 0, 300, 200}},           // elsewhere
        {{777, 582, 646, 361}, {1100, 582, 646, 361}},  // just as large
    };
    for (const Case& c : cases) {
        const Area placed = platform::PlacedInSight(c.window, wizard, screen);
        EXPECT_TRUE(placed == c.expected) << c.window.x << " -> " << placed.x;
    }
    // Little room on the right: as far as the screen goes; none: to the left.
    EXPECT_TRUE(platform::PlacedInSight({825, 600, 550, 320}, wizard, {0, 0, 1600, 1200}) ==
                (Area{1050, 600, 550, 320}));
    EXPECT_TRUE(platform::PlacedInSight({1500, 100, 400, 200}, {1400, 50, 520, 400}, screen) ==
                (Area{1200, 100, 400, 200}));
}

}  // namespace
