#pragma once
// A quizzed document window in an MDI area, the dialog over it and the
// helpers to type into it without a real keyboard.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "documents/DocumentTestFiles.h"
#include "documents/ui/Childwin.h"
#include "common/WhenUp.h"
#include "platform/Dialogs.h"
#include "training/RandomSource.h"
#include "training/ui/QuizHost.h"
#include "training/ui/abfragen.h"

namespace quiz_test {

// 0, 1, 2, ... modulo the range asked for.
class CyclingRandom : public RandomSource {
public:
    int32_t Random(int32_t n) override { return n > 0 ? next_++ % n : 0; }

private:
    int32_t next_ = 0;
};

class FakeSound : public ErrorSound {
public:
    int played = 0;
    bool Open(const std::string&) override { return true; }
    void Play() override { ++played; }
    void Close() override {}
};

// The MDI host that can also be told to fail making documents and to
// answer the special-character popup.
class TestHost : public MdiAreaQuizHost {
public:
    using MdiAreaQuizHost::MdiAreaQuizHost;
    bool refuseNewDocument = false;
    std::string popupChoice;  // empty: the popup closes without a choice
    std::vector<std::string> helpPages;
    TMDIChild* CreateEmptyDocument() override {
        return refuseNewDocument ? nullptr : MdiAreaQuizHost::CreateEmptyDocument();
    }
    void ShowHelpPage(const std::string& page) override { helpPages.push_back(page); }
    bool PopupSpecialCharacters(const QPoint&, bool) override {
        if (popupChoice.empty()) return false;
        Optionen.Settings.LetztesSonderzeichen = popupChoice;
        return true;
    }
};

inline void Key(QWidget* target, int key, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Typed key by key, through the answer field's key handling.
inline void Type(QWidget* target, const QString& text) {
    for (const QChar c : text) Key(target, 0, QString(c));
}

inline void Answer(TAbfrageForm& form, const QString& text) {
    Type(form.AbfrEdit, text);
    Key(form.AbfrEdit, Qt::Key_Return, QStringLiteral("\r"));
}

// Runs `steps` inside the dialog's exec(); the dialog is closed afterwards
// whatever they left, so a test never hangs.
inline int RunModal(TAbfrageForm& form, std::function<void()> steps) {
    WhenUp(&form, [&form, steps] {
        steps();
        if (form.isVisible()) form.reject();
    });
    return form.exec();
}

// Rows of `image` with a dark pixel between columns `left` and `right`
// (exclusive; the whole width when negative): where a text left ink.
inline std::vector<int> InkRows(const QImage& image, int left = 0, int right = -1) {
    if (right < 0) right = image.width();
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = std::max(0, left); x < std::min(right, image.width()); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                rows.push_back(y);
                break;
            }
        }
    }
    return rows;
}

// Both foreign fields and five meanings, with letters that reach far
// above and below the line.
inline void FillWithDescenders(VokabelTyp& entry) {
    entry = MakeEntry("pqy", "Hund");
    entry.FS2.Set("qpy");
    const char* const meanings[] = {"K\xf6ter", "yppq", "Gep\344ck", "Jagd"};
    for (int k = 0; k < 4; ++k) entry.Field(4 + k).Set(meanings[k]);
}

// Compares what `label` shows with the same label given its lines shortened
// to its width with "…" at their ends, as the grid shortens its cells.
inline void ExpectEllipsis(QLabel* label) {
    const QString whole = label->text();
    const QImage shown = label->grab().toImage();
    QStringList lines = whole.split(QLatin1Char('\n'));
    for (QString& line : lines) line = label->fontMetrics().elidedText(line, Qt::ElideRight, label->width());
    const QString elided = lines.join(QLatin1Char('\n'));
    ASSERT_NE(elided, whole) << "the text fits";
    label->setText(elided);
    EXPECT_EQ(label->grab().toImage(), shown);
    label->setText(whole);
}

class QuizUiTest : public ::testing::Test {
protected:
    QuizUiTest() : scope(dialogs) {
        Optionen.Abfragen.ZufaelligeReihenfolge = false;
        Optionen.Abfragen.OptionenVorAbfragenAnzeigen = false;
        Optionen.Abfragen.BeepBeiFehler = true;
        area.resize(900, 700);
        area.show();
        quizzed = AddWindow("Vokabeldatei 1");
        form = std::make_unique<TAbfrageForm>(nullptr, Optionen, random);
        form->SetHost(&host);
        form->SetSound(&sound);
    }
    ~QuizUiTest() override { form.reset(); }

    TMDIChild* AddWindow(const std::string& caption) {
        auto* w = new TMDIChild(std::make_unique<VocabDocument>());
        area.addSubWindow(w);
        w->SetCaption(caption);
        w->show();
        return w;
    }

    // Rows 1.. of `window`: foreign, mother.
    static void Fill(TMDIChild* window, const std::vector<std::pair<std::string, std::string>>& rows) {
        for (std::size_t i = 0; i < rows.size(); ++i) {
            window->Document().Entries[i + 1] = MakeEntry(rows[i].first, rows[i].second);
        }
    }

    // The quizzed window's entries into the dialog, as the quiz start does.
    void Prepare(TMDIChild* window) {
        form->Session().Entries() = window->Document().Entries;
        form->SetQuizDocument(window);
        form->SetQuizFileName("/home/lena/Dokumente/tiere.plk");
    }

    // By the caption's role: a marked window adds " *".
    TMDIChild* FindByCaption(const std::string& caption) {
        for (TMDIChild* w : host.DocumentWindows()) {
            if (CaptionRole(w->Document().Caption) == caption) return w;
        }
        return nullptr;
    }

    DefaultOptionsForTest options;
    platform::ScriptedDialogs dialogs;
    platform::ScopedDialogs scope;
    CyclingRandom random;
    QMdiArea area;
    TestHost host{&area};
    FakeSound sound;
    TMDIChild* quizzed = nullptr;
    std::unique_ptr<TAbfrageForm> form;
};

}  // namespace quiz_test
