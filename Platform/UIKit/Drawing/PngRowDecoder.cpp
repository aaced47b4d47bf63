#include "PngRowDecoder.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

#include "PremultipliedRow.h"

namespace {

// libpng reports a fatal error through this handler, which must not
// return: it jumps back to the setjmp of the step that called libpng (only
// libpng's C frames lie in between).
void jumpBack(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Warnings about ancillary chunks are not worth a line on stderr per picture.
void stayQuiet(png_structp, png_const_charp) {}

// Everything the decode touches lives here, outside the frames that call
// setjmp, so nothing they changed is lost or left undestroyed by the jump.
struct Job {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
    std::size_t read = 0;
    png_structp png = nullptr;
    png_infop info = nullptr;
    int width = 0;
    int height = 0;
    int channels = 0;               // 3: RGB, 4: RGBA with straight alpha
    std::vector<std::uint8_t> row;  // one row as libpng hands it out
};

void readFromMemory(png_structp png, png_bytep out, png_size_t length) {
    auto* job = static_cast<Job*>(png_get_io_ptr(png));
    if (job->size - job->read < length) png_error(png, "the file ends early");
    std::memcpy(out, job->data + job->read, length);
    job->read += length;
}

// Reads the header and sets libpng to hand out RGB or RGBA rows of 8-bit
// components, as stb reads them: grey expanded, transparency as alpha.
// False for a file this decoder leaves to stb, or a damaged one.
bool readHeader(Job& job) {
    if (setjmp(png_jmpbuf(job.png))) return false;
    png_set_read_fn(job.png, &job, readFromMemory);
    // stb does not check the data's checksum either; the chunks' own are
    // still checked.
    png_set_option(job.png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    // What libpng would only warn about stops this decoder, and stb reads
    // the file as it always did.
    png_set_benign_errors(job.png, 0);
    png_read_info(job.png, job.info);
    // Palette pictures stay with stb too: libpng gives an index past the
    // palette's end another colour than stb does.
    if (png_get_bit_depth(job.png, job.info) > 8 || png_get_interlace_type(job.png, job.info) != PNG_INTERLACE_NONE ||
        png_get_color_type(job.png, job.info) == PNG_COLOR_TYPE_PALETTE)
        return false;
    png_set_expand(job.png);
    png_set_gray_to_rgb(job.png);
    png_read_update_info(job.png, job.info);
    job.width = static_cast<int>(png_get_image_width(job.png, job.info));
    job.height = static_cast<int>(png_get_image_height(job.png, job.info));
    job.channels = png_get_channels(job.png, job.info);
    return job.width > 0 && job.height > 0 && (job.channels == 3 || job.channels == 4) &&
           png_get_rowbytes(job.png, job.info) == static_cast<std::size_t>(job.width) * job.channels;
}

// Decodes every row into `pixels`, premultiplied, and reads on to the end
// of the file, so a file stb would refuse for its missing end is refused
// here too.
bool readRows(Job& job, std::uint8_t* pixels, int bytesPerRow) {
    if (setjmp(png_jmpbuf(job.png))) return false;
    for (int y = 0; y < job.height; ++y) {
        png_read_row(job.png, job.row.data(), nullptr);
        auto* out = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
        if (job.channels == 4) premultiplyRGBARow(job.row.data(), out, job.width);
        else opaqueRGBRow(job.row.data(), out, job.width);
    }
    png_read_end(job.png, nullptr);
    return true;
}

}  // namespace

namespace PngRowDecoder {

bool isPng(const std::uint8_t* data, std::size_t size) { return size >= 8 && png_sig_cmp(data, 0, 8) == 0; }

CGImagePtr decode(const std::uint8_t* data, std::size_t size) {
    if (!isPng(data, size)) return nullptr;
    Job job;
    job.data = data;
    job.size = size;
    job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, stayQuiet);
    if (!job.png) return nullptr;
    job.info = png_create_info_struct(job.png);
    CGImagePtr image;
    bool complete = false;
    if (job.info && readHeader(job)) {
        job.row.resize(static_cast<std::size_t>(job.width) * job.channels);
        image = CGImage::createByWriting(job.width, job.height, [&](std::uint8_t* pixels, int bytesPerRow) {
            complete = readRows(job, pixels, bytesPerRow);
        });
    }
    png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    return complete ? image : nullptr;
}

}  // namespace PngRowDecoder
