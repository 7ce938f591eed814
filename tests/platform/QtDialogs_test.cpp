/*
 * Tests QtDialogs and its MessageBox against a live Qt event loop, and the file filter helpers
 * beside them. MessageDlg, ShowMessage, ShowException and OpenFileDialog block in a modal loop. So
 * each test first queues a zero-delay timer, often through WhenShown, that finds the active modal
 * widget, reads it, and then clicks, closes or accepts it. The checks run after the blocking call
 * returns. Boxes built directly are checked for captions and button texts, which follow the
 * Program: English for Main, German for HelpViewer.
 */
#include "platform/ui/QtDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTimer>

#include "common/TextInSight.h"
#include "platform/FileFilter.h"
#include "platform/TempDir.h"

using namespace platform;

namespace {

// Keeps the order of Buttons(), so comparisons check both which buttons exist and their order.
QStringList Captions(const MessageBox& box) {
    QStringList captions;
    for (QPushButton* b : box.Buttons()) captions << b->text();
    return captions;
}

// Runs action on the modal box once its event loop is running.
void WhenShown(std::function<void(MessageBox*)> action) {
    // A zero-delay single shot fires only once control reaches an event loop, here the modal loop
    // of the dialog call that follows, so the box exists by then. A failed ASSERT inside ends only
    // this lambda.
    QTimer::singleShot(0, [action] {
        auto* box = qobject_cast<MessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        action(box);
    });
}

// Compares whole texts, mnemonic ampersand included: "&Help" matches, "Help" does not. Returns
// nullptr when nothing matches.
QPushButton* ButtonNamed(MessageBox* box, const QString& caption) {
    for (QPushButton* b : box->Buttons()) {
        if (b->text() == caption) return b;
    }
    return nullptr;
}

}  // namespace

// The button order stays Yes, No, Cancel, Help whatever the mask, and the German rows translate
// both the captions and the buttons.
TEST(QtDialogsTest, CaptionsAndButtonsPerProgram) {
    struct Case {
        Program program;
        MsgDlgType type;
        MsgDlgButtons buttons;
        QString caption;
        QStringList captions;
    };
    const Case cases[] = {
        {Program::Main, MsgDlgType::Warning, mbYesNoCancel | mbHelp, "Warning", {"&Yes", "&No", "Cancel", "&Help"}},
        {Program::Main, MsgDlgType::Error, mbOK, "Error", {"OK"}},
        {Program::Main, MsgDlgType::Information, mbOKCancel, "Information", {"OK", "Cancel"}},
        {Program::Main, MsgDlgType::Confirmation, mbYes | mbNo, "Confirm", {"&Yes", "&No"}},
        {Program::Main, MsgDlgType::Error, mbAbortRetryIgnore, "Error", {"&Abort", "&Retry", "&Ignore"}},
        {Program::HelpViewer, MsgDlgType::Warning, mbYesNoCancel | mbHelp, "Warnung",
         {"&Ja", "&Nein", "Abbrechen", "&Hilfe"}},
        {Program::HelpViewer, MsgDlgType::Error, mbOK, "Fehler", {"OK"}},
        {Program::HelpViewer, MsgDlgType::Information, mbOK, "Information", {"OK"}},
        {Program::HelpViewer, MsgDlgType::Confirmation, mbOKCancel, "Bestätigen", {"OK", "Abbrechen"}},
    };
    for (const Case& c : cases) {
        MessageBox box(c.program, "Text", c.type, c.buttons, 0);
        EXPECT_EQ(box.windowTitle(), c.caption);
        EXPECT_EQ(Captions(box), c.captions) << c.caption.toStdString();
    }
    // A Custom box has no fixed caption, so its title is expected to be the application name set
    // here.
    QApplication::setApplicationName("Pelko32");
    MessageBox custom(Program::Main, "Text", MsgDlgType::Custom, mbOK, 0);
    EXPECT_EQ(custom.windowTitle(), "Pelko32");
}

