#pragma once
// A table of dialogs, each looked at under every desktop font set-up: every
// text in sight.

#include <gtest/gtest.h>

#include <QDialog>
#include <functional>
#include <initializer_list>
#include <string>

#include "common/ModalCheck.h"
#include "common/TextInSight.h"

using Look = std::function<void(QWidget&)>;

struct DialogCase {
    const char* name;
    // Makes the dialog under the font in use, brings it up, hands it to
    // `look` and takes it down again.
    std::function<void(const Look&)> open;
};

// For a case whose dialog runs modally inside `open`.
inline void LookWhenModal(const std::function<void()>& open, const Look& look) {
    EXPECT_TRUE(LookAtModal(open, [&](QDialog& dialog) { look(dialog); })) << "no dialog came up";
}

inline void ExpectEveryTextInSight(std::initializer_list<DialogCase> cases) {
    for (const DesktopFont& font : kDesktopFonts) {
        DesktopFontInUse inUse(font);
        for (const DialogCase& c : cases) {
            SCOPED_TRACE(std::string(font.family) + " " + std::to_string(font.points) + ": " + c.name);
            c.open([&](QWidget& window) {
                for (const std::string& fault : TextsOutOfSight(window)) ADD_FAILURE() << fault;
            });
        }
    }
}
