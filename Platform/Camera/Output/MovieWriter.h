#pragma once
// The end of a recording branch: writes the frames it receives, and the
// sound its source sends, to a movie file (MovieEncoder: H.264, PCM or
// AAC). Frames are encoded on the writer's own serial queue; up to eight
// wait there. A live writer (a camera's) drops a frame that finds the
// queue full; a movie source in synchronised encoding waits for room
// instead (setReadyForMoreFramesHandler), so nothing is lost.
//
// The file's times follow the frames' own: the first frame after
// startRecording is time 0, and sound before it is left out.
//
// A failure (the folder missing, the disk full, a picture the encoder
// refuses) is never silent: it goes to the failure block, to the
// completion block when one is set, and to every finish handler, and
// error() holds it.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "AudioSampleBuffer.h"
#include "DispatchQueue.h"
#include "FrameInput.h"
#include "Json.h"
#include "MovieEncoder.h"
#include "NSError.h"
#include "NSObject.h"
#include "NSURL.h"

class MovieWriter : public NSObject, public FrameInput {
public:
    static constexpr int kMaximumQueuedFrames = 8;

    // A QuickTime movie of H.264 pictures of `size` at the encoder's
    // constant quality.
    static std::shared_ptr<MovieWriter> createWithMovieURL(const NSURL& url, CGSize size);
    // `fileType`: AVFileTypeQuickTimeMovie or AVFileTypeMPEG4; settings as
    // in AVVideoSettings.h (their width and height win over `size`).
    static std::shared_ptr<MovieWriter> createWithMovieURLFileType(const NSURL& url, CGSize size,
                                                                   const std::string& fileType,
                                                                   const Json& outputSettings);
    ~MovieWriter() override;

    // Set before startRecording.
    bool encodingLiveVideo() const { return encodingLiveVideo_; }
    void setEncodingLiveVideo(bool live) { encodingLiveVideo_ = live; }
    bool shouldPassthroughAudio() const { return passthroughAudio_; }
    void setShouldPassthroughAudio(bool passthrough) { passthroughAudio_ = passthrough; }
    // Sources set this when they become the audio source (with the format
    // of what they send): the file then gets a sound track.
    bool hasAudioTrack() const { return hasAudioTrack_; }
    void setHasAudioTrack(bool hasAudioTrack, int sampleRate = 44100, int channels = 1);
    // Stored as the video track's display matrix (how players turn it).
    CGAffineTransform transform() const { return transform_; }
    void setTransform(CGAffineTransform transform) { transform_ = transform; }

    // Creates the file; a failure is reported at once (failure block, error()).
    void startRecording();
    // Writes what is queued and completes the file, on the writer's queue.
    void finishRecording();
    // The same; `handler` runs on the writer's queue once the file is
    // complete, with the error when writing failed (null on success).
    void finishRecordingWithCompletionHandler(std::function<void(const std::shared_ptr<NSError>& error)> handler);
    // Stops without completing the file (what was written stays, unplayable).
    void cancelRecording();

    // Runs once when the frames' source has ended (a movie played out), or
    // when writing fails; on the processing queue, or on the writer's
    // queue for a failure.
    void setCompletionBlock(std::function<void()> block);
    // Runs once, on the writer's queue, when writing fails.
    void setFailureBlock(std::function<void(const std::shared_ptr<NSError>& error)> block);

    bool isRecording() const { return state_.load() == State::Recording; }
    std::shared_ptr<NSError> error() const;
    // Seconds from the first frame to the newest one queued.
    double duration() const { return duration_.load(); }
    // Frames a full queue turned away.
    int droppedFrameCount() const { return droppedFrames_.load(); }

    // Synchronised encoding: whether a frame sent now is taken, and a call
    // (on the writer's queue) each time a queued frame has been written
    // and there is room again.
    bool isReadyForMoreFrames() const { return queuedFrames_.load() < kMaximumQueuedFrames; }
    void setReadyForMoreFramesHandler(std::function<void()> handler);

    // The frames' source failed: the recording fails with its error, told
    // like any failure of the writer's own.
    void failRecordingWithError(const std::shared_ptr<NSError>& error);

    // Sound from the audio source, on the processing queue.
    void processAudioBuffer(const AudioSampleBuffer& sound);

    void newFrameReady(const VideoFrame& frame, int index) override;
    void endProcessing(int index) override;
    // Pictures are scaled to the movie's size, so a larger one serves no
    // better than one just covering that size.
    CGSize usefulInputSize(CGSize offered, int index) const override;

    const NSURL& url() const { return url_; }
    const MovieEncoderSettings& encoderSettings() const { return settings_; }

private:
    enum class State { Idle, Starting, Recording, Finishing, Finished, Failed, Cancelled };

    // On the writer's queue: records the failure and tells everyone once.
    void failWith(const std::shared_ptr<NSError>& error);
    void callCompletionOnce();

    NSURL url_;
    MovieEncoderSettings settings_;
    std::shared_ptr<NSError> settingsError_;
    bool encodingLiveVideo_ = true;
    bool passthroughAudio_ = false;
    bool hasAudioTrack_ = false;
    CGAffineTransform transform_ = CGAffineTransformIdentity;

    std::shared_ptr<DispatchQueue> queue_;
    std::unique_ptr<MovieEncoder> encoder_;  // on the writer's queue only
    std::atomic<State> state_{State::Idle};
    std::atomic<int> queuedFrames_{0};
    std::atomic<int> droppedFrames_{0};
    std::atomic<double> duration_{0};

    // Touched on the processing queue only.
    bool started_ = false;
    double startTime_ = 0;
    double lastFrameTime_ = 0;

    mutable std::mutex mutex_;  // guards what follows
    std::shared_ptr<NSError> error_;
    std::function<void()> completion_;
    bool completionCalled_ = false;
    std::function<void(const std::shared_ptr<NSError>&)> failure_;
    std::function<void()> readyHandler_;
};

using MovieWriterPtr = std::shared_ptr<MovieWriter>;
