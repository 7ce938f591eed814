#pragma once
// Tells the window manager how the windows of the program stack, by the rules
// of platform/WindowStackingRules: each box is transient for the window it
// stands on, and the above state goes to the windows that the rules give it.
// Both are set before a window is mapped, so the window manager learns them
// together with the window; later changes are compared with what the window
// manager holds.

#include <cstdint>

class QApplication;
class QWidget;

namespace platform {

// Watches every window the application shows; installing it twice does nothing.
void KeepWindowsStacked(QApplication& app);

// The window comes in front of the windows that stay on top while its
// program is the active one.
void InFrontWhileActive(QWidget* window);

// The window stays on top, or no longer; changed at once, without showing
// the window anew.
void StaysOnTop(QWidget* window, bool on);

// Brings the window into sight without the keyboard: restored when
// minimised, raised when covered, and the window the user works in kept over
// it (stacked just below that one at its show, when it is not shown yet).
// Unless the user works in it, it cannot take the keyboard, whatever the
// window manager, until the user turns to it with a click into it or on its
// frame.
void BringIntoSight(QWidget* window);

// The user starts another program from here: the windows that stay on top
// give up the above state until the user comes back to the program. Window
// managers with focus-stealing prevention keep a new window that a window in
// the above state covers off the keyboard, and below that window.
void GiveWayToAProgramStarted();

// The user started the program with an action at that X time (handed over
// by the program that started it, DESKTOP_STARTUP_ID); the windows it shows
// before the user's first key or click in it tell the window manager, which
// then lets them come in front with the keyboard.
void StartedAt(uint32_t time);

// The X time of the user's last key or button press in the program, or 0.
uint32_t UserTime();
// Gives the window the keyboard as on the user's action at time (0: not
// known).
void ActivateForUser(QWidget* window, uint32_t time = 0);

// A box of the program is open (the splash steps back meanwhile).
bool AnyBoxOpen();

}  // namespace platform
