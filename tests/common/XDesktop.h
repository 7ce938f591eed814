#pragma once
// A desktop of a test's own: an X server (Xvfb) on a free display with a
// window manager (openbox), and what the window manager says about the
// windows there: their stacking, the active one, titles, programs and
// frames. Clicks and keys go through xdotool, as the user's would. Every
// program that showed a window there ends with the desktop.

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <QElapsedTimer>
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
        bool above = false;  // _NET_WM_STATE_ABOVE
        bool modal = false;  // _NET_WM_STATE_MODAL
        QRect client;        // on the screen
        QRect frame;         // with the window manager's decoration
    };

    // Starts the server and the window manager and waits for both; Error()
    // says what failed.
    XDesktop(const std::string& home, int width = 1600, int height = 1200) {
        EndsWithTheTest(server_);
        EndsWithTheTest(manager_);
        server_.setProgram(QStringLiteral("Xvfb"));
        server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                              QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(width).arg(height),
                              QStringLiteral("-nolisten"), QStringLiteral("tcp")});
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
        manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!manager_.waitForStarted(10000)) {
            error_ = "openbox does not start (scripts/install-deps.sh installs it)";
            return;
        }
        if (!WaitUntil([this] { return !Property(root_, kSupportingWmCheck, XCB_ATOM_WINDOW).empty(); }, 20000)) {
            error_ = "openbox does not manage the display";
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
        for (QProcess* p : {&manager_, &server_}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->kill();
            p->waitForFinished(10000);
        }
    }

    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    const std::string& Error() const { return error_; }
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

    // The managed windows, bottom to top.
    std::vector<Window> Windows() {
        std::vector<Window> windows;
        for (uint32_t id : Property(root_, kClientListStacking, XCB_ATOM_WINDOW)) {
            Window w;
            w.id = id;
            w.title = Title(id);
            const std::vector<uint32_t> pid = Property(id, kPid, XCB_ATOM_CARDINAL);
            w.pid = pid.empty() ? 0 : pid[0];
            for (uint32_t state : Property(id, kState, XCB_ATOM_ATOM)) {
                w.above = w.above || state == atoms_[kAbove];
                w.modal = w.modal || state == atoms_[kModal];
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
        kClientListStacking,
        kActiveWindow,
        kName,
        kUtf8,
        kPid,
        kState,
        kAbove,
        kModal,
        kFrameExtents,
        kSupportingWmCheck,
    };
    static constexpr const char* kAtomNames[] = {
        "_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW", "_NET_WM_NAME",   "UTF8_STRING",
        "_NET_WM_PID",               "_NET_WM_STATE",      "_NET_WM_STATE_ABOVE", "_NET_WM_STATE_MODAL",
        "_NET_FRAME_EXTENTS",        "_NET_SUPPORTING_WM_CHECK",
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
        return {xcb_get_property_reply(connection_,
                                       xcb_get_property(connection_, 0, window, atoms_[property], type, 0, 4096),
                                       nullptr),
                &free};
    }

    std::vector<uint32_t> Property(xcb_window_t window, AtomIndex property, xcb_atom_t type) {
        const auto reply = Get(window, property, type);
        if (reply == nullptr || reply->format != 32) return {};
        const auto* values = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
        return {values, values + xcb_get_property_value_length(reply.get()) / 4};
    }

    std::string Title(xcb_window_t window) {
        const auto reply = Get(window, kName, atoms_[kUtf8]);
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
    std::string error_;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    std::vector<xcb_atom_t> atoms_;
};
