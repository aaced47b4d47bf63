/*
 * Reads a finished movie file back through FFmpeg so that tests can check what was written. read()
 * opens the file, describes each stream as a track, then goes through the packets once, counting
 * them per track and decoding the first audio stream into a mono signal. A separate pass over the
 * raw bytes finds whether the index comes before the media data. toneLevel() and peak() then work
 * on that decoded signal, so they give 0 when no sound was decoded.
 */
#include "MovieReadBack.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "DisplayMatrix.h"
#include "FFmpeg.h"

namespace {

// The order of the top-level boxes of an MP4 or QuickTime file.
std::vector<std::string> topLevelBoxes(const std::string& path) {
    std::vector<std::string> boxes;
    std::ifstream in(path, std::ios::binary);
    std::uint64_t offset = 0;
    // The bound ends the walk after 64 boxes, however many small ones a file holds.
    for (int guard = 0; guard < 64; ++guard) {
        unsigned char head[16];
        in.seekg(static_cast<std::streamoff>(offset));
        if (!in.read(reinterpret_cast<char*>(head), 8)) break;
        // Sizes are big-endian and count the header too: bytes 00 00 00 20 give 32, so the next
        // box starts 32 bytes after this one.
        std::uint64_t size = (std::uint64_t(head[0]) << 24) | (head[1] << 16) | (head[2] << 8) | head[3];
        boxes.emplace_back(reinterpret_cast<char*>(head + 4), 4);
        // A size of 1 means that the real size follows the type as 64 bits, as for media data over
        // 4 GB.
        if (size == 1) {
            if (!in.read(reinterpret_cast<char*>(head + 8), 8)) break;
            size = 0;
            for (int i = 8; i < 16; ++i) size = (size << 8) | head[i];
        }
        // A size of 0 means the box runs to the end of the file, and adding it would read the same
        // box again. The type is already recorded by now, so that last box still counts.
        if (size < 8) break;
        offset += size;
    }
    return boxes;
}

// Mixes one sample instant down to the mean of its channels. Planar formats keep a plane per
// channel; packed ones interleave, so in stereo index 3 of channel 1 is element 7. 16-bit values
// are divided by 32768 to match the float range of -1 to 1. A format not listed adds nothing and
// reads as silence.
double average(const AVFrame& frame, int index) {
    int channels = frame.ch_layout.nb_channels;
    double sum = 0;
    for (int c = 0; c < channels; ++c) {
        switch (frame.format) {
        case AV_SAMPLE_FMT_FLTP: sum += reinterpret_cast<const float*>(frame.extended_data[c])[index]; break;
        case AV_SAMPLE_FMT_FLT: sum += reinterpret_cast<const float*>(frame.extended_data[0])[index * channels + c]; break;
        case AV_SAMPLE_FMT_S16P:
            sum += reinterpret_cast<const std::int16_t*>(frame.extended_data[c])[index] / 32768.0;
            break;
        case AV_SAMPLE_FMT_S16:
            sum += reinterpret_cast<const std::int16_t*>(frame.extended_data[0])[index * channels + c] / 32768.0;
            break;
        default: break;
        }
    }
    return channels > 0 ? sum / channels : 0;
}

}  // namespace

