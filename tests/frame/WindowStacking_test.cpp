// Both programs as a user meets them under the window managers users run
// (on Xvfb): on every road to a box, or to a window the user is to work in,
// that window is in front with the keyboard when it shows, and again after a
// click on each other window of both programs and of another program; a box
// stays above the windows of its program whatever is clicked; and when it
// closes, the window it came from has the keyboard again. What counts is
// what the X server says: the stacking of the frames and the window that
// typed letters reach.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "common/XDesktop.h"
#include "documents/DocumentTestFiles.h"
#include "documents/LoadSave.h"
#include "documents/VocabDocument.h"
#include "platform/Registry.h"
#include "platform/TempDir.h"

namespace {

using Window = XDesktop::Window;
using Manager = XDesktop::Manager;

constexpr char kMainWindow[] = "Pelko32, Version 2.93";
constexpr char kSplash[] = "Pelko32";
constexpr char kWizard[] = "Neue Datei... / Dateien öffnen...";
constexpr char kViewer[] = "Pelko32 Hilfe*";
constexpr char kEditor[] = "Editieren/Eingeben*";
constexpr char kOtherProgram[] = "Anderes Programm";
constexpr int kShowMs = 60000;    // sanitizer builds start slowly
constexpr int kSettleMs = 15000;  // the window manager and the programs restacking

// A title, or its beginning when the pattern ends in "*".
bool Matches(const std::string& title, const std::string& pattern) {
    if (!pattern.empty() && pattern.back() == '*') return title.starts_with(pattern.substr(0, pattern.size() - 1));
    return title == pattern;
}

// What the X server and the window manager say.
struct Seen {
    std::vector<Window> windows;  // bottom to top
    xcb_window_t keyboard = 0;
    xcb_window_t active = 0;
};

Seen Look(XDesktop& desk) { return {desk.Windows(), desk.Keyboard(), desk.Active()}; }

std::string Describe(const Seen& seen) {
    std::ostringstream text;
    text << "stacking, bottom to top:\n";
    for (const Window& w : seen.windows) {
        const QRect& f = w.frame;
        text << "  \"" << w.title << "\" pid " << w.pid << " at " << f.x() << "," << f.y() << " " << f.width() << "x"
             << f.height() << (w.above ? " above" : "") << (w.modal ? " modal" : "") << (w.hidden ? " hidden" : "")
             << (w.id == seen.active ? " ACTIVE" : "") << (w.id == seen.keyboard ? " KEYBOARD" : "") << "\n";
    }
    return text.str();
}

// The box of the window's program that the user must answer first, if any.
const Window* BoxOf(const std::vector<Window>& windows, uint32_t pid) {
    const Window* box = nullptr;
    for (const Window& w : windows) {
        if (w.modal && w.pid == pid) box = &w;
    }
    return box;
}

// Where a window the user works in stands: it has the keyboard, and no
// window lies above it; only windows that stay on top may lie above the
// trainer's main window, which does not.
std::string NotInFront(const Seen& seen, const Window& front) {
    if (seen.keyboard != front.id) return "the keyboard is not in \"" + front.title + "\"";
    bool above = false;
    for (const Window& w : seen.windows) {
        if (above && !w.hidden && !(Matches(front.title, kMainWindow) && w.above)) {
            return "\"" + w.title + "\" lies above \"" + front.title + "\"";
        }
        above = above || w.id == front.id;
    }
    if (!above) return "\"" + front.title + "\" is gone";
    return "";
}

// A box lies above every window of its program.
std::string BoxBelowItsProgram(const std::vector<Window>& windows) {
    for (size_t i = 0; i < windows.size(); ++i) {
        if (!windows[i].modal) continue;
        for (size_t j = i + 1; j < windows.size(); ++j) {
            if (windows[j].pid == windows[i].pid && !windows[j].modal) {
                return "\"" + windows[j].title + "\" lies above its box \"" + windows[i].title + "\"";
            }
        }
    }
    return "";
}

class Session;

// Thrown when a window of the road does not show: the road ends there.
struct RoadBlocked {};

struct Road {
    const char* name;
    // Options and files before the programs start.
    std::function<void(Session&)> prepare;
    // Starts the programs and acts until the window is up.
    std::function<void(Session&)> drive;
    const char* front;  // the window in front with the keyboard
    QStringList close;  // keys that close it, if any...
    const char* backTo = nullptr;  // ...after which this window has the keyboard
    const char* inSight = nullptr;  // a window brought into sight beside it
};

class Session {
public:
    Session(const Road& road, const Manager& manager) : desk(dir.Path("home"), manager), road_(road) {
        for (const char* folder : {"home", "config", "data", "cache", "run"}) {
            ::mkdir(dir.Path(folder).c_str(), 0700);
        }
        setenv("PELKO_REGISTRY", registry_.c_str(), 1);
        // No box at the end of the splash: every folder and file it checks exists.
        Optionen.StandardArbeitsverzeichnis = dir.Path() + "/";
        Optionen.Settings.VorlagenVerzeichnis = dir.Path();
        Optionen.Abfragen.BeepBeiFehler = false;
        Optionen.Settings.ShowWizAtStartUp = false;
        Optionen.BeimStartLeereDatei = false;
        // Down to the right, so the viewer (at the top left) leaves the title
        // bars of the trainer's windows in sight, which stand in its middle.
        Optionen.Settings.HauptfensterStatus = 1;
        Optionen.Settings.HauptfensterX = 620;
        Optionen.Settings.HauptfensterY = 380;
        Optionen.Settings.HauptfensterBreite = 960;
        Optionen.Settings.HauptfensterHoehe = 780;
    }
    ~Session() { unsetenv("PELKO_REGISTRY"); }

