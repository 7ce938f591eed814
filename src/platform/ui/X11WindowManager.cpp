#include "platform/ui/X11WindowManager.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace platform::x11 {

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp != nullptr ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_window_t Root(xcb_connection_t* c) { return xcb_setup_roots_iterator(xcb_get_setup(c)).data->root; }

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr), &free);
    return reply != nullptr ? reply->atom : XCB_ATOM_NONE;
}

std::vector<uint32_t> Property(xcb_connection_t* c, xcb_window_t window, const char* name, xcb_atom_t type) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, Atom(c, name), type, 0, 1024), nullptr), &free);
    if (reply == nullptr || reply->format != 32) return {};
    const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

bool Has(const std::vector<uint32_t>& values, uint32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// The window manager manages the window (shown or minimised).
bool Managed(xcb_connection_t* c, xcb_window_t window) {
    const xcb_atom_t state = Atom(c, "WM_STATE");
    const std::vector<uint32_t> values = Property(c, window, "WM_STATE", state);
    constexpr uint32_t kNormal = 1, kIconic = 3;
    return !values.empty() && (values[0] == kNormal || values[0] == kIconic);
}

xcb_window_t ActiveWindow(xcb_connection_t* c) {
    const std::vector<uint32_t> active = Property(c, Root(c), "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return active.empty() ? XCB_NONE : active[0];
}

// A message to the window manager about the window, as the freedesktop
// hints ask for it.
void Ask(xcb_connection_t* c, xcb_window_t window, const char* type, std::initializer_list<uint32_t> data) {
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = Atom(c, type);
    std::copy(data.begin(), data.end(), event.data.data32);
    xcb_send_event(c, 0, Root(c), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&event));
    xcb_flush(c);
}

constexpr uint32_t kFromApplication = 1;
constexpr uint32_t kFromPager = 2;

bool Supports(xcb_connection_t* c, const char* hint) {
    return Has(Property(c, Root(c), "_NET_SUPPORTED", XCB_ATOM_ATOM), Atom(c, hint));
}

// The window's frame: its ancestor that is a child of the root.
xcb_window_t TopLevel(xcb_connection_t* c, xcb_window_t window) {
    for (int depth = 0; depth < 8; ++depth) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr), &free);
        if (tree == nullptr || tree->parent == XCB_NONE || tree->parent == tree->root) return window;
        window = tree->parent;
    }
    return window;
}

// The first window lies above the second on the screen.
bool LiesAbove(xcb_connection_t* c, xcb_window_t upper, xcb_window_t lower) {
    upper = TopLevel(c, upper);
    lower = TopLevel(c, lower);
    std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
        xcb_query_tree_reply(c, xcb_query_tree(c, Root(c)), nullptr), &free);
    if (tree == nullptr) return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const xcb_window_t* end = children + xcb_query_tree_children_length(tree.get());
    // Bottom to top.
    return std::find(std::find(children, end, lower), end, upper) != end;
}

// The X event of the given type that Qt's native event filter hands over,
// or null for any other.
template <class Event>
const Event* EventOf(const QByteArray& eventType, const void* message, uint8_t type) {
    if (eventType != "xcb_generic_event_t") return nullptr;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != type) return nullptr;
    return reinterpret_cast<const Event*>(event);
}

// Stacks the window above or below the sibling (none: on top or at the
// bottom) as a pager asks it, where the window manager lists that request: a
// program's own request to restack may be held back. Elsewhere a plain
// configure request without the sibling, which some window managers take
// for a raise when it names one; window managers cannot tell it from a
// request of the window's own program.
void Restack(xcb_connection_t* c, xcb_window_t window, xcb_window_t sibling, uint32_t mode) {
    if (Supports(c, "_NET_RESTACK_WINDOW")) {
        Ask(c, window, "_NET_RESTACK_WINDOW", {kFromPager, sibling, mode});
        return;
    }
    const uint32_t values[] = {mode};
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, values);
    xcb_flush(c);
}

// The active window comes just above the window where it lies below it.
bool RaiseOver(xcb_connection_t* c, xcb_window_t active, xcb_window_t window) {
    // Never lower it: some window managers put the window at the bottom.
    if (active == XCB_NONE || active == window || !LiesAbove(c, window, active)) return false;
    // Just above the window: a plain raise makes some window managers ask
    // attention for the active window.
    Restack(c, active, window, XCB_STACK_MODE_ABOVE);
    return true;
}

}  // namespace

std::optional<bool> HeldAbove(const QWindow* window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window->handle() == nullptr || !Managed(c, xcb_window_t(window->winId()))) return std::nullopt;
    return Has(Property(c, xcb_window_t(window->winId()), "_NET_WM_STATE", XCB_ATOM_ATOM),
               Atom(c, "_NET_WM_STATE_ABOVE"));
}

void RequestAbove(const QWindow* window, bool above) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window->handle() == nullptr) return;
    const auto id = xcb_window_t(window->winId());
    Ask(c, id, "_NET_WM_STATE", {above ? 1u : 0u, Atom(c, "_NET_WM_STATE_ABOVE"), 0, kFromApplication});
    // A window manager that keeps the layers of the older _WIN_ hints as well
    // may ignore the state given up on a dialog that stands on another
    // window, but moves it to the normal layer when asked for that.
    if (!above && Has(Property(c, Root(c), "_WIN_PROTOCOLS", XCB_ATOM_ATOM), Atom(c, "_WIN_LAYER"))) {
        constexpr uint32_t kNormalLayer = 4;
        Ask(c, id, "_WIN_LAYER", {kNormalLayer, XCB_CURRENT_TIME});
    }
}

