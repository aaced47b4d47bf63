#pragma once
// What receives frames: filters, the preview view, the movie writer. Every
// call comes on the frame-processing queue (FrameProcessing.h).
#include "Geometry.h"
#include "VideoFrame.h"

class FrameInput {
public:
    virtual ~FrameInput() = default;

    // A new picture for input `index`.
    virtual void newFrameReady(const VideoFrame& frame, int index) = 0;
    // The size of the picture about to arrive at `index`, before each frame.
    virtual void setInputSize(CGSize size, int index) {
        (void)size;
        (void)index;
    }
    // The smallest picture of `offered`'s shape that serves input `index` as
    // well as `offered` does: an input that shrinks what it gets (a writer
    // of a smaller movie), or hands it on unchanged to such inputs, needs
    // no more, so a source may make its pictures that small. Never larger
    // than `offered`.
    virtual CGSize usefulInputSize(CGSize offered, int index) const {
        (void)index;
        return offered;
    }
    // The source feeding `index` has no more pictures (a movie reached its end).
    virtual void endProcessing(int index) { (void)index; }

    // The input a source takes when it is added without naming one.
    virtual int nextAvailableInputIndex() const { return 0; }
    // A source was attached to (or detached from) input `index`; any thread.
    virtual void setInputAttached(int index, bool attached) {
        (void)index;
        (void)attached;
    }
};
