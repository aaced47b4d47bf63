#pragma once
// A source that plays a movie (an asset: a file, or an edited composition)
// into the graph: its pictures as stored (or smaller, when every target
// would shrink them: FrameInput::usefulInputSize), each with its time on the
// movie's timeline, and its sound to an audio target.
//
// Paced three ways: with synchronised encoding it reads as fast as the
// movie writer takes frames (never more than the writer's queue holds);
// otherwise at the movie's own pace with playAtActualSpeed (on the run
// loop's clock, so tests move it with advance), or as fast as it can.
// When the movie ends, every target is told (a writer then calls its
// completion block). A file that is missing, damaged or no movie fails the
// source: error() and the failure block say why, the synchronised writer
// fails with the same error, and the targets are told the end.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

#include "AVAsset.h"
#include "FrameOutput.h"
#include "MovieFrameReader.h"
#include "MovieWriter.h"
#include "NSRunLoop.h"

class MovieSource : public FrameOutput {
public:
    static std::shared_ptr<MovieSource> createWithAsset(const AVAssetPtr& asset);
    static std::shared_ptr<MovieSource> createWithURL(const NSURL& url);
    ~MovieSource() override;

    const AVAssetPtr& asset() const { return asset_; }

    bool playAtActualSpeed() const { return playAtActualSpeed_; }
    void setPlayAtActualSpeed(bool actualSpeed) { playAtActualSpeed_ = actualSpeed; }
    // The writer that gets the movie's sound; it gets a sound track when
    // the movie has one. Null stops the sound.
    void setAudioEncodingTarget(const MovieWriterPtr& writer);
    const MovieWriterPtr& audioEncodingTarget() const { return audioTarget_; }
    void enableSynchronizedEncodingUsingMovieWriter(const MovieWriterPtr& writer);

    // Starts reading, on the processing queue; a second call while it reads
    // does nothing.
    void startProcessing();
    // Stops reading and tells the targets the movie has ended.
    void endProcessing();

    // How far the reading has come, 0 to 1. Any thread.
    double progress() const { return progress_.load(); }
    std::shared_ptr<NSError> error() const;
    // Runs once, on the processing queue, when the movie cannot be read.
    void setFailureBlock(std::function<void(const std::shared_ptr<NSError>& error)> block);

private:
    // On the processing queue.
    void open();
    void step();
    void scheduleStep();
    void deliverPicture(const VideoFrame& picture);
    void finish();
    void fail(const std::shared_ptr<NSError>& error);
    // The synchronised writer has room again.
    void writerHasRoom();

    AVAssetPtr asset_;
    bool playAtActualSpeed_ = false;
    MovieWriterPtr audioTarget_;
    MovieWriterPtr syncWriter_;

    // Processing queue only.
    std::unique_ptr<MovieFrameReader> reader_;
    double startMonotonic_ = 0;
    std::unique_ptr<VideoFrame> pacedPicture_;  // waiting for its moment

    std::atomic<bool> running_{false};
    std::atomic<double> progress_{0};
    mutable std::mutex mutex_;  // guards what follows
    bool waitingForWriter_ = false;
    RunLoopTimerHandle paceTimer_;
    std::shared_ptr<NSError> error_;
    std::function<void(const std::shared_ptr<NSError>&)> failure_;
};

using MovieSourcePtr = std::shared_ptr<MovieSource>;
