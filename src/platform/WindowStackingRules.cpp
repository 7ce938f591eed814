#include "platform/WindowStackingRules.h"

#include <algorithm>

namespace platform {

namespace {

// The visible window besides the box of the highest rank, of those the one
// used last.
template <class Rank>
const void* UsedLastOfHighestRank(const WindowsByUse& windows, const void* box, Rank rank) {
    const void* best = nullptr;
    int bestRank = -1;
    for (const StackedWindow& w : windows) {
        if (!w.visible || w.id == box || rank(w) < bestRank) continue;
        best = w.id;
        bestRank = rank(w);
    }
    return best;
}

}  // namespace

const void* WindowBelowBox(const WindowsByUse& windows, const void* box) {
    return UsedLastOfHighestRank(windows, box, [](const StackedWindow& w) { return w.box ? 2 : w.staysOnTop ? 1 : 0; });
}

const void* WindowUsedLast(const WindowsByUse& windows, const void* box) {
    return UsedLastOfHighestRank(windows, box, [](const StackedWindow&) { return 0; });
}

bool AnyBoxOpen(const WindowsByUse& windows) {
    return std::any_of(windows.begin(), windows.end(), [](const StackedWindow& w) { return w.visible && w.box; });
}

namespace {

bool Contains(const Area& a, int x, int y) { return x >= a.x && y >= a.y && x < a.x + a.width && y < a.y + a.height; }

// Both ends of the window's top edge, where its title bar is, lie on the other.
bool TopWithin(const Area& window, const Area& other) {
    return Contains(other, window.x, window.y) && Contains(other, window.x + window.width - 1, window.y);
}

}  // namespace

Area PlacedInSight(Area window, Area onTop, Area screen) {
    if (!TopWithin(window, onTop)) return window;
    const int right = screen.x + screen.width;
    window.x = std::max(screen.x, std::min(onTop.x + onTop.width / 2, right - window.width));
    // No room to stand out on the right: on the left.
    if (window.x + window.width <= onTop.x + onTop.width) window.x = std::max(screen.x, onTop.x - (window.width + 1) / 2);
    return window;
}

bool HoldsAbove(const StackedWindow& window, bool anyBoxOpen, bool inFront, bool boxesAbove, bool givingWay) {
    if (window.box) return boxesAbove;
    return !anyBoxOpen && !givingWay && (window.staysOnTop || (window.inFrontWhileActive && inFront));
}

}  // namespace platform
