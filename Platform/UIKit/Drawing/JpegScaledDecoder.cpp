#include "JpegScaledDecoder.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return:
// it jumps back to the decode (only C frames of libjpeg lie in between).
struct ErrorManager {
    jpeg_error_mgr base;
    std::jmp_buf jump;
};

void jumpBack(j_common_ptr info) {
    std::longjmp(reinterpret_cast<ErrorManager*>(info->err)->jump, 1);
}

// Warnings about damaged data are not worth a line on stderr per picture.
void stayQuiet(j_common_ptr) {}

// Everything the decode touches lives here, outside the frame that calls
// setjmp, so nothing it changed is lost or left undestroyed by the jump.
struct Job {
    jpeg_decompress_struct info{};
    ErrorManager errors{};
    std::vector<std::uint8_t> pixels;
    int width = 0;
    int height = 0;
};

// Pixels come out in Cairo's native ARGB32 byte order; a JPEG has no alpha,
// so libjpeg's opaque alpha byte is already premultiplied.
constexpr J_COLOR_SPACE kNativeARGB = []() {
    return static_cast<J_COLOR_SPACE>(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? JCS_EXT_BGRA : JCS_EXT_ARGB);
}();

constexpr long kLargestWorkingMemory = 256L << 20;

bool run(Job& job, const std::uint8_t* data, std::size_t size, int minWidth, int minHeight, double maximumPixels) {
    jpeg_decompress_struct& info = job.info;
    if (setjmp(job.errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    // A progressive file keeps all its coefficients while it decodes; past
    // this libjpeg stops with an error rather than taking more.
    info.mem->max_memory_to_use = kLargestWorkingMemory;
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    if (static_cast<double>(info.image_width) * info.image_height > maximumPixels) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = kNativeARGB;
    info.scale_denom = 8;
    for (info.scale_num = 1; info.scale_num < 8; ++info.scale_num) {
        jpeg_calc_output_dimensions(&info);
        if (static_cast<int>(info.output_width) >= minWidth && static_cast<int>(info.output_height) >= minHeight) {
            break;
        }
    }
    jpeg_start_decompress(&info);
    job.width = static_cast<int>(info.output_width);
    job.height = static_cast<int>(info.output_height);
    const std::size_t stride = static_cast<std::size_t>(job.width) * 4;
    job.pixels.resize(stride * static_cast<std::size_t>(job.height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = job.pixels.data() + stride * info.output_scanline;
        if (jpeg_read_scanlines(&info, &row, 1) != 1) break;  // cannot happen with data in memory
    }
    jpeg_abort_decompress(&info);  // a file cut short has no end marker to finish on
    jpeg_destroy_decompress(&info);
    return true;
}

}  // namespace

namespace JpegScaledDecoder {

bool isJpeg(const std::uint8_t* data, std::size_t size) {
    return size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
}

CGImagePtr decode(const std::uint8_t* data, std::size_t size, int minWidth, int minHeight, double maximumPixels) {
    if (!isJpeg(data, size) || size > 0xFFFFFFFFu) return nullptr;
    Job job;
    job.info.err = jpeg_std_error(&job.errors.base);
    job.errors.base.error_exit = jumpBack;
    job.errors.base.output_message = stayQuiet;
    if (!run(job, data, size, minWidth, minHeight, maximumPixels) || job.width <= 0 || job.height <= 0) return nullptr;
    return CGImage::createWithARGB32(job.width, job.height, job.pixels.data(), job.width * 4);
}

}  // namespace JpegScaledDecoder
