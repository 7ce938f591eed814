#pragma once
// Labels that show lines of text in a font the user chose, at any size:
// they are made as high as their lines need, and a line wider than its
// label ends in an ellipsis instead of being cut off.

#include <QLabel>

namespace platform {

// The height of `lines` lines of the label's font, with a pixel above and
// below for the strokes that reach past the font's ascent and descent, and
// the label's frame and margins.
int LinesHeight(const QLabel& label, int lines);

// A plain-text label whose lines stand at its left and end in "…" where
// they are wider than it; its text() stays whole.
class ElidingLabel : public QLabel {
public:
    explicit ElidingLabel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace platform