    // ---- setting up

    std::string File(const std::string& name, const std::string& readPassword = {}) {
        auto data = std::make_unique<VocabularyFileData>();
        for (auto& e : data->Entries) VocabDocument::ClearEntry(e);
        data->Entries[1] = MakeEntry("house", "Haus");
        data->Entries[2] = MakeEntry("tree", "Baum");
        data->ReadPassword = readPassword;
        EXPECT_EQ(SaveVocabularyFile(dir.Path(name), *data, 15, FileFormatOptions{}), "");
        return dir.Path(name);
    }
    std::string ProtectedFile() { return File("geheim.plk", "geheim"); }

    void KeepViewerInFront() { viewerInFront_ = true; }
    // The options as no start has left them yet.
    void FirstStart() { firstStart_ = true; }

    QProcessEnvironment Environment() const {
        QProcessEnvironment env = desk.Environment();
        env.insert("HOME", QString::fromStdString(dir.Path("home")));
        env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.Path("config")));
        env.insert("XDG_DATA_HOME", QString::fromStdString(dir.Path("data")));
        env.insert("XDG_CACHE_HOME", QString::fromStdString(dir.Path("cache")));
        env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.Path("run")));
        env.insert("PELKO_REGISTRY", QString::fromStdString(registry_));
        return env;
    }

    // ---- driving

    // The programs as a launcher starts them on the user's click.
    void StartPelko(const QStringList& args = {}, const QProcessEnvironment& env = {}) {
        SaveOptions();
        desk.Start(PELKO_BIN_DIR "/Pelko32", args, Launched(env.isEmpty() ? Environment() : env));
    }
    void StartViewer(const QStringList& args = {}) {
        SaveOptions();
        desk.Start(PELKO_BIN_DIR "/PelkoHelp", args, Launched(Environment()));
    }
    // Another program's window over the top left, where the viewer stands,
    // with the keyboard.
    void StartOtherProgram() {
        desk.Start("xmessage",
                   {"-title", kOtherProgram, "-geometry", "700x500+40+30", "-xrm", "*input: true", kOtherProgram},
                   Environment());
        const Window other = Up(kOtherProgram);
        // A window manager busy with a loaded machine may map it without the
        // keyboard; the user then clicks into it.
        const bool given = XDesktop::WaitUntil(
            [&] {
                const Seen seen = Look(desk);
                const std::optional<Window> front = Find(seen.windows, kOtherProgram);
                return front.has_value() && NotInFront(seen, *front).empty();
            },
            kSettleMs);
        if (!given) ClickOn(other);
        ExpectInFront(kOtherProgram);
    }

    // The window once it is shown.
    Window Up(const std::string& title) {
        std::optional<Window> found;
        const bool up = XDesktop::WaitUntil(
            [&] {
                found = Find(desk.Windows(), title);
                return found.has_value();
            },
            kShowMs);
        if (!up) {
            ADD_FAILURE() << "\"" << title << "\" did not show\n" << Describe(Look(desk));
            throw RoadBlocked();
        }
        return *found;
    }

    void Keys(const QStringList& keys) { EXPECT_TRUE(desk.Keys(keys)) << keys.join(' ').toStdString(); }
    void Type(const QString& text) { EXPECT_TRUE(desk.Type(text)); }

    // A click on a point of the window that nothing covers: on its title
    // bar, or, on a window that a box blocks, anywhere in it. Covered all
    // over, it is activated as a task switcher does, if that may be.
    void ClickOn(const Window& target, bool orSwitch = false) {
        const Seen seen = Look(desk);
        if (const std::optional<QPoint> at = PointInSight(seen.windows, target)) {
            ASSERT_TRUE(desk.Click(*at));
            return;
        }
        ASSERT_TRUE(orSwitch) << "no point of \"" << target.title << "\" is in sight\n" << Describe(seen);
        ASSERT_TRUE(desk.Activate(target.id));
    }

    // The window is in front with the keyboard, and stays so.
    void ExpectInFront(const std::string& title) {
        ExpectInFront([&](const std::vector<Window>& windows) { return Find(windows, title); }, title);
    }
    void ExpectInFront(xcb_window_t id, const std::string& title) {
        ExpectInFront(
            [&](const std::vector<Window>& windows) -> std::optional<Window> {
                for (const Window& w : windows) {
                    if (w.id == id) return w;
                }
                return std::nullopt;
            },
            title);
    }

    // The splash, until it goes, lies above the main window whenever both
    // are up (judged by the last look, once it has been gone a while: it is
    // shown anew when the main window shows).
    void ExpectSplashAboveTheMainWindow() {
        std::string fault = "the splash and the main window were never up together";
        QElapsedTimer gone;
        XDesktop::WaitUntil(
            [&] {
                const Seen seen = Look(desk);
                const std::optional<Window> splash = Find(seen.windows, kSplash);
                const std::optional<Window> main = Find(seen.windows, kMainWindow);
                if (splash.has_value() && main.has_value()) {
                    fault = Place(seen.windows, splash->id) > Place(seen.windows, main->id)
                                ? ""
                                : "the splash lies below the main window\n" + Describe(seen);
                }
                if (splash.has_value() || !main.has_value()) {
                    gone.invalidate();
                } else if (!gone.isValid()) {
                    gone.start();
                }
                return gone.isValid() && gone.hasExpired(1000);
            },
            kShowMs);
        EXPECT_EQ(fault, "");
    }

    // The window has been brought into sight: not minimised, above the
    // other program's window.
    void ExpectInSight(const std::string& title) {
        std::string fault;
        auto check = [&] {
            const Seen seen = Look(desk);
            const std::optional<Window> window = Find(seen.windows, title);
            const std::optional<Window> other = Find(seen.windows, kOtherProgram);
            fault.clear();
            if (!window.has_value()) {
                fault = "\"" + title + "\" is not shown";
            } else if (window->hidden) {
                fault = "\"" + title + "\" is minimised";
            } else if (other.has_value() && Place(seen.windows, other->id) > Place(seen.windows, window->id)) {
                fault = "\"" + title + "\" lies below \"" + kOtherProgram + "\"";
            }
            if (!fault.empty()) fault += "\n" + Describe(seen);
            return fault.empty();
        };
        XDesktop::WaitUntil(check, kSettleMs);
        EXPECT_EQ(fault, "");
    }

    // The road: the window in front at its show and after a click on each
    // other window, then closed.
    void Walk() {
        try {
            road_.drive(*this);
        } catch (const RoadBlocked&) {
            return;
        }
        if (::testing::Test::HasFatalFailure()) return;
        ExpectInFront(road_.front);
        if (road_.inSight != nullptr) ExpectInSight(road_.inSight);
        Shot("shown");
        const std::vector<Window> shown = desk.Windows();
        for (const Window& target : shown) {
            if (Matches(target.title, road_.front) || target.hidden) continue;
            SCOPED_TRACE("after a click on \"" + target.title + "\"");
            ClickOn(target, true);
            if (::testing::Test::HasFatalFailure()) return;
            // The box that blocks the window comes, else the window itself.
            const std::vector<Window> now = desk.Windows();
            if (const Window* box = BoxOf(now, target.pid)) {
                ExpectInFront(box->id, box->title);
            } else {
                ExpectInFront(target.id, target.title);
            }
            Shot("clicked-" + std::to_string(&target - shown.data()));
            // And back to the window of the road: a window that is no box
            // must stay within reach of a click.
            for (const Window& w : now) {
                if (Matches(w.title, road_.front)) ClickOn(w, w.modal);
            }
            if (::testing::Test::HasFatalFailure()) return;
            ExpectInFront(road_.front);
        }
        if (road_.close.isEmpty()) return;
        SCOPED_TRACE("after it closed");
        Keys(road_.close);
        ExpectInFront(road_.backTo);
        Shot("closed");
    }

    // A picture of the screen, named after the test.
    void Shot(const std::string& moment) {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        name = name.substr(name.rfind('/') + 1);
        desk.Screenshot(name + "-" + moment);
    }

    TempDir dir;
    XDesktop desk;

