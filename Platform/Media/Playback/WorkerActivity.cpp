/*
 * Counts a worker in the main run loop at most once: counted_ pairs each beginActivity() with one
 * endActivity(), and destruction settles an open one.
 */
#include "WorkerActivity.h"

#include "NSRunLoop.h"

WorkerActivity::WorkerActivity() {
    busy();
}

WorkerActivity::~WorkerActivity() {
    idle();
}

void WorkerActivity::busy() {
    std::lock_guard lock(mutex_);
    if (counted_) return;
    counted_ = true;
    NSRunLoop::mainRunLoop().beginActivity();
}

void WorkerActivity::idle() {
    std::lock_guard lock(mutex_);
    if (!counted_) return;
    counted_ = false;
    NSRunLoop::mainRunLoop().endActivity();
}
