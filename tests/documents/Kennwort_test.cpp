// The password prompt, driven offscreen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "common/NoIconTheme.h"
#include "documents/ui/kennwort_unit.h"
#include "platform/Dialogs.h"
#include "platform/ui/Glyphs.h"

namespace {

// Each character becomes a key press that carries only text, with key code 0, the way typed
// characters reach a line edit. No release event is sent.
void Type(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// A key code without text, for keys such as Return and Escape.
void Key(QWidget* widget, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
}

// Runs the request with what the user does once the dialog is open.
std::string Ask(TKennwortForm& form, const std::string& prompt, std::function<void()> user) {
    // With the form as context, the timer is dropped if the form is destroyed. It fires inside the
    // modal loop that `AskPassword` runs, so `user` acts on the open dialog.
    QTimer::singleShot(0, &form, [user] { user(); });
    return form.AskPassword(prompt);
}

// The 20 typed letters are cut to the first 15, "abcdefghijklmno".
TEST(KennwortTest, OkReturnsTheTextCutTo15AndEveryRequestStartsEmpty) {
    TKennwortForm form;
    EXPECT_EQ(form.windowTitle(), "Kennwort-Abfrage");
    EXPECT_EQ(form.Kennwort->echoMode(), QLineEdit::Password);
    std::string answer = Ask(form, "Kennwort zum Lesen der Datei \"a.plk\" eingeben:", [&] {
        EXPECT_EQ(form.KennwortTxt->text(), QString::fromUtf8("Kennwort zum Lesen der Datei \"a.plk\" eingeben:"));
        Type(form.Kennwort, QStringLiteral("abcdefghijklmnopqrst"));
        form.BitBtn1->click();
    });
    EXPECT_EQ(answer, "abcdefghijklmno");

    answer = Ask(form, "Bitte das Schreibschutzkennwort eingeben:", [&] {
        // The text typed for the previous request is gone.
        EXPECT_TRUE(form.Kennwort->text().isEmpty());
        Type(form.Kennwort, QString::fromUtf8("Schlüssel"));
        Key(form.Kennwort, Qt::Key_Return);  // OK is the default button
    });
    EXPECT_EQ(answer, "Schl\xfcssel");  // Windows-1252 bytes

    // OK with nothing typed yields an empty string, which is distinct from the cancel marker.
    answer = Ask(form, "x", [&] { form.BitBtn1->click(); });
    EXPECT_EQ(answer, "");  // an empty password is a valid answer
}

TEST(KennwortTest, BothButtonsCarryTheirGlyphWithoutAnIconTheme) {
    NoIconTheme none;
    TKennwortForm form;
    EXPECT_EQ(form.BitBtn1->icon().pixmap(16).toImage(), platform::OwnGlyph("ok").pixmap(16).toImage());
    EXPECT_EQ(form.BitBtn2->icon().pixmap(16).toImage(), platform::OwnGlyph("abbrechen").pixmap(16).toImage());
}

// Cancel and Escape return the marker and drop whatever was typed.
TEST(KennwortTest, CancelAndEscReturnTheCancelMarker) {
    TKennwortForm form;
    EXPECT_EQ(Ask(form, "x", [&] {
                  Type(form.Kennwort, QStringLiteral("geheim"));
                  form.BitBtn2->click();
              }),
              platform::kCancelMarker);
    EXPECT_EQ(Ask(form, "x", [&] { Key(form.Kennwort, Qt::Key_Escape); }), platform::kCancelMarker);
}

TEST(KennwortTest, AControlCharacterCannotBePastedIn) {
    TKennwortForm form;
    EXPECT_EQ(Ask(form, "x", [&] {
                  // `insert` mimics a paste. Both pastes hold a control character, so each is
                  // rejected as a whole, "a" and "b" included, and only the typed "cd" remains.
                  form.Kennwort->insert(QStringLiteral("a\x1b"));  // as a paste inserts it
                  form.Kennwort->insert(QStringLiteral("\tb"));
                  Type(form.Kennwort, QStringLiteral("cd"));
                  form.BitBtn1->click();
              }),
              "cd");
}

// The middle letter has no Windows code and is dropped; the letters around it are kept.
TEST(KennwortTest, CharactersWithoutAWindowsCodeCannotBeTyped) {
    TKennwortForm form;
    EXPECT_EQ(Ask(form, "x", [&] {
                  Type(form.Kennwort, QString::fromUtf8("a\u0416b"));
                  form.BitBtn1->click();
              }),
              "ab");
}

// A long file name loses its middle, so that the prompt still ends in sight.
TEST(KennwortTest, ALongFileNameIsShortenedInTheMiddle) {
    // Long names keep a head of 12 characters, then an ellipsis (U+2026), then the tail of the
    // name, so the quoted name still ends on the ".plk" and the prompt's last word.
    TKennwortForm form;
    const struct {
        std::string name;
        QString start;  // "" = shown whole
    } cases[] = {
        {"a.plk", ""},
        {"Englisch_Vokabeln_Lektion_1_bis_12_mit_allen_Wiederholungen_und_Extras.plk", "Englisch_Vok"},
        {"Englisch Vokabeln Lektion 1 bis 12 mit allen Wiederholungen und den Extras dazu.plk", "Englisch Vok"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString prompt = QString::fromStdString("Kennwort zum Lesen der Datei \"" + c.name + "\" eingeben:");
        Ask(form, prompt.toStdString(), [&] {
            const QLabel& label = *form.KennwortTxt;
            const QString shown = label.text();
            if (c.start.isEmpty()) {
                EXPECT_EQ(shown, prompt);
            } else {
                EXPECT_TRUE(shown.startsWith("Kennwort zum Lesen der Datei \"" + c.start)) << shown.toStdString();
                EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
                EXPECT_TRUE(shown.endsWith(QStringLiteral("Extras.plk\" eingeben:")) ||
                            shown.endsWith(QStringLiteral("dazu.plk\" eingeben:")))
                    << shown.toStdString();
            }
            // All of it fits the label: two lines, none wider.
            EXPECT_LE(label.heightForWidth(label.width()), label.height());
            // Laid out with word wrap in the label's own rectangle, the text must not be wider
            // than the label.
            EXPECT_LE(QFontMetrics(label.font()).boundingRect(label.rect(), Qt::TextWordWrap, shown).width(),
                      label.width());
            form.BitBtn2->click();
        });
    }
}

// Letters beyond the first 65536 take two UTF-16 units; shortening the name
// never leaves half of one.
TEST(KennwortTest, AShortenedNameCutsNoLetterInTwo) {
    // Each clef takes two UTF-16 units. One extra leading 'a' moves every later unit by one, so
    // the cut is tried at both positions within a pair. `isValidUtf16` fails if a lone half is
    // left.
    TKennwortForm form;
    QString name;
    for (int i = 0; i < 60; ++i) name += QString::fromUtf8("\U0001D11E");  // a clef, two units
    name += QStringLiteral(".plk");
    for (int extra = 0; extra < 2; ++extra) {
        const QString prompt = "Kennwort zum Lesen der Datei \"" + QString(extra, 'a') + name + "\" eingeben:";
        Ask(form, prompt.toStdString(), [&] {
            const QString shown = form.KennwortTxt->text();
            EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(shown.isValidUtf16()) << shown.toStdString();
            form.BitBtn2->click();
        });
    }
}

}  // namespace
