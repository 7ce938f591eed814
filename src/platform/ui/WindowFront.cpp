/*
 * Restores, raises and activates a window, then raises and activates the active modal box over it.
 */
#include "platform/ui/WindowFront.h"

#include <QApplication>
#include <QWidget>

#include "platform/ui/WindowStacking.h"

namespace platform {

void BringToFront(QWidget* window, uint32_t time) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    ActivateForUser(window, time);
    // Last, so the box ends in front.
    if (QWidget* box = QApplication::activeModalWidget(); box != nullptr && box != window) {
        box->raise();
        ActivateForUser(box, time);
    }
}

}  // namespace platform
