#pragma once
// Brings a desktop window's events onto the main run loop without polling
// on a timer:
//
// - an SDL event watch: whenever an event enters SDL's queue (read from the
//   display while pumping, or pushed by code), one drain is queued on the
//   main queue, which wakes the loop;
// - a watcher thread: waits on the display server's socket and, when it has
//   input, asks the main loop to pump and waits for that before watching
//   again (only the main thread ever reads the display).
//
// The drain hands every waiting event to the handler on the main thread.
// Whoever makes other calls into the display (drawing the window) drains
// right after, since those calls may read events off the socket too.
#include <SDL.h>

#include <functional>
#include <memory>
#include <thread>

class SDLEventSource {
public:
    using Handler = std::function<void(const SDL_Event& event)>;

    // `window` may be null (then only the event watch wakes the loop).
    SDLEventSource(SDL_Window* window, Handler handler);
    ~SDLEventSource();
    SDLEventSource(const SDLEventSource&) = delete;
    SDLEventSource& operator=(const SDLEventSource&) = delete;

    // Pumps the display and hands every waiting event to the handler. Main
    // thread only.
    void drain();
    // Whether a thread watches the display's socket.
    bool watchesDisplay() const { return watcher_.joinable(); }

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    std::thread watcher_;
    int stopPipe_[2] = {-1, -1};

    static int onEventAdded(void* userdata, SDL_Event* event);
    void watchDisplay(int socket);
};
