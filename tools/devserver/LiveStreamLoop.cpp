#include "LiveStreamLoop.h"

#include <algorithm>

#include "FFmpeg.h"

namespace {

constexpr int kIOBufferBytes = 64 << 10;
constexpr AVRational kMicroseconds{1, 1000000};

}  // namespace

std::unique_ptr<LiveStreamLoop> LiveStreamLoop::open(const std::string& clipPath, std::string* error) {
    std::unique_ptr<LiveStreamLoop> loop(new LiveStreamLoop());
    auto fail = [error](const std::string& reason) {
        if (error) *error = reason;
        return nullptr;
    };
    int status = avformat_open_input(&loop->input_, clipPath.c_str(), nullptr, nullptr);
    if (status < 0) return fail("cannot open " + clipPath + ": " + FFmpeg::errorText(status));
    if ((status = avformat_find_stream_info(loop->input_, nullptr)) < 0)
        return fail("cannot read " + clipPath + ": " + FFmpeg::errorText(status));
    if (avformat_alloc_output_context2(&loop->output_, nullptr, "mpegts", nullptr) < 0 || !loop->output_)
        return fail("no MPEG-TS muxer");
    for (unsigned i = 0; i < loop->input_->nb_streams; ++i) {
        const AVStream* in = loop->input_->streams[i];
        const AVMediaType type = in->codecpar->codec_type;
        if (type != AVMEDIA_TYPE_VIDEO && type != AVMEDIA_TYPE_AUDIO) {
            loop->outputIndex_.push_back(-1);
            continue;
        }
        AVStream* out = avformat_new_stream(loop->output_, nullptr);
        if (!out || avcodec_parameters_copy(out->codecpar, in->codecpar) < 0) return fail("cannot add a stream");
        out->codecpar->codec_tag = 0;
        out->time_base = in->time_base;
        loop->outputIndex_.push_back(out->index);
    }
    if (loop->output_->nb_streams == 0) return fail(clipPath + " has neither picture nor sound");
    auto* buffer = static_cast<std::uint8_t*>(av_malloc(kIOBufferBytes));
    loop->io_ = avio_alloc_context(buffer, kIOBufferBytes, 1, loop.get(), nullptr, &LiveStreamLoop::writeBytes, nullptr);
    if (!loop->io_) {
        av_free(buffer);
        return fail("no output buffer");
    }
    loop->output_->pb = loop->io_;
    loop->output_->flags |= AVFMT_FLAG_CUSTOM_IO;
    std::string header;
    loop->sink_ = &header;
    if ((status = avformat_write_header(loop->output_, nullptr)) < 0)
        return fail("cannot start the stream: " + FFmpeg::errorText(status));
    avio_flush(loop->io_);
    loop->sink_ = nullptr;
    loop->lastDts_.assign(loop->output_->nb_streams, AV_NOPTS_VALUE);
    loop->passes_ = 1;
    // The header's bytes open the first piece.
    loop->pendingHeader_ = std::move(header);
    return loop;
}

LiveStreamLoop::~LiveStreamLoop() {
    if (io_) {
        // The context leaves its buffer (the one it was given, or one it
        // put in its place) to its owner.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    if (output_) avformat_free_context(output_);
    if (input_) avformat_close_input(&input_);
}

int LiveStreamLoop::writeBytes(void* opaque, std::uint8_t* buffer, int size) {
    auto* loop = static_cast<LiveStreamLoop*>(opaque);
    if (loop->sink_) loop->sink_->append(reinterpret_cast<const char*>(buffer), static_cast<std::size_t>(size));
    return size;
}

bool LiveStreamLoop::startNextPass() {
    if (passEnd_ <= passOffset_) return false;  // a pass without packets would loop for ever
    passOffset_ = passEnd_;
    ++passes_;
    return av_seek_frame(input_, -1, 0, AVSEEK_FLAG_BACKWARD) >= 0;
}

bool LiveStreamLoop::produceUntil(double seconds, std::string& bytes) {
    sink_ = &bytes;
    bytes += pendingHeader_;
    pendingHeader_.clear();
    FFmpeg::PacketPtr packet = FFmpeg::makePacket();
    bool ok = true;
    while (ok && producedSeconds_ < seconds) {
        int status = av_read_frame(input_, packet.get());
        if (status == AVERROR_EOF) {
            ok = startNextPass();
            continue;
        }
        if (status < 0) {
            ok = false;
            break;
        }
        const int index = packet->stream_index < static_cast<int>(outputIndex_.size()) ? outputIndex_[packet->stream_index] : -1;
        if (index < 0) {
            av_packet_unref(packet.get());
            continue;
        }
        const AVRational timeBase = input_->streams[packet->stream_index]->time_base;
        const std::int64_t offset = av_rescale_q(passOffset_, kMicroseconds, timeBase);
        if (packet->pts != AV_NOPTS_VALUE) packet->pts += offset;
        if (packet->dts != AV_NOPTS_VALUE) packet->dts += offset;
        // Passes meet where the longer stream ended: keep each stream's
        // decode times rising across the seam.
        std::int64_t& last = lastDts_[index];
        if (packet->dts != AV_NOPTS_VALUE && last != AV_NOPTS_VALUE && packet->dts <= last) {
            packet->dts = last + 1;
            if (packet->pts != AV_NOPTS_VALUE) packet->pts = std::max(packet->pts, packet->dts);
        }
        if (packet->dts != AV_NOPTS_VALUE) last = packet->dts;
        const std::int64_t end = av_rescale_q((packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts) +
                                                  std::max<std::int64_t>(packet->duration, 0),
                                              timeBase, kMicroseconds);
        passEnd_ = std::max(passEnd_, end);
        producedSeconds_ = std::max(producedSeconds_, FFmpeg::secondsOf(packet->dts, timeBase));
        packet->stream_index = index;
        av_packet_rescale_ts(packet.get(), timeBase, output_->streams[index]->time_base);
        if (av_interleaved_write_frame(output_, packet.get()) < 0) ok = false;
        av_packet_unref(packet.get());
    }
    avio_flush(io_);
    sink_ = nullptr;
    return ok;
}
