/*
 * Scales a decoded picture and converts its colours in one swscale pass, then turns the result if
 * asked. Both public entry points reduce the turn count to 0 to 3 and work out the upright size,
 * then hand over to convert. The scaler and the colour setup it was last given are kept together
 * between calls, so a run of like pictures sets the colours once. Upright pictures are written
 * straight into the image's memory, while turned ones pass through scaled_ first.
 */
#include "VideoFrameConverter.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "AVError.h"

namespace {

// The deprecated full-range formats, as their plain form plus a range flag.
AVPixelFormat plainFormat(AVPixelFormat format, bool* fullRange) {
    // `fullRange` is left as it was for other formats, so the range flag the caller read from the
    // frame still holds.
    switch (format) {
    case AV_PIX_FMT_YUVJ420P: *fullRange = true; return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: *fullRange = true; return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ444P: *fullRange = true; return AV_PIX_FMT_YUV444P;
    case AV_PIX_FMT_YUVJ440P: *fullRange = true; return AV_PIX_FMT_YUV440P;
    default: return format;
    }
}

// Unlabelled pictures follow the usual convention: HD sizes use BT.709.
int colourCoefficients(const AVFrame& frame) {
    // Goes by the frame's own label first, and by its height only when there is none: an
    // unlabelled 1280x720 picture gets BT.709, a 640x480 one BT.601. Labels not listed here also
    // end up with BT.601.
    switch (frame.colorspace) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    case AVCOL_SPC_UNSPECIFIED: return frame.height >= 720 ? SWS_CS_ITU709 : SWS_CS_ITU601;
    default: return SWS_CS_ITU601;
    }
}

int alignedRowBytes(int width) {
    // Four bytes a pixel, rounded up to a multiple of 64: a width of 100 needs 400 bytes and gets
    // 448.
    return (width * 4 + 63) & ~63;
}

// Copies 32-bit pixels from `source` (width x height) turned clockwise.
void turnPixels(const std::uint8_t* source, int rowBytes, int width, int height, int quarterTurns,
                std::uint8_t* target, int targetRowBytes) {
    for (int y = 0; y < height; ++y) {
        const auto* in = reinterpret_cast<const std::uint32_t*>(source + static_cast<std::size_t>(y) * rowBytes);
        for (int x = 0; x < width; ++x) {
            int tx = x, ty = y;
            // For odd turns the target is `height` wide and `width` high. With a 3x2 source turned
            // once, the top left pixel (0,0) lands at (1,0), the top right of the 2x3 target, and
            // (2,1) lands at (0,2), the bottom left.
            switch (quarterTurns) {
            case 1: tx = height - 1 - y; ty = x; break;
            case 2: tx = width - 1 - x; ty = height - 1 - y; break;
            case 3: tx = y; ty = width - 1 - x; break;
            default: break;
            }
            reinterpret_cast<std::uint32_t*>(target + static_cast<std::size_t>(ty) * targetRowBytes)[tx] = in[x];
        }
    }
}

}  // namespace

VideoFrameConverter::VideoFrameConverter(std::shared_ptr<PixelMemoryPool> pictureMemory)
    : pictureMemory_(std::move(pictureMemory)) {}

VideoFrameConverter::~VideoFrameConverter() {
    sws_freeContext(scaler_);
}

CGSize VideoFrameConverter::outputSize(CGSize pictureSize, int quarterTurns, CGSize maximumSize) {
    // The limits apply to the picture as shown, so the sides are swapped before fitting. 1920x1080
    // turned once is 1080x1920; a maximum width of 540 with a free height gives a scale of 0.5 and
    // 540x960.
    CGSize shown = quarterTurns % 2 ? CGSizeMake(pictureSize.height, pictureSize.width) : pictureSize;
    if (shown.width <= 0 || shown.height <= 0) return CGSizeZero;
    double scale = 1;
    if (maximumSize.width > 0) scale = std::min(scale, maximumSize.width / shown.width);
    if (maximumSize.height > 0) scale = std::min(scale, maximumSize.height / shown.height);
    // Rounding can take the short side of a very thin picture to 0, which is raised to 1: 1000x1
    // fitted to a width of 100 gives 100x1.
    return CGSizeMake(std::max(1.0, std::round(shown.width * scale)), std::max(1.0, std::round(shown.height * scale)));
}

