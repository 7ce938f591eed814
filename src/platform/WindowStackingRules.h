#pragma once
// The rules by which the windows of one program stack (platform/ui/WindowStacking
// tells them to the window manager):
// - A box (a modal window) is transient for the window it stands on: the box
//   open before it, else the window that stays on top, else any window, each
//   the one used (shown or activated) last. The window manager keeps it
//   above that window whatever is clicked. When it closes, the window used
//   last before it is active again.
// - A box holds the above state from its show on, and after that while its
//   program is the active one: no window that stays on top covers it, of
//   either program, but it gives way while the user works in another program.
// - The other windows hold the above state only while no box of their
//   program is open: a window that stays on top always but while a program
//   the user started from here comes up, a window in front while active
//   (the help viewer) while its program is the active one and a window of
//   another program holds the state.
// - Of two windows in the above state, the one shown or activated last is in
//   front: the window manager raises a window when it is used, and windows
//   take the state again in the order they were used.

#include <vector>

namespace platform {

struct StackedWindow {
    const void* id = nullptr;
    bool visible = false;
    bool box = false;
    bool staysOnTop = false;
    bool inFrontWhileActive = false;
};

// The windows of a program, the one used least recently first.
using WindowsByUse = std::vector<StackedWindow>;

// The window the box stands on, or nothing.
const void* WindowBelowBox(const WindowsByUse& windows, const void* box);
// The visible window used last besides the box, or nothing.
const void* WindowUsedLast(const WindowsByUse& windows, const void* box);

bool AnyBoxOpen(const WindowsByUse& windows);

// A place on the screen: top left corner and size.
struct Area {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// Where a window goes whose title bar would lie within a window that stays
// on top: half of it out to the right of that window, as far as the screen
// goes, or to its left where nothing is left out on the right, so that after
// a click on either a part of the other, its title bar included, is still
// there to click. Else where it is. Kept on the screen.
Area PlacedInSight(Area window, Area onTop, Area screen);

// Whether the window holds the above state. inFront: the program is the
// active one, and a window of another program holds the state (the windows
// in front while active need it only to come in front of that one; a window
// in the above state keeps a new window of another program off the keyboard
// under some window managers). boxesAbove: the boxes hold it (set when a box
// is shown, then whether the program is active). givingWay: the program
// started another one for the user, whose window is not to lie below the
// windows that stay on top; until the user comes back.
bool HoldsAbove(const StackedWindow& window, bool anyBoxOpen, bool inFront, bool boxesAbove, bool givingWay = false);

}  // namespace platform
