// Large PNG pictures go through libpng row by row, small ones and what
// libpng leaves aside through stb: either way a picture has the very pixels
// stb gives it. Files are written here with libpng in every colour type.
#include <gtest/gtest.h>
#include <png.h>
#include <stb_image.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ImageCodec.h"
#include "PngRowDecoder.h"

namespace {

// The defaults describe an 8-bit RGBA picture of 300 x 260 = 78000 pixels. The cases below fill
// the members by position, so their order matters.
struct PngFile {
    int colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    int bitDepth = 8;
    bool interlaced = false;
    int width = 300;
    int height = 260;  // past PngRowDecoder::kSmallestPixels
    bool transparentGrey = false;  // one grey level is clear
};

// Called by libpng for each piece of output. The pointer it gets back is the vector handed to
// png_set_write_fn, so the file grows in memory in the order it is written.
void appendTo(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Samples of each pixel vary across the picture, so every row and column
// differs; palette pictures use 16 entries, the first half partly clear.
std::vector<std::uint8_t> writePng(const PngFile& file) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendTo, nullptr);
    png_set_IHDR(png, info, file.width, file.height, file.bitDepth, file.colourType,
                 file.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (file.colourType == PNG_COLOR_TYPE_PALETTE) {
        png_color palette[16];
        png_byte alpha[8];
        for (int i = 0; i < 16; ++i) palette[i] = {static_cast<png_byte>(i * 16), static_cast<png_byte>(255 - i * 9),
                                                   static_cast<png_byte>(i * 5)};
        // Alpha runs from 0 for entry 0 to 252 for entry 7. Only 8 values are written for 16
        // entries, and PNG takes the rest as opaque.
        for (int i = 0; i < 8; ++i) alpha[i] = static_cast<png_byte>(i * 36);
        png_set_PLTE(png, info, palette, 16);
        png_set_tRNS(png, info, alpha, 8, nullptr);
    }
    if (file.transparentGrey) {
        png_color_16 clear{};
        // The level has to occur in the picture to test anything. In the first row sample 152 has
        // it: 152 * 7 = 1064, and 1064 % 256 = 40.
        clear.gray = 40;
        png_set_tRNS(png, info, nullptr, 0, &clear);
    }
    png_write_info(png, info);
    const int channels = png_get_channels(png, info);
    const int samples = file.width * channels;
    const int sampleMax = (1 << file.bitDepth) - 1;
    std::vector<std::uint8_t> row(png_get_rowbytes(png, info));
    // libpng asks for 7 passes with Adam7 and 1 without. Every pass is given all the full rows,
    // and libpng picks the pixels that belong to it.
    for (int pass = 0; pass < png_set_interlace_handling(png); ++pass) {
        for (int y = 0; y < file.height; ++y) {
            // Samples smaller than a byte are added with |=, so bits left from the row before
            // would mix into this one.
            std::fill(row.begin(), row.end(), 0);
            for (int i = 0; i < samples; ++i) {
                // The last term sets the channels of a pixel apart. For RGBA with i = 5 and y = 2
                // it gives 35 + 26 + 50 = 111.
                int value = (i * 7 + y * 13 + (i % channels) * 50) % (sampleMax + 1);
                // Keeps each index inside the palette of 16 entries, as 8 bits could name 256.
                if (file.colourType == PNG_COLOR_TYPE_PALETTE) value %= 16;
                if (file.bitDepth == 16) {
                    // PNG stores 16-bit samples with the high byte first: 300 becomes 1 and 44.
                    row[i * 2] = static_cast<std::uint8_t>(value >> 8);
                    row[i * 2 + 1] = static_cast<std::uint8_t>(value);
                } else if (file.bitDepth == 8) {
                    row[i] = static_cast<std::uint8_t>(value);
                } else {
                    const int perByte = 8 / file.bitDepth;
                    // The leftmost sample goes into the highest bits. With 2 bits there are 4 to a
                    // byte, so sample 5 lands in byte 1, shifted left by 8 - 2 * 2 = 4.
                    row[i / perByte] |= static_cast<std::uint8_t>(value << (8 - file.bitDepth * (i % perByte + 1)));
                }
            }
            png_write_row(png, row.data());
        }
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

// The picture as stb reads it, premultiplied as images keep it.
CGImagePtr stbDecode(const std::vector<std::uint8_t>& data) {
    int width = 0, height = 0, channels = 0;
    // Four channels are asked for whatever the file holds, so a row is always width * 4 bytes. The
    // deleter frees stb's memory on every way out, and null means stb refused the data.
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data.data(), static_cast<int>(data.size()), &width, &height, &channels, 4),
        stbi_image_free);
    return pixels ? CGImage::createWithRGBA(width, height, pixels.get(), width * 4) : nullptr;
}

// Compares row by row because cairo may pad its rows: only the width * 4 bytes of pixels count,
// not the padding. Sizes are compared first, as the loop uses a's size to read both pictures.
bool samePixels(const CGImage& a, const CGImage& b) {
    if (a.width() != b.width() || a.height() != b.height()) return false;
    const int strideA = cairo_image_surface_get_stride(a.surface());
    const int strideB = cairo_image_surface_get_stride(b.surface());
    for (int y = 0; y < a.height(); ++y) {
        if (std::memcmp(cairo_image_surface_get_data(a.surface()) + y * strideA,
                        cairo_image_surface_get_data(b.surface()) + y * strideB, a.width() * 4) != 0)
            return false;
    }
    return true;
}

TEST(PngRowDecoder, GivesStbsPixelsInEveryColourType) {
    struct Case {
        const char* name;
        PngFile file;
        // Says which way the file should go, so a case can't pass just because stb quietly did the
        // work.
        bool byRows;  // false: left to stb
    };
    const Case cases[] = {
        {"RGBA", {PNG_COLOR_TYPE_RGB_ALPHA, 8}, true},
        {"RGB", {PNG_COLOR_TYPE_RGB, 8}, true},
        {"grey", {PNG_COLOR_TYPE_GRAY, 8}, true},
        {"grey and alpha", {PNG_COLOR_TYPE_GRAY_ALPHA, 8}, true},
        {"2-bit grey", {PNG_COLOR_TYPE_GRAY, 2}, true},
        {"grey with a transparent level", {PNG_COLOR_TYPE_GRAY, 8, false, 300, 260, true}, true},
        {"palette with transparency", {PNG_COLOR_TYPE_PALETTE, 8}, false},
        {"16-bit RGBA", {PNG_COLOR_TYPE_RGB_ALPHA, 16}, false},
        {"interlaced", {PNG_COLOR_TYPE_RGB_ALPHA, 8, true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto data = writePng(c.file);
        auto expected = stbDecode(data);
        ASSERT_TRUE(expected);
        // Null from the row decoder means it leaves the file aside. The codec, asked next, has to
        // give the same pixels either way.
        EXPECT_EQ(PngRowDecoder::decode(data.data(), data.size()) != nullptr, c.byRows);
        auto decoded = ImageCodec::decode(data);
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(samePixels(*decoded, *expected));
    }
}

// Starts from a file the row decoder accepts, so each refusal below comes from the damage alone.
TEST(PngRowDecoder, ADamagedFileIsLeftToStbAndOneCutShortGivesNothing) {
    auto data = writePng({});
    ASSERT_TRUE(PngRowDecoder::decode(data.data(), data.size()));

    // A wrong checksum on the header: libpng refuses it, stb, which checks
    // none, reads the same pixels.
    auto badChecksum = data;
    // The signature takes 8 bytes, then the header chunk has 4 of length, 4 of type and 13 of
    // data, so its checksum starts at 29. Flipping a whole byte is sure to make it wrong.
    badChecksum[29] ^= 0xFF;  // the header chunk's CRC
    EXPECT_FALSE(PngRowDecoder::decode(badChecksum.data(), badChecksum.size()));
    auto lenient = ImageCodec::decode(badChecksum);
    ASSERT_TRUE(lenient);
    EXPECT_TRUE(samePixels(*lenient, *stbDecode(data)));

    // Every row there but no end: refused by both, as stb refuses it.
    std::vector<std::uint8_t> noEnd(data.begin(), data.end() - 12);
    EXPECT_FALSE(PngRowDecoder::decode(noEnd.data(), noEnd.size()));
    EXPECT_FALSE(ImageCodec::decode(noEnd));
    std::vector<std::uint8_t> half(data.begin(), data.begin() + data.size() / 2);
    EXPECT_FALSE(ImageCodec::decode(half));
    EXPECT_FALSE(PngRowDecoder::decode(nullptr, 0));
    // These 6 bytes match the start of the PNG signature, but the signature has 8, so a match on
    // too short a buffer doesn't count.
    EXPECT_FALSE(PngRowDecoder::isPng(reinterpret_cast<const std::uint8_t*>("\x89PNG\r\n"), 6));
}

}  // namespace
