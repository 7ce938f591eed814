#pragma once
// A push button that a layout gives its style's own width shows its caption
// up against the frame; this one keeps half a letter of air on each side.

class QPushButton;

namespace platform {

void LeaveCaptionAir(QPushButton& button);

}  // namespace platform
