#pragma once
// Tells the window manager how the windows of the program stack, by the rules
// of platform/WindowStackingRules: each box is transient for the window it
// stands on, and the above state goes to the windows that the rules give it.
// Both are set before a window is mapped, so the window manager learns them
// together with the window.

class QApplication;
class QWidget;

namespace platform {

// Watches every window the application shows; installing it twice does nothing.
void KeepWindowsStacked(QApplication& app);

// The window comes in front of the windows that stay on top while its
// program is the active one.
void InFrontWhileActive(QWidget* window);

// A box of the program is open (the splash steps back meanwhile).
bool AnyBoxOpen();

}  // namespace platform