TEST(QtDialogsTest, HelpButtonShowsHelpAndKeepsTheBoxOpen) {
    std::vector<int> helped;
    // The handler records each help context it receives. It is cleared again after the call
    // because the lambda captures the local vector by reference.
    SetHelpHandler([&](int context) { helped.push_back(context); });
    QtDialogs dialogs(Program::Main);
    bool stillOpen = false;
    // Help is clicked first, and the visibility check is queued for one more loop turn so the box
    // has processed the click. Only then does No end the dialog, which is why MessageDlg returns
    // No.
    WhenShown([&](MessageBox* box) {
        ButtonNamed(box, "&Help")->click();
        QTimer::singleShot(0, [&, box] {
            stillOpen = box->isVisible();
            ButtonNamed(box, "&No")->click();
        });
    });
    EXPECT_EQ(dialogs.MessageDlg("Speichern?", MsgDlgType::Confirmation, mbYesNoCancel | mbHelp, 42),
              ModalResult::No);
    SetHelpHandler(nullptr);
    EXPECT_TRUE(stillOpen);
    // Exactly one help request, carrying the context 42 that was passed to MessageDlg.
    EXPECT_EQ(helped, std::vector<int>{42});
}

// Escape answers Cancel when the box has it, otherwise No, otherwise OK. Closing the window
// answers None, even when a Cancel button exists.
TEST(QtDialogsTest, EscapeAndClosingAnswerAsTheStandardBoxes) {
    struct Case {
        MsgDlgButtons buttons;
        bool escape;  // else the window is closed
        ModalResult expected;
    };
    const Case cases[] = {
        {mbYesNoCancel, true, ModalResult::Cancel},
        {mbYes | mbNo, true, ModalResult::No},
        {mbOK, true, ModalResult::OK},
        {mbYesNoCancel, false, ModalResult::None},
        {mbAbortRetryIgnore, false, ModalResult::None},
    };
    QtDialogs dialogs(Program::Main);
    for (const Case& c : cases) {
        WhenShown([escape = c.escape](MessageBox* box) {
            if (escape) {
                // sendEvent delivers the key synchronously to the box itself.
                QKeyEvent key(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(box, &key);
            } else {
                box->close();
            }
        });
        // The mask is streamed so a failing row can be told apart.
        EXPECT_EQ(dialogs.MessageDlg("Frage", MsgDlgType::Confirmation, c.buttons), c.expected) << c.buttons;
    }
}

// A short message stands on one line in a box wide enough for its caption,
// whatever the desktop's font; a long one wraps within the screen.
TEST(QtDialogsTest, ABoxIsAsWideAsItsCaptionAndFirstLineNeed) {
    // Twelve copies of a sentence of about forty characters make one line of roughly 490
    // characters with no break, too wide for any screen on one line.
    const QString longLine = QString("Ein sehr langer Satz ohne Zeilenumbruch. ").repeated(12);
    for (const DesktopFont& font : kDesktopFonts) {
        SCOPED_TRACE(font.family);
        DesktopFontInUse inUse(font);
        for (const QString& text : {QString::fromUtf8("Keine Übereinstimmung gefunden."),
                                    QString::fromUtf8("Es wurden 5 Vokabeln gelöscht.\nZweite Zeile")}) {
            SCOPED_TRACE(text.toStdString());
            MessageBox box(Program::Main, text, MsgDlgType::Information, mbOK, 0);
            // Showing the box lays it out, so the widths and heights read below are the real ones.
            box.show();
            QLabel* shown = nullptr;
            // Finds the label whose text is the message itself; if several match, the last one
            // found wins.
            for (QLabel* l : box.findChildren<QLabel*>()) {
                if (l->text() == text) shown = l;
            }
            ASSERT_NE(shown, nullptr);
            const QFontMetrics metrics(shown->font());
            const int lines = text.count('\n') + 1;
            // The label's height at its own width may hold only the text's own lines plus one
            // pixel. The second text has one newline, so it is allowed two line spacings, which
            // proves no extra wrapping happened.
            EXPECT_LE(shown->heightForWidth(shown->width()), lines * metrics.lineSpacing() + 1);
            QFont bold = box.font();
            bold.setBold(true);
            // The caption beside at least an icon and three buttons of the title bar.
            EXPECT_GE(box.width(), QFontMetrics(bold).horizontalAdvance("Information") + 4 * metrics.height());
        }
        MessageBox wide(Program::Main, longLine, MsgDlgType::Information, mbOK, 0);
        wide.show();
        // The long message must wrap instead of pushing the box past the screen's available width.
        EXPECT_LE(wide.width(), QGuiApplication::primaryScreen()->availableGeometry().width());
    }
}

// ShowException titles its box with the application name and offers a single OK button.
TEST(QtDialogsTest, ExceptionBoxHasTheApplicationTitle) {
    QApplication::setApplicationName("Pelko32 Hilfe");
    QtDialogs dialogs(Program::HelpViewer);
    QString caption;
    QStringList buttons;
    WhenShown([&](MessageBox* box) {
        caption = box->windowTitle();
        buttons = Captions(*box);
        // Clicking the only button ends the modal loop, so ShowException returns.
        box->Buttons().first()->click();
    });
    dialogs.ShowException("Can't locate file: x.html");
    EXPECT_EQ(caption, "Pelko32 Hilfe");
    EXPECT_EQ(buttons, QStringList{"OK"});
}

// The timer would close any modal widget and set shown. processEvents after the call lets the
// timer fire if it has not yet, so a false shown means no modal window ever appeared.
TEST(QtDialogsTest, APasswordRequestWithoutTheProgramsOwnPromptIsCancelled) {
    QtDialogs dialogs(Program::HelpViewer);
    bool shown = false;
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            shown = true;
            modal->close();
        }
    });
    EXPECT_EQ(dialogs.AskPassword("Kennwort zum Lesen der Datei \"a.plk\" eingeben:"), kCancelMarker);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown);
}

