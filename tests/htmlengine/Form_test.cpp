// Forms through a fake control host: what a page's FORM, INPUT, SELECT and
// TEXTAREA build, reset, radio groups, the submitted pairs, sizes and focus.
#include "PageFixture.h"

#include "htmlengine/HtmlSymbols.h"
#include "htmlengine/PageForms.h"

#include <gtest/gtest.h>

using namespace htmlengine;
using namespace htmlengine::testing;

namespace {

// A widget that keeps text, mark and colour, and can play the user.
class FormFake : public SizedWidget {
public:
    // The widget starts with the text and mark the engine puts in its options, so tests can read
    // what the page asked for before any user step.
    explicit FormFake(const FormWidgetOptions& o) : SizedWidget(o), text(o.Text), checked(o.Checked) {}
    void SetText(const std::string& t) override { text = t; }
    std::string Text() const override { return text; }
    void SetChecked(bool c) override { checked = c; }
    bool Checked() const override { return checked; }
    void SetBackground(TColor c) override { background = c; }

    // Sets the text the way a user would, without calling any engine hook, so the engine learns of
    // it only when it next reads Text().
    void Type(const std::string& t) { text = t; }
    // A check box flips and a radio only turns on, never off, before the engine hears of the
    // click; turning other radios of the group off is left to the engine's click handler.
    void Click() {
        if (options.Kind == FormWidgetKind::CheckBox) checked = !checked;
        if (options.Kind == FormWidgetKind::Radio) checked = true;
        options.Events->DoClick();
    }
    // Forwards Enter to the engine; only some controls turn it into a submission, as the tests
    // below expect.
    void PressReturn() { options.Events->DoReturn(); }

    std::string text;
    bool checked;
    TColor background = 0;
};

using FormHost = WidgetHost<FormFake>;

// The host and the submit hook are set before Load, so the controls built while loading get their
// widgets from this host and can submit at once.
struct FormPage : Page {
    explicit FormPage(const std::string& html) {
        doc.Controls = &host;
        // Each submission is kept in order, so tests index submitted by how many happened before.
        doc.OnFormSubmit = [this](FormSubmission s) { submitted.push_back(std::move(s)); };
        Load(html);
    }
    // at() throws std::out_of_range for a form index the page does not have.
    ThtmlForm& Form(size_t i) { return *doc.Forms.at(i); }
    TFormControlObj& Control(size_t i) { return *doc.AllControls.at(i); }
    // A reference dynamic_cast throws std::bad_cast when control i is not a T.
    template <class T> T& As(size_t i) { return dynamic_cast<T&>(Control(i)); }
    // Hidden and image controls have a null Widget, so call this only for controls that own a
    // widget.
    FormFake& WidgetOf(size_t i) { return static_cast<FormFake&>(*Control(i).Widget); }
    // Submits form 0 with no button, then returns the pairs of the latest submission, or an empty
    // list when the hook stored none.
    std::vector<std::string> Submit() {
        Form(0).SubmitForm(nullptr);
        return submitted.empty() ? std::vector<std::string>{} : submitted.back().Results;
    }

