#pragma once
// A desktop of a test's own: an X server (Xvfb) on a free display with a
// window manager of the test's choice, and what the X server and the window
// manager say about the windows there: the stacking of their frames, the
// window with the keyboard, the active one, titles, programs and frames.
// Clicks and keys go through xdotool, as the user's would. Every program
// that showed a window there ends with the desktop.

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QThread>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

class XDesktop {
public:
    struct Window {
        xcb_window_t id = 0;
        std::string title;
        uint32_t pid = 0;
        bool above = false;   // _NET_WM_STATE_ABOVE
        bool modal = false;   // _NET_WM_STATE_MODAL
        bool hidden = false;  // _NET_WM_STATE_HIDDEN: minimised
        QRect client;        // on the screen
        QRect frame;         // with the window manager's decoration
    };

    // The window managers the tests run under, each as it is started.
    struct Manager {
        const char* name;
        QStringList command;
    };
    static const std::vector<Manager>& Managers() {
        // Those of the desktops that need their session bus get one of their own.
        static const std::vector<Manager> managers = {
            {"openbox", {"openbox", "--sm-disable"}},
            {"mutter", {"dbus-run-session", "mutter", "--x11", "--replace"}},
            {"xfwm4", {"dbus-run-session", "xfwm4", "--replace", "--compositor=off"}},
            {"metacity", {"dbus-run-session", "metacity", "--replace"}},
            {"icewm", {"icewm"}},
        };
        return managers;
    }