// Parent choice is checked in order: with no active window, the main window set through
// SetMainWindow is used. A box raised while another box is modal belongs to that box, and an
// active window takes precedence over the main one.
TEST(QtDialogsTest, BoxesBelongToTheModalWindowElseTheActiveElseTheMainWindow) {
    QtDialogs dialogs(Program::Main);
    QWidget main;
    main.setWindowFlag(Qt::WindowStaysOnTopHint);
    dialogs.SetMainWindow(&main);
    // Nothing of the program is active, as at start or after a hand-over.
    ASSERT_EQ(QApplication::activeWindow(), nullptr);
    QWidget* parent = nullptr;
    bool innerOnOuter = false;
    WhenShown([&](MessageBox* box) {
        parent = box->parentWidget();
        // Queued before ShowMessage, so it fires inside the inner box's modal loop while the outer
        // box is still open. After the inner box is clicked away, the outer click ends
        // ShowException.
        WhenShown([&, box](MessageBox* inner) {
            innerOnOuter = inner->parentWidget() == box;
            inner->Buttons().first()->click();
        });
        dialogs.ShowMessage("innen");
        box->Buttons().first()->click();
    });
    dialogs.ShowException("Can't locate file: index.html");
    EXPECT_EQ(parent, &main);
    EXPECT_TRUE(innerOnOuter);  // the box it was raised in

    // A window of the program that is active holds its own boxes.
    QWidget tool;
    tool.show();
    // Showing tool and making it active lets it take precedence over the main window.
    QApplication::setActiveWindow(&tool);
    WhenShown([&](MessageBox* box) {
        parent = box->parentWidget();
        box->Buttons().first()->click();
    });
    dialogs.ShowMessage("Werkzeug");
    EXPECT_EQ(parent, &tool);
}

// Pipes alternate description and patterns, and semicolons split the patterns. *.* becomes *, as
// does a trailing description with no patterns. An empty string gives no filters.
TEST(FileFilterTest, WindowsFilterListBecomesPairs) {
    auto filters = ParseFileFilter("Vokabeldateien (*.plk)|*.plk;*.PLV|Alle Dateien|*.*|Ohne Muster");
    ASSERT_EQ(filters.size(), 3u);
    EXPECT_EQ(filters[0].description, "Vokabeldateien (*.plk)");
    EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.plk", "*.PLV"}));
    EXPECT_EQ(filters[1].patterns, std::vector<std::string>{"*"});
    EXPECT_EQ(filters[2].patterns, std::vector<std::string>{"*"});
    EXPECT_TRUE(ParseFileFilter("").empty());
}

