#pragma once
// Plays the steps of a script (ShellScript) on the main run loop, while
// the app keeps running between them: waits are run-loop time (the system
// clock in the app), touches, the wheel, typing and keys are made into the
// window system's events and delivered through an SDLInputRouter of the
// script's own, exactly as the mouse and keyboard deliver theirs, and a
// shot writes the screen as --screenshot does.
//
// A tap keeps the finger down kTapDuration; a drag moves once a frame.
#include <SDL.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "NSRunLoop.h"
#include "SDLInputRouter.h"
#include "ShellScript.h"

class ScriptRunner {
public:
    static constexpr int kScriptFinger = SDLInputRouter::kMouseFinger + 1;
    static constexpr double kTapDuration = 0.05;
    static constexpr double kFrameInterval = 1.0 / 60;
    // Event coordinates per point: SDL's are whole numbers, so half points
    // of a script survive.
    static constexpr double kEventUnitsPerPoint = 2;

    enum class Outcome {
        Quit,  // a "quit" step
        Finished,  // past the last step
        Failed,  // a step could not be done
    };
    // `message` tells what failed ("<source>:<line>: ..."); empty otherwise.
    using Completion = std::function<void(Outcome outcome, const std::string& message)>;

    ScriptRunner(std::vector<ScriptStep> steps, std::string source, Completion completion);
    // Stops where it is; a finger still down is lifted as cancelled.
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Plays the first step on the next turn of the run loop.
    void start();
    bool isRunning() const { return running_; }

private:
    // One thing a step does, `delay` seconds after the one before. False
    // (with `error` set) when it could not be done.
    struct Action {
        double delay = 0;
        std::function<bool(std::string* error)> perform;
        bool quits = false;
    };

    void scheduleNext();
    void performNext();
    void finish(Outcome outcome, const std::string& message);
    std::deque<Action> actionsOf(const ScriptStep& step);

    void deliver(SDL_Event event);
    SDL_Event mouseEvent(Uint32 type, CGPoint point) const;
    Action touch(double delay, Uint32 type, CGPoint point);

    std::vector<ScriptStep> steps_;
    std::string source_;
    Completion completion_;
    SDLInputRouter input_;
    std::size_t nextStep_ = 0;
    int currentLine_ = 0;
    std::deque<Action> actions_;
    RunLoopTimerHandle timer_;
    bool running_ = false;
};
