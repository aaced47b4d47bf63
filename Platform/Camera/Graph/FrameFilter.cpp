/*
 * Gathers one picture per input, renders once the set is complete and passes the result to this
 * filter's own targets. With a single input each picture goes straight through. With more,
 * pictures and arrival flags are kept by input index until no flag is false, then both are reset
 * for the next set.
 */
#include "FrameFilter.h"

#include <algorithm>

void FrameFilter::newFrameReady(const VideoFrame& frame, int index) {
    int inputs = numberOfInputs();
    if (index < 0 || index >= inputs || !frame.image) return;
    if (inputs == 1) {
        if (auto output = renderFrame({frame.image})) deliverFrame({std::move(output), frame.time});
        return;
    }
    if (pending_.empty()) {
        pending_.resize(inputs);
        received_.assign(inputs, false);
    }
    // A second picture at the same input replaces the first: A1 then A2 at input 0, then B1 at
    // input 1, renders A2 with B1.
    pending_[index] = frame.image;
    received_[index] = true;
    if (index == 0) pendingTime_ = frame.time;
    if (std::find(received_.begin(), received_.end(), false) != received_.end()) return;
    std::vector<CGImagePtr> images;
    images.swap(pending_);  // nothing held between frames
    received_.assign(inputs, false);
    if (auto output = renderFrame(images)) deliverFrame({std::move(output), pendingTime_});
}

void FrameFilter::setInputSize(CGSize size, int index) {
    if (index >= 0 && index < kMaximumInputs) inputSizes_[index] = size;
}

CGSize FrameFilter::inputSize(int index) const {
    return index >= 0 && index < kMaximumInputs ? inputSizes_[index] : CGSizeZero;
}

void FrameFilter::endProcessing(int index) {
    if (index == 0) deliverEnd();
}

int FrameFilter::nextAvailableInputIndex() const {
    int inputs = std::min(numberOfInputs(), kMaximumInputs);
    for (int index = 0; index < inputs; ++index)
        if (attachedSources_[index].load() == 0) return index;
    return inputs - 1;
}

void FrameFilter::setInputAttached(int index, bool attached) {
    if (index < 0 || index >= kMaximumInputs) return;
    if (attached) ++attachedSources_[index];
    else if (attachedSources_[index].load() > 0) --attachedSources_[index];
}
