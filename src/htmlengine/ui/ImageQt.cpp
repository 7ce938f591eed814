/*
 * Turns engine bitmaps into QImages, reports the primary screen's colour depth, and builds
 * cursors. Link and text cursors come from Qt's own shapes; any other number takes the screen
 * state's pan cursor picture through the same bitmap conversion.
 */
#include "htmlengine/ui/ImageQt.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstring>

namespace htmlengine {

QImage ToQImage(const EngineBitmap& bitmap) {
    if (bitmap.IsEmpty()) {
        return {};
    }
    if (bitmap.Format() == PixelFormat::Indexed8) {
        QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_Indexed8);
        QList<QRgb> table(256, qRgb(0, 0, 0)); // every byte must name an entry
        for (size_t i = 0; i < bitmap.palette.size() && i < 256; ++i) {
            // The top byte is forced to full alpha, so every palette colour is drawn opaque.
            table[qsizetype(i)] = bitmap.palette[i] | 0xFF000000u;
        }
        image.setColorTable(table);
        for (int y = 0; y < bitmap.Height(); ++y) {
            // Rows are copied one at a time because QImage pads each scan line to four bytes, so
            // its row stride can exceed the bitmap's width.
            std::memcpy(image.scanLine(y), bitmap.Row8(y), size_t(bitmap.Width()));
        }
        return image;
    }
    QImage image(bitmap.Width(), bitmap.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < bitmap.Height(); ++y) {
        std::memcpy(image.scanLine(y), bitmap.Row32(y), size_t(bitmap.Width()) * 4);
    }
    return image;
}

int ScreenBitsPerPixel() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the depth falls back to 24.
    return screen != nullptr ? screen->depth() : 24;
}

QCursor EngineCursorShape(const ScreenState& screen, int number) {
    switch (number) {
    case kLinkCursor: return QCursor(Qt::PointingHandCursor);
    case kTextCursor: return QCursor(Qt::IBeamCursor);
    default: {
        const CursorShape& shape = screen.PanCursor(number);
        return QCursor(QPixmap::fromImage(ToQImage(shape.picture)), shape.hotX, shape.hotY);
    }
    }
}

} // namespace htmlengine