CGImagePtr VideoFrameConverter::imageFromFrame(const AVFrame& frame, int quarterTurns, CGSize maximumSize,
                                               std::shared_ptr<NSError>* error) {
    // The remainder of a negative number is negative in C++, hence the added 4: -1 becomes 3, one
    // turn anticlockwise.
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    return convert(frame, quarterTurns, outputSize(CGSizeMake(frame.width, frame.height), quarterTurns, maximumSize),
                   error);
}

CGImagePtr VideoFrameConverter::imageFromFrameToSize(const AVFrame& frame, int quarterTurns, CGSize size,
                                                     std::shared_ptr<NSError>* error) {
    quarterTurns = ((quarterTurns % 4) + 4) % 4;
    // A side that is infinite or not a number becomes 1, and the others are held to 1 to
    // kLargestSide, so the later conversion to int stays in range.
    auto side = [](double length) {
        return std::isfinite(length) ? std::clamp(std::round(length), 1.0, double(kLargestSide)) : 1.0;
    };
    return convert(frame, quarterTurns, CGSizeMake(side(size.width), side(size.height)), error);
}

CGImagePtr VideoFrameConverter::convert(const AVFrame& frame, int quarterTurns, CGSize shown,
                                        std::shared_ptr<NSError>* error) {
    // Scaling comes before turning, so for odd turns the sides of the shown size are swapped back
    // to the picture's own orientation.
    int width = static_cast<int>(quarterTurns % 2 ? shown.height : shown.width);
    int height = static_cast<int>(quarterTurns % 2 ? shown.width : shown.height);
    bool fullRange = frame.color_range == AVCOL_RANGE_JPEG;
    AVPixelFormat format = plainFormat(static_cast<AVPixelFormat>(frame.format), &fullRange);
    // Returns the same scaler while sizes and formats match, and otherwise frees it and makes a
    // new one; the old pointer must not be used after this call.
    scaler_ = width > 0 ? sws_getCachedContext(scaler_, frame.width, frame.height, format, width, height,
                                               AV_PIX_FMT_RGB32, SWS_BILINEAR, nullptr, nullptr, nullptr)
                        : nullptr;
    if (!scaler_) {
        if (error) *error = AVErrorMake(AVErrorDecodeFailed, "The video's pictures cannot be converted.",
                                        "no scaler for this picture format or size");
        return nullptr;
    }
    // A changed size or format makes a new scaler, which needs its colours again.
    ScalerSetup setup{frame.width, frame.height, format, width, height, colourCoefficients(frame), fullRange};
    if (!(setup == setup_)) {
        // The source takes the frame's matrix and range, and the output is full-range RGB.
        // Brightness 0 and 1 << 16 (1.0 in 16.16 fixed point) for contrast and saturation leave
        // the picture's tones unchanged.
        sws_setColorspaceDetails(scaler_, sws_getCoefficients(setup.coefficients), fullRange ? 1 : 0,
                                 sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16);
        setup_ = setup;
    }

    auto scale = [&](std::uint8_t* pixels, int bytesPerRow) {
        std::uint8_t* planes[4] = {pixels, nullptr, nullptr, nullptr};
        int strides[4] = {bytesPerRow, 0, 0, 0};
        sws_scale(scaler_, frame.data, frame.linesize, 0, frame.height, planes, strides);
    };
    if (quarterTurns == 0) return CGImage::createByWriting(width, height, scale, pictureMemory_);

    // The buffer has the size before turning and is kept between calls, so its memory is reused
    // for later pictures that fit. It has to be filled before the writer below reads from it.
    int rowBytes = alignedRowBytes(width);
    scaled_.resize(static_cast<std::size_t>(rowBytes) * height);
    scale(scaled_.data(), rowBytes);
    return CGImage::createByWriting(static_cast<int>(shown.width), static_cast<int>(shown.height),
                                    [&](std::uint8_t* pixels, int bytesPerRow) {
                                        turnPixels(scaled_.data(), rowBytes, width, height, quarterTurns, pixels,
                                                   bytesPerRow);
                                    },
                                    pictureMemory_);
}