    FormHost host;
    std::vector<FormSubmission> submitted;
};

// Names a control by its class, edits with their SizeChars and buttons with ButtonKind; for
// example, a default text field gives "edit20" and a reset button "button1".
std::string Kind(const TFormControlObj* c) {
    if (dynamic_cast<const THiddenFormControlObj*>(c)) return "hidden";
    if (dynamic_cast<const TImageFormControlObj*>(c)) return "image";
    if (auto* e = dynamic_cast<const TEditFormControlObj*>(c)) return "edit" + std::to_string(e->SizeChars);
    if (auto* b = dynamic_cast<const TButtonFormControlObj*>(c)) return "button" + std::to_string(b->ButtonKind);
    if (dynamic_cast<const TCheckBoxFormControlObj*>(c)) return "check";
    if (dynamic_cast<const TRadioButtonFormControlObj*>(c)) return "radio";
    if (dynamic_cast<const TComboFormControlObj*>(c)) return "combo";
    if (dynamic_cast<const TListBoxFormControlObj*>(c)) return "list";
    if (dynamic_cast<const TTextAreaFormControlObj*>(c)) return "memo";
    return "?";
}

// Every kind of control in one form, and one control outside any form.
const char* const kFullForm =
    "<form method=postXYZ action=\"/cgi/go\" target=_top enctype=text/plain>"
    "<input type=hidden name=h value=secret>"
    "<input name=plain value=abc>"
    "<input type=PassWord name=pw maxlength=8>"
    "<input type=text name=t size=\"10, 1\">"
    "<input type=checkbox name=c1 checked onclick=\"tick()\">"
    "<input type=checkbox name=c2 value=yes>"
    "<input type=radio name=r value=1 checked>"
    "<input type=radio name=R value=2>"
    "<input type=image name=go src=go.gif>"
    "<input type=submit name=send value=Send>"
    "<input type=reset>"
    "<input type=button>"
    "<input type=weird name=w>"
    "<select name=s><option value=1>One<option selected>Two</select>"
    "<select name=m multiple><option selected>A<option>B<option selected value=cc>C</select>"
    "<textarea name=ta>line1\nline2</textarea>"
    "</form><input name=outside>";

}  // namespace

TEST(Forms, PageBuildsEveryKindOfControlInItsForm) {
    FormPage p(kFullForm);
    // Two forms: the written one and the implicit one made for the control after it.
    ASSERT_EQ(p.doc.Forms.size(), 2u);
    ThtmlForm& f = p.Form(0);
    EXPECT_EQ(f.Method, "post");
    EXPECT_EQ(f.Action, "/cgi/go");
    EXPECT_EQ(f.Target, "_top");
    EXPECT_EQ(f.EncType, "text/plain");
    std::vector<std::string> kinds;
    for (TFormControlObj* c : f.FormControls) kinds.push_back(Kind(c));
    // PassWord matches without case and the unknown type weird becomes a plain edit; size "10, 1"
    // gives 10 characters, the others keep the default of 20.
    EXPECT_EQ(kinds, (std::vector<std::string>{"hidden", "edit20", "edit20", "edit10", "check", "check", "radio",
                                               "radio", "image", "button0", "button1", "button2", "edit20",
                                               "combo", "list", "memo"}));
    // Sixteen controls minus the hidden one; the image control counts as visible.
    EXPECT_EQ(f.VisibleCount, 15);
    // The sixteen controls of the form plus the one outside it.
    EXPECT_EQ(p.doc.AllControls.size(), 17u);
    for (TFormControlObj* c : f.FormControls) EXPECT_EQ(c->Form, &f);

    // A control outside any form gets a form of its own with the defaults.
    ThtmlForm& implicit = p.Form(1);
    ASSERT_EQ(implicit.FormControls.size(), 1u);
    EXPECT_EQ(implicit.FormControls[0]->Name, "outside");
    // The implicit form's defaults: method "Get" and no action.
    EXPECT_EQ(implicit.Method, "Get");
    EXPECT_TRUE(implicit.Action.empty());

    // Widgets: none for the hidden and the image control; captions, marks, limits.
    EXPECT_EQ(p.host.made.size(), 15u);
    EXPECT_EQ(p.Control(0).Widget, nullptr);
    EXPECT_EQ(p.Control(8).Widget, nullptr);
    EXPECT_EQ(p.WidgetOf(1).text, "abc");
    EXPECT_TRUE(p.WidgetOf(2).options.Password);
    EXPECT_EQ(p.WidgetOf(2).options.MaxLength, 8);
    EXPECT_FALSE(p.WidgetOf(3).options.Password);
    // The password field gets a fixed-pitch font of size 10.
    EXPECT_EQ(p.WidgetOf(2).options.Font.Name, "Courier New");
    EXPECT_EQ(p.WidgetOf(2).options.Font.Size, 10);
    EXPECT_TRUE(p.WidgetOf(4).checked);
    EXPECT_EQ(p.Control(4).OnClickText, "tick()");
    // A check box without VALUE submits "on".
    EXPECT_EQ(p.Control(4).Value, "on");
    EXPECT_EQ(p.Control(5).Value, "yes");
    // Check boxes and radios sit on the text baseline; edits do not.
    EXPECT_TRUE(p.Control(4).OnBaseline && p.Control(6).OnBaseline && !p.Control(1).OnBaseline);
    EXPECT_TRUE(p.WidgetOf(6).checked);
    EXPECT_FALSE(p.WidgetOf(7).checked);
    EXPECT_EQ(p.WidgetOf(9).text, "Send");
    EXPECT_EQ(p.WidgetOf(10).text, "Reset");
    EXPECT_EQ(p.WidgetOf(11).text, "Button");
    // A plain button without VALUE takes its caption as its value too.
    EXPECT_EQ(p.Control(11).Value, "Button");

    // The text: no character for the hidden control; the image control is an
    // image followed by its (widgetless) control character.
    auto* s = dynamic_cast<TSection*>(p.doc[0]);
    ASSERT_NE(s, nullptr);
    // Plain through R give 7 control characters; then the image, then its own control character
    // and one each for submit, reset, button, weird, both selects and the text area, 8 in all.
    std::string want(7, ControlChar);
    want += ImageChar;
    want += std::string(8, ControlChar);
    EXPECT_EQ(s->Chars.substr(0, want.size()), want);
    ASSERT_EQ(s->Images.Count(), 1);
    EXPECT_EQ(s->Images[0]->FormControl, &p.Control(8));
    // A radio's HomeCell is the document itself when it is not inside a table cell.
    EXPECT_EQ(dynamic_cast<TRadioButtonFormControlObj&>(p.Control(6)).HomeCell, static_cast<TCell*>(&p.doc));
}

