/*
 * Keeps the list of targets and pushes frames, end notices and size questions through it. Changes
 * to the list and to the completion action run as blocks on the processing queue, while the
 * protected delivery methods expect to be on it already and so take no lock. Each attach is
 * matched by one detach, in a remove call or in the destructor, which keeps the inputs' source
 * counts right.
 */
#include "FrameOutput.h"

#include <algorithm>

#include "FrameProcessing.h"

FrameOutput::~FrameOutput() {
    // Inputs count their sources (two-input filters choose the next free
    // input by it); an output that goes away no longer holds one.
    for (const Target& target : targets_) target.input->setInputAttached(target.index, false);
}

void FrameOutput::addTarget(const std::shared_ptr<FrameInput>& target) {
    if (!target) return;
    FrameProcessing::runSynchronously([&] {
        for (const Target& existing : targets_)
            if (existing.input == target) return;
        // Choosing the input and marking it attached happen in one block, so two sources added at
        // the same time cannot both be given the same free input. With a two-input filter the
        // first source gets 0 and the second gets 1.
        int index = target->nextAvailableInputIndex();
        targets_.push_back({target, index});
        target->setInputAttached(index, true);
    });
}

void FrameOutput::addTargetAtIndex(const std::shared_ptr<FrameInput>& target, int index) {
    if (!target || index < 0) return;
    FrameProcessing::runSynchronously([&] {
        for (const Target& existing : targets_)
            if (existing.input == target) return;
        targets_.push_back({target, index});
        target->setInputAttached(index, true);
    });
}

void FrameOutput::removeTarget(const std::shared_ptr<FrameInput>& target) {
    if (!target) return;
    std::shared_ptr<FrameInput> removed;  // released after the queue's block
    FrameProcessing::runSynchronously([&] {
        auto found = std::find_if(targets_.begin(), targets_.end(),
                                  [&](const Target& existing) { return existing.input == target; });
        if (found == targets_.end()) return;
        found->input->setInputAttached(found->index, false);
        removed = std::move(found->input);
        targets_.erase(found);
    });
}

void FrameOutput::removeAllTargets() {
    // Declared outside the block so that the last references, and any target destructors they
    // trigger, go when this function returns.
    std::vector<Target> removed;
    FrameProcessing::runSynchronously([&] {
        removed.swap(targets_);
        for (const Target& target : removed) target.input->setInputAttached(target.index, false);
    });
}

std::vector<std::shared_ptr<FrameInput>> FrameOutput::targets() const {
    std::vector<std::shared_ptr<FrameInput>> inputs;
    FrameProcessing::runSynchronously([&] {
        for (const Target& target : targets_) inputs.push_back(target.input);
    });
    return inputs;
}

void FrameOutput::setFrameProcessingCompletionBlock(CompletionAction action) {
    CompletionAction replaced;  // released after the queue's block
    FrameProcessing::runSynchronously([&] {
        replaced = std::move(completion_);
        completion_ = std::move(action);
    });
}

void FrameOutput::deliverFrame(const VideoFrame& frame) {
    if (!frame.image) return;
    // A copy: a target may change this output's targets while it works.
    std::vector<Target> targets = targets_;
    CGSize size = CGSizeMake(frame.image->width(), frame.image->height());
    for (const Target& target : targets) {
        // The size goes first, so a target already knows it when the picture arrives.
        target.input->setInputSize(size, target.index);
        target.input->newFrameReady(frame, target.index);
    }
    if (completion_) {
        CompletionAction action = completion_;  // it may replace itself
        action(*this, frame.time);
    }
}

void FrameOutput::deliverEnd() {
    std::vector<Target> targets = targets_;
    for (const Target& target : targets) target.input->endProcessing(target.index);
}

CGSize FrameOutput::usefulSizeForTargets(CGSize offered) const {
    if (targets_.empty()) return offered;
    // The answers share `offered`'s shape, so the largest in each direction
    // is the largest answer.
    CGSize useful = CGSizeZero;
    // Offered 1920 x 1080 with targets wanting 640 x 360 and 1280 x 720, the result is 1280 x 720:
    // enough for the larger, and the smaller shrinks it further.
    for (const Target& target : targets_) {
        CGSize wanted = target.input->usefulInputSize(offered, target.index);
        useful.width = std::max(useful.width, wanted.width);
        useful.height = std::max(useful.height, wanted.height);
    }
    return CGSizeMake(std::min(useful.width, offered.width), std::min(useful.height, offered.height));
}
