// Every window of the frame under the UI fonts of the common desktops: each
// text has its room and nothing lies over it.
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextLayout>

#include "FrameTestSupport.h"
#include "common/DialogTable.h"
#include "frame/ui/About.h"
#include "frame/ui/AllgOptionen.h"
#include "frame/ui/DirectoryUnit.h"
#include "frame/ui/FileSearchUnit.h"
#include "frame/ui/searchinfounit.h"
#include "frame/ui/splashunit.h"

namespace {

// Adds nothing to LiveFrameTest; the dir used for the folder chooser below comes from that
// fixture.
class FrameWindowsTextTest : public LiveFrameTest {};

// Every page of the general options, one after another.
void OptionPages(const Look& look) {
    TAllgOpt options;
    // One options dialog is shown modally once per tab, and the trace labels each failure with
    // that tab's text.
    for (int page = 0; page < options.PageControl1->count(); ++page) {
        SCOPED_TRACE(options.PageControl1->tabText(page).toStdString());
        LookWhenModal([&] { options.ShowModalOnPage(page); }, look);
    }
}

}  // namespace

TEST_F(FrameWindowsTextTest, EveryTextIsInSightUnderTheDesktopFonts) {
    // Each entry pairs a window's name with a callback that builds that window and hands it to the
    // Look it is given.
    ExpectEveryTextInSight({
        {"Hauptfenster",
         [&](const Look& look) {
             const auto main = ShowMainFormForTest();
             look(*main);
         }},
        {"Optionen", OptionPages},
        {"Info",
         [&](const Look& look) {
             TAboutBox about;
             // The second callback does the plain look and then also checks the acknowledgements
             // memo.
             LookWhenModal([&] { about.exec(); },
                           [&](QWidget& w) {
                               look(w);
                               // Every line of the acknowledgements stays one line.
                               const QTextDocument* text = about.Memo1->document();
                               // Each QTextBlock is one paragraph. A lineCount of 2 means the
                               // layout wrapped that paragraph, and the failure then prints its
                               // text.
                               for (QTextBlock line = text->begin(); line.isValid(); line = line.next()) {
                                   EXPECT_EQ(line.layout()->lineCount(), 1) << line.text().toStdString();
                               }
                           });
         }},
        {"Verzeichnis",
         [&](const Look& look) {
             TDirectorySelectForm chooser;
             chooser.SelectedFolder = dir.Path() + "/";
             LookWhenModal([&] { chooser.exec(); }, look);
         }},
        {"Dateien durchsuchen",
         [&](const Look& look) {
             TSearchInfoForm info;
             // The search form is built on the info form, which is declared first so that it is
             // destroyed after the search form.
             TFileSearchForm search(info);
             LookWhenModal([&] { search.exec(); }, look);
         }},
        {"Suchfortschritt",
         [&](const Look& look) {
             TSearchInfoForm info;
             // The progress and splash forms are not modal, so they are shown and looked at
             // directly instead of through LookWhenModal.
             info.show();
             look(info);
         }},
        {"Startbild",
         [&](const Look& look) {
             TSplashForm splash;
             splash.show();
             look(splash);
         }},
    });
}
