/*
 * Subtracts the frame the window manager adds from the available area of the window's screen, or
 * the primary screen when it has none.
 */
#include "platform/ui/ScreenRoom.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace platform {

namespace {

// An 810×630 frame around an 800×600 client gives 10×30.
QSize FrameOf(const QWidget& window) { return window.frameGeometry().size() - window.geometry().size(); }

}  // namespace

QSize ScreenRoom(const QWidget& window) {
    const QScreen* screen = window.screen() != nullptr ? window.screen() : QApplication::primaryScreen();
    if (screen == nullptr) return {};
    QSize frame = FrameOf(window);
    if (frame.isEmpty()) {
        for (const QWidget* other : QApplication::topLevelWidgets()) {
            if (other->isVisible()) frame = frame.expandedTo(FrameOf(*other));
        }
    }
    return screen->availableGeometry().size() - frame;
}

}  // namespace platform