    // Starts the server and the window manager and waits for both; Error()
    // says what failed.
    explicit XDesktop(const std::string& home, const Manager& manager = Managers().front(), int width = 1600,
                      int height = 1200) {
        EndsWithTheTest(server_);
        EndsWithTheTest(manager_);
        server_.setProgram(QStringLiteral("Xvfb"));
        QStringList serverArgs = {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                  QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                                  QStringLiteral("-nolisten"), QStringLiteral("tcp")};
        // The screen as a file (XWD) there, for pictures of what the user sees.
        if (const QByteArray shots = qgetenv("PELKO_SCREENSHOTS"); !shots.isEmpty()) {
            screen_ = home + "/screen";
            QDir().mkpath(QString::fromStdString(screen_));
            serverArgs << QStringLiteral("-fbdir") << QString::fromStdString(screen_);
        }
        server_.setArguments(serverArgs);
        server_.start();
        if (!server_.waitForStarted(10000)) {
            error_ = "Xvfb does not start (scripts/install-deps.sh installs it)";
            return;
        }
        // The server writes its display's number once it listens.
        QByteArray number;
        QElapsedTimer timer;
        timer.start();
        while (!number.contains('\n') && !timer.hasExpired(20000) && server_.state() == QProcess::Running) {
            server_.waitForReadyRead(200);
            number += server_.readAllStandardOutput();
        }
        if (!number.contains('\n')) {
            error_ = "Xvfb names no display: " + server_.readAllStandardError().toStdString();
            return;
        }
        display_ = ":" + number.trimmed().toStdString();
        connection_ = xcb_connect(display_.c_str(), nullptr);
        if (xcb_connection_has_error(connection_)) {
            error_ = "no connection to " + display_;
            return;
        }
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        for (const char* name : kAtomNames) atoms_.push_back(Atom(name));

        QProcessEnvironment env = Environment();
        env.insert(QStringLiteral("HOME"), QString::fromStdString(home));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(home + "/.config"));
        manager_.setProcessEnvironment(env);
        // A group of its own, so that the session bus ends with it.
        manager_.setChildProcessModifier([] {
            ::setpgid(0, 0);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        });
        manager_.start(manager.command.front(), manager.command.mid(1));
        const std::string name = manager.name;
        if (!manager_.waitForStarted(10000)) {
            error_ = name + " does not start (scripts/install-deps.sh installs it)";
            return;
        }
        if (!WaitUntil([this] { return !Property(root_, kSupportingWmCheck, XCB_ATOM_WINDOW).empty(); }, 30000)) {
            error_ = name + " does not manage the display";
        }
    }

    ~XDesktop() {
        // Every program with a window here, the viewer that a program
        // started on its own included.
        std::set<uint32_t> pids;
        if (connection_ != nullptr && !xcb_connection_has_error(connection_)) {
            for (const Window& w : Windows()) pids.insert(w.pid);
        }
        for (uint32_t pid : pids) {
            if (pid > 1 && pid != uint32_t(::getpid())) ::kill(pid_t(pid), SIGKILL);
        }
        for (const std::unique_ptr<QProcess>& p : started_) {
            p->kill();
            p->waitForFinished(10000);
        }
        if (connection_ != nullptr) xcb_disconnect(connection_);
        if (manager_.processId() > 0) ::kill(-pid_t(manager_.processId()), SIGKILL);
        for (QProcess* p : {&manager_, &server_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(10000);
        }
    }

    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    const std::string& Error() const { return error_; }

    // With PELKO_SCREENSHOTS set to a folder, the screen as it is now goes
    // there as <name>.xwd.
    void Screenshot(const std::string& name) const {
        const QByteArray shots = qgetenv("PELKO_SCREENSHOTS");
        if (shots.isEmpty() || screen_.empty()) return;
        QFile::remove(QString::fromUtf8(shots) + "/" + QString::fromStdString(name) + ".xwd");
        QFile::copy(QString::fromStdString(screen_ + "/Xvfb_screen0"),
                    QString::fromUtf8(shots) + "/" + QString::fromStdString(name) + ".xwd");
    }
    const std::string& Display() const { return display_; }

    // The environment of a program on this desktop.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), QString::fromStdString(display_));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        for (const char* name : {"WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORMTHEME",
                                 "XAUTHORITY", "DESKTOP_STARTUP_ID"}) {
            env.remove(QString::fromLatin1(name));
        }
        // The X keyboard library hands strndup a name with its length and no
        // terminator, which the sanitizer's strict string checks take for an
        // overflow.
        if (env.contains(QStringLiteral("ASAN_OPTIONS"))) {
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       env.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
        }
        return env;
    }

    // Starts a program that ends with the desktop; its messages go to the
    // test's own.
    QProcess& Start(const QString& program, const QStringList& args, const QProcessEnvironment& env) {
        QProcess& process = *started_.emplace_back(std::make_unique<QProcess>());
        EndsWithTheTest(process);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, args);
        process.waitForStarted(10000);
        return process;
    }

    // The managed windows, bottom to top as the X server stacks their frames
    // (what a window manager says in _NET_CLIENT_LIST_STACKING need not
    // follow its layers).
    std::vector<Window> Windows() {
        std::vector<Window> windows;
        const std::vector<xcb_window_t> frames = Children(root_);
        std::vector<std::pair<size_t, xcb_window_t>> clients;
        for (uint32_t id : Property(root_, kClientList, XCB_ATOM_WINDOW)) {
            const auto at = std::find(frames.begin(), frames.end(), FrameOf(id));
            if (at != frames.end()) clients.emplace_back(size_t(at - frames.begin()), id);
        }
        std::sort(clients.begin(), clients.end());
        for (const auto& [place, id] : clients) {
            Window w;
            w.id = id;
            w.title = Title(id);
            const std::vector<uint32_t> pid = Property(id, kPid, XCB_ATOM_CARDINAL);
            w.pid = pid.empty() ? 0 : pid[0];
            for (uint32_t state : Property(id, kState, XCB_ATOM_ATOM)) {
                w.above = w.above || state == atoms_[kAbove];
                w.modal = w.modal || state == atoms_[kModal];
                w.hidden = w.hidden || state == atoms_[kHidden];
            }
            w.client = ClientRect(id);
            const std::vector<uint32_t> e = Property(id, kFrameExtents, XCB_ATOM_CARDINAL);
            w.frame = e.size() == 4 ? w.client.adjusted(-int(e[0]), -int(e[2]), int(e[1]), int(e[3])) : w.client;
            windows.push_back(w);
        }
        return windows;
    }

    xcb_window_t Active() {
        const std::vector<uint32_t> active = Property(root_, kActiveWindow, XCB_ATOM_WINDOW);
        return active.empty() ? 0 : active[0];
    }

    // The X server's time now, which a launcher hands to the programs it
    // starts (DESKTOP_STARTUP_ID) as the time of the user's click.
    uint32_t ServerTime() {
        if (clock_ == 0) {
            clock_ = xcb_generate_id(connection_);
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_create_window(connection_, XCB_COPY_FROM_PARENT, clock_, root_, -1, -1, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        }
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, clock_, atoms_[kName], atoms_[kUtf8], 8, 0, nullptr);
        xcb_flush(connection_);
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            const bool tick = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == clock_;
            const uint32_t time = tick ? p->time : 0;
            free(event);
            if (tick) return time;
        }
        return 0;
    }

    // The managed window that typed letters reach (the X server's input
    // focus lies in it or on its frame), or 0.
    xcb_window_t Keyboard() {
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> focus(
            xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr), &free);
        if (focus == nullptr || focus->focus == XCB_NONE || focus->focus == root_) return 0;
        const std::vector<uint32_t> clients = Property(root_, kClientList, XCB_ATOM_WINDOW);
        for (xcb_window_t w = focus->focus; w != XCB_NONE && w != root_; w = Parent(w)) {
            if (std::find(clients.begin(), clients.end(), w) != clients.end()) return w;
        }
        for (uint32_t id : clients) {
            if (FrameOf(id) == focus->focus) return id;
        }
        return 0;
    }

    // xdotool with these arguments, on this display.
    bool Tool(const QStringList& args) {
        QProcess tool;
        tool.setProcessEnvironment(Environment());
        tool.start(QStringLiteral("xdotool"), args);
        return tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    }

    bool Click(QPoint at) {
        return Tool({QStringLiteral("mousemove"), QString::number(at.x()),
                     QString::number(at.y()), QStringLiteral("click"), QStringLiteral("1")});
    }
    // Activates the window as a task switcher does.
    bool Activate(xcb_window_t window) {
        return Tool({QStringLiteral("windowactivate"), QString::number(window)});
    }
    // Keys as xdotool names them ("ctrl+o", "Return"), one after the other.
    bool Keys(const QStringList& keys) {
        return Tool(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + keys);
    }
    bool Type(const QString& text) {
        return Tool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
    }

    // What the window shows, read back from the server (a 24-bit screen).
    QImage Shot(xcb_window_t window) {
        const QRect r = ClientRect(window);
        if (r.isEmpty()) return {};
        std::unique_ptr<xcb_get_image_reply_t, decltype(&free)> reply(
            xcb_get_image_reply(connection_,
                                xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                                              uint16_t(r.width()), uint16_t(r.height()), ~0u),
                                nullptr),
            &free);
        if (reply == nullptr || reply->depth != 24 ||
            xcb_get_image_data_length(reply.get()) < r.width() * r.height() * 4) {
            return {};
        }
        return QImage(xcb_get_image_data(reply.get()), r.width(), r.height(), r.width() * 4, QImage::Format_RGB32)
            .copy();
    }

    // Polls every 50 ms until done() or the time is up.
    static bool WaitUntil(const std::function<bool()>& done, int ms) {
        QElapsedTimer timer;
        timer.start();
        while (!done()) {
            if (timer.hasExpired(ms)) return false;
            QThread::msleep(50);
        }
        return true;
    }

