// Windows bitmaps against Qt's reader, kind sniffing, the transparency
// probes and masks, and the loaders' roads.
#include "htmlengine/PageImages.h"
#include "ImageFixtures.h"

#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

using namespace htmlengine;

namespace {

// Builds one PNG chunk: a four-byte big-endian length of the body, the first four characters of
// type, the body, then four zero bytes where the CRC goes. A two-byte tRNS body {255, 0} gives 00
// 00 00 02, t R N S, FF 00, 00 00 00 00, which is 14 bytes.
std::vector<uint8_t> Chunk(const char* type, std::vector<uint8_t> body) {
    const uint32_t n = uint32_t(body.size());
    std::vector<uint8_t> c = {uint8_t(n >> 24), uint8_t(n >> 16), uint8_t(n >> 8), uint8_t(n)};
    c.insert(c.end(), type, type + 4);
    c.insert(c.end(), body.begin(), body.end());
    c.insert(c.end(), 4, 0); // the probe does not check the CRC
    return c;
}

// Puts the eight-byte PNG signature before the given chunks, in their order; no IEND is added, so
// the probe must manage without one.
std::vector<uint8_t> Png(const std::vector<std::vector<uint8_t>>& chunks) {
    std::vector<uint8_t> png = {137, 'P', 'N', 'G', 13, 10, 26, 10};
    for (const auto& c : chunks) {
        png.insert(png.end(), c.begin(), c.end());
    }
    return png;
}

} // namespace

// Mismatching pixels are counted rather than asserted one by one, so a failure reports the total.
// The mask keeps only the RGB bits, so any difference in alpha between the two decoders is
// ignored.
TEST(BitmapLoader, DecodesLikeQt) {
    for (const char* name : {"bmp24.bmp", "bmp8.bmp", "bmp4.bmp", "bmp1.bmp", "bmp8rle.bmp", "bmp32.bmp"}) {
        const EngineBitmap picture = LoadBitmapPicture(ReadFixture(name));
        const QImage qt = QImageReader(QString::fromStdString(Fixture(name))).read();
        ASSERT_FALSE(qt.isNull()) << name;
        ASSERT_EQ(picture.Width(), qt.width()) << name;
        ASSERT_EQ(picture.Height(), qt.height()) << name;
        int wrong = 0;
        for (int y = 0; y < qt.height(); ++y) {
            for (int x = 0; x < qt.width(); ++x) {
                wrong += (picture.PixelArgb(x, y) & 0xFFFFFF) != (qt.pixel(x, y) & 0xFFFFFF);
            }
        }
        EXPECT_EQ(wrong, 0) << name;
    }
}

// Each prefix of a fixture, from zero bytes up to one byte short, is loaded and any exception is
// accepted, so this loop fails only if a load crashes.
TEST(BitmapLoader, BadFilesThrowAndNeverReadPastTheData) {
    for (const char* name : {"bmp24.bmp", "bmp8rle.bmp", "bmp4.bmp"}) {
        const std::vector<uint8_t> whole = ReadFixture(name);
        for (size_t n = 0; n < whole.size(); ++n) {
            try {
                LoadBitmapPicture(std::span(whole.data(), n));
            } catch (const std::exception&) {
            }
        }
    }
    // Width and height are little-endian 32-bit fields at offsets 18 and 22, so these four bytes
    // are their low halves. The pixel data the file holds is far smaller than such a size needs.
    std::vector<uint8_t> lying = ReadFixture("bmp24.bmp");
    for (size_t i : {18, 19, 22, 23}) {
        lying[i] = 0xFF; // 65535 x 65535 in the header
    }
    EXPECT_ANY_THROW(LoadBitmapPicture(lying));
    std::vector<uint8_t> weird = ReadFixture("bmp24.bmp");
    // Offset 28 is the bits-per-pixel field.
    weird[28] = 7; // 7 bits per pixel
    EXPECT_ANY_THROW(LoadBitmapPicture(weird));
}

// Four bytes of "GIF8" are already enough for the GIF87 kind. A JPEG is recognised only when the
// fourth byte is 224; 225 gives unknown. The empty input, a lone 'B' and a missing file all give
// unknown without throwing.
TEST(ImageKinds, SniffingByFirstBytes) {
    struct Case { std::vector<uint8_t> bytes; int kind; };
    const Case cases[] = {
        {{'B', 'M', 0}, kBitmapImage},           {{'G', 'I', 'F', '8', '7', 'a'}, kGif87Image},
        {{'G', 'I', 'F', '8', '9', 'a'}, kGif89Image}, {{'G', 'I', 'F', '8'}, kGif87Image},
        {{137, 'P', 'N', 'G'}, kPngImage},       {{255, 216, 255, 224}, kJpegImage},
        {{255, 216, 255, 225}, kUnknownImage},   {{'B'}, kUnknownImage},
        {{}, kUnknownImage},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SniffImageKind(c.bytes), c.kind);
    }
    EXPECT_EQ(SniffImageFile(Fixture("transparent.gif")), kGif89Image);
    EXPECT_EQ(SniffImageFile(Fixture("missing.gif")), kUnknownImage);
}

