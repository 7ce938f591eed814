/*
 * Builds the engine's pictures and masks: each constructor first checks the size against the pixel
 * bound, and only then stores it and allocates storage. Each picture sizes only the pixel vector
 * of its format.
 */
#include "htmlengine/EngineBitmap.h"

#include <algorithm>

namespace htmlengine {

void CheckPictureSize(int64_t width, int64_t height) {
    // For example, 8192 x 4096 is exactly 2^25 pixels and passes, while one more row throws.
    if (width < 0 || height < 0 || width * height > kMaxPicturePixels) {
        throw PictureTooLarge();
    }
}

EngineBitmap::EngineBitmap(int width, int height, PixelFormat format) : format_(format) {
    CheckPictureSize(width, height);
    width_ = width;
    height_ = height;
    const size_t n = size_t(width) * size_t(height);
    // Indexed pictures keep one byte per pixel and 32-bit pictures one word per pixel.
    if (format == PixelFormat::Indexed8) {
        bytes_.assign(n, 0);
    } else {
        words_.assign(n, 0);
    }
}

uint32_t EngineBitmap::PixelArgb(int x, int y) const {
    if (format_ == PixelFormat::Argb32) {
        return Row32(y)[x];
    }
    return PaletteArgb(Row8(y)[x]);
}

EngineBitmap EngineBitmap::ToArgb32() const {
    if (format_ == PixelFormat::Argb32) {
        return *this;
    }
    EngineBitmap result(width_, height_, PixelFormat::Argb32);
    // Each of the 256 colours is looked up once, so every pixel then costs a single table read
    // with no bounds test.
    uint32_t table[256];
    for (size_t i = 0; i < 256; ++i) {
        table[i] = PaletteArgb(uint8_t(i));
    }
    for (int y = 0; y < height_; ++y) {
        const uint8_t* src = Row8(y);
        uint32_t* dst = result.Row32(y);
        for (int x = 0; x < width_; ++x) {
            dst[x] = table[src[x]];
        }
    }
    return result;
}

void EngineBitmap::Fill(uint32_t argb) {
    std::fill(words_.begin(), words_.end(), argb);
}

EngineMask::EngineMask(int width, int height, bool set) {
    CheckPictureSize(width, height);
    width_ = width;
    height_ = height;
    bits_.assign(size_t(width) * size_t(height), set);
}

} // namespace htmlengine