private:
    QProcessEnvironment Launched(QProcessEnvironment env) {
        env.insert("DESKTOP_STARTUP_ID", QStringLiteral("launcher-%1_TIME%2").arg(++launches_).arg(desk.ServerTime()));
        return env;
    }

    static std::optional<Window> Find(const std::vector<Window>& windows, const std::string& title) {
        std::optional<Window> found;
        for (const Window& w : windows) {
            if (Matches(w.title, title)) found = w;
        }
        return found;
    }

    static size_t Place(const std::vector<Window>& windows, xcb_window_t id) {
        return size_t(std::find_if(windows.begin(), windows.end(), [id](const Window& w) { return w.id == id; }) -
                      windows.begin());
    }

    void ExpectInFront(const std::function<std::optional<Window>(const std::vector<Window>&)>& find,
                       const std::string& title) {
        std::string fault;
        auto check = [&] {
            const Seen seen = Look(desk);
            const std::optional<Window> front = find(seen.windows);
            fault = !front.has_value() ? "\"" + title + "\" is not shown" : NotInFront(seen, *front);
            if (fault.empty()) fault = BoxBelowItsProgram(seen.windows);
            if (!fault.empty()) fault += "\n" + Describe(seen);
            return fault.empty();
        };
        if (XDesktop::WaitUntil(check, kSettleMs)) {
            QThread::msleep(300);
            check();
        }
        EXPECT_EQ(fault, "");
    }

    void SaveOptions() {
        SaveSettings();
        platform::TRegistry registry;
        // Saving marks the options as those of a program that ran before.
        ASSERT_TRUE(registry.OpenKey("\\Software\\Pelko32", false));
        registry.WriteBool("Pelko noch nie gestartet", firstStart_);
        if (viewerInFront_) {
            ASSERT_TRUE(registry.OpenKey("\\Software\\Pelko32\\HelpViewer", true));
            registry.WriteBool("Stay-on-top", true);
            registry.WriteInteger("Fontsize", 12);
        }
        registry.CloseKey();
    }

    static std::optional<QPoint> PointInSight(const std::vector<Window>& windows, const Window& target) {
        std::vector<QRect> covers;
        bool above = false;
        for (const Window& w : windows) {
            if (above && !w.hidden) covers.push_back(w.frame);
            above = above || w.id == target.id;
        }
        // margin: room for borders that some window managers draw unseen.
        auto inSight = [&](QPoint p, int margin) {
            return std::none_of(covers.begin(), covers.end(),
                                [&](const QRect& r) { return r.adjusted(-margin, -margin, margin, margin).contains(p); });
        };
        // The title bar as near its middle as is in sight (its top edge is a
        // border to pull on for some window managers), away from the buttons
        // at its ends: icewm has two at the left, where a press activates
        // nothing, and five at the right.
        const int y = (target.frame.top() + target.client.top()) / 2;
        const int middle = target.frame.center().x();
        const int reach = std::max(0, target.frame.width() / 2 - 130);
        for (int d = 0; d <= reach; d += 8) {
            for (const int x : {middle - d, middle + d}) {
                if (inSight({x, y}, 10)) return QPoint(x, y);
            }
        }
        if (BoxOf(windows, target.pid) == nullptr || target.modal) return std::nullopt;
        for (int y2 = target.client.top() + 6; y2 < target.client.bottom() - 6; y2 += 12) {
            for (int x = target.client.left() + 3; x < target.client.right() - 3; x += 4) {
                if (inSight({x, y2}, 0)) return QPoint(x, y2);
            }
        }
        return std::nullopt;
    }

    const Road& road_;
    DefaultOptionsForTest options_;
    std::string registry_ = dir.Path("registry.reg");
    bool viewerInFront_ = false;
    bool firstStart_ = false;
    int launches_ = 0;
};

