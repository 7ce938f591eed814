/*
 * Loads pictures for display and builds their transparency masks. BMP decoding happens here, while
 * GIF and JPEG go to separate decoders. LoadPictureWithMask first decides a transparency kind from
 * the file extension and the GIF89 or PNG header bytes. For a transparent kind it decodes the file
 * unreduced so MakeTransparencyMask can compare original colours, then decodes it again through
 * LoadDisplayPicture, which reduces it to the screen's depth. Exceptions thrown while decoding are
 * caught in LoadPictureFile and LoadPictureFromStream, which return an empty bitmap and copy the
 * message into the optional error string. TStringBitmapList keeps pictures sorted by a normalized
 * name, with an age counter that frees entries nobody uses.
 */
#include "htmlengine/PageImages.h"

#include "htmlengine/JpegCodec.h"
#include "htmlengine/PageDith.h"
#include "htmlengine/PageUn2.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace htmlengine {

namespace {

// Thrown by U32, U16 and LoadBitmapPicture; its text reaches the caller's error string through the
// catch blocks of the public loaders.
class BadBitmap : public std::runtime_error {
public:
    BadBitmap() : std::runtime_error("Bitmap image is not valid") {}
};

// Little-endian read with a bounds check, so a header field past the end of a short file becomes a
// BadBitmap rather than an out-of-range read; bytes 36 00 00 00 give 54.
uint32_t U32(std::span<const uint8_t> d, size_t at) {
    if (at + 4 > d.size()) {
        throw BadBitmap();
    }
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}
uint16_t U16(std::span<const uint8_t> d, size_t at) {
    if (at + 2 > d.size()) {
        throw BadBitmap();
    }
    return uint16_t(d[at] | d[at + 1] << 8);
}

// A channel of a bit-field pixel scaled to 8 bits.
struct Field {
    uint32_t mask = 0;
    int shift = 0, bits = 0;
    // shift counts the zero bits below the mask and bits counts its first run of ones: 0x03E0
    // gives shift 5 and bits 5. A zero mask leaves both at 0, so Of yields 0 for that channel.
    explicit Field(uint32_t m) : mask(m) {
        if (m == 0) {
            return;
        }
        while (!(m & 1)) {
            m >>= 1;
            ++shift;
        }
        while (m & 1) {
            m >>= 1;
            ++bits;
        }
    }
    uint8_t Of(uint32_t pixel) const {
        if (bits == 0) {
            return 0;
        }
        const uint32_t v = (pixel & mask) >> shift;
        // Wider channels keep their top 8 bits; narrower ones are stretched to 0..255, so a 5-bit
        // value of 31 gives 255 and 16 gives 16*255/31 = 131.
        return bits >= 8 ? uint8_t(v >> (bits - 8)) : uint8_t(v * 255 / ((1u << bits) - 1));
    }
};

// Run-length rows (8 or 4 bits), bottom-up; the end of the data ends the picture.
void DecodeRle(std::span<const uint8_t> d, size_t at, int bits, EngineBitmap& out) {
    const int w = out.Width(), h = out.Height();
    // Rows are stored bottom-up, so decoding starts at the last row and y falls.
    int x = 0, y = h - 1;
    // Pixels beyond the width or above the top are dropped, but x still advances so the rest of a
    // run keeps its position.
    auto put = [&](int value) {
        if (x < w && y >= 0) {
            out.Row8(y)[x] = uint8_t(value);
        }
        ++x;
    };
    // Each step needs a whole two-byte pair, and decoding stops once every row has been passed.
    while (at + 1 < d.size() && y >= 0) {
        const int count = d[at], value = d[at + 1];
        at += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i) {
                // An encoded run repeats one value; with 4 bits the high and low nibbles
                // alternate, so count 5 and value 0x12 give 1,2,1,2,1.
                put(bits == 8 ? value : (i & 1) ? value & 15 : value >> 4);
            }
        } else if (value == 0) {
            // Escape 0 ends the line.
            x = 0;
            --y;
        } else if (value == 1) {
            // Escape 1 ends the picture.
            return;
        } else if (value == 2) {
            if (at + 1 >= d.size()) {
                return;
            }
            // Escape 2 moves right by the first byte and up by the second, which means y decreases
            // because rows run bottom-up.
            x += d[at];
            y -= d[at + 1];
            at += 2;
        } else {
            // Absolute mode: value literal pixels follow, packed two per byte when bits is 4.
            const size_t bytes = bits == 8 ? size_t(value) : (size_t(value) + 1) / 2;
            for (int i = 0; i < value; ++i) {
                const size_t p = at + (bits == 8 ? size_t(i) : size_t(i) / 2);
                if (p >= d.size()) {
                    return;
                }
                put(bits == 8 ? d[p] : (i & 1) ? d[p] & 15 : d[p] >> 4);
            }
            // Literal data is padded to an even byte count: 4-bit with value 5 uses 3 bytes and
            // advances 4, and 8-bit with value 3 also advances 4.
            at += (bytes + 1) & ~size_t(1);
        }
    }
}

