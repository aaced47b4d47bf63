// quavel_samplemedia: writes a sample video (see SampleMedia.h).
//
//   quavel_samplemedia [--size WxH] [--rotation 0|90|180|270] [--duration S]
//                      [--fps N] [--keyframe-interval S] [--tone HZ | --silent] [--pcm] [--no-video] [--ts]
//                      [--background RRGGBB] [--b-frames N] [--quality CRF] [--welcome] OUTPUT.mp4
//
// --welcome: the pictures are the app's welcome slides (the guide video's
// stand-in, see WelcomeSlides.h) in place of the frame numbers.
#include <fontconfig/fontconfig.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "AVError.h"
#include "SampleMedia.h"
#include "WelcomeSlides.h"

namespace {

// Returns the exit code for a wrong command line, so main can end with "return usage(...)"; 2
// keeps it apart from the 1 of a clip that could not be written.
int usage(const char* message) {
    std::fprintf(stderr, "quavel_samplemedia: %s\n", message);
    std::fprintf(stderr,
                 "usage: quavel_samplemedia [--size WxH] [--rotation 0|90|180|270] [--duration S] [--fps N]\n"
                 "                          [--keyframe-interval S] [--tone HZ | --silent] [--pcm] [--no-video] [--ts]\n"
                 "                          [--background RRGGBB] [--b-frames N] [--quality CRF] [--welcome] OUTPUT.mp4\n");
    return 2;
}

// True only when strtod has read the text to its end: "12abc" stops at the a and fails. Empty text
// needs its own test, because there the end pointer already stands on the terminator. The value is
// written even on failure, so look at the result first.
bool parseNumber(const std::string& text, double* value) {
    char* end = nullptr;
    *value = std::strtod(text.c_str(), &end);
    return !text.empty() && end && *end == '\0';
}

// Needs both numbers with a lower-case x between them, as in 360x640. "360" alone fills one field
// and fails, with the width already overwritten.
bool parseSize(const std::string& text, int* width, int* height) {
    return std::sscanf(text.c_str(), "%dx%d", width, height) == 2;
}

bool parseColour(const std::string& text, SampleFrameCode::Colour* colour) {
    unsigned value = 0;
    char rest = 0;
    // The %c catches a leftover: six hex digits fill only the first field and give 1, while
    // "12345g" fills both and gives 2. 285096 then splits into 0x28, 0x50 and 0x96, that is 40, 80
    // and 150, as each cast keeps the low byte.
    if (text.size() != 6 || std::sscanf(text.c_str(), "%6x%c", &value, &rest) != 1) return false;
    *colour = {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
               static_cast<std::uint8_t>(value)};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    SampleMediaOptions options;
    std::string output;
    bool welcome = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        // Only a look ahead: the index moves on further down, once the option is known not to be a
        // flag. The flags continue before that, so the argument after one is read on its own.
        bool hasValue = i + 1 < argc;
        std::string value = hasValue ? argv[i + 1] : "";
        double number = 0;
        if (option == "--silent") {
            options.audio = false;
            continue;
        }
        if (option == "--pcm") {
            options.pcmAudio = true;
            continue;
        }
        if (option == "--no-video") {
            options.video = false;
            continue;
        }
        if (option == "--ts") {
            options.transportStream = true;
            continue;
        }
        if (option == "--welcome") {
            welcome = true;
            continue;
        }
        // Whatever does not begin with two dashes is the output path. The value of an option is
        // not tested here, since the ++i below steps over it.
        if (option.rfind("--", 0) != 0) {
            if (!output.empty()) return usage("only one output file");
            output = option;
            continue;
        }
        if (!hasValue) return usage(("a value is missing after " + option).c_str());
        ++i;
        if (option == "--size") {
            if (!parseSize(value, &options.width, &options.height)) return usage("--size takes WxH");
        } else if (option == "--background") {
            if (!parseColour(value, &options.background)) return usage("--background takes RRGGBB");
        } else if (!parseNumber(value, &number)) {
            // The parse is itself a condition of this chain, so the branches below find their
            // value ready in number.
            return usage(("not a number after " + option).c_str());
        } else if (option == "--rotation") {
            options.rotation = static_cast<int>(number);
        } else if (option == "--duration") {
            options.durationSeconds = number;
        } else if (option == "--fps") {
            // The cast cuts off the fraction: 29.97 becomes 29 frames a second.
            options.framesPerSecond = static_cast<int>(number);
        } else if (option == "--keyframe-interval") {
            options.keyFrameIntervalSeconds = number;
        } else if (option == "--tone") {
            options.toneHertz = number;
        } else if (option == "--b-frames") {
            options.bFrames = static_cast<int>(number);
        } else if (option == "--quality") {
            options.quality = static_cast<int>(number);
        } else {
            return usage(("unknown option " + option).c_str());
        }
    }
    if (output.empty()) return usage("no output file");

    auto start = std::chrono::steady_clock::now();
    // Stays empty without --welcome, and write then draws the frame numbers.
    SampleMedia::PicturePainter painter;
    if (welcome) {
        // Captures options by reference, which must outlive the write call below. The cast keeps
        // the division from dropping the fraction: frame 45 at 30 a second is 1.5 s into the
        // slides.
        painter = [&options](std::int64_t frame, std::uint32_t* pixels, int width, int height, int stride) {
            SamplePictures::paintWelcome(pixels, width, height, stride,
                                         static_cast<double>(frame) / options.framesPerSecond,
                                         options.durationSeconds);
        };
    }
    std::shared_ptr<NSError> error;
    const bool written = SampleMedia::write(output, options, &error, painter);
    // Stands before the check of the result, so that a failed write passes through here as well.
    if (welcome) {
        // The slides' text came through fontconfig: hand back what the two
        // libraries keep, so a sanitizer build of the program ends clean.
        cairo_debug_reset_static_data();
        // Must follow cairo's reset, because until then cairo's cached fonts hold on to fontconfig
        // objects.
        FcFini();
    }
    if (!written) {
        // Relies on write having set the error whenever it returns false.
        std::fprintf(stderr, "quavel_samplemedia: %s (%s)\n", error->localizedDescription().c_str(),
                     error->userInfoText(NSLocalizedFailureReasonKey).c_str());
        return 1;
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("wrote %s (%s) in %.3f s\n", output.c_str(), options.description().c_str(), seconds);
    return 0;
}