TEST(Forms, FormsEndAndStartAgain) {
    // a comes before any form and c and g follow a closing tag, so each gets an implicit form; the
    // unclosed form holds d and e across PRE until the next FORM starts.
    FormPage p("<input name=a><form action=x><input name=b></form><input name=c><form><input name=d>"
               "<pre><input name=e><form action=y><input name=f></form><input name=g></pre>");
    std::vector<std::string> groups;
    for (const auto& f : p.doc.Forms) {
        std::string g = f->Action + ":";
        for (TFormControlObj* c : f->FormControls) g += c->Name;
        groups.push_back(g);
    }
    EXPECT_EQ(groups, (std::vector<std::string>{":a", "x:b", ":c", ":de", "y:f", ":g"}));
    // Clearing the document drops every form.
    p.doc.ClearDocument();
    EXPECT_TRUE(p.doc.Forms.empty());
}

TEST(Forms, ResetRestoresWhatThePageSaid) {
    FormPage p(kFullForm);
    p.WidgetOf(1).Type("changed");
    p.WidgetOf(4).Click();                     // c1 off
    p.WidgetOf(5).Click();                     // c2 on
    p.WidgetOf(7).Click();                     // R on, r off
    // Index 0 is One; reset must bring back Two, the option marked selected.
    p.WidgetOf(13).SetItemIndex(0);
    p.WidgetOf(14).SetItemSelected(1, true);
    // Replaces the text area's lines; reset must restore the page's text split at its newline.
    p.WidgetOf(15).SetLines({"other"});
    EXPECT_FALSE(p.WidgetOf(6).checked);
    // Widget 10 is the reset button.
    p.WidgetOf(10).Click();                    // the reset button
    EXPECT_EQ(p.WidgetOf(1).text, "abc");
    EXPECT_TRUE(p.WidgetOf(4).checked);
    EXPECT_FALSE(p.WidgetOf(5).checked);
    EXPECT_TRUE(p.WidgetOf(6).checked);
    EXPECT_FALSE(p.WidgetOf(7).checked);
    EXPECT_EQ(p.WidgetOf(13).ItemIndex(), 1);
    EXPECT_FALSE(p.WidgetOf(14).ItemSelected(1));
    EXPECT_EQ(p.WidgetOf(15).lines, (std::vector<std::string>{"line1", "line2"}));
    EXPECT_TRUE(p.submitted.empty());          // reset submits nothing
}