// Returns the text from the last dot, dot included, capped at 10 characters and passed through
// LowerAscii. It is empty when there is no dot or the dot sits before the last '/', so "a/b.GIF"
// gives ".gif" and "a.d/b" gives "".
std::string LowerExtension(const std::string& fileName) {
    const size_t slash = fileName.find_last_of('/');
    const size_t dot = fileName.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return {};
    }
    return LowerAscii(fileName.substr(dot, 10));
}

// Kinds other than BMP, GIF and JPEG leave the bitmap empty, and ReduceForScreen keeps it empty.
EngineBitmap LoadFromBytes(std::span<const uint8_t> data, int kind, bool reduce, const ScreenState& screen,
                           TStringBitmapList* cache, std::string* error) {
    EngineBitmap bitmap;
    if (kind == kBitmapImage) {
        bitmap = LoadBitmapPicture(data);
    } else if (kind == kGif87Image || kind == kGif89Image) {
        bool nonAnimated = true;
        // When the GIF decoder invokes this callback, cache entries without users are freed.
        auto gif = LoadGifFromStream(data, screen, nonAnimated, [cache] {
            if (cache) {
                cache->PurgeUnused();
            }
        });
        if (!gif) {
            return {};
        }
        bitmap = gif->GetStaticBitmap();
        if (nonAnimated) {
            reduce = false; // the decoder reduced it already
        }
    } else if (kind == kJpegImage) {
        JpegResult jpeg = DecodeJpeg(data, screen);
        // The decoder's message is copied only when it produced nothing and the caller supplied a
        // string.
        if (jpeg.picture.IsEmpty() && error) {
            *error = jpeg.error;
        }
        bitmap = std::move(jpeg.picture);
    }
    return reduce ? ReduceForScreen(std::move(bitmap), screen) : bitmap;
}

} // namespace

int SniffImageKind(std::span<const uint8_t> b) {
    // Out-of-range indexes read as 0, so a short buffer simply fails the comparisons.
    auto at = [&](size_t i) { return i < b.size() ? b[i] : 0; };
    if (at(0) == 'B' && at(1) == 'M') {
        return kBitmapImage;
    }
    if (at(0) == 'G' && at(1) == 'I' && at(2) == 'F' && at(3) == '8') {
        // After "GIF8", a '9' means GIF89 and any other byte is treated as GIF87.
        return at(4) == '9' ? kGif89Image : kGif87Image;
    }
    if (at(0) == 137 && at(1) == 'P' && at(2) == 'N' && at(3) == 'G') {
        return kPngImage;
    }
    // Only JPEG streams whose fourth byte is 224 are recognized.
    if (at(0) == 255 && at(1) == 216 && at(2) == 255 && at(3) == 224) {
        return kJpegImage;
    }
    return kUnknownImage;
}

