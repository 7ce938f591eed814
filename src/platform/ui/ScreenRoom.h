#pragma once
// How large a window may grow and still lie wholly on its screen.

#include <QSize>

class QWidget;

namespace platform {

// The screen's available area less the window's frame: its own once the
// window manager has framed it, before that the largest frame of the
// program's visible windows, which the same window manager drew.
QSize ScreenRoom(const QWidget& window);

}  // namespace platform