MovieReadBack MovieReadBack::read(const std::string& path) {
    MovieReadBack movie;
    AVFormatContext* format = nullptr;
    // On failure FFmpeg frees the context itself, so there is nothing to close here.
    if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0) {
        movie.error = "cannot open " + path;
        return movie;
    }
    avformat_find_stream_info(format, nullptr);
    movie.opened = true;
    movie.container = format->iformat->name;
    movie.durationSeconds = format->duration == AV_NOPTS_VALUE ? 0 : double(format->duration) / AV_TIME_BASE;
    int soundIndex = -1;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVStream* stream = format->streams[i];
        Track track;
        track.kind = stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO   ? "video"
                     : stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO ? "audio"
                                                                           : "other";
        track.codec = avcodec_get_name(stream->codecpar->codec_id);
        track.width = stream->codecpar->width;
        track.height = stream->codecpar->height;
        track.channels = stream->codecpar->ch_layout.nb_channels;
        track.sampleRate = stream->codecpar->sample_rate;
        // Stream durations count ticks of the stream's own time base: 90000 ticks of 1/30000 s are
        // 3 s.
        track.durationSeconds = stream->duration == AV_NOPTS_VALUE ? 0 : stream->duration * av_q2d(stream->time_base);
        std::size_t size = 0;
        const std::uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, &size);
        if (matrix && size >= sizeof(DisplayMatrix::Matrix)) {
            DisplayMatrix::Matrix values;
            std::memcpy(values.data(), matrix, sizeof values);
            track.transform = DisplayMatrix::toTransform(values);
        }
        if (track.kind == "audio" && soundIndex < 0) soundIndex = static_cast<int>(i);
        movie.tracks.push_back(track);
    }
    FFmpeg::CodecContextPtr decoder;
    if (soundIndex >= 0) {
        const AVStream* stream = format->streams[soundIndex];
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        decoder.reset(avcodec_alloc_context3(codec));
        avcodec_parameters_to_context(decoder.get(), stream->codecpar);
        decoder->pkt_timebase = stream->time_base;
        // Without a decoder the packets are still counted, but the sound stays empty.
        if (avcodec_open2(decoder.get(), codec, nullptr) < 0) decoder.reset();
        movie.soundRate = stream->codecpar->sample_rate;
    }
    auto packet = FFmpeg::makePacket();
    auto frame = FFmpeg::makeFrame();
    // Takes out all frames that are ready after each packet, because a decoder with a full output
    // refuses further input.
    auto drain = [&] {
        while (avcodec_receive_frame(decoder.get(), frame.get()) >= 0) {
            for (int i = 0; i < frame->nb_samples; ++i) movie.sound.push_back(static_cast<float>(average(*frame, i)));
            av_frame_unref(frame.get());
        }
    };
    while (av_read_frame(format, packet.get()) >= 0) {
        ++movie.tracks[static_cast<std::size_t>(packet->stream_index)].packets;
        if (packet->stream_index == soundIndex && decoder) {
            avcodec_send_packet(decoder.get(), packet.get());
            drain();
        }
        av_packet_unref(packet.get());
    }
    if (decoder) {
        // A null packet tells the decoder that the input has ended, so it releases the frames it
        // still holds back.
        avcodec_send_packet(decoder.get(), nullptr);
        drain();
    }
    avformat_close_input(&format);
    auto boxes = topLevelBoxes(path);
    // Whichever of the two comes first decides: ftyp, moov, mdat has its index at the front, ftyp,
    // mdat, moov does not.
    for (const auto& box : boxes) {
        if (box == "moov") {
            movie.indexAtFront = true;
            break;
        }
        if (box == "mdat") break;
    }
    return movie;
}

// Answers the first track of that kind, or null. The pointer goes into this object's own list, so
// it must not outlive the object.
const MovieReadBack::Track* MovieReadBack::track(const std::string& kind) const {
    for (const auto& track : tracks)
        if (track.kind == kind) return &track;
    return nullptr;
}

std::size_t MovieReadBack::count(const std::string& kind) const {
    std::size_t count = 0;
    for (const auto& track : tracks) count += track.kind == kind;
    return count;
}

// Measures the amplitude of one frequency between two times with the Goertzel algorithm, a
// single-bin Fourier transform. At 48000 Hz, 0.5 to 1 s covers samples 24000 up to 48000. A sine
// of amplitude 0.5 over N samples gives a magnitude near 0.5 * N / 2, which the final factor 2 / N
// turns back into 0.5.
double MovieReadBack::toneLevel(double hertz, double from, double to) const {
    if (soundRate <= 0) return 0;
    auto first = static_cast<std::size_t>(std::max(0.0, from * soundRate));
    // The end is cut to the decoded sound, and a range wholly past it gives 0.
    auto last = std::min(sound.size(), static_cast<std::size_t>(std::max(0.0, to * soundRate)));
    if (last <= first) return 0;
    double coefficient = 2 * std::cos(2 * M_PI * hertz / soundRate);
    double s1 = 0, s2 = 0;
    for (std::size_t i = first; i < last; ++i) {
        double s0 = sound[i] + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    // Rounding can leave a tiny negative power, whose square root would be NaN.
    return 2 * std::sqrt(std::max(0.0, power)) / static_cast<double>(last - first);
}

// Largest absolute sample in the range; an empty range never enters the loop and gives 0.
double MovieReadBack::peak(double from, double to) const {
    if (soundRate <= 0) return 0;
    auto first = static_cast<std::size_t>(std::max(0.0, from * soundRate));
    auto last = std::min(sound.size(), static_cast<std::size_t>(std::max(0.0, to * soundRate)));
    double peak = 0;
    for (std::size_t i = first; i < last; ++i) peak = std::max(peak, double(std::fabs(sound[i])));
    return peak;
}