int SniffImageFile(const std::string& fileName) {
    std::ifstream file(fileName, std::ios::binary);
    uint8_t head[11] = {};
    file.read(reinterpret_cast<char*>(head), sizeof head);
    // Up to 11 bytes are read. The span covers only the bytes actually read, so a missing or empty
    // file sniffs as kUnknownImage.
    return SniffImageKind(std::span<const uint8_t>(head, size_t(std::max<std::streamsize>(0, file.gcount()))));
}

bool GifTransparentColor(std::span<const uint8_t> data, ColorRef& color) {
    // The zeroed 790-byte copy keeps every fixed-offset read below in range: the largest is gce+6
    // = 13+768+6 = 787. Bytes past the data read as 0.
    uint8_t b[790] = {};
    if (!data.empty()) {
        std::memcpy(b, data.data(), std::min(data.size(), sizeof b));
    }
    if (SniffImageKind(std::span<const uint8_t>(b, 6)) != kGif89Image) {
        return false;
    }
    // The table is taken to follow the header whatever its flag says.
    const size_t gce = 13 + 3 * (size_t(1) << ((b[10] & 7) + 1));
    // Requires the extension introducer 0x21, the graphic control label 0xF9 and the transparency
    // bit in its packed byte.
    if (b[gce] != 0x21 || b[gce + 1] != 0xF9 || !(b[gce + 3] & 1)) {
        return false;
    }
    // Byte 6 of the extension is the transparent index, looked up in the global table that starts
    // at 13.
    const size_t entry = 13 + 3 * size_t(b[gce + 6]);
    color = ColorRefOf(b[entry], b[entry + 1], b[entry + 2]);
    return true;
}

bool PngTransparentColor(std::span<const uint8_t> d, ColorRef& color) {
    if (d.size() < 8 || SniffImageKind(d) != kPngImage) {
        return false;
    }
    // PNG stores chunk lengths big-endian. Each chunk is a length, a 4-byte type, the body and a
    // 4-byte CRC.
    auto be32 = [&](size_t at) {
        return uint32_t(d[at]) << 24 | uint32_t(d[at + 1]) << 16 | uint32_t(d[at + 2]) << 8 | d[at + 3];
    };
    int colorType = -1;
    std::vector<uint8_t> palette;
    size_t at = 8;
    while (at + 8 <= d.size()) {
        const uint32_t length = be32(at);
        const size_t body = at + 8;
        // Testing length against the size first keeps body + length from wrapping.
        if (length > d.size() || body + length > d.size()) {
            return false;
        }
        const std::string_view type(reinterpret_cast<const char*>(d.data() + at + 4), 4);
        if (type == "IHDR") {
            if (length != 13) {
                return false;
            }
            // Colour type is byte 9 of the header. Only truecolour (2) and palette (3) can have a
            // single transparent colour here.
            colorType = d[body + 9];
            if (colorType != 2 && colorType != 3) {
                return false;
            }
        } else if (type == "PLTE") {
            // 768 bytes is 256 three-byte entries.
            if (length > 768) {
                return false;
            }
            palette.assign(d.begin() + ptrdiff_t(body), d.begin() + ptrdiff_t(body + length));
        } else if (type == "tRNS") {
            // Takes the palette entry at index length-1, so a 4-byte tRNS picks bytes 9..11. A
            // tRNS that arrives before IHDR or PLTE fails these checks and returns false.
            if (colorType == 3 && length >= 1 && length <= 256 && 3 * size_t(length) <= palette.size()) {
                const size_t e = 3 * (length - 1);
                color = ColorRefOf(palette[e], palette[e + 1], palette[e + 2]);
                return true;
            }
            if (colorType == 2 && length == 6) { // 16-bit samples; 8-bit pictures use the low byte
                color = ColorRefOf(d[body + 1], d[body + 3], d[body + 5]);
                return true;
            }
            return false;
        } else if (type == "IDAT") {
            // Image data before any tRNS means there is no transparency chunk to find.
            return false;
        }
        // The extra 4 skips the chunk's CRC.
        at = body + length + 4;
    }
    return false;
}

