// Modal windows stand on the window the user worked in, above it as its
// transient, and each dialog's title bar offers what its form asks for.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QTemporaryDir>
#include <QWindow>
#include <functional>

#include "WindowTestSupport.h"
#include "common/WhenUp.h"
#include "documents/AppSettings.h"
#include "documents/EntryEditing.h"
#include "documents/ui/Edit.h"
#include "documents/ui/PrnInfo_Unit.h"
#include "documents/ui/kennwort_unit.h"
#include "documents/ui/new_wiz.h"
#include "documents/ui/searchUnit.h"
#include "platform/ui/QtDialogs.h"
#include "platform/ui/WindowStacking.h"

namespace {

using platform::MsgDlgType;

bool StaysOnTop(const QWidget* window) {
    return window->windowHandle() != nullptr && (window->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
}

struct AtShow {
    bool up = false;
    bool onTop = false;
    const QWindow* standsOn = nullptr;
    bool wizardOnTop = false;
};

// Opens a window through open; while it is up, notes how it stands, then
// cancels it.
AtShow Opens(const std::function<void()>& open, const QWidget& wizard) {
    AtShow seen;
    WhenUp([&] {
        QWidget* window = QApplication::activeModalWidget();
        seen.up = true;
        seen.onTop = StaysOnTop(window);
        seen.standsOn = window->windowHandle()->transientParent();
        seen.wizardOnTop = StaysOnTop(&wizard);
        qobject_cast<QDialog*>(window)->reject();
    });
    open();
    EXPECT_TRUE(seen.up);
    QCoreApplication::processEvents();  // the box has gone
    return seen;
}

TEST(WindowsAboveTest, ModalWindowsStandOnTheStartWizardWhichStepsBackMeanwhile) {
    platform::KeepWindowsStacked(*qApp);  // as the application object does
    const OptionenTyp saved = Optionen;
    QTemporaryDir templates;
    Optionen.Settings.VorlagenVerzeichnis = templates.path().toStdString();
    platform::QtDialogs dialogs(platform::Program::Main);
    QDialog reused;  // a dialog made once and shown again later
    struct Case {
        const char* name;
        std::function<void()> open;
    };
    const Case cases[] = {
        {"message box", [&] { dialogs.MessageDlg("Kann Datei nicht öffnen.", MsgDlgType::Error, platform::mbOK); }},
        {"open dialog",
         [&] {
             platform::FileDialogRequest request;
             request.title = "Vokabeldatei öffnen...";
             dialogs.OpenFileDialog(request);
         }},
        {"password prompt", [] { AskPasswordWithForm("Bitte geben Sie das Kennwort ein:"); }},
        {"dialog shown again", [&] { reused.exec(); }},
    };
    NoFrame frame;
    TNewWizard wizard(frame);
    QWidget main;
    main.show();
    wizard.show();  // modeless, as at start
    for (const Case& c : cases) {
        main.activateWindow();  // the user clicked the main window
        const AtShow seen = Opens(c.open, wizard);
        // As the wizard's transient it stands above it without the above
        // state, which a box takes only beside another program's window
        // that holds it (none here).
        EXPECT_FALSE(seen.onTop) << c.name;
        EXPECT_EQ(seen.standsOn, wizard.windowHandle()) << c.name;
        EXPECT_FALSE(seen.wizardOnTop) << c.name;
        EXPECT_TRUE(wizard.isVisible()) << c.name;
        EXPECT_TRUE(StaysOnTop(&wizard)) << c.name << " once the box has gone";
    }
    // Without the wizard it stands on the main window, again without the state.
    wizard.hide();
    for (const Case& c : cases) {
        const AtShow seen = Opens(c.open, wizard);
        EXPECT_FALSE(seen.onTop) << c.name << " without the wizard";
        EXPECT_EQ(seen.standsOn, main.windowHandle()) << c.name << " without the wizard";
    }
    Optionen = saved;
}

TEST(WindowsAboveTest, TitleBarsOfferWhatEachFormAsksFor) {
    TKennwortForm prompt;
    TPrintForm print;
    platform::MessageBox box(platform::Program::Main, "Die Datei ist leer.", MsgDlgType::Information,
                             platform::mbOK, 0);
    struct Case {
        const char* name;
        QWidget* window;
        bool close;
    };
    const Case cases[] = {
        // No help button here: close stands in for it, and cancels.
        {"password prompt", &prompt, true},
        {"entry editor", TEditForm::Instance(nullptr), true},
        {"search dialog", TSearchForm::Instance(nullptr), true},
        {"message box", &box, true},
        {"print window", &print, false},
    };
    for (const Case& c : cases) {
        const Qt::WindowFlags flags = c.window->windowFlags();
        EXPECT_TRUE(flags & Qt::WindowTitleHint) << c.name;
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint) << c.name;
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint) << c.name;
        EXPECT_EQ(bool(flags & Qt::WindowCloseButtonHint), c.close) << c.name;
    }
    // A dialog border: the window cannot be resized, so not maximised either.
    // (The search dialog takes its height when it is shown for a document.)
    for (QWidget* window : {static_cast<QWidget*>(&prompt), static_cast<QWidget*>(TEditForm::Instance(nullptr)),
                            static_cast<QWidget*>(&box), static_cast<QWidget*>(&print)}) {
        window->adjustSize();
        EXPECT_EQ(window->minimumSize(), window->maximumSize()) << window->windowTitle().toStdString();
    }
}

TEST(WindowsAboveTest, TheEntryEditorIsWideEnoughForTheCaptionOfAFileNotYetSaved) {
    TEditForm* editor = TEditForm::Instance(nullptr);
    QFont bold = editor->font();
    bold.setBold(true);
    const QString caption = QString::fromUtf8(EditorCaption(kUnsavedFileName));
    // Room beside the caption for the title bar's icon and buttons.
    EXPECT_GE(editor->width() - 100, QFontMetrics(bold).horizontalAdvance(caption));
}

}  // namespace
