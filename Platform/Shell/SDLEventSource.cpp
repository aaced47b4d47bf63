#include "SDLEventSource.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <mutex>

#include "DisplayConnection.h"
#include "NSRunLoop.h"
#include "SDLVideoLibrary.h"

// What the event watch, the watcher thread and queued drains share; queued
// blocks hold it weakly, so a drain that runs after the source is gone does
// nothing.
struct SDLEventSource::Shared {
    Handler handler;
    std::atomic<bool> drainQueued{false};
    bool draining = false;  // main thread only

    std::mutex mutex;
    std::condition_variable pumped;
    std::uint64_t pumpCount = 0;
    bool stopping = false;

    void drain() {
        drainQueued = false;
        draining = true;
        SDL_Event event;
        while (SDL_PollEvent(&event) == 1) {
            if (handler) handler(event);
        }
        draining = false;
        {
            std::lock_guard lock(mutex);
            ++pumpCount;
        }
        pumped.notify_all();
    }

    static void queueDrain(const std::shared_ptr<Shared>& shared) {
        if (shared->drainQueued.exchange(true)) return;
        std::weak_ptr<Shared> weak = shared;
        NSRunLoop::mainRunLoop().enqueue([weak] {
            if (auto alive = weak.lock()) alive->drain();
        });
    }
};

SDLEventSource::SDLEventSource(SDL_Window* window, Handler handler) : shared_(std::make_shared<Shared>()) {
    shared_->handler = std::move(handler);
    SDL_AddEventWatch(&SDLEventSource::onEventAdded, this);
    int socket = displayConnectionSocket(window);
    if (socket >= 0 && pipe(stopPipe_) == 0) {
        watcher_ = std::thread([this, socket] { watchDisplay(socket); });
    }
    // Whatever arrived while the window opened.
    Shared::queueDrain(shared_);
}

SDLEventSource::~SDLEventSource() {
    SDL_DelEventWatch(&SDLEventSource::onEventAdded, this);
    if (watcher_.joinable()) {
        {
            std::lock_guard lock(shared_->mutex);
            shared_->stopping = true;
        }
        shared_->pumped.notify_all();
        char byte = 0;
        while (write(stopPipe_[1], &byte, 1) < 0 && errno == EINTR) {
        }
        watcher_.join();
    }
    for (int end : stopPipe_) {
        if (end >= 0) close(end);
    }
}

void SDLEventSource::drain() {
    shared_->drain();
}

int SDLEventSource::onEventAdded(void* userdata, SDL_Event* event) {
    // Runs on whichever thread adds the event, before it is in the queue;
    // the drain runs later on the main loop and finds it there. Every pump
    // adds a marker of its own, and what a drain pumps it takes itself.
    if (event->type == SDL_POLLSENTINEL) return 0;
    auto& shared = static_cast<SDLEventSource*>(userdata)->shared_;
    if (isMainThread() && shared->draining) return 0;
    Shared::queueDrain(shared);
    return 0;
}

void SDLEventSource::watchDisplay(int socket) {
    auto shared = shared_;
    for (;;) {
        pollfd watched[2] = {{socket, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        int ready = poll(watched, 2, -1);
        if (ready < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (watched[1].revents != 0) return;
        if (watched[0].revents & (POLLERR | POLLHUP | POLLNVAL)) return;  // the display went away
        if (!(watched[0].revents & POLLIN)) continue;
        // The reply to a request the main thread waits on while it draws
        // wakes this poll too; that thread reads it, and whatever came with
        // it, and drains what it read. Input it has taken needs no drain.
        char next = 0;
        if (recv(socket, &next, 1, MSG_PEEK | MSG_DONTWAIT) < 0 &&
            (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR))
            continue;

        std::unique_lock lock(shared->mutex);
        std::uint64_t seen = shared->pumpCount;
        lock.unlock();
        Shared::queueDrain(shared);
        lock.lock();
        shared->pumped.wait(lock, [&] { return shared->stopping || shared->pumpCount != seen; });
        if (shared->stopping) return;
    }
}