EngineBitmap LoadBitmapPicture(std::span<const uint8_t> d) {
    // 26 bytes covers the file header and the core header fields read below.
    if (d.size() < 26 || d[0] != 'B' || d[1] != 'M') {
        throw BadBitmap();
    }
    // Offset 10 gives the start of the pixel data and offset 14 the size of the info header.
    const uint32_t offBits = U32(d, 10);
    const uint32_t headerSize = U32(d, 14);
    int64_t width, height;
    int bits;
    uint32_t compression = 0, colorsUsed = 0;
    // The palette follows the info header. Entries are 4 bytes, or 3 after a 12-byte core header.
    size_t paletteAt = 14 + headerSize, entrySize = 4;
    uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    if (headerSize == 12) {
        width = U16(d, 18);
        // Core headers hold 16-bit sizes; height is signed so a top-down picture can be marked.
        height = int16_t(U16(d, 20));
        bits = U16(d, 24);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = int32_t(U32(d, 18));
        height = int32_t(U32(d, 22));
        bits = U16(d, 28);
        compression = U32(d, 30);
        colorsUsed = U32(d, 46);
        if (compression == 3 || compression == 6) {
            // Headers of 52 bytes or more contain the masks at offset 54. Shorter ones are
            // followed by the masks, so the palette starts 12 bytes later, or 16 for compression
            // 6.
            const size_t at = headerSize >= 52 ? 54 : 14 + headerSize;
            for (int i = 0; i < 3; ++i) {
                masks[i] = U32(d, at + 4 * size_t(i));
            }
            if (headerSize < 52) {
                paletteAt += compression == 6 ? 16 : 12;
            }
        } else if (bits == 16) {
            // Uncompressed 16-bit pixels default to five bits per channel.
            masks[0] = 0x7C00, masks[1] = 0x03E0, masks[2] = 0x001F;
        }
    } else {
        throw BadBitmap();
    }
    const bool topDown = height < 0;
    // height is int64_t, so negating the most negative 32-bit height cannot overflow.
    height = height < 0 ? -height : height;
    // RLE pictures must be stored bottom-up.
    if (width <= 0 || height <= 0 || (topDown && (compression == 1 || compression == 2))) {
        throw BadBitmap();
    }
    CheckPictureSize(width, height);
    const bool rle = (compression == 1 && bits == 8) || (compression == 2 && bits == 4);
    const bool fields = (compression == 3 || compression == 6) && (bits == 16 || bits == 32);
    // Allowed are uncompressed 1/4/8/16/24/32 bits, RLE8 with 8 bits, RLE4 with 4 bits, and bit
    // fields with 16 or 32 bits.
    if (!(compression == 0 && (bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32)) &&
        !rle && !fields) {
        throw BadBitmap();
    }
    const int w = int(width), h = int(height);
    EngineBitmap out;
    if (bits <= 8) {
        out = EngineBitmap(w, h, PixelFormat::Indexed8);
        // A colour count of 0, or one above 2^bits, means a full table: 4 bits gives 16 entries.
        const size_t n = colorsUsed == 0 || colorsUsed > (1u << bits) ? (size_t(1) << bits) : colorsUsed;
        // Palette reading stops at the end of the data or at the pixel offset, whichever comes
        // first.
        for (size_t i = 0; i < n && paletteAt + entrySize * (i + 1) <= d.size() && paletteAt + entrySize * i < offBits;
             ++i) {
            const uint8_t* e = d.data() + paletteAt + entrySize * i;
            // Entries are stored blue, green, red.
            out.palette.push_back(Argb(e[2], e[1], e[0]));
        }
    } else {
        out = EngineBitmap(w, h, PixelFormat::Argb32);
    }
    if (offBits >= d.size()) {
        throw BadBitmap();
    }
    if (rle) {
        DecodeRle(d, offBits, bits, out);
        return out;
    }
    const size_t stride = size_t(RowBytes(w, bits));
    if (offBits + stride * size_t(h) > d.size()) {
        throw BadBitmap();
    }
    const Field red(masks[0]), green(masks[1]), blue(masks[2]);
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = d.data() + offBits + stride * size_t(row);
        // Bottom-up files put their first stored row at the last output row.
        const int y = topDown ? row : h - 1 - row;
        if (bits <= 8) {
            uint8_t* dst = out.Row8(y);
            const int perByte = 8 / bits;
            for (int x = 0; x < w; ++x) {
                // Pixels are packed from the high bits down. With 4 bits, x = 3 reads byte 1 with
                // shift 0, the low nibble; with 1 bit, x = 0 reads the top bit.
                const int shift = 8 - bits * (x % perByte + 1);
                dst[x] = uint8_t((src[x / perByte] >> shift) & ((1 << bits) - 1));
            }
            continue;
        }
        uint32_t* dst = out.Row32(y);
        for (int x = 0; x < w; ++x) {
            if (bits == 24) {
                // 24-bit pixels are stored blue, green, red.
                dst[x] = Argb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
            } else {
                // 16- and 32-bit pixels are read little-endian, and the Field masks extract each
                // channel.
                const uint32_t p = bits == 16 ? uint32_t(src[2 * x] | src[2 * x + 1] << 8)
                                              : uint32_t(src[4 * x]) | uint32_t(src[4 * x + 1]) << 8 |
                                                    uint32_t(src[4 * x + 2]) << 16 | uint32_t(src[4 * x + 3]) << 24;
                dst[x] = Argb(red.Of(p), green.Of(p), blue.Of(p));
            }
        }
    }
    return out;
}

