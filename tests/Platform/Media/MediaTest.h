#pragma once
// The fixture of the media tests: sample clips made on first use and kept
// in the build folder, and files of chosen bytes in the test's sandbox.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "AVAsset.h"
#include "LoopbackServer.h"
#include "NSURL.h"
#include "QuavelTest.h"
#include "SampleMedia.h"
#include "TestFiles.h"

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
        std::string path = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
        EXPECT_FALSE(path.empty()) << (error ? error->localizedDescription() : "");
        return path;
    }

    // A clip made hostile: every duration field of its index says 2^32 - 1
    // ticks (days at any timescale).
    static std::vector<std::uint8_t> withAbsurdDurations(std::vector<std::uint8_t> clip) {
        for (const char* box : {"mvhd", "tkhd", "mdhd"}) {
            for (long at = findBox(clip, box); at >= 0; at = findBox(clip, box, at + 8)) {
                std::size_t durationOffset = at + 8 + 4 + 4 + 4 + (std::strcmp(box, "tkhd") == 0 ? 8 : 4);
                putBigEndian32(clip, durationOffset, 0xFFFFFFFF);
            }
        }
        return clip;
    }

    // A picture taller than any screen, really encoded so.
    static SampleMediaOptions tallClip() {
        SampleMediaOptions tall;
        tall.width = 16;
        tall.height = 8200;
        tall.durationSeconds = 0.2;
        tall.framesPerSecond = 5;
        tall.audio = false;
        return tall;
    }

    struct NamedBytes {
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    // Files that no reader may take, made from a sample clip's bytes.
    static std::vector<NamedBytes> unreadableFiles(const std::vector<std::uint8_t>& clip) {
        const std::string page = "<html>not a video</html>";
        const std::string reply = "{\"errcode\": 0, \"data\": \"not a video\"}";
        return {
            {"empty.mp4", {}},
            {"page.mp4", {page.begin(), page.end()}},
            {"reply.mp4", {reply.begin(), reply.end()}},
            {"zeros.mp4", std::vector<std::uint8_t>(64 * 1024, 0)},
            {"noise.mp4", std::vector<std::uint8_t>(50000, 0xA7)},
            {"head.mp4", {clip.begin(), clip.begin() + 100}},  // cut inside the index
            {"no-index.mp4", {clip.begin() + findBox(clip, "mdat"), clip.end()}},
        };
    }

    // The offset of the first box of this type (-1 when there is none).
    static long findBox(const std::vector<std::uint8_t>& bytes, const char* type, std::size_t from = 0) {
        for (std::size_t i = std::max<std::size_t>(from, 4); i + 4 <= bytes.size(); ++i) {
            if (std::memcmp(bytes.data() + i, type, 4) == 0) return static_cast<long>(i) - 4;
        }
        return -1;
    }

    static void putBigEndian32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
        for (int i = 0; i < 4; ++i) bytes[offset + i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
    }

    std::shared_ptr<AVAsset> assetAt(const std::string& path) {
        return AVAsset::assetWithURL(NSURL::fileURLWithPath(path));
    }

    static std::vector<std::uint8_t> readBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A loopback server's reply serving a clip's bytes.
    static LoopbackServer::Reply clipReply(const std::vector<std::uint8_t>& bytes) {
        LoopbackServer::Reply reply;
        reply.headers.set("Content-Type", "video/mp4");
        reply.body.assign(bytes.begin(), bytes.end());
        return reply;
    }

    // Writes `bytes` to a file of the sandbox and answers its path.
    std::string writeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::string path = sandboxHome() + "/" + name;
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
};