void Nothing(Session&) {}

void WithWizard(Session&) { Optionen.Settings.ShowWizAtStartUp = true; }

// The first start, with "/A" showing the quiz options before the quiz.
void FirstStartWithQuizOptions(Session& run) {
    run.FirstStart();
    Optionen.Abfragen.OptionenVorAbfragenAnzeigen = true;
}

// The wizard at start, then a click on the main window and Ctrl+O.
void OpenDialogBesideWizard(Session& run) {
    run.StartPelko();
    run.Up(kWizard);
    run.ClickOn(run.Up(kMainWindow));
    run.Keys({"ctrl+o"});
}

void ProtectedFileFromOpenDialog(Session& run) {
    const std::string file = run.ProtectedFile();
    OpenDialogBesideWizard(run);
    run.Up("Vokabeldatei öffnen...");
    run.Type(QString::fromStdString(file));
    run.Keys({"Return"});
}

// The editor on a new empty document, from the main window.
void Editor(Session& run) {
    run.StartPelko();
    if (Optionen.Settings.ShowWizAtStartUp) run.Up(kWizard);
    run.ClickOn(run.Up(kMainWindow));
    run.Keys({"ctrl+l"});
    run.Keys({"F4"});
    run.Up(kEditor);
}

// The first start with the wizard: the first-steps page opened on its own
// leaves the keyboard to the wizard until a click on the viewer.
void FirstStepsClicked(Session& run) {
    run.StartPelko();
    run.Up(kViewer);
    run.ExpectInFront(kWizard);
    run.ClickOn(run.Up(kViewer));
    run.ExpectInFront(kViewer);
}

