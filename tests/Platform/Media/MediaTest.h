#pragma once
// The fixture of the media tests: sample clips made on first use and kept
// in the build folder, and files of chosen bytes in the test's sandbox.
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AVAsset.h"
#include "NSURL.h"
#include "QuavelTest.h"
#include "SampleMedia.h"

class MediaTest : public QuavelTest {
protected:
    // A 3 s portrait clip as a phone records it: 640 x 360 pictures turned
    // by 90 degrees, 30 frames a second, a key frame every 2 s, with sound.
    static SampleMediaOptions portraitClip() {
        SampleMediaOptions options;
        options.width = 360;
        options.height = 640;
        options.rotation = 90;
        options.durationSeconds = 3;
        options.framesPerSecond = 30;
        options.keyFrameIntervalSeconds = 2;
        return options;
    }

    // The path of a sample clip, made when the build folder has none yet.
    std::string sample(const SampleMediaOptions& options) {
        std::shared_ptr<NSError> error;
        std::string path = SampleMedia::cachedSample(QUAVEL_MEDIA_SAMPLES_DIR, options, &error);
        EXPECT_FALSE(path.empty()) << (error ? error->localizedDescription() : "");
        return path;
    }

    std::shared_ptr<AVAsset> assetAt(const std::string& path) {
        return AVAsset::assetWithURL(NSURL::fileURLWithPath(path));
    }

    static std::vector<std::uint8_t> readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // Writes `bytes` to a file of the sandbox and answers its path.
    std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = sandboxHome() + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};