// Each letter becomes a bracket of lower and upper case, while *, dots and spaces stay. A pattern
// that already holds a bracket is returned unchanged.
TEST(FileFilterTest, PatternsMatchAnyLetterCase) {
    EXPECT_EQ(AnyCasePattern("*.PLK"), "*.[pP][lL][kK]");
    EXPECT_EQ(AnyCasePattern("*.html"), "*.[hH][tT][mM][lL]");
    EXPECT_EQ(AnyCasePattern("Sicherungskopie von *.SIC"), "[sS][iI][cC][hH][eE][rR][uU][nN][gG][sS][kK][oO][pP][iI][eE] "
                                                           "[vV][oO][nN] *.[sS][iI][cC]");
    EXPECT_EQ(AnyCasePattern("*"), "*");
    EXPECT_EQ(AnyCasePattern("*.[pP]lk"), "*.[pP]lk");
}

// The open dialog as a user sees it: each description once, the files of the
// extension in any letter case, the chosen filter back as its index.
TEST(QtDialogsTest, OpenDialogShowsDescriptionsOnceAndFilesOfAnyCase) {
    TempDir dir;
    for (const char* name : {"a.plk", "B.PLK", "c.Plk", "d.txt"}) TempDir::Write(dir.Path(name), "x");
    FileDialogRequest request;
    request.filter = "Pelko32 (*.PLK)|*.PLK|Alle Dateien (*.*)|*.*|CSV Dateien|*.csv";
    request.initialDir = dir.Path();
    // The requested index counts from 1: 2 selects Alle Dateien, which is combo index 1. The
    // result also counts from 1, so the PLK filter chosen later comes back as 1.
    request.filterIndex = 2;
    QStringList shown;
    int startFilter = -1;
    QStringList all, plk;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // These object names reach the widgets inside Qt's own widget-based file dialog.
        auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
        for (int i = 0; i < types->count(); ++i) shown << types->itemText(i);
        startFilter = types->currentIndex();
        // The folder is read in the background.
        auto listed = [dialog](int count) {
            auto* view = dialog->findChild<QListView*>("listView");
            QDeadlineTimer deadline(5000);
            while (view->model()->rowCount(view->rootIndex()) != count && !deadline.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            }
            QStringList names;
            for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
                names << view->model()->index(row, 0, view->rootIndex()).data().toString();
            }
            // The sort is by code point, which puts "B.PLK" before "a.plk".
            names.sort();
            return names;
        };
        all = listed(4);
        // The first name filter is the PLK one. Because matching ignores case, a.plk, B.PLK and
        // c.Plk all stay listed, giving three rows.
        dialog->selectNameFilter(dialog->nameFilters().first());
        plk = listed(3);
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText("B.PLK");
        // Accepts the dialog with the typed name, as pressing Open would.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    const FileDialogResult result = QtDialogs(Program::Main).OpenFileDialog(request);
    // Each entry is the description alone, without its patterns repeated after it.
    EXPECT_EQ(shown, (QStringList{"Pelko32 (*.PLK)", "Alle Dateien (*.*)", "CSV Dateien"}));
    EXPECT_EQ(startFilter, 1);
    EXPECT_EQ(all, (QStringList{"B.PLK", "a.plk", "c.Plk", "d.txt"}));
    EXPECT_EQ(plk, (QStringList{"B.PLK", "a.plk", "c.Plk"}));
    ASSERT_TRUE(result.accepted);
    // The accepted file comes back as its full path in the temporary folder.
    EXPECT_EQ(result.files, std::vector<std::string>{dir.Path("B.PLK")});
    EXPECT_EQ(result.filterIndex, 1);
}
