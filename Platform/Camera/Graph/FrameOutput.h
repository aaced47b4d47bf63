#pragma once
// What sends frames on: sources (the camera, a movie, a rendered view) and
// filters. An output keeps its targets (strongly, each at one of its
// inputs) and gives every frame to them in the order they were added; a
// per-frame completion action may run after each frame.
//
// Target changes and the completion action may be set from any thread:
// they run on the frame-processing queue, between frames, so a target that
// has been removed never receives another frame.
#include <functional>
#include <memory>
#include <vector>

#include "FrameInput.h"
#include "NSObject.h"
#include "VideoFrame.h"

class FrameOutput : public NSObject {
public:
    ~FrameOutput() override;

    // Runs on the processing queue after each frame has gone to every
    // target, with this output and the frame's time.
    using CompletionAction = std::function<void(FrameOutput& output, double time)>;

    // At the target's next available input; a target already added stays
    // where it is.
    void addTarget(const std::shared_ptr<FrameInput>& target);
    void addTargetAtIndex(const std::shared_ptr<FrameInput>& target, int index);
    void removeTarget(const std::shared_ptr<FrameInput>& target);
    void removeAllTargets();
    std::vector<std::shared_ptr<FrameInput>> targets() const;

    // One action; a new one replaces the last, null removes it.
    void setFrameProcessingCompletionBlock(CompletionAction action);

protected:
    // On the processing queue: the frame to every target, then the
    // completion action.
    void deliverFrame(const VideoFrame& frame);
    // On the processing queue: tells every target this output has ended.
    void deliverEnd();
    // On the processing queue: the smallest picture of `offered`'s shape
    // that serves every target as well as `offered` (usefulInputSize);
    // `offered` itself while there is no target.
    CGSize usefulSizeForTargets(CGSize offered) const;

private:
    struct Target {
        std::shared_ptr<FrameInput> input;
        int index = 0;
    };
    // Both touched on the processing queue only.
    std::vector<Target> targets_;
    CompletionAction completion_;
};
