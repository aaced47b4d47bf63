/*
 * Turns one track's packets into decoded frames by passing work back and forth between a packet
 * reader and a decoder. Opening picks the track, binds a decoder to it and limits the file to that
 * stream. After that, next() asks the decoder first and reads a packet only when the decoder wants
 * input. The end of the last frame is carried along to time frames that have no timestamp, and
 * seek() resets that state together with the decoder.
 */
#include "MediaTrackReader.h"

#include "AVError.h"

std::unique_ptr<MediaTrackReader> MediaTrackReader::open(AVAsset& asset, MediaKind kind, int trackID,
                                                         std::shared_ptr<NSError>* error) {
    auto source = asset.openSource(error);
    if (!source) return nullptr;
    auto file = MediaFile::open(std::move(source), asset.mediaLimits(), error);
    if (!file) return nullptr;
    // Points into the file's own facts, so the track is copied into the reader below. The first
    // match decides: if it is not decodable, opening fails even when a later track of the kind
    // could be decoded.
    const MediaTrackFacts* chosen = nullptr;
    for (const auto& track : file->facts().tracks) {
        if (track.kind == kind && (trackID == 0 || track.trackID == trackID)) {
            chosen = &track;
            break;
        }
    }
    if (!chosen || !chosen->decodable) {
        if (error) {
            *error = AVErrorMake(AVErrorDecoderNotFound, "The media file has no track that can be read.",
                                 kind == MediaKind::Video ? "no decodable video track" : "no decodable sound track");
        }
        return nullptr;
    }
    auto decoder = MediaDecoder::open(file->stream(chosen->streamIndex), file->limits(), error);
    if (!decoder) return nullptr;
    std::unique_ptr<MediaTrackReader> reader(new MediaTrackReader());
    reader->track_ = *chosen;
    reader->timeBase_ = file->stream(chosen->streamIndex).time_base;
    // At 25 frames a second this is 0.04 s. With no known rate it is 0, and an untimed picture
    // then gets the same time as the one before it.
    reader->frameSeconds_ = chosen->nominalFrameRate > 0 ? 1 / chosen->nominalFrameRate : 0;
    file->selectStreams({chosen->streamIndex});
    // Opening had its budget; reading a long track takes its own time.
    file->clearDeadline();
    reader->file_ = std::move(file);
    reader->decoder_ = std::move(decoder);
    return reader;
}

void MediaTrackReader::seek(double seconds) {
    // When no key frame can be reached for the wanted time, reading falls back to the track's
    // start.
    if (!file_->seekToKeyFrameBefore(track_.streamIndex, seconds))
        file_->seekToKeyFrameBefore(track_.streamIndex, track_.startSeconds);
    decoder_->flush();
    // Both flags belong to the old position: left set, the first would end the reading at once
    // after a seek from the end, and the second would time an untimed frame by the frame before
    // the jump.
    inputEnded_ = false;
    started_ = false;
}

FFmpeg::FramePtr MediaTrackReader::next(double* seconds, std::shared_ptr<NSError>* error) {
    for (;;) {
        auto frame = FFmpeg::makeFrame();
        switch (decoder_->receive(frame.get())) {
        case MediaDecoder::Status::Frame: {
            // A frame without a time follows the one before it.
            std::int64_t timestamp = frame->best_effort_timestamp;
            double at = timestamp != AV_NOPTS_VALUE ? FFmpeg::secondsOf(timestamp, timeBase_)
                        : started_                  ? endSeconds_
                                                    : track_.startSeconds;
            bool sound = track_.kind == MediaKind::Audio && frame->sample_rate > 0;
            // Sound lasts as long as its samples, so 1024 samples at 44100 Hz add about 0.023 s; a
            // picture lasts its nominal length.
            endSeconds_ = at + (sound ? static_cast<double>(frame->nb_samples) / frame->sample_rate : frameSeconds_);
            started_ = true;
            if (seconds) *seconds = at;
            return frame;
        }
        case MediaDecoder::Status::End:
            return nullptr;
        case MediaDecoder::Status::Failed:
            if (error) *error = AVErrorMake(AVErrorDecodeFailed, "The media file cannot be decoded.", "the decoder failed");
            return nullptr;
        case MediaDecoder::Status::NeedsInput:
            break;
        }
        // The decoder has been drained and still asks for input, so nothing more can come.
        if (inputEnded_) return nullptr;
        switch (file_->readPacket(packet_.get(), error)) {
        case MediaFile::ReadStatus::Packet: {
            bool goesOn = decoder_->send(packet_.get());
            av_packet_unref(packet_.get());
            if (!goesOn) {
                if (error) *error = AVErrorMake(AVErrorDecodeFailed, "The media file cannot be decoded.", "too many damaged packets");
                return nullptr;
            }
            break;
        }
        case MediaFile::ReadStatus::End:
            // A null packet marks the end of input; frames the decoder still holds come out in the
            // following rounds.
            decoder_->send(nullptr);
            inputEnded_ = true;
            break;
        case MediaFile::ReadStatus::Truncated:  // a cut-short file fails as an unreadable one
        case MediaFile::ReadStatus::Failed:
            if (error && !*error) *error = AVErrorMake(AVErrorDecodeFailed, "The media file cannot be read.");
            return nullptr;
        }
    }
}
