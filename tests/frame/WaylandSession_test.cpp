// Both programs started in a Wayland session that runs an X server beside
// its compositor: they show their windows on the X server, whose window
// managers honour the stacking hints, and leave the choice of platform to
// the programs they start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>

#include <QProcess>
#include <filesystem>
#include <string>

#include "common/XDesktop.h"
#include "platform/TempDir.h"

namespace {

// A Wayland compositor without any screen (weston's headless back end), its
// socket in the given runtime folder.
class HeadlessCompositor {
public:
    HeadlessCompositor(const std::string& runtimeFolder, const std::string& socket) {
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtimeFolder));
        process_.setProcessEnvironment(env);
        process_.start("weston", {"--backend=headless-backend.so", "--no-config",
                                  QString::fromStdString("--socket=" + socket)});
        up_ = process_.waitForStarted(10000) &&
              XDesktop::WaitUntil([&] { return std::filesystem::exists(runtimeFolder + "/" + socket); }, 20000);
    }
    ~HeadlessCompositor() {
        process_.kill();
        process_.waitForFinished(10000);
    }
    HeadlessCompositor(const HeadlessCompositor&) = delete;
    HeadlessCompositor& operator=(const HeadlessCompositor&) = delete;

    bool Up() const { return up_; }

private:
    QProcess process_;
    bool up_ = false;
};

}  // namespace

// The first start: the trainer shows its main window and starts the viewer
// with the first steps, each on the X server.
TEST(WaylandSessionTest, FirstStartShowsBothProgramsOnTheXServer) {
    TempDir dir;
    for (const char* folder : {"home", "config", "data", "cache", "run"}) ::mkdir(dir.Path(folder).c_str(), 0700);
    HeadlessCompositor compositor(dir.Path("run"), "wayland-pelko");
    ASSERT_TRUE(compositor.Up()) << "weston does not start (scripts/install-deps.sh installs it)";
    XDesktop desk(dir.Path("home"));
    ASSERT_EQ(desk.Error(), "");

    QProcessEnvironment env = desk.Environment();
    env.remove("QT_QPA_PLATFORM");
    env.insert("WAYLAND_DISPLAY", "wayland-pelko");
    env.insert("XDG_SESSION_TYPE", "wayland");
    env.insert("HOME", QString::fromStdString(dir.Path("home")));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.Path("config")));
    env.insert("XDG_DATA_HOME", QString::fromStdString(dir.Path("data")));
    env.insert("XDG_CACHE_HOME", QString::fromStdString(dir.Path("cache")));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.Path("run")));
    env.insert("PELKO_REGISTRY", QString::fromStdString(dir.Path("registry.reg")));
    const auto trainer = uint32_t(desk.Start(PELKO_BIN_DIR "/Pelko32", {}, env).processId());

    uint32_t viewer = 0;
    bool mainWindow = false;
    const bool shown = XDesktop::WaitUntil(
        [&] {
            for (const XDesktop::Window& w : desk.Windows()) {
                mainWindow = mainWindow || (w.pid == trainer && w.title == "Pelko32, Version 2.93");
                if (w.pid != trainer && w.title.starts_with("Pelko32 Hilfe")) viewer = w.pid;
            }
            return mainWindow && viewer != 0;
        },
        60000);  // sanitizer builds start slowly
    ASSERT_TRUE(shown) << "main window on X: " << mainWindow << ", viewer on X: " << (viewer != 0);

    const std::string environment = TempDir::Read("/proc/" + std::to_string(viewer) + "/environ");
    EXPECT_EQ(environment.find("QT_QPA_PLATFORM="), std::string::npos) << "the trainer handed on its choice";
    EXPECT_NE(environment.find(std::string("WAYLAND_DISPLAY=wayland-pelko") + '\0'), std::string::npos);
}