// JPEG is decoded from the path, BMP and GIF from the whole file in memory, and any other kind
// yields an empty bitmap. A failed read also returns empty, leaving the error string untouched.
EngineBitmap LoadPictureFile(const std::string& fileName, bool reduce, const ScreenState& screen,
                             TStringBitmapList* cache, std::string* error) {
    try {
        const int kind = SniffImageFile(fileName);
        if (kind == kJpegImage) {
            JpegResult jpeg = DecodeJpegFile(fileName, screen);
            if (jpeg.picture.IsEmpty() && error) {
                *error = jpeg.error;
            }
            return reduce ? ReduceForScreen(std::move(jpeg.picture), screen) : std::move(jpeg.picture);
        }
        if (kind != kBitmapImage && kind != kGif87Image && kind != kGif89Image) {
            return {};
        }
        std::vector<uint8_t> bytes;
        if (!ReadWholeFile(fileName, bytes)) {
            return {};
        }
        return LoadFromBytes(bytes, kind, reduce, screen, cache, error);
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
        return {};
    }
}

EngineBitmap LoadDisplayPicture(const std::string& fileName, const ScreenState& screen, TStringBitmapList* cache,
                                std::string* error) {
    // Always reduced to the screen's depth.
    return LoadPictureFile(fileName, true, screen, cache, error);
}

