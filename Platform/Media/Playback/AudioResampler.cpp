/*
 * Converts decoded frames to interleaved float stereo through one libswresample context, kept
 * while the input format and output rate stay the same so that its filter history carries over
 * between frames. convert builds or rebuilds the context as needed, delaySeconds reads how much is
 * held inside it, and reset drops it.
 */
#include "AudioResampler.h"

#include "AVError.h"

AudioResampler::~AudioResampler() {
    swr_free(&context_);
    av_channel_layout_uninit(&layout_);
}

bool AudioResampler::convert(const AVFrame& frame, int outputRate, std::vector<float>& samples,
                             std::shared_ptr<NSError>* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = AVErrorMake(AVErrorDecodeFailed, "The sound cannot be played.", reason);
        return false;
    };
    if (frame.sample_rate <= 0 || frame.nb_samples < 0 || frame.ch_layout.nb_channels <= 0) {
        return fail("a sound frame without rate or channels");
    }
    bool same = context_ && format_ == frame.format && rate_ == frame.sample_rate && outputRate_ == outputRate &&
                av_channel_layout_compare(&layout_, &frame.ch_layout) == 0;
    if (!same) {
        // Input the old context still held back is dropped with it.
        swr_free(&context_);
        AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
        // The library takes the layouts by non-const pointer but only reads them.
        auto* input = const_cast<AVChannelLayout*>(&frame.ch_layout);
        int status = swr_alloc_set_opts2(&context_, &stereo, AV_SAMPLE_FMT_FLT, outputRate, input,
                                         static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
        if (status < 0 || swr_init(context_) < 0) {
            // Leaves context_ null, so a later frame in the previous format cannot match the old
            // fields and use a context that was never initialised.
            swr_free(&context_);
            return fail("no resampler for this sound format");
        }
        av_channel_layout_uninit(&layout_);
        av_channel_layout_copy(&layout_, &frame.ch_layout);
        format_ = frame.format;
        rate_ = frame.sample_rate;
        outputRate_ = outputRate;
    }
    int room = swr_get_out_samples(context_, frame.nb_samples);
    if (room < 0) return fail("the resampler refused the frame");
    std::size_t start = samples.size();
    // Grows to the upper bound, then cuts back to what came out: room for 1100 frames adds 2200
    // floats, and 1024 produced keep 2048.
    samples.resize(start + static_cast<std::size_t>(room) * kChannels);
    auto* out = reinterpret_cast<std::uint8_t*>(samples.data() + start);
    int produced = swr_convert(context_, &out, room, const_cast<const std::uint8_t**>(frame.extended_data),
                               frame.nb_samples);
    if (produced < 0) {
        samples.resize(start);
        return fail("the resampler failed");
    }
    samples.resize(start + static_cast<std::size_t>(produced) * kChannels);
    return true;
}

double AudioResampler::delaySeconds() const {
    if (!context_ || rate_ <= 0) return 0;
    // Passing rate_ as the base makes the delay a count of input samples, so 48 at 48000 is 0.001
    // seconds.
    return static_cast<double>(swr_get_delay(context_, rate_)) / rate_;
}

void AudioResampler::reset() {
    swr_free(&context_);
    format_ = -1;
}
