// A feed cover (a 720 x 1280 JPEG) made ready for its place on the screen,
// a 180 x 240 pixel cell (90 x 120 points at 2x): decoded for the place
// (libjpeg's scaled decode, then one resample to the covering 180 x 320),
// beside the old way (the whole picture decoded, then resampled to the same
// size), and beside the raw work it contains (libjpeg alone decoding at the
// same scale into a buffer). Also prints the memory each way keeps.
//
//   bench_CoverDecodeBench [--rounds=N]   (time per iteration = one cover)
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

#include "BenchRatio.h"
#include "CGImage.h"
#include "CairoResample.h"
#include "ImageCodec.h"

namespace {

constexpr int kWidth = 720, kHeight = 1280;
constexpr int kPlaceWidth = 180, kPlaceHeight = 240;

const std::vector<std::uint8_t>& coverBytes() {
    static const std::vector<std::uint8_t> bytes = [] {
        auto picture = CGImage::createByWriting(kWidth, kHeight, [](std::uint8_t* pixels, int bytesPerRow) {
            for (int y = 0; y < kHeight; ++y) {
                auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
                for (int x = 0; x < kWidth; ++x) {
                    std::uint32_t red = 255 * x / (kWidth - 1), green = 255 * y / (kHeight - 1);
                    std::uint32_t blue = (x * y / 97) & 0xFF;  // some detail, as photographs have
                    row[x] = 0xFF000000u | red << 16 | green << 8 | blue;
                }
            }
        });
        return ImageCodec::encodeJPEG(*picture, 0.85);
    }();
    return bytes;
}

bool atPlace() {
    auto image = ImageCodec::decodeToCover(coverBytes(), kPlaceWidth, kPlaceHeight);
    return image && image->width() == kPlaceWidth;
}

bool wholeThenScaled() {
    auto whole = ImageCodec::decode(coverBytes());
    if (!whole) return false;
    CGSize size = ImageCodec::coveringSize({kWidth, kHeight}, kPlaceWidth, kPlaceHeight);
    auto scaled = CGImage::createByWriting(static_cast<int>(size.width), static_cast<int>(size.height),
                                           [&](std::uint8_t* pixels, int bytesPerRow) {
        cairo_surface_t* target = cairo_image_surface_create_for_data(
            pixels, CAIRO_FORMAT_ARGB32, static_cast<int>(size.width), static_cast<int>(size.height), bytesPerRow);
        cairo_t* cr = cairo_create(target);
        cairo_scale(cr, size.width / kWidth, size.height / kHeight);
        paintResampled(cr, whole->surface());
        cairo_destroy(cr);
        cairo_surface_destroy(target);
    });
    return scaled != nullptr;
}

// libjpeg alone: the same scaled decode into a plain buffer, nothing more.
bool plainLibjpeg() {
    const auto& bytes = coverBytes();
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    info.scale_num = 2;  // what the place needs: 180 x 320 of 720 x 1280
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(info.output_width) * info.output_height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * info.output_width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels.data());
    return info.output_width == kPlaceWidth;
}

}  // namespace

int main(int argc, char** argv) {
    CGSize kept = ImageCodec::coveringSize({kWidth, kHeight}, kPlaceWidth, kPlaceHeight);
    std::printf("memory kept per cover: %.0f KiB at its place (%.0f x %.0f), %.0f KiB whole (%d x %d)\n",
                kept.width * kept.height * 4 / 1024, kept.width, kept.height, kWidth * kHeight * 4.0 / 1024, kWidth,
                kHeight);
    BenchRatio::add({.figure = "cover for its place: decoded for it / decoded whole and scaled",
                     .measured = {.work = atPlace},
                     .baseline = {.work = wholeThenScaled},
                     .iterations = 10});
    BenchRatio::add({.figure = "cover for its place: decoded for it / plain libjpeg scaled decode",
                     .measured = {.work = atPlace},
                     .baseline = {.work = plainLibjpeg},
                     .iterations = 10});
    return BenchRatio::runAll(argc, argv, "CoverDecodeBench");
}