TEST(TransparencyProbes, GifAndPng) {
    ColorRef color = 0;
    EXPECT_TRUE(GifTransparentColor(ReadFixture("transparent.gif"), color));
    bool nonAnimated;
    const ScreenState screen(24);
    auto gif = LoadGifFromFile(Fixture("transparent.gif"), screen, nonAnimated);
    ASSERT_TRUE(gif);
    // The probe that only reads bytes must agree with the transparent colour that the full GIF
    // loader gives its frame 1.
    EXPECT_EQ(color, gif->Frame(1).TransparentColor);
    EXPECT_FALSE(GifTransparentColor(ReadFixture("plain.gif"), color));
    // Without a global table the probe looks in the wrong place and finds nothing.
    std::vector<uint8_t> noTable = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0,
                                    0x21, 0xF9, 4, 1, 0, 0, 0, 0};
    // The packed byte at offset 10 is zero, so no global table is flagged, even though the
    // extension sets its transparency bit.
    EXPECT_FALSE(GifTransparentColor(noTable, color));

    // IHDR for a 1x1 image, bit depth 8, colour type 3 (palette).
    const std::vector<uint8_t> ihdr3 = {0, 0, 0, 1, 0, 0, 0, 1, 8, 3, 0, 0, 0};
    const auto plte = Chunk("PLTE", {1, 2, 3, 40, 50, 60, 7, 8, 9});
    // The tRNS alphas are 255 for entry 0 and 0 for entry 1, so the transparent colour is palette
    // entry 1, which is 40, 50, 60.
    EXPECT_TRUE(PngTransparentColor(Png({Chunk("IHDR", ihdr3), plte, Chunk("tRNS", {255, 0})}), color));
    EXPECT_EQ(color, ColorRefOf(40, 50, 60));
    std::vector<uint8_t> ihdr2 = ihdr3;
    // Colour type 2 is truecolour. Its tRNS holds three 16-bit samples, 10, 20 and 30, which come
    // back as one colour.
    ihdr2[9] = 2;
    EXPECT_TRUE(PngTransparentColor(Png({Chunk("IHDR", ihdr2), Chunk("tRNS", {0, 10, 0, 20, 0, 30})}), color));
    EXPECT_EQ(color, ColorRefOf(10, 20, 30));
    // Each of these must give no colour: an empty tRNS, a palette of 800 bytes (more than 256
    // entries), four alphas for a three-entry palette, tRNS after IDAT, and an IHDR of three
    // bytes.
    const std::vector<std::vector<uint8_t>> none[] = {
        {Chunk("IHDR", ihdr3), plte, Chunk("tRNS", {})},
        {Chunk("IHDR", ihdr3), Chunk("PLTE", std::vector<uint8_t>(800, 1)), Chunk("tRNS", {0})},
        {Chunk("IHDR", ihdr3), plte, Chunk("tRNS", std::vector<uint8_t>(4, 0))},
        {Chunk("IHDR", ihdr3), plte, Chunk("IDAT", {0}), Chunk("tRNS", {0})},
        {Chunk("IHDR", {0, 0, 0})},
    };
    for (const auto& chunks : none) {
        EXPECT_FALSE(PngTransparentColor(Png(chunks), color));
    }
    std::vector<uint8_t> lying = Png({Chunk("IHDR", ihdr3)});
    // Byte 8 is the top byte of the IHDR length, which turns it into about 0x7F000000.
    lying[8] = 0x7F; // a length far past the end
    EXPECT_FALSE(PngTransparentColor(lying, color));
}

