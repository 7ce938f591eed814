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

bool HoldsAbove(const StackedWindow& window, bool anyBoxOpen, bool programActive, bool boxesAbove) {
    if (window.box) return boxesAbove;
    return !anyBoxOpen && (window.staysOnTop || (window.inFrontWhileActive && programActive));
}

}  // namespace platform