void FirstStartWithWizard(Session& run) {
    run.FirstStart();
    Optionen.Settings.ShowWizAtStartUp = true;
}

void NoQuizOptions(Session&) { Optionen.Abfragen.OptionenVorAbfragenAnzeigen = false; }

void EditorKeys(Session& run, const QStringList& keys) {
    Editor(run);
    run.ExpectInFront(kEditor);
    run.Keys(keys);
}

constexpr char kFirstSteps[] = "Pelko32 Hilfe - Erste Schritte";

// A running viewer is put out of sight, then the first start with "/A"
// hands it the first-steps page.
void FirstStepsHandedOverToAHiddenViewer(Session& run, const std::function<void()>& hide) {
    run.StartViewer();
    run.ExpectInFront(kViewer);
    hide();
    if (::testing::Test::HasFatalFailure()) return;
    run.StartPelko({QString::fromStdString(run.File("englisch.plk")), "/A"});
    run.Up("Abfrage-Optionen");
    run.Up(kFirstSteps);
}

const Road kRoads[] = {
    {"OpenDialogBesideTheWizard", WithWizard, OpenDialogBesideWizard, "Vokabeldatei öffnen...", {"Escape"},
     kMainWindow},
    {"PasswordPromptFromTheOpenDialog", WithWizard, ProtectedFileFromOpenDialog, "Kennwort-Abfrage", {}},
    {"ErrorBoxAfterEscOnThePrompt", WithWizard,
     [](Session& run) {
         ProtectedFileFromOpenDialog(run);
         run.Up("Kennwort-Abfrage");
         run.Keys({"Escape"});
     },
     "Error", {"Return"}, kMainWindow},
    {"PasswordPromptFromARecentFile",
     [](Session& run) {
         WithWizard(run);
         Optionen.Settings.LastFiles[0] = run.ProtectedFile();
     },
     [](Session& run) {
         run.StartPelko();
         run.Up(kWizard);
         run.ClickOn(run.Up(kMainWindow));
         run.Keys({"alt+d", "1"});
     },
     "Kennwort-Abfrage", {}},
    {"EditorBesideTheWizard", WithWizard, Editor, kEditor, {}},
    {"HelpFromTheWizard", WithWizard,
     [](Session& run) {
         run.StartPelko();
         run.ExpectInFront(kWizard);
         run.Keys({"alt+h"});
     },
     kViewer, {}},
    {"HelpFromTheStartBoxBesideTheWizard",
     [](Session& run) {
         WithWizard(run);
         Optionen.StandardArbeitsverzeichnis = run.dir.Path("fehlt") + "/";
     },
     [](Session& run) {
         run.StartPelko();
         run.ExpectInFront("Information");
         run.Keys({"alt+h"});
     },
     kViewer, {}},
    {"HelpFromTheOptionsBesideTheWizard", WithWizard,
     [](Session& run) {
         run.StartPelko();
         run.Up(kWizard);
         run.ClickOn(run.Up(kMainWindow));
         run.Keys({"alt+d", "o"});
         run.ExpectInFront("Optionen");
         run.Keys({"alt+h"});
     },
     kViewer, {}},
    {"FirstStepsOnTheirOwnBesideTheQuizOptions",
     FirstStartWithQuizOptions,
     [](Session& run) {
         run.StartPelko({QString::fromStdString(run.File("englisch.plk")), "/A"});
         run.Up("Abfrage-Optionen");
         run.Up(kViewer);
     },
     "Abfrage-Optionen", {"Escape"}, kMainWindow},
    {"FirstStepsHandedOverBesideTheQuizOptions",
     FirstStartWithQuizOptions,
     [](Session& run) {
         run.StartViewer();
         run.ExpectInFront(kViewer);
         run.StartPelko({QString::fromStdString(run.File("englisch.plk")), "/A"});
         run.Up("Abfrage-Optionen");
         run.Up(kFirstSteps);
     },
     "Abfrage-Optionen", {"Escape"}, kMainWindow},
    {"HelpHandedOverFromTheWizard", WithWizard,
     [](Session& run) {
         run.StartViewer();
         run.ExpectInFront(kViewer);
         run.StartPelko();
         run.ExpectInFront(kWizard);
         run.Keys({"alt+h"});
         run.Up("Pelko32 Hilfe - Neue Datei*");
     },
     "Pelko32 Hilfe - Neue Datei*", {}},
    {"OpenDialogAboveTheViewerKeptInFront", [](Session& run) { run.KeepViewerInFront(); },
     [](Session& run) {
         run.StartPelko();
         run.Up(kMainWindow);
         run.StartViewer();
         run.ExpectInFront(kViewer);
         run.ClickOn(run.Up(kMainWindow));
         run.Keys({"ctrl+o"});
     },
     "Vokabeldatei öffnen...", {"Escape"}, kMainWindow},
    {"GuardBoxAboveTheViewerKeptInFront", [](Session& run) { run.KeepViewerInFront(); },
     [](Session& run) {
         run.StartViewer();
         run.ExpectInFront(kViewer);
         // No folder for the guard's files: the start ends with a box.
         const std::string file = run.dir.Path("keine-ordner");
         TempDir::Write(file, "");
         QProcessEnvironment env = run.Environment();
         env.insert("XDG_RUNTIME_DIR", QString::fromStdString(file));
         env.insert("XDG_CACHE_HOME", QString::fromStdString(file));
         run.StartPelko({}, env);
     },
     "Pelko32", {}},
    {"ViewerOpenDialogAboveTheWizardOnTheFirstStart", FirstStartWithWizard,
     [](Session& run) {
         FirstStepsClicked(run);
         run.Keys({"ctrl+o"});
     },
     "Öffnen", {"Escape"}, kViewer},
    {"StayOnTopSwitchedInTheFirstStepsViewer", FirstStartWithWizard,
     [](Session& run) {
         FirstStepsClicked(run);
         run.Keys({"alt+o", "v"});
         run.ExpectInFront(kViewer);
         run.Keys({"alt+o", "v"});
     },
     kViewer, {}},
    {"EditorOkOnTheFirstStart",
     [](Session& run) {
         FirstStartWithWizard(run);
         Optionen.Settings.WizOpensEdit = true;
     },
     [](Session& run) {
         run.StartPelko();
         run.Up(kViewer);
         run.ExpectInFront(kWizard);
         run.Keys({"Return"});
         run.Up(kEditor);
     },
     kEditor, {"alt+o"}, kMainWindow},
    {"FirstStepsHandedOverToAMinimisedViewer", FirstStartWithQuizOptions,
     [](Session& run) {
         FirstStepsHandedOverToAHiddenViewer(run, [&run] {
             ASSERT_TRUE(run.desk.Tool({"windowminimize", QString::number(run.Up(kViewer).id)}));
             run.StartOtherProgram();
         });
     },
     "Abfrage-Optionen", {"Escape"}, kMainWindow, kFirstSteps},
    {"FirstStepsHandedOverToACoveredViewer", FirstStartWithQuizOptions,
     [](Session& run) { FirstStepsHandedOverToAHiddenViewer(run, [&run] { run.StartOtherProgram(); }); },
     "Abfrage-Optionen", {"Escape"}, kMainWindow, kFirstSteps},
    {"MainWindowBesideAnotherProgram", Nothing,
     [](Session& run) {
         run.StartOtherProgram();
         run.StartPelko();
         run.ExpectSplashAboveTheMainWindow();
     },
     kMainWindow, {}},
    {"QuizBesideAnotherProgram", NoQuizOptions,
     [](Session& run) {
         run.StartOtherProgram();
         run.StartPelko({QString::fromStdString(run.File("englisch.plk")), "/A"});
     },
     "Vokabeln abfragen*", {}},
    {"LearningBesideAnotherProgram", Nothing,
     [](Session& run) {
         run.StartOtherProgram();
         run.StartPelko({QString::fromStdString(run.File("englisch.plk")), "/L"});
     },
     "Vokabeln lernen", {}},
    {"OpenDialogBesideAnotherProgram", Nothing,
     [](Session& run) {
         run.StartOtherProgram();
         run.StartPelko();
         run.ClickOn(run.Up(kMainWindow));
         run.Keys({"ctrl+o"});
     },
     "Vokabeldatei öffnen...", {"Escape"}, kMainWindow},
    {"GapMessageFromTheEditor", [](Session&) { Optionen.EnterWechseltFSMS = false; },
     [](Session& run) { EditorKeys(run, {"Return"}); }, "Error", {"Return"}, kEditor},
    {"SearchFromTheEditor", Nothing, [](Session& run) { EditorKeys(run, {"alt+s"}); }, "Vokabel suchen...",
     {"Escape"}, kEditor},
    {"GoToFromTheEditor", Nothing, [](Session& run) { EditorKeys(run, {"alt+g"}); }, "Gehe zu...", {"Escape"},
     kEditor},
    {"OptionsFromTheEditorBesideTheWizard", WithWizard, [](Session& run) { EditorKeys(run, {"alt+e"}); },
     "Optionen", {"Escape"}, kEditor},
};