bool OtherProgramAbove() {
    xcb_connection_t* c = Connection();
    if (c == nullptr) return false;
    const xcb_atom_t above = Atom(c, "_NET_WM_STATE_ABOVE");
    const xcb_atom_t hidden = Atom(c, "_NET_WM_STATE_HIDDEN");
    for (uint32_t w : Property(c, Root(c), "_NET_CLIENT_LIST", XCB_ATOM_WINDOW)) {
        const std::vector<uint32_t> pid = Property(c, w, "_NET_WM_PID", XCB_ATOM_CARDINAL);
        if (!pid.empty() && pid[0] == uint32_t(::getpid())) continue;
        const std::vector<uint32_t> state = Property(c, w, "_NET_WM_STATE", XCB_ATOM_ATOM);
        if (Has(state, above) && !Has(state, hidden)) return true;
    }
    return false;
}

void SetUserTime(const QWindow* window, uint32_t time) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window->handle() == nullptr) return;
    const auto id = xcb_window_t(window->winId());
    // Where the window manager looks for it.
    const std::vector<uint32_t> timeWindow = Property(c, id, "_NET_WM_USER_TIME_WINDOW", XCB_ATOM_WINDOW);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, timeWindow.empty() ? id : timeWindow[0], Atom(c, "_NET_WM_USER_TIME"),
                        XCB_ATOM_CARDINAL, 32, 1, &time);
    xcb_flush(c);
}

bool Activate(const QWindow* window, uint32_t time) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window->handle() == nullptr) return false;
    SetUserTime(window, time);
    Ask(c, xcb_window_t(window->winId()), "_NET_ACTIVE_WINDOW", {kFromApplication, time, XCB_NONE});
    return true;
}

void StandBelowActive(const QWindow* window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window->handle() == nullptr) return;
    const auto id = xcb_window_t(window->winId());
    xcb_window_t active = ActiveWindow(c);
    if (active == id) return;
    if (active != XCB_NONE && !Supports(c, "_NET_RESTACK_WINDOW")) {
        // A configure request of the window with a sibling is taken for a
        // raise there.
        RaiseOver(c, active, id);
        return;
    }
    // Below the window a box stands on, with its boxes: window managers keep
    // a box together with its window.
    for (int depth = 0; depth < 8 && active != XCB_NONE; ++depth) {
        const std::vector<uint32_t> owner = Property(c, active, "WM_TRANSIENT_FOR", XCB_ATOM_WINDOW);
        if (owner.empty() || owner[0] == XCB_NONE || owner[0] == Root(c) || owner[0] == id) break;
        active = owner[0];
    }
    // On top when no window is active.
    Restack(c, id, active, active == XCB_NONE ? XCB_STACK_MODE_ABOVE : XCB_STACK_MODE_BELOW);
}

bool Restore(const QWindow* window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window->handle() == nullptr) return false;
    Ask(c, xcb_window_t(window->winId()), "_NET_ACTIVE_WINDOW", {kFromPager, XCB_CURRENT_TIME, XCB_NONE});
    return true;
}

void Raise(const QWindow* window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window->handle() == nullptr) return;
    // Some window managers hold back a program's own raise of a window used
    // before the active one.
    Restack(c, xcb_window_t(window->winId()), XCB_NONE, XCB_STACK_MODE_ABOVE);
}

bool RaiseActiveOver(const QWindow* window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr || window->handle() == nullptr) return false;
    return RaiseOver(c, ActiveWindow(c), xcb_window_t(window->winId()));
}

std::optional<bool> IsActive(const QWindow* window) {
    xcb_connection_t* c = Connection();
    if (c == nullptr) return std::nullopt;
    return window->handle() != nullptr && ActiveWindow(c) == xcb_window_t(window->winId());
}

std::optional<KeyboardOffer> KeyboardOfferIn(const QByteArray& eventType, const void* message) {
    xcb_connection_t* c = Connection();
    const auto* m = EventOf<xcb_client_message_event_t>(eventType, message, XCB_CLIENT_MESSAGE);
    if (c == nullptr || m == nullptr) return std::nullopt;
    static const xcb_atom_t protocols = Atom(c, "WM_PROTOCOLS");
    static const xcb_atom_t takeFocus = Atom(c, "WM_TAKE_FOCUS");
    if (m->format != 32 || m->type != protocols || m->data.data32[0] != takeFocus) return std::nullopt;
    return KeyboardOffer{m->window, m->data.data32[1]};
}

std::optional<KeyboardOffer> StateChangeIn(const QByteArray& eventType, const void* message) {
    xcb_connection_t* c = Connection();
    const auto* p = EventOf<xcb_property_notify_event_t>(eventType, message, XCB_PROPERTY_NOTIFY);
    if (c == nullptr || p == nullptr) return std::nullopt;
    static const xcb_atom_t state = Atom(c, "WM_STATE");
    if (p->atom != state) return std::nullopt;
    return KeyboardOffer{p->window, p->time};
}

}  // namespace platform::x11
