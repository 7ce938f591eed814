/*
 * Widens the button to its size hint plus one average character, never below a minimum it already
 * had.
 */
#include "platform/ui/ButtonRoom.h"

#include <QFontMetrics>
#include <QPushButton>
#include <algorithm>

namespace platform {

void LeaveCaptionAir(QPushButton& button) {
    const int air = QFontMetrics(button.font()).averageCharWidth();
    button.setMinimumWidth(std::max(button.minimumWidth(), button.sizeHint().width() + air));
}

}  // namespace platform
