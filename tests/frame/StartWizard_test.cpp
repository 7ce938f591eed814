// The start wizard as a user meets it under a window manager (Xvfb and
// openbox): a templates folder that is gone is told in a box, and the wizard
// behind it stands at the size it has without that box.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QProcess>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "common/XDesktop.h"
#include "documents/AppSettings.h"
#include "documents/DocumentTestFiles.h"
#include "platform/Registry.h"
#include "platform/TempDir.h"

namespace {

constexpr char kWizard[] = "Neue Datei... / Dateien öffnen...";
constexpr int kShowMs = 60000;  // sanitizer builds start slowly

class StartWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* folder : {"home", "config", "data", "cache", "run"}) {
            ::mkdir(dir.Path(folder).c_str(), 0700);
        }
        setenv("PELKO_REGISTRY", registry_.c_str(), 1);
        Optionen.StandardArbeitsverzeichnis = dir.Path() + "/";
        Optionen.Abfragen.BeepBeiFehler = false;
        Optionen.Settings.ShowWizAtStartUp = true;
        Optionen.BeimStartLeereDatei = false;
    }
    void TearDown() override { unsetenv("PELKO_REGISTRY"); }

    // Starts the trainer with this templates folder.
    QProcess& Start(const std::string& templates) {
        Optionen.Settings.VorlagenVerzeichnis = templates;
        SaveSettings();
        platform::TRegistry registry;
        EXPECT_TRUE(registry.OpenKey("\\Software\\Pelko32", false));
        registry.WriteBool("Pelko noch nie gestartet", false);
        registry.CloseKey();
        QProcessEnvironment env = desk.Environment();
        for (const auto& [name, folder] : {std::pair{"HOME", "home"}, {"XDG_CONFIG_HOME", "config"},
                                           {"XDG_DATA_HOME", "data"}, {"XDG_CACHE_HOME", "cache"},
                                           {"XDG_RUNTIME_DIR", "run"}}) {
            env.insert(name, QString::fromStdString(dir.Path(folder)));
        }
        env.insert("PELKO_REGISTRY", QString::fromStdString(registry_));
        QProcess& process = desk.Start(PELKO_BIN_DIR "/Pelko32", {}, env);
        pid_ = uint32_t(process.processId());
        return process;
    }

    // The window of that title of the program started last, a box when modal.
    std::optional<XDesktop::Window> Find(const std::string& title, bool modal = false) {
        std::optional<XDesktop::Window> found;
        for (const XDesktop::Window& w : desk.Windows()) {
            if (w.title == title && w.modal == modal && w.pid == pid_) found = w;
        }
        return found;
    }
    // The same once it is shown.
    std::optional<XDesktop::Window> Up(const std::string& title, bool modal = false, int ms = kShowMs) {
        std::optional<XDesktop::Window> found;
        XDesktop::WaitUntil([&] { return (found = Find(title, modal)).has_value(); }, ms);
        return found;
    }

    TempDir dir;
    XDesktop desk{dir.Path("home")};
    DefaultOptionsForTest options_;

private:
    std::string registry_ = dir.Path("registry.reg");
    uint32_t pid_ = 0;
};

TEST_F(StartWizardTest, AMissingTemplatesFolderIsToldOverTheWizardAtItsFullSize) {
    ASSERT_EQ(desk.Error(), "");
    QProcess& first = Start(dir.Path());
    const std::optional<XDesktop::Window> whole = Up(kWizard);
    ASSERT_TRUE(whole.has_value());
    first.kill();
    first.waitForFinished(10000);

    Start(dir.Path("fehlt"));
    ASSERT_TRUE(Up("Error", true).has_value()) << "no box about the templates folder";
    // Shown before the box, it stays in sight behind it.
    std::optional<XDesktop::Window> wizard = Up(kWizard, false, 5000);
    EXPECT_TRUE(wizard.has_value()) << "no wizard behind the box";
    if (wizard) EXPECT_EQ(wizard->client.size(), whole->client.size()) << "behind the box";
    ASSERT_TRUE(desk.Keys({"Return"}));
    ASSERT_TRUE(XDesktop::WaitUntil([&] { return !Find("Error", true).has_value(); }, kShowMs));
    // Then the start's own word on the folder comes over it too.
    ASSERT_TRUE(Up("Information", true).has_value());
    wizard = Up(kWizard);
    ASSERT_TRUE(wizard.has_value());
    EXPECT_EQ(wizard->client.size(), whole->client.size()) << "once the box has gone";
}

}  // namespace