void PrintTo(const Road& road, std::ostream* out) { *out << road.name; }
}  // namespace

void PrintTo(const XDesktop::Manager& manager, std::ostream* out) { *out << manager.name; }
void PrintTo(const QRect& r, std::ostream* out) { *out << r.x() << "," << r.y() << " " << r.width() << "x" << r.height(); }

namespace {

class WindowStackingTest : public ::testing::TestWithParam<std::tuple<Road, Manager>> {};

TEST_P(WindowStackingTest, InFrontWithTheKeyboardAtShowAndAfterEveryClick) {
    const auto& [road, manager] = GetParam();
    Session run(road, manager);
    ASSERT_EQ(run.desk.Error(), "");
    road.prepare(run);
    run.Walk();
}

INSTANTIATE_TEST_SUITE_P(Roads, WindowStackingTest,
                         ::testing::Combine(::testing::ValuesIn(kRoads), ::testing::ValuesIn(XDesktop::Managers())),
                         [](const ::testing::TestParamInfo<std::tuple<Road, Manager>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// The editor opens again where the user left it.
class EntryEditorPlaceTest : public ::testing::TestWithParam<Manager> {};

TEST_P(EntryEditorPlaceTest, TheEditorOpensAgainWhereItWasLeft) {
    const Road road{"EditorAgain", Nothing, Editor, kEditor, {}};
    Session run(road, GetParam());
    ASSERT_EQ(run.desk.Error(), "");
    road.prepare(run);
    try {
        Editor(run);
        ASSERT_TRUE(run.desk.Tool({"windowmove", QString::number(run.Up(kEditor).id), "300", "200"}));
        QRect left;
        XDesktop::WaitUntil(
            [&] {
                left = run.Up(kEditor).frame;
                return left.y() < 400;
            },
            kSettleMs);
        run.Keys({"Escape"});
        ASSERT_TRUE(XDesktop::WaitUntil(
            [&] {
                const std::vector<Window> windows = run.desk.Windows();
                return std::none_of(windows.begin(), windows.end(),
                                    [](const Window& w) { return Matches(w.title, kEditor); });
            },
            kSettleMs));
        run.Keys({"F4"});
        // Its place settles once the window manager has framed it.
        QRect again;
        XDesktop::WaitUntil(
            [&] {
                again = run.Up(kEditor).frame;
                return again == left;
            },
            3000);
        EXPECT_EQ(again, left);
    } catch (const RoadBlocked&) {
        ADD_FAILURE() << "blocked";
    }
}

INSTANTIATE_TEST_SUITE_P(Managers, EntryEditorPlaceTest, ::testing::ValuesIn(XDesktop::Managers()),
                         [](const ::testing::TestParamInfo<Manager>& info) { return std::string(info.param.name); });

}  // namespace
