/*
 * Tells whether every visible text of a window has room and is not covered, under whatever
 * application font is set. TextsOutOfSight walks every child widget of the window and sends each
 * visible label, button or group box that holds text to the matching fault check. It then checks
 * that the widget lies inside its parent and that no drawing sibling overlaps it. DesktopFontInUse
 * sets the application font for a scope, so widgets built inside it are measured with that font;
 * kDesktopFonts lists the fonts to try. Each fault becomes one line naming the widget and the
 * sizes involved.
 */
#pragma once
// Whether a window shows all of its texts: under the UI fonts that desktops
// give (the application font), every label, button, check box and group
// title has the room its text needs and no visible sibling lies over it.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTextDocument>
#include <QToolButton>
#include <cmath>
#include <string>
#include <vector>

struct DesktopFont {
    const char* family;
    int points;
};

// Bare X and Xfce, KDE, GNOME.
inline constexpr DesktopFont kDesktopFonts[] = {{"DejaVu Sans", 9}, {"Noto Sans", 10}, {"Cantarell", 11}};

// The application font while the object lives; widgets made meanwhile take it.
class DesktopFontInUse {
public:
    // The current application font is saved before the new one is set, and the destructor puts it
    // back. Copying is deleted so that the font is restored only once.
    explicit DesktopFontInUse(const DesktopFont& font) : saved_(QApplication::font()) {
        QFont f(QString::fromLatin1(font.family), font.points);
        QApplication::setFont(f);
    }
    ~DesktopFontInUse() { QApplication::setFont(saved_); }
    DesktopFontInUse(const DesktopFontInUse&) = delete;
    DesktopFontInUse& operator=(const DesktopFontInUse&) = delete;

private:
    QFont saved_;
};

namespace text_in_sight {

inline std::string Name(const QWidget& w) {
    // Falls back to the class name when the widget has no object name, e.g. "QLabel".
    const QString name = w.objectName().isEmpty() ? QString::fromLatin1(w.metaObject()->className()) : w.objectName();
    return name.toStdString();
}

// Gives width x height + x + y, e.g. "80x20+10+5".
inline std::string Describe(const QRect& r) {
    return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
           std::to_string(r.y());
}

// With AutoText the label counts as rich text only when Qt::mightBeRichText guesses there is
// markup.
inline bool IsRichText(const QLabel& label) {
    return label.textFormat() == Qt::RichText ||
           (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(label.text()));
}

// The room a label's text lacks, "" when it has enough.
inline std::string LabelFault(const QLabel& label) {
    if (label.text().isEmpty()) return {};
    const QRect room = label.contentsRect();
    // A wrapped label first needs the height that heightForWidth asks for at its current width. A
    // plain-text label then also needs its widest unbreakable word to fit.
    if (label.wordWrap()) {
        if (label.heightForWidth(label.width()) > label.height()) {
            return "needs " + std::to_string(label.heightForWidth(label.width())) + " px of height, has " +
                   std::to_string(label.height());
        }
        if (!IsRichText(label)) {
            // A word longer than a line is not broken: it runs out at the side.
            const QRect text = label.fontMetrics().boundingRect(QRect(0, 0, room.width(), 1 << 20),
                                                                Qt::TextWordWrap, label.text());
            if (text.width() > room.width()) return "a word wider than the label";
        }
        return {};
    }
    QSize text;
    if (IsRichText(label)) {
        // Rich text is laid out as a document with the label's font and no margin. idealWidth is
        // its widest line, and both sizes are rounded up.
        QTextDocument doc;
        doc.setDefaultFont(label.font());
        doc.setDocumentMargin(0);
        doc.setHtml(label.text());
        text = QSize(int(std::ceil(doc.idealWidth())), int(std::ceil(doc.size().height())));
    } else {
        // With a buddy the '&' marks a mnemonic and is not drawn, so it is left out of the width;
        // without a buddy it is measured as a letter.
        const int flags = label.buddy() != nullptr ? Qt::TextShowMnemonic : 0;
        text = label.fontMetrics().size(flags, label.text());
    }
    // A negative indent, such as -1, counts as 0.
    const int indent = label.indent() > 0 ? label.indent() : 0;
    // The text, the indent and a margin on both sides must all fit. E.g. text 90 wide with margin
    // 2 needs 94, so a room 93 wide fails.
    if (text.width() + indent + 2 * label.margin() > room.width() || text.height() > room.height()) {
        return "text " + std::to_string(text.width()) + "x" + std::to_string(text.height()) + " in " +
               std::to_string(room.width()) + "x" + std::to_string(room.height());
    }
    return {};
}

// A button's caption and glyph in the room its style draws them in, with
// half a letter of air on each side, so that no letter touches the frame.
inline std::string ButtonFault(const QAbstractButton& button) {
    if (button.text().isEmpty()) return {};
    const QSize text = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    // An icon takes its set width plus a 4 px gap beside the text.
    const int glyph = button.icon().isNull() ? 0 : button.iconSize().width() + 4;
    QRect room;
    int air = 0;
    if (const auto* push = qobject_cast<const QPushButton*>(&button)) {
        QStyleOptionButton option;
        option.initFrom(push);
        // The default-button feature goes into the option because a style may size the contents
        // rect differently for it.
        option.features = push->isDefault() ? QStyleOptionButton::DefaultButton : QStyleOptionButton::None;
        room = push->style()->subElementRect(QStyle::SE_PushButtonContents, &option, push);
        air = button.fontMetrics().averageCharWidth();
    } else if (qobject_cast<const QCheckBox*>(&button) != nullptr || qobject_cast<const QRadioButton*>(&button)) {
        QStyleOptionButton option;
        option.initFrom(&button);
        option.text = button.text();
        const bool check = qobject_cast<const QCheckBox*>(&button) != nullptr;
        // The style's contents rect is the text area beside the indicator; the air there is only 2
        // px.
        room = button.style()->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                              &option, &button);
        air = 2;
    } else {
        // An icon-only tool button draws no text, so it cannot fault.
        if (const auto* tool = qobject_cast<const QToolButton*>(&button);
            tool != nullptr && tool->toolButtonStyle() == Qt::ToolButtonIconOnly && !tool->icon().isNull()) {
            return {};
        }
        room = button.rect();
        air = button.fontMetrics().averageCharWidth();
    }
    // E.g. text 60 wide, a 16 px icon (glyph 20) and air 6 need 86, so a room 85 wide fails.
    if (text.width() + glyph + air > room.width() || text.height() > room.height()) {
        return "text " + std::to_string(text.width() + glyph) + "x" + std::to_string(text.height()) + " in " +
               std::to_string(room.width()) + "x" + std::to_string(room.height());
    }
    return {};
}

