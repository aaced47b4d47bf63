/*
 * Supplies the camera's pictures at a requested size, either from a drawn pattern of moving colour
 * bands or from a movie file played in a loop. The pattern depends just on the frame number, size
 * and camera position, and keeps no state. The movie is decoded forwards according to the
 * requested time, so its pictures depend on the calls before, and times are expected to grow. Both
 * paint straight into the pixels of a new frame image, and fromSettings chooses between them.
 */
#include "CameraScene.h"

#include <cmath>
#include <cstring>
#include <optional>
#include <vector>

#include "AVError.h"
#include "DisplayMatrix.h"
#include "FramePixels.h"
#include "Log.h"
#include "MovieFrameReader.h"
#include "SampleFrameCode.h"
#include "Settings.h"

namespace {

// Packs an opaque pixel with alpha in the top byte: 40, 80, 150 gives 0xFF285096, which a
// little-endian machine stores as blue, green, red, alpha.
std::uint32_t bgra(std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    return 0xFF000000u | static_cast<std::uint32_t>(red) << 16 | static_cast<std::uint32_t>(green) << 8 | blue;
}

class TestPattern : public CameraScene {
public:
    CGImagePtr pictureAt(std::int64_t frameNumber, double, int width, int height, AVCaptureDevicePosition position,
                         std::shared_ptr<NSError>*) override {
        static const std::uint32_t kBack[] = {bgra(40, 80, 150),  bgra(60, 130, 170), bgra(50, 150, 110),
                                              bgra(110, 160, 70), bgra(170, 150, 60), bgra(160, 90, 70),
                                              bgra(120, 70, 140), bgra(70, 70, 120)};
        static const std::uint32_t kFront[] = {bgra(170, 90, 60),  bgra(190, 130, 70), bgra(160, 160, 80),
                                               bgra(180, 100, 110), bgra(140, 70, 100), bgra(190, 150, 120),
                                               bgra(150, 110, 60), bgra(120, 60, 60)};
        const std::uint32_t* colours = position == AVCaptureDevicePositionFront ? kFront : kBack;
        constexpr int kColours = 8;
        // At least one pixel, or a picture narrower than six would divide by zero below. The
        // offset wraps after all eight bands: at width 600 a band is 100 pixels and the pattern
        // 800, so frame 200 looks like frame 0 again, apart from the marks.
        int band = std::max(1, width / 6);
        // Four pixels a frame to the left: motion anyone can see.
        auto offset = static_cast<int>((frameNumber * 4) % (band * kColours));
        return makeFrameImage(width, height, [&](std::uint8_t* pixels, int bytesPerRow) {
            auto* first = reinterpret_cast<std::uint32_t*>(pixels);
            // Works out the top row alone, and the loop below copies it down, as the bands are
            // vertical. At width 600, frame 30 has offset 120, so x = 0 falls in band 1 and x = 80
            // starts band 2.
            for (int x = 0; x < width; ++x) first[x] = colours[((x + offset) / band) % kColours];
            for (int y = 1; y < height; ++y)
                std::memcpy(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow, pixels, static_cast<std::size_t>(width) * 4);
            // Drawn after the bands so that the marks lie on top of them.
            SampleFrameCode::drawMarks(width, height, frameNumber,
                                       [&](int x0, int y0, int x1, int y1, SampleFrameCode::Colour colour) {
                                           // Cuts the mark to the picture, since the fill below
                                           // writes directly to memory. A mark wholly outside
                                           // shrinks to nothing.
                                           x0 = std::clamp(x0, 0, width), x1 = std::clamp(x1, 0, width);
                                           y0 = std::clamp(y0, 0, height), y1 = std::clamp(y1, 0, height);
                                           std::uint32_t value = bgra(colour.red, colour.green, colour.blue);
                                           for (int y = y0; y < y1; ++y) {
                                               auto* row = reinterpret_cast<std::uint32_t*>(pixels + static_cast<std::ptrdiff_t>(y) * bytesPerRow);
                                               std::fill(row + x0, row + x1, value);
                                           }
                                       });
        });
    }
};

// Holds the picture on show and the one after it, because only the start of the next picture tells
// how long the current one lasts. A time earlier than the current picture does not rewind; the
// same picture is returned again.
class LoopingMovie : public CameraScene {
public:
    explicit LoopingMovie(std::string path) : path_(std::move(path)) {}

