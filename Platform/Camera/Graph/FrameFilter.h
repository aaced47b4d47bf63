#pragma once
// A stage of the graph that makes one picture of the pictures at its
// inputs: one input for most filters, two for blends. A filter with
// several inputs waits until each has received a picture, then renders
// once with the newest of each (the frame takes the time of input 0).
#include <array>
#include <atomic>
#include <vector>

#include "FrameInput.h"
#include "FrameOutput.h"

class FrameFilter : public FrameOutput, public FrameInput {
public:
    static constexpr int kMaximumInputs = 2;

    virtual int numberOfInputs() const { return 1; }

    void newFrameReady(const VideoFrame& frame, int index) override;
    void setInputSize(CGSize size, int index) override;
    // The end of input 0 is the end of this filter's pictures.
    void endProcessing(int index) override;
    // The first input without a source, else the last input.
    int nextAvailableInputIndex() const override;
    void setInputAttached(int index, bool attached) override;

protected:
    // The picture for the inputs' pictures (one per input, in input order);
    // null delivers nothing. On the processing queue.
    virtual CGImagePtr renderFrame(const std::vector<CGImagePtr>& inputs) = 0;
    // The newest size announced at an input (zero before any).
    CGSize inputSize(int index) const;

private:
    std::vector<CGImagePtr> pending_;
    std::vector<bool> received_;
    double pendingTime_ = 0;
    std::array<CGSize, kMaximumInputs> inputSizes_{};
    std::array<std::atomic<int>, kMaximumInputs> attachedSources_{};
};
