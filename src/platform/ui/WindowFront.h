#pragma once
// Bringing a program's window to the front when a second start hands it
// files: restored from minimised only (a maximised window stays maximised),
// raised and activated. A box open above the window comes along in front of
// it, so its question is seen and answered first.

#include <cstdint>

class QWidget;

namespace platform {

// time: the X time of the user's action that asked for it, if known (0 when not).
void BringToFront(QWidget* window, uint32_t time = 0);

}  // namespace platform