private:
    // Ends when the test's process does, also when it dies: nothing the
    // desktop started stays behind.
    static void EndsWithTheTest(QProcess& process) {
        process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    }

    enum AtomIndex {
        kClientList,
        kActiveWindow,
        kName,
        kUtf8,
        kPid,
        kState,
        kAbove,
        kModal,
        kHidden,
        kFrameExtents,
        kSupportingWmCheck,
    };
    static constexpr const char* kAtomNames[] = {
        "_NET_CLIENT_LIST",  "_NET_ACTIVE_WINDOW",  "_NET_WM_NAME",        "UTF8_STRING",
        "_NET_WM_PID",       "_NET_WM_STATE",       "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_MODAL",
        "_NET_WM_STATE_HIDDEN", "_NET_FRAME_EXTENTS", "_NET_SUPPORTING_WM_CHECK",
    };

    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, uint16_t(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_ATOM_NONE;
        free(reply);
        return atom;
    }

    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> Get(xcb_window_t window, AtomIndex property,
                                                                    xcb_atom_t type) {
        return Get(window, atoms_[property], type);
    }
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> Get(xcb_window_t window, xcb_atom_t property,
                                                                    xcb_atom_t type) {
        return {xcb_get_property_reply(connection_, xcb_get_property(connection_, 0, window, property, type, 0, 4096),
                                       nullptr),
                &free};
    }

    std::vector<uint32_t> Property(xcb_window_t window, AtomIndex property, xcb_atom_t type) {
        const auto reply = Get(window, property, type);
        if (reply == nullptr || reply->format != 32) return {};
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    // The children of a window, bottom to top.
    std::vector<xcb_window_t> Children(xcb_window_t window) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr), &free);
        if (tree == nullptr) return {};
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        return {children, children + xcb_query_tree_children_length(tree.get())};
    }

    xcb_window_t Parent(xcb_window_t window) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr), &free);
        return tree == nullptr ? XCB_NONE : tree->parent;
    }

    // The window's frame: its ancestor among the children of the root.
    xcb_window_t FrameOf(xcb_window_t window) {
        for (xcb_window_t parent = Parent(window); parent != XCB_NONE && parent != root_; parent = Parent(window)) {
            window = parent;
        }
        return window;
    }

    // _NET_WM_NAME, else WM_NAME (programs of the X toolkits set only that).
    std::string Title(xcb_window_t window) {
        auto reply = Get(window, kName, atoms_[kUtf8]);
        if (reply == nullptr || reply->format != 8) reply = Get(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        if (reply == nullptr || reply->format != 8) return {};
        return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                size_t(xcb_get_property_value_length(reply.get()))};
    }

    QRect ClientRect(xcb_window_t window) {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr), &free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&free)> origin(
            xcb_translate_coordinates_reply(connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0),
                                            nullptr),
            &free);
        if (geometry == nullptr || origin == nullptr) return {};
        return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
    }

    QProcess server_;
    QProcess manager_;
    std::vector<std::unique_ptr<QProcess>> started_;
    std::string display_;
    std::string screen_;
    std::string error_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_window_t clock_ = 0;
    std::vector<xcb_atom_t> atoms_;
};
