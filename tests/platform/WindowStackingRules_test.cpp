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
        bool boxOpen, active, boxesAbove;
        bool above;
    };
    const Case cases[] = {
        {"box at its show or while active", Box(box), true, false, true, true},
        {"box while another program is active", Box(box), true, false, false, false},
        {"window that stays on top", OnTop(wizard), false, false, false, true},
        {"window that stays on top, box open", OnTop(wizard), true, true, true, false},
        {"viewer while active", viewer, false, true, false, true},
        {"viewer while another program is active", viewer, false, false, false, false},
        {"viewer, box open", viewer, true, true, true, false},
        {"main window", Normal(main_), false, true, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::HoldsAbove(c.window, c.boxOpen, c.active, c.boxesAbove), c.above) << c.name;
    }
}

}  // namespace