    CGImagePtr pictureAt(std::int64_t, double seconds, int width, int height, AVCaptureDevicePosition,
                         std::shared_ptr<NSError>* error) override {
        // The file is opened on the first request, so a bad path is reported here and not when the
        // scene is made.
        if (!reader_ && !open(error)) return nullptr;
        // Move on to the last picture that starts by now, from the start
        // again at the end.
        for (;;) {
            // A picture read ahead by an earlier call is still waiting here and must not be read
            // again.
            if (!next_) {
                VideoFrame picture;
                AudioSampleBuffer unused;
                auto item = reader_->next(picture, unused, error);
                if (item == MovieFrameReader::Item::Failed) return nullptr;
                if (item != MovieFrameReader::Item::Picture) {
                    // An opening that yielded no picture ends the search; reopening such a file
                    // would loop forever.
                    if (!current_ || picturesSinceOpen_ == 0) return noPictures(error);
                    // The next round starts where the movie's duration ends, but at least a
                    // millisecond after the last picture, so times keep rising even if the
                    // duration is too short. With a duration of 10 s and a last picture at 9.96 it
                    // starts at 10; with a duration of 9 s, at 9.961.
                    loopStart_ = std::max(loopStart_ + reader_->timeline().durationSeconds, current_->time + 1e-3);
                    if (!open(error)) return nullptr;
                    continue;
                }
                ++picturesSinceOpen_;
                // Changes the time from the movie's own to the scene's: in a round starting at 10,
                // the picture at 0.5 is due at 10.5.
                picture.time += loopStart_;
                next_ = std::move(picture);
            }
            // With pictures at 0, 0.04 and 0.08, a request for 0.05 stops here with 0.04 on show
            // and 0.08 waiting.
            if (current_ && next_->time > seconds) break;
            current_ = std::move(next_);
            // Needed because an optional that was moved from still counts as holding a value;
            // without this the emptied frame would be taken for the next picture.
            next_.reset();
            if (current_->time > seconds) break;  // the very first picture comes late: shown all the same
        }
        return covering(*current_->image, width, height);
    }

private:
    // Serves both the first opening and each new round. It leaves loopStart_ and current_ alone,
    // so time runs on and the last picture stays on show until the new round's first one is due.
    bool open(std::shared_ptr<NSError>* error) {
        auto asset = AVAsset::assetWithURL(NSURL::fileURLWithPath(path_));
        auto timeline = MovieTimeline::ofAsset(*asset, error);
        if (!timeline) return false;
        if (!timeline->hasVideo()) return noPictures(error), false;
        turns_ = DisplayMatrix::quarterTurns(timeline->preferredTransform);
        // The timeline is moved into the reader, so the transform has to be read from it before
        // this.
        reader_ = std::make_unique<MovieFrameReader>(std::move(*timeline), asset->mediaLimits(), false);
        picturesSinceOpen_ = 0;
        return true;
    }

    // Keeps an error that is already set, and returns null so that callers can pass the result
    // straight on.
    CGImagePtr noPictures(std::shared_ptr<NSError>* error) {
        if (error && !*error) *error = AVErrorMake(AVErrorDecodeFailed, "The camera's video has no pictures.", path_);
        return nullptr;
    }

    // The picture turned upright and scaled to cover width x height, centred.
    CGImagePtr covering(const CGImage& image, int width, int height) const {
        double storedWidth = image.width(), storedHeight = image.height();
        // An odd number of quarter turns swaps the sides: a stored 1920x1080 picture is shown as
        // 1080x1920.
        double shownWidth = turns_ % 2 ? storedHeight : storedWidth;
        double shownHeight = turns_ % 2 ? storedWidth : storedHeight;
        // The larger ratio fills both directions and lets the rest run over the edge. An unturned
        // 1920x1080 picture for a 1080x1080 frame gives max(0.5625, 1) = 1, so 420 pixels are cut
        // off on the left and on the right.
        double scale = std::max(width / shownWidth, height / shownHeight);
        return makeFrameImage(width, height, [&](std::uint8_t* pixels, int bytesPerRow) {
            cairo_surface_t* surface =
                cairo_image_surface_create_for_data(pixels, CAIRO_FORMAT_ARGB32, width, height, bytesPerRow);
            cairo_t* cr = cairo_create(surface);
            // Opaque ground for the whole frame: bilinear filtering fades the picture's border
            // towards transparent, and this keeps the alpha full there.
            cairo_set_source_rgb(cr, 0, 0, 0);
            cairo_paint(cr);
            // Cairo applies these steps to the picture in reverse: its centre moves to the origin,
            // it is turned and scaled about that point, then placed at the centre of the frame. In
            // another order it would turn about a corner.
            cairo_translate(cr, width / 2.0, height / 2.0);
            cairo_scale(cr, scale, scale);
            cairo_rotate(cr, turns_ * M_PI / 2);
            cairo_translate(cr, -storedWidth / 2, -storedHeight / 2);
            cairo_set_source_surface(cr, image.surface(), 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
            cairo_paint(cr);
            cairo_destroy(cr);
            // Completes the drawing into `pixels`, which the surface merely borrows, before the
            // image is used.
            cairo_surface_flush(surface);
            cairo_surface_destroy(surface);
        });
    }

    std::string path_;
    std::unique_ptr<MovieFrameReader> reader_;
    int turns_ = 0;
    double loopStart_ = 0;
    int picturesSinceOpen_ = 0;
    // Times here already include loopStart_, so they compare directly with the requested seconds.
    std::optional<VideoFrame> current_, next_;
};

}  // namespace

// Any non-empty setting is taken as a movie's path without checking it; a file that cannot be
// opened shows up as an error from the first pictureAt.
std::unique_ptr<CameraScene> CameraScene::fromSettings() {
    std::string source = Settings::sharedSettings()->stringForKey(SettingsKey::cameraSource);
    if (source.empty()) return testPattern();
    return loopingMovie(source);
}

std::unique_ptr<CameraScene> CameraScene::testPattern() {
    return std::make_unique<TestPattern>();
}

std::unique_ptr<CameraScene> CameraScene::loopingMovie(const std::string& path) {
    return std::make_unique<LoopingMovie>(path);
}
