#pragma once
// What the window manager holds about the program's windows, and the
// requests to it that Qt makes without the user's time or not at all,
// through the X protocol. Off X (Qt's offscreen platform, Wayland) each
// reads nothing and asks nothing.

#include <cstdint>
#include <optional>

class QByteArray;
class QWindow;

namespace platform::x11 {

// The window's above state as the window manager holds it; nothing while the
// window manager does not manage the window (before its map) or off X.
std::optional<bool> HeldAbove(const QWindow* window);
// Asks the window manager to give a managed window the above state or take it away.
void RequestAbove(const QWindow* window, bool above);
// A window of another program that is not minimised holds the above state.
bool OtherProgramAbove();

// Asks the window manager to activate the window as on the user's action at
// time (an X timestamp): window managers that hold back requests without the
// user's time grant this one. False off X.
bool Activate(const QWindow* window, uint32_t time);
// Tells the window manager that the user's last action in the window was at
// time (before its map: the action that asked for it).
void SetUserTime(const QWindow* window, uint32_t time);
// Stacks a mapped window just below the active window, of whichever
// program, without activating it; on top when no window is active. Where
// the window manager lists no _NET_RESTACK_WINDOW, the active window is
// raised over it instead.
void StandBelowActive(const QWindow* window);
// Restores a minimised window and raises it, as a pager asks it: window
// managers grant that also to a window that cannot take the keyboard, which
// some leave minimised on its own map request. False off X.
bool Restore(const QWindow* window);
// Raises a mapped window, asking nothing about the keyboard (xfwm4 offers
// it to the window all the same).
void Raise(const QWindow* window);
// Stacks the active window, of whichever program, just above the window
// (which came up without the keyboard) when it lies below it: window
// managers that put such a window on top follow no request of it to stack
// lower, but this one. False when the window lies below the active one or
// none is active.
bool RaiseActiveOver(const QWindow* window);
// The window is the active one, as the window manager says; nothing off X.
std::optional<bool> IsActive(const QWindow* window);

// The window manager offers a window the keyboard (WM_TAKE_FOCUS), which a
// window that does not take it by itself gets as an event.
struct KeyboardOffer {
    uintptr_t window = 0;
    uint32_t time = 0;
};
std::optional<KeyboardOffer> KeyboardOfferIn(const QByteArray& eventType, const void* message);
// The window manager maps, minimises or unmaps a window (its WM_STATE
// changes), at that X time.
std::optional<KeyboardOffer> StateChangeIn(const QByteArray& eventType, const void* message);

}  // namespace platform::x11
