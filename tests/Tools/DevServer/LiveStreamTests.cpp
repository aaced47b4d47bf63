// The on-air rooms' pictures: a clip looped into one MPEG-TS stream whose
// time only grows, served chunked from "/live/<scid>.ts".
#include <gtest/gtest.h>
#include <httplib.h>

#include <string>
#include <vector>

#include "DevServerTest.h"
#include "FFmpeg.h"
#include "LiveStreamLoop.h"
#include "LiveStreamRoute.h"
#include "NSFileManager.h"
#include "QuavelTest.h"
#include "SampleMedia.h"
#include "Sandbox.h"
#include "TestFiles.h"

namespace {

// The stream's format and the decode times of its picture, in seconds.
struct Demuxed {
    std::string format;
    std::vector<double> videoTimes;
};

Demuxed demux(const std::string& path) {
    Demuxed demuxed;
    AVFormatContext* context = nullptr;
    if (avformat_open_input(&context, path.c_str(), nullptr, nullptr) < 0) return demuxed;
    demuxed.format = context->iformat->name;
    if (avformat_find_stream_info(context, nullptr) >= 0) {
        FFmpeg::PacketPtr packet = FFmpeg::makePacket();
        while (av_read_frame(context, packet.get()) >= 0) {
            const AVStream* stream = context->streams[packet->stream_index];
            if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO)
                demuxed.videoTimes.push_back(FFmpeg::secondsOf(packet->dts, stream->time_base));
            av_packet_unref(packet.get());
        }
    }
    avformat_close_input(&context);
    return demuxed;
}

using LiveStreamLoopTest = QuavelTest;

TEST_F(LiveStreamLoopTest, PassesOfTheClipMakeOneStreamWhoseTimeOnlyGrows) {
    SampleMediaOptions options;
    options.durationSeconds = 2;
    options.width = 160;
    options.height = 96;
    options.bFrames = 2;
    std::shared_ptr<NSError> error;
    const std::string clip = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
    ASSERT_FALSE(clip.empty()) << (error ? error->localizedDescription() : "");

    std::string why;
    auto loop = LiveStreamLoop::open(clip, &why);
    ASSERT_TRUE(loop) << why;
    std::string bytes;
    ASSERT_TRUE(loop->produceUntil(1, bytes));
    ASSERT_TRUE(loop->produceUntil(5.5, bytes));
    EXPECT_GE(loop->passes(), 3);
    EXPECT_GE(loop->producedSeconds(), 5.5);
    ASSERT_GT(bytes.size(), 188u);
    EXPECT_EQ(bytes.size() % 188, 0u) << "whole transport packets";
    EXPECT_EQ(bytes[0], 0x47);

    const std::string path = Sandbox::temporaryDirectory() + "/live.ts";
    ASSERT_TRUE(NSFileManager::writeAtomically(path, bytes));
    const Demuxed demuxed = demux(path);
    EXPECT_EQ(demuxed.format, "mpegts");
    ASSERT_GT(demuxed.videoTimes.size(), 100u) << "three passes of 2 s at 30 pictures a second";
    for (std::size_t i = 1; i < demuxed.videoTimes.size(); ++i)
        ASSERT_GT(demuxed.videoTimes[i], demuxed.videoTimes[i - 1]) << "picture " << i;
    EXPECT_GE(demuxed.videoTimes.back() - demuxed.videoTimes.front(), 5.0);

    EXPECT_FALSE(LiveStreamLoop::open(Sandbox::temporaryDirectory() + "/none.mp4", &why));
    EXPECT_FALSE(why.empty());
}

using LiveStreamRouteTest = DevServerTest;

TEST_F(LiveStreamRouteTest, AnOnAirRoomStreamsAtOnceAndOthersAreNotFound) {
    httplib::Client client("127.0.0.1", server->port());
    client.set_read_timeout(30, 0);
    std::string received;
    auto reply = client.Get("/live/dev-scid-880001.ts", [&](const char* data, std::size_t length) {
        received.append(data, length);
        return received.size() < 188 * 50;  // then the client leaves
    });
    // Leaving mid-stream ends the exchange from this side.
    EXPECT_GE(received.size(), 188u * 50);
    EXPECT_EQ(received[0], 0x47);
    EXPECT_EQ(received[188], 0x47);

    for (const char* path : {"/live/dev-scid-880002.ts", "/live/dev-scid-880004.ts", "/live/nobody.ts"}) {
        auto refused = client.Get(path);
        ASSERT_TRUE(refused) << path;
        EXPECT_EQ(refused->status, 404) << path << ": only rooms on air stream";
    }
}

}  // namespace
