#pragma once
// The width a window needs for its whole caption in the title bar.

#include <QFont>
#include <QFontMetrics>
#include <QString>

namespace platform {

// Window managers commonly draw the caption in the desktop's font made bold,
// beside an icon and three buttons.
inline int CaptionWidth(QFont font, const QString& caption) {
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + 6 * metrics.height();
}

}  // namespace platform