// Widgets 0 and 1 are named a and A, 2 and 3 are unnamed, 4 is a in the second form.
TEST(Forms, RadioButtonsOfOneNameExcludeEachOtherInTheirForm) {
    FormPage p("<form><input type=radio name=a checked><input type=radio name=A>"
               "<input type=radio checked><input type=radio></form>"
               "<form><input type=radio name=a checked></form>");
    p.WidgetOf(1).Click();
    EXPECT_FALSE(p.WidgetOf(0).checked);       // names compare without case
    EXPECT_TRUE(p.WidgetOf(1).checked);
    p.WidgetOf(0).Click();
    EXPECT_FALSE(p.WidgetOf(1).checked);
    p.WidgetOf(3).Click();
    EXPECT_TRUE(p.WidgetOf(2).checked);        // radios without a name are no group
    EXPECT_TRUE(p.WidgetOf(4).checked);        // another form is another group
}

TEST(Forms, SubmissionListsTheValuesOfTheControls) {
    FormPage p(kFullForm);
    std::vector<std::pair<TFormControlObj*, std::string>> clicks;
    p.doc.OnObjectClick = [&](TFormControlObj& c, const std::string& onClick) { clicks.push_back({&c, onClick}); };
    p.WidgetOf(9).Click();                     // submit, NAME and VALUE given
    ASSERT_EQ(p.submitted.size(), 1u);
    const FormSubmission& s = p.submitted[0];
    EXPECT_EQ(s.Action, "/cgi/go");
    EXPECT_EQ(s.Method, "post");
    EXPECT_EQ(s.EncType, "text/plain");
    EXPECT_EQ(s.Target, "_top");
    // Hidden, empty and unknown fields all give pairs; unchecked c2, R, the unclicked image and
    // the reset and plain buttons give none; an option without VALUE sends its text; the multiple
    // select sends each selected value; the text area's newline becomes CR LF; the clicked
    // button's pair comes last.
    EXPECT_EQ(s.Results, (std::vector<std::string>{"h=secret", "plain=abc", "pw=", "t=", "c1=on", "r=1", "w=",
                                                   "s=Two", "m=A", "m=cc", "ta=line1\r\nline2", "send=Send"}));
    ASSERT_EQ(clicks.size(), 1u);
    // The submit click reaches OnObjectClick with the clicked control.
    EXPECT_EQ(clicks[0].first, &p.Control(9));

    // Typed text and changed marks; Enter in the password field submits
    // without a pair of a button.
    p.WidgetOf(2).Type("geheim");
    p.WidgetOf(4).Click();
    p.WidgetOf(5).Click();
    p.WidgetOf(7).Click();
    p.WidgetOf(14).SetItemSelected(0, false);
    p.WidgetOf(2).PressReturn();
    ASSERT_EQ(p.submitted.size(), 2u);
    EXPECT_EQ(p.submitted[1].Results, (std::vector<std::string>{"h=secret", "plain=abc", "pw=geheim", "t=",
                                                                "c2=yes", "R=2", "w=", "s=Two", "m=cc",
                                                                "ta=line1\r\nline2"}));
    // The second recorded click is the one on check box c1, with its ONCLICK text.
    EXPECT_EQ(clicks.at(1).second, "tick()");  // the check box's ONCLICK reached the hook

    // Enter elsewhere and plain buttons submit nothing.
    p.WidgetOf(15).PressReturn();
    p.WidgetOf(11).Click();
    EXPECT_EQ(p.submitted.size(), 2u);
}