TEST(PictureLoading, MasksAndStreams) {
    const ScreenState screen(24);
    // kind is passed in and written back, so each load below sets it first and then checks what
    // the loader leaves in it.
    uint8_t kind = kCornerTransparent;
    EngineMask mask;
    const EngineBitmap corner = LoadPictureWithMask(Fixture("corner.bmp"), kind, mask, screen);
    ASSERT_FALSE(corner.IsEmpty());
    ASSERT_FALSE(mask.IsEmpty());
    EXPECT_TRUE(mask.Test(0, 3));
    EXPECT_FALSE(mask.Test(1, 3));
    const EngineMask white = MakeTransparencyMask(corner, true, ColorRefOf(255, 255, 255));
    EXPECT_FALSE(white.Test(0, 3));
    EXPECT_TRUE(white.Test(1, 3));

    kind = kNotTransparent;
    const EngineBitmap gif = LoadPictureWithMask(Fixture("transparent.gif"), kind, mask, screen);
    // The GIF's own transparency replaces the kNotTransparent that was passed in.
    EXPECT_EQ(kind, kGifTransparent);
    ASSERT_FALSE(gif.IsEmpty());
    EXPECT_TRUE(mask.Test(0, 0));
    EXPECT_FALSE(mask.Test(3, 3));

    kind = kCornerTransparent;
    EXPECT_FALSE(LoadPictureFromStream(ReadFixture("corner.bmp"), kind, mask, screen).IsEmpty());
    EXPECT_TRUE(mask.Test(0, 3));
    EXPECT_FALSE(LoadPictureFromStream(ReadFixture("baseline.jpg"), kind, mask, screen).IsEmpty());
    // A JPEG resets kind and empties the mask that is still left over from the bitmap load.
    EXPECT_EQ(kind, kNotTransparent);
    EXPECT_TRUE(mask.IsEmpty());
    EXPECT_TRUE(LoadPictureFromStream(ReadFixture("plain.gif"), kind, mask, screen).IsEmpty());
    const std::vector<uint8_t> tiny = {'B', 'M', 1, 2, 3};
    // Five bytes with a BM header give an empty picture here, where LoadBitmapPicture throws on
    // short data.
    EXPECT_TRUE(LoadPictureFromStream(tiny, kind, mask, screen).IsEmpty());
}

TEST(PictureLoading, IndexedPicturesMaskByTheColourOfEachIndex) {
    // Two entries of one colour, and an index past the table, which reads
    // as opaque black like the table's black entry.
    EngineBitmap picture(3, 2, PixelFormat::Indexed8);
    picture.palette = {0xFF000000u, 0xFFFF0000u, 0xFFFF0000u};
    const uint8_t rows[2][3] = {{1, 2, 0}, {2, 7, 0}};
    for (int y = 0; y < 2; ++y) std::copy(rows[y], rows[y] + 3, picture.Row8(y));
    // The corner pixel (0, 0) is index 1, red. Index 2 is masked too because it has the same
    // colour. Index 7 reads as black, so it falls in the black mask and not in the corner one.
    const EngineMask corner = MakeTransparencyMask(picture, false, 0);
    const EngineMask black = MakeTransparencyMask(picture, true, ColorRefOf(0, 0, 0));
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            const bool red = rows[y][x] == 1 || rows[y][x] == 2;
            EXPECT_EQ(corner.Test(x, y), red);
            EXPECT_EQ(black.Test(x, y), !red);
        }
    }
}

TEST(PictureLoading, PngAndMissingFilesGiveNoPicture) {
    const ScreenState screen(24);
    const std::string png = (std::filesystem::temp_directory_path() / "pelko-image-test.png").string();
    QImage(4, 4, QImage::Format_RGB32).save(QString::fromStdString(png), "PNG");
    uint8_t kind = kNotTransparent;
    EngineMask mask;
    // This loader does not decode PNG, so the picture comes back empty. It uses EXPECT rather than
    // ASSERT, so the remove below still runs.
    EXPECT_TRUE(LoadPictureWithMask(png, kind, mask, screen).IsEmpty());
    EXPECT_TRUE(LoadPictureWithMask(Fixture("missing.bmp"), kind, mask, screen).IsEmpty());
    std::remove(png.c_str());
}

TEST(PictureLoading, ScreenPreparation) {
    // Deep screens take 32-bit pictures as they are and widen indexed ones.
    const ScreenState deep(24);
    const EngineBitmap indexed = LoadPictureFile(Fixture("bmp8.bmp"), false, deep);
    ASSERT_EQ(indexed.Format(), PixelFormat::Indexed8);
    // Widening keeps each pixel's value, checked here at (3, 2).
    const EngineBitmap shown = ReduceForScreen(indexed, deep);
    EXPECT_EQ(shown.Format(), PixelFormat::Argb32);
    EXPECT_EQ(shown.PixelArgb(3, 2), indexed.PixelArgb(3, 2));
    // 8-bit screens reduce onto the engine palette.
    const ScreenState eight(8);
    const EngineBitmap reduced = LoadDisplayPicture(Fixture("bmp24.bmp"), eight);
    // On an 8-bit screen the loaded picture carries exactly the engine palette.
    EXPECT_EQ(reduced.palette, eight.EnginePalette());
}
