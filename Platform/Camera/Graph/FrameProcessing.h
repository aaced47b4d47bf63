#pragma once
// The one serial queue of the frame graph. Frames move through filters on
// it, per-frame completion actions run on it, and every change of a graph's
// targets runs on it, so a change never lands in the middle of a frame.
// In tests the queue's blocks run in order on the main loop (like every
// serial queue) and count as in-flight work for runUntilIdle.
//
// Pictures made along the way take their memory from one pool, so a steady
// stream of frames of one size allocates nothing after the first few.
#include <functional>
#include <memory>

#include "DispatchQueue.h"
#include "PixelMemoryPool.h"

namespace FrameProcessing {

const std::shared_ptr<DispatchQueue>& queue();
// Whether the caller runs inside a block of the queue.
bool isOnQueue();
// Runs `block` on the queue and waits for it; runs it at once when the
// caller is on the queue already.
void runSynchronously(const std::function<void()>& block);
void runAsynchronously(std::function<void()> block);

// The memory of the graph's pictures.
const std::shared_ptr<PixelMemoryPool>& framePool();
// Frees the memory kept for pictures no longer in use; pictures still held
// anywhere are untouched.
void purgeUnusedFrameBuffers();

}  // namespace FrameProcessing