TEST(Forms, ImageControlSubmitsItsClickPointOnce) {
    FormPage p("<form><input type=image name=go><input type=image><input type=submit></form>");
    auto& named = p.Control(0);
    // The click point set here becomes the pairs name.x and name.y of the next ImageClicked.
    named.SetClickPoint(5, 7);
    named.ImageClicked();
    ASSERT_EQ(p.submitted.size(), 1u);
    EXPECT_EQ(p.submitted[0].Results, (std::vector<std::string>{"go.x=5", "go.y=7"}));
    // A later submission by another button carries no image pairs, so the point is sent once.
    p.WidgetOf(2).Click();                     // the submit button, without NAME: no pair
    EXPECT_TRUE(p.submitted[1].Results.empty());
    p.Control(1).SetClickPoint(0, 3);
    p.Control(1).ImageClicked();
    // An image control without NAME sends bare x and y.
    EXPECT_EQ(p.submitted[2].Results, (std::vector<std::string>{"x=0", "y=3"}));
}

TEST(Forms, ClickOnTheImageOfAnImageControlReachesIt) {
    FormPage p("<form><input type=image name=go width=40 height=30 border=0></form>");
    p.Paint();
    TFormControlObj* control = nullptr;
    TUrlTarget target;
    // The hit point is at 12, 10 inside the 40 by 30 image; ImageClicked then submits that point
    // without SetClickPoint being called.
    ASSERT_TRUE(p.doc.UrlAtPoint(p.measurer, 12, 10, control, target));
    ASSERT_EQ(control, &p.Control(0));
    control->ImageClicked();
    ASSERT_EQ(p.submitted.size(), 1u);
    EXPECT_EQ(p.submitted[0].Results, (std::vector<std::string>{"go.x=12", "go.y=10"}));
}

TEST(Forms, WithoutTheHookNothingIsSubmitted) {
    FormPage p("<form><input name=a><input type=submit name=s></form>");
    // With the hook cleared, clicks and Enter that would submit must neither submit nor fail.
    p.doc.OnFormSubmit = nullptr;
    p.WidgetOf(1).Click();
    p.WidgetOf(0).PressReturn();
    EXPECT_TRUE(p.submitted.empty());
}

TEST(Forms, AHandlerThatClearsThePageEndsTheClick) {
    FormPage p("<form><input name=a><input type=reset><input type=submit name=s value=v>"
               "<input type=radio name=r><input type=image></form>");
    // The handler empties the page from inside the click, destroying the clicked control.
    p.doc.OnObjectClick = [&](TFormControlObj&, const std::string&) { p.doc.ClearDocument(); };
    // Widget 1 is the reset button.
    p.WidgetOf(1).Click();                     // frees the button while it handles the click
    EXPECT_TRUE(p.doc.Forms.empty());
    // The handler stays installed after Load, so this click clears the page before any submission
    // can happen.
    p.Load("<form><input type=submit name=s value=v><input type=image></form>");
    p.WidgetOf(0).Click();
    EXPECT_TRUE(p.submitted.empty());
    p.Load("<form><input type=image></form>");
    p.Control(0).ImageClicked();
    EXPECT_TRUE(p.submitted.empty());
}

