/*
 * Test doubles for section layout. TestDocument points a SectionDocument at a FixedMeasurer, a
 * ParseContext and a FakeHost, all three members of its own, so sections lay out with no real
 * widgets. Whenever the engine asks the host for a control, WidgetHost builds the widget, hands
 * ownership to the caller and keeps a raw pointer in made. Tests read sizes, positions and items
 * straight from the widgets' public fields. SizedWidget also honours SetSize and gives marks a
 * fixed size from the start. BodyFont and Token build the 12 pt body font and tokens whose
 * characters carry consecutive source positions.
 */
#pragma once
// A document with the fixed measurer and a fake control host for section tests.
// Times New Roman 12 pt: lines 16 px (descent 4), letters 8 px, blanks 4 px.

#include "htmlengine/FixedMeasurer.h"
#include "htmlengine/FormControlBase.h"
#include "htmlengine/PageSubs.h"
#include "htmlengine/SectionDocument.h"

#include <memory>
#include <string>
#include <vector>

namespace htmlengine::testing {

// Keeps widget state; the outer size is the client size plus 2 px per side.
class FakeWidget : public FormWidget {
public:
    explicit FakeWidget(FormWidgetOptions o) : options(std::move(o)) {}
    int32_t Width() const override { return width; }
    int32_t Height() const override { return height; }
    // Adds the 4 px of border, 2 px per side, to the client size. A negative height leaves the
    // height as it was. For example, SetClientSize(100, -1) gives width 104 and keeps height 24.
    void SetClientSize(int32_t w, int32_t h) override {
        width = w + 4;
        if (h >= 0) height = h + 4;
    }
    void SetTop(int32_t t) override { top = t; }
    void SetLeft(int32_t l) override { left = l; }
    void SetVisible(bool v) override { visible = v; }
    bool Focused() const override { return focused; }
    void ClearItems() override { items.clear(); }
    void AddItem(const std::string& text) override { items.push_back({text, false}); }
    int32_t ItemCount() const override { return static_cast<int32_t>(items.size()); }
    // There is no bounds check: i must lie below ItemCount().
    void SetItemSelected(int32_t i, bool s) override { items[static_cast<size_t>(i)].second = s; }
    bool ItemSelected(int32_t i) const override { return items[static_cast<size_t>(i)].second; }
    void SetItemIndex(int32_t i) override { index = i; }
    int32_t ItemIndex() const override { return index; }
    void ScrollToTop() override { scrolledToTop = true; }
    void SetLines(const std::vector<std::string>& l) override { lines = l; }
    std::vector<std::string> Lines() const override { return lines; }

    FormWidgetOptions options;
    // Until the engine places or sizes the widget, it reads as width 0, height 24, top -400 and
    // item index -1.
    int32_t width = 0, height = 24, top = -400, left = 0, index = -1;
    bool visible = true, focused = false;
    bool scrolledToTop = false;
    std::vector<std::pair<std::string, bool>> items;
    std::vector<std::string> lines;
};

// Sized as a real widget: marks by themselves, the others as the engine says.
class SizedWidget : public FakeWidget {
public:
    // Check boxes get 13 x 13 and radios 13 x 14 at construction. Every other kind keeps
    // FakeWidget's defaults until SetSize is called.
    explicit SizedWidget(FormWidgetOptions o) : FakeWidget(std::move(o)) {
        if (options.Kind == FormWidgetKind::CheckBox || options.Kind == FormWidgetKind::Radio) {
            width = 13;
            height = options.Kind == FormWidgetKind::Radio ? 14 : 13;
        }
    }
    // A negative value leaves that side unchanged, so one dimension can be set alone.
    void SetSize(int32_t w, int32_t h) override {
        if (w >= 0) width = w;
        if (h >= 0) height = h;
    }
};

template <class Widget>
class WidgetHost : public FormControlHost {
public:
    // The widget's ownership goes to the caller. The pointer kept in made stays usable only as
    // long as the caller keeps the widget.
    std::unique_ptr<FormWidget> Create(const FormWidgetOptions& o) override {
        auto w = std::make_unique<Widget>(o);
        made.push_back(w.get());
        return w;
    }
    std::vector<Widget*> made;
};
using FakeHost = WidgetHost<FakeWidget>;

struct TestDocument : SectionDocument {
    // The members are constructed before this body runs, so the three addresses given to the
    // document are already valid.
    TestDocument() {
        Measurer = &measurer;
        Parse = &parse;
        Controls = &host;
    }
    FixedMeasurer measurer;
    ParseContext parse;
    FakeHost host;
};

inline TMyFont BodyFont() {
    TMyFont f;
    f.Name = "Times New Roman";
    f.Size = 12;
    f.NormalSize = 12;
    return f;
}

// Each character is tagged with firstPos plus its index. For example, Token("ab", 10) puts 'a' at
// 10 and 'b' at 11.
inline TokenObj Token(std::string_view text, int32_t firstPos = 0) {
    TokenObj t;
    for (size_t i = 0; i < text.size(); ++i) t.AppendChar(text[i], firstPos + static_cast<int32_t>(i));
    return t;
}

}  // namespace htmlengine::testing
