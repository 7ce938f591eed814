/*
 * Sizes labels to a number of lines and paints plain-text labels line by line, cutting each line
 * short with an ellipsis.
 */
#include "platform/ui/LabelLines.h"

#include <QPainter>

namespace platform {

int LinesHeight(const QLabel& label, int lines) {
    const QMargins frame = label.contentsMargins();
    // The + 2 is the pixel above and below for strokes past ascent and descent.
    return lines * label.fontMetrics().lineSpacing() + 2 + frame.top() + frame.bottom() + 2 * label.margin();
}

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void ElidingLabel::paintEvent(QPaintEvent* event) {
    // Only QFrame's frame is drawn, which keeps QLabel from painting its own unelided text.
    QFrame::paintEvent(event);
    const QFontMetrics metrics = fontMetrics();
    const QRect area = contentsRect().marginsRemoved(QMargins(margin(), margin(), margin(), margin()));
    const QStringList lines = text().split(QLatin1Char('\n'));
    const int block = lines.size() * metrics.lineSpacing();
    int y = area.top();
    // The lines are aligned as one block; a block taller than the area starts above it when
    // centred.
    if (alignment() & Qt::AlignVCenter) y += (area.height() - block) / 2;
    if (alignment() & Qt::AlignBottom) y += area.height() - block;
    QPainter painter(this);
    // The disabled colour group is used when the label is disabled, just as QLabel would.
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    for (const QString& line : lines) {
        const QRect box(area.left(), y, area.width(), metrics.lineSpacing());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         metrics.elidedText(line, Qt::ElideRight, area.width()));
        y += metrics.lineSpacing();
    }
}

}  // namespace platform