TEST(Forms, EditAndButtonSizes) {
    struct Case { const char* size; int32_t chars; } cases[] = {
        {nullptr, 20}, {"10", 10}, {"0", 20}, {"-3", 20}, {"10, 1", 10}, {"5 ,3", 5}, {"7,3", 20},
        {"abc, d", 20}, {"99999999", 500}, {"2147483647 ,", 500},
    };
    for (const Case& c : cases) {
        std::string html = "<input";
        if (c.size) html += std::string(" size=\"") + c.size + "\"";
        FormPage p(html + ">");
        auto& edit = p.As<TEditFormControlObj>(0);
        EXPECT_EQ(edit.SizeChars, c.chars) << (c.size ? c.size : "none");
        // Seven pixels a character plus 5; the default 20 characters give 145.
        EXPECT_EQ(edit.Width(), 7 * c.chars + 5) << (c.size ? c.size : "none");  // Courier New 10: 7 px
    }
    // Buttons measure their caption in the panel's font (8 pt: 11 px high, 5 px a letter).
    FormPage p("<input type=submit><input type=button value=\"Los geht's\">");
    // The default caption's six letters at 5 px plus 20 give 50; the height is the font's 11 px
    // plus 8.
    EXPECT_EQ(p.Control(0).Width(), 6 * 5 + 20);
    EXPECT_EQ(p.Control(0).Height(), 11 + 8);
    EXPECT_EQ(p.Control(1).Width(), p.measurer.TextWidth(p.measurer.DefaultGuiFont(), "Los geht's") + 20);
}

TEST(Forms, FocusKeepsControlsOutOfViewReachable) {
    std::string html = "<form><input name=a>";
    // Sixty lines push b far below the 200-pixel area painted next.
    for (int i = 0; i < 60; ++i) html += "<br>z";
    html += "<input name=b></form>";
    FormPage p(html);
    std::vector<TFormControlObj*> entered;
    p.doc.OnControlEntered = [&](TFormControlObj& c) { entered.push_back(&c); };
    // Painting only the top 400 by 200 leaves b out of view, so its widget stays hidden.
    p.doc.PaintAt(p.canvas, {0, 0, 400, 200}, 0, 0, 400);
    FormFake& a = p.WidgetOf(0);
    FormFake& b = p.WidgetOf(1);
    EXPECT_TRUE(a.visible);
    EXPECT_FALSE(b.visible);
    // Entering a calls OnControlEntered and shows b parked far off to the left, where the focus
    // can still reach it.
    a.options.Events->DoEnter();
    ASSERT_EQ(entered, (std::vector<TFormControlObj*>{&p.Control(0)}));
    EXPECT_TRUE(b.visible);                    // parked, so the focus can move to it
    EXPECT_EQ(b.left, -4000);
    EXPECT_EQ(a.left, 0);
    // Without a focused control the parked widget is hidden again and a stays shown.
    a.options.Events->DoExit();                // no control has the focus now
    EXPECT_FALSE(b.visible);
    EXPECT_TRUE(a.visible);
}

TEST(Forms, ManyControlsAndHugeSizesStayBounded) {
    std::string html = "<form><textarea rows=999999999 cols=2147483647></textarea>"
                       "<input maxlength=2147483647 size=2147483647>";
    for (int i = 0; i < 3000; ++i) html += "<input type=checkbox checked name=c" + std::to_string(i) + ">";
    FormPage p(html);
    ASSERT_EQ(p.Form(0).FormControls.size(), 3002u);
    // The text area is capped at 500 columns and 500 rows: 3509 by 6509 with the 5 and 4 px
    // margins.
    EXPECT_EQ(p.Control(0).Width(), 500 * 7 + 5 + 4);
    EXPECT_EQ(p.Control(0).Height(), 500 * 13 + 5 + 4);
    // The edit is capped at 500 characters, 3505 px wide, while MAXLENGTH keeps its full value.
    EXPECT_EQ(p.Control(1).Width(), 500 * 7 + 5);
    EXPECT_EQ(p.WidgetOf(1).options.MaxLength, 2147483647);
    const std::vector<std::string> pairs = p.Submit();
    // 3000 checked boxes plus one bare "=" each from the unnamed text area and edit.
    ASSERT_EQ(pairs.size(), 3002u);            // the unnamed text area and edit give "=" each
    EXPECT_EQ(pairs.back(), "c2999=on");
}