// kind is in and out. A GIF89 or PNG transparent colour overrides the caller's value; otherwise it
// is kept. Any transparent kind decodes the file twice, once unreduced for the mask and once for
// display.
EngineBitmap LoadPictureWithMask(const std::string& fileName, uint8_t& kind, EngineMask& mask,
                                 const ScreenState& screen, TStringBitmapList* cache, std::string* error) {
    std::vector<uint8_t> head;
    {
        std::ifstream file(fileName, std::ios::binary);
        if (!file) {
            return {};
        }
        // 790 bytes is what GifTransparentColor examines.
        head.resize(790);
        file.read(reinterpret_cast<char*>(head.data()), std::streamsize(head.size()));
        head.resize(size_t(file.gcount()));
    }
    const std::string ext = LowerExtension(fileName);
    ColorRef color = 0;
    // The extension decides which header is examined, whatever the content sniffs as.
    if (ext == ".gif" && GifTransparentColor(head, color)) {
        kind = kGifTransparent;
    } else if (ext == ".png") {
        std::vector<uint8_t> whole;
        if (ReadWholeFile(fileName, whole) && PngTransparentColor(whole, color)) {
            kind = kPngTransparent;
        }
    }
    if (kind == kNotTransparent) {
        return LoadDisplayPicture(fileName, screen, cache, error);
    }
    const EngineBitmap plain = LoadPictureFile(fileName, false, screen, cache, error);
    // Every kind except corner transparency uses the found colour. Corner transparency keys on the
    // pixel at column 0 of the last row.
    mask = MakeTransparencyMask(plain, kind != kCornerTransparent, color);
    if (mask.IsEmpty()) {
        return {}; // without its mask the picture is not shown
    }
    return LoadDisplayPicture(fileName, screen, cache, error);
}

// Handles only JPEG and BMP. JPEG forces kind to kNotTransparent; for BMP the caller's kind is
// kept, and corner transparency builds a mask from the unreduced picture. Buffers under 20 bytes
// give an empty result.
EngineBitmap LoadPictureFromStream(std::span<const uint8_t> data, uint8_t& kind, EngineMask& mask,
                                   const ScreenState& screen, std::string* error) {
    mask = EngineMask();
    if (data.size() < 20) {
        return {};
    }
    try {
        const int sniffed = SniffImageKind(data);
        EngineBitmap bitmap;
        if (sniffed == kJpegImage) {
            kind = kNotTransparent;
            bitmap = LoadFromBytes(data, sniffed, false, screen, nullptr, error);
        } else if (sniffed == kBitmapImage) {
            bitmap = LoadBitmapPicture(data);
        } else {
            return {};
        }
        if (kind == kCornerTransparent) {
            mask = MakeTransparencyMask(bitmap, false, 0);
        }
        return ReduceForScreen(std::move(bitmap), screen);
    } catch (const std::exception& e) {
        if (error) {
            *error = e.what();
        }
        mask = EngineMask();
        return {};
    }
}

EngineMask MakeTransparencyMask(const EngineBitmap& bitmap, bool useGiven, ColorRef color) {
    if (bitmap.IsEmpty()) {
        return {};
    }
    // ColorRef holds red in its low byte, then green, then blue.
    const uint32_t key = useGiven ? Argb(uint8_t(color), uint8_t(color >> 8), uint8_t(color >> 16))
                                  : bitmap.PixelArgb(0, bitmap.Height() - 1);
    // Only the RGB bits are compared, so 0x80FF0000 matches key 0xFFFF0000.
    const auto sameColor = [key](uint32_t argb) { return ((argb ^ key) & 0x00FFFFFFu) == 0; };
    EngineMask mask(bitmap.Width(), bitmap.Height());
    // Row by row, and a palette's verdict once per entry: pictures run to
    // millions of pixels.
    if (bitmap.Format() == PixelFormat::Argb32) {
        for (int y = 0; y < bitmap.Height(); ++y) {
            const uint32_t* row = bitmap.Row32(y);
            std::transform(row, row + bitmap.Width(), mask.Row(y), sameColor);
        }
        return mask;
    }
    uint8_t clear[256];
    for (size_t i = 0; i < 256; ++i) {
        // Each of the 256 indices gets its verdict once, before the pixels are scanned.
        clear[i] = sameColor(bitmap.PaletteArgb(uint8_t(i)));
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        const uint8_t* row = bitmap.Row8(y);
        uint8_t* out = mask.Row(y);
        for (int x = 0; x < bitmap.Width(); ++x) {
            out[x] = clear[row[x]];
        }
    }
    return mask;
}

