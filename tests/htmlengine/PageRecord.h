#pragma once
// A page file read as the viewer reads it (its pictures through the picture
// cache, its links from its own folder), and what the engine makes of it on
// the fixed measurer as lines of text that depend on nothing of the machine:
// no fonts, no time, no addresses.

#include "SectionFixture.h"
#include "htmlengine/LinkResolver.h"
#include "htmlengine/PagePars.h"
#include "htmlengine/RecordingCanvas.h"
#include "htmlengine/ViewerDocument.h"

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace htmlengine::testing {

class ReadPage {
public:
    ReadPage(const std::string& page, TextMeasurer& measurer) : doc(screen_, cache_) {
        doc.Measurer = &measurer;
        doc.Controls = &host;
        doc.OnLayoutError = [this](const std::string& message) { errors.push_back("error " + message); };
        links_.LoadedFileName = ExpandFullPath(page);
        doc.ResolveName = [this](const std::string& name) { return ResolveLinkToFile(name, links_); };
        try {
            links_.Base = ParseFromFile(doc, anchors_, page).Base;
        } catch (const std::exception& e) {
            errors.push_back(std::string("parse ") + e.what());
        }
        doc.GetBackground();
    }

private:
    ScreenState screen_{24};
    TStringBitmapList cache_;
    TLinkContext links_;
    TAnchorList anchors_;

public:
    WidgetHost<SizedWidget> host;  // the widgets of the page's form controls, in the order made
    TViewerDocument doc;
    std::vector<std::string> errors;  // of the parse and the layout, as lines
};

// The page laid out at width: a line with its height, widest line and
// background, any error, one line for every call of its paint and one for
// the place of each form control.
inline std::vector<std::string> RecordPage(const std::string& page, int32_t width) {
    RecordingCanvas canvas;
    ReadPage read(page, canvas.measurer);
    int32_t widest = 0;
    const int32_t height = read.doc.LayoutDocument(width, &widest);
    std::vector<std::string> lines = {"fixed " + std::to_string(width) + ": height " + std::to_string(height) +
                                      " widest " + std::to_string(widest) + " background " +
                                      ColorText(read.doc.Background, canvas.system)};
    lines.insert(lines.end(), read.errors.begin(), read.errors.end());
    canvas.clip = {0, 0, width, height};
    read.doc.PaintAt(canvas, {0, 0, width, height}, 0, 0, width);
    lines.insert(lines.end(), canvas.log.begin(), canvas.log.end());
    // Form controls are widgets of their own, placed by the paint.
    static const char* const kinds[] = {"list", "combo", "memo", "edit", "button", "check", "radio"};
    for (const FakeWidget* w : read.host.made) {
        lines.push_back(std::string("control ") + kinds[static_cast<int>(w->options.Kind)] + " " +
                        std::to_string(w->left) + "," + std::to_string(w->top) + " " + std::to_string(w->width) +
                        "x" + std::to_string(w->height) + (w->visible ? "" : " hidden"));
    }
    return lines;
}

// The line in printable ASCII: every other byte, and the backslash, as \xNN.
inline std::string Printable(const std::string& line) {
    std::string out;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte > 0x7E || byte == '\\') {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace htmlengine::testing
