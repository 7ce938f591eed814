// The help viewer on a desktop of its own (Xvfb and openbox): what its window
// shows, read back from the X server, after the page has moved. A grab in the
// process paints the widgets anew and would not see what the user sees.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QImage>
#include <QRect>
#include <string>
#include <utility>

#include "common/XDesktop.h"
#include "platform/TempDir.h"

namespace {

constexpr int kShowMs = 60000;  // sanitizer builds start slowly
constexpr int kDrawMs = 5000;

// Where the page is not its green background, inside the green panel: what
// the page draws on it. The page below draws nothing but its radio buttons.
struct Drawn {
    QRect panel;
    QRect marks;
    int pixels = 0;
};

Drawn OnPage(const QImage& shot) {
    const QRgb green = qRgb(0, 255, 0);
    Drawn d;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            if (shot.pixel(x, y) == green) d.panel |= QRect(x, y, 1, 1);
        }
    }
    for (int y = d.panel.top(); y <= d.panel.bottom(); ++y) {
        for (int x = d.panel.left(); x <= d.panel.right(); ++x) {
            if (shot.pixel(x, y) == green) continue;
            d.marks |= QRect(x, y, 1, 1);
            ++d.pixels;
        }
    }
    return d;
}

// The radio buttons, in view at the top and at the end of a page a little
// taller than the window: End moves them up, Home back down, each time by a
// jump that repaints the whole page.
TEST(ViewerOnScreen, RadioButtonsStayDrawnAfterTheyMoved) {
    TempDir dir;
    for (const char* folder : {"home", "config", "run"}) ::mkdir(dir.Path(folder).c_str(), 0700);
    XDesktop desk{dir.Path("home")};
    ASSERT_EQ(desk.Error(), "");
    std::string lines;
    for (int i = 0; i < 8; ++i) lines += "<br>";
    TempDir::Write(dir.Path("radios.html"),
                   "<html><head><title>Radios</title></head><body bgcolor=\"#00FF00\"><form>" + lines +
                       "<input type=radio name=r value=1 checked><input type=radio name=r value=2>" + lines +
                       lines + "</form></body></html>");
    QProcessEnvironment env = desk.Environment();
    env.insert("HOME", QString::fromStdString(dir.Path("home")));
    env.insert("XDG_CONFIG_HOME", QString::fromStdString(dir.Path("config")));
    env.insert("XDG_RUNTIME_DIR", QString::fromStdString(dir.Path("run")));
    env.insert("PELKO_REGISTRY", QString::fromStdString(dir.Path("registry.reg")));
    desk.Start(PELKO_BIN_DIR "/PelkoHelp", {QString::fromStdString(dir.Path("radios.html"))}, env);

    XDesktop::Window viewer;
    ASSERT_TRUE(XDesktop::WaitUntil(
        [&] {
            for (const XDesktop::Window& w : desk.Windows()) {
                if (w.title.find("Radios") != std::string::npos) viewer = w;
            }
            return viewer.id != 0;
        },
        kShowMs));
    ASSERT_TRUE(desk.Tool({"windowsize", QString::number(viewer.id), "640", "480"}));
    Drawn top;
    ASSERT_TRUE(XDesktop::WaitUntil(
        [&] {
            top = OnPage(desk.Shot(viewer.id));
            return top.panel.height() > 300 && top.panel.height() < 440 && top.pixels > 0;
        },
        kShowMs))
        << "panel " << top.panel.height() << " high, " << top.pixels << " pixels drawn";
    ASSERT_TRUE(desk.Click(viewer.client.topLeft() + top.panel.center()));  // the page takes the keys

    // Each radio is painted as it was, only higher up and back again.
    for (const auto& [key, higher] : {std::pair{"End", true}, std::pair{"Home", false}}) {
        const bool up = higher;
        ASSERT_TRUE(desk.Keys({key}));
        Drawn now;
        XDesktop::WaitUntil(
            [&] {
                now = OnPage(desk.Shot(viewer.id));
                return now.pixels == top.pixels && (now.marks.top() < top.marks.top()) == up;
            },
            kDrawMs);
        EXPECT_EQ(now.pixels, top.pixels) << key;
        EXPECT_EQ(std::pair(now.marks.width(), now.marks.height()), std::pair(top.marks.width(), top.marks.height()))
            << key;
        if (up) EXPECT_LT(now.marks.top(), top.marks.top()) << key;
        else EXPECT_EQ(std::pair(now.marks.left(), now.marks.top()), std::pair(top.marks.left(), top.marks.top())) << key;
    }
}

}  // namespace