// Screens of 8 bits or less get MakeDisplayBitmap. Deeper screens get Argb32, with indexed
// pictures converted and Argb32 ones moved through.
EngineBitmap ReduceForScreen(EngineBitmap bitmap, const ScreenState& screen) {
    if (bitmap.IsEmpty()) {
        return {};
    }
    if (screen.ColorDepth() <= 8) {
        return MakeDisplayBitmap(bitmap, screen);
    }
    return bitmap.Format() == PixelFormat::Argb32 ? std::move(bitmap) : bitmap.ToArgb32();
}

const std::vector<uint8_t>& WaitingStream() {
    // A function-local static: every call returns the same empty vector.
    static const std::vector<uint8_t> marker;
    return marker;
}

// Trims bytes up to and including space at both ends and upper-cases ASCII letters, so "
// img/a.gif\n" becomes "IMG/A.GIF". Bytes above 127 are unchanged.
std::string TStringBitmapList::CacheKey(std::string_view name) {
    size_t b = 0, e = name.size();
    while (b < e && static_cast<unsigned char>(name[b]) <= ' ') {
        ++b;
    }
    while (e > b && static_cast<unsigned char>(name[e - 1]) <= ' ') {
        --e;
    }
    std::string key(name.substr(b, e - b));
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') {
            c = char(c - 'a' + 'A');
        }
    }
    return key;
}

int TStringBitmapList::IndexOf(std::string_view name) const {
    const std::string key = CacheKey(name);
    // items_ is kept sorted by key because AddObject inserts at lower_bound, so a binary search
    // finds the name or -1 is returned.
    const auto it = std::lower_bound(items_.begin(), items_.end(), key,
                                     [](const auto& item, const std::string& k) { return item.first < k; });
    return it != items_.end() && it->first == key ? int(it - items_.begin()) : -1;
}

TStringBitmapList::Entry TStringBitmapList::AddObject(std::string_view name, std::unique_ptr<TBitmapItem> item) {
    Entry entry(std::move(item));
    const std::string key = CacheKey(name);
    const auto it = std::lower_bound(items_.begin(), items_.end(), key,
                                     [](const auto& i, const std::string& k) { return i.first < k; });
    // A duplicate name replaces the stored entry instead of adding a second one.
    if (it != items_.end() && it->first == key) {
        it->second = entry;
    } else {
        items_.insert(it, {key, entry});
    }
    return entry;
}

// The index is not checked, so it must be a non-negative value from IndexOf. Resetting Age keeps a
// just-used picture from being aged out.
TStringBitmapList::Entry TStringBitmapList::ImageCacheTake(int index) {
    Entry& entry = items_[size_t(index)].second;
    entry->Age = 0;
    return entry;
}

template <class Pred> void TStringBitmapList::FreeWhere(Pred pred) {
    // Walking from the end means an erase only shifts entries that have already been visited.
    for (size_t i = items_.size(); i-- > 0;) {
        if (pred(i)) {
            items_.erase(items_.begin() + ptrdiff_t(i));
        }
    }
}

void TStringBitmapList::SetAgeLimit(int limit) {
    // Entries already older than the new limit and without users are freed before the limit is
    // stored.
    FreeWhere([&](size_t i) { return items_[i].second->Age > limit && UseCount(int(i)) <= 0; });
    ageLimit_ = limit;
}

void TStringBitmapList::ImageCacheAge() {
    // Every entry's age is incremented, including those kept, because the increment runs before
    // the use test. With limit 2, an entry of age 2 becomes 3 and is freed if unused. A used one
    // keeps aging and goes on a later pass once it has no users.
    FreeWhere([&](size_t i) { return ++items_[i].second->Age > ageLimit_ && UseCount(int(i)) < 1; });
}

void TStringBitmapList::PurgeUnused() {
    // Frees every entry without users, whatever its age.
    FreeWhere([&](size_t i) { return UseCount(int(i)) < 1; });
}

} // namespace htmlengine