inline std::string GroupTitleFault(const QGroupBox& box) {
    if (box.title().isEmpty()) return {};
    QStyleOptionGroupBox option;
    option.initFrom(&box);
    option.text = box.title();
    option.lineWidth = 1;
    // The frame and label sub-controls, plus the check box when the box is checkable, are set so
    // the style places the title as it would paint it.
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (box.isCheckable()) option.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect title = box.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &box);
    // The title must start inside the box and end at least 4 px before its right edge. For a box
    // 200 wide the title's right edge may be at most 195.
    if (title.left() < 0 || title.right() > box.width() - 1 - 4) {
        return "title " + Describe(title) + " in a box " + std::to_string(box.width()) + " wide";
    }
    return {};
}

inline bool HoldsText(const QWidget& w) {
    // Only these three kinds holding non-empty text are checked; every other widget is skipped.
    if (const auto* label = qobject_cast<const QLabel*>(&w)) return !label->text().isEmpty();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&w)) return !button->text().isEmpty();
    if (const auto* box = qobject_cast<const QGroupBox*>(&w)) return !box->title().isEmpty();
    return false;
}

// A bare widget that paints nothing, such as an area that takes clicks,
// hides no text below it.
inline bool DrawsNothing(const QWidget& w) {
    // Only a plain QWidget counts, not a subclass, and only when it fills no background, has no
    // styled background and has no children.
    return w.metaObject() == &QWidget::staticMetaObject && !w.autoFillBackground() &&
           !w.testAttribute(Qt::WA_StyledBackground) && w.children().isEmpty();
}

}  // namespace text_in_sight

// One line per fault of the window's visible texts; none when all are in sight.
inline std::vector<std::string> TextsOutOfSight(const QWidget& window) {
    using namespace text_in_sight;
    std::vector<std::string> faults;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        // isVisibleTo judges visibility relative to the window, so hidden pages and widgets are
        // skipped even while the window itself is not shown.
        if (!w->isVisibleTo(&window) || !HoldsText(*w)) continue;
        std::string fault;
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            fault = LabelFault(*label);
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
            fault = ButtonFault(*button);
        } else if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
            fault = GroupTitleFault(*box);
        }
        if (!fault.empty()) faults.push_back(Name(*w) + ": " + fault);
        const QWidget* parent = w->parentWidget();
        if (parent == nullptr) continue;
        // The geometry is in the parent's coordinates, so it must lie within the parent's own
        // rect.
        if (!parent->rect().contains(w->geometry())) {
            faults.push_back(Name(*w) + ": " + Describe(w->geometry()) + " cut off by " + Name(*parent) + " " +
                             Describe(parent->rect()));
        }
        // Any visible sibling that draws counts, with or without text. Two overlapping text
        // widgets are each reported once from their own side.
        for (const QObject* object : parent->children()) {
            const auto* sibling = qobject_cast<const QWidget*>(object);
            if (sibling == nullptr || sibling == w || sibling->isWindow() || !sibling->isVisibleTo(&window) ||
                DrawsNothing(*sibling)) {
                continue;
            }
            if (sibling->geometry().intersects(w->geometry())) {
                faults.push_back(Name(*w) + " " + Describe(w->geometry()) + " overlaps " + Name(*sibling) + " " +
                                 Describe(sibling->geometry()));
            }
        }
    }
    return faults;
}
