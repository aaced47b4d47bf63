/*
 * Turns each script step into a queue of small timed actions and performs them one per run-loop
 * timer. start calls scheduleNext, which refills the queue from the next step when it is empty and
 * sets a timer for the front action; performNext runs that action and calls scheduleNext again.
 * This goes on until the steps run out, an action fails or a quit comes, and each of these ends in
 * finish. Input actions build SDL events and pass through deliver into the runner's own router.
 */
#include "ScriptRunner.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Clock.h"
#include "NSString+ComposedCharacters.h"
#include "ScreenImage.h"
#include "UIScreen.h"

namespace {

// The router's area is in the same units as the coordinates from eventUnits: a 375 by 667 point
// screen becomes 750 by 1334. The two must use the same factor, or touches land in the wrong
// place.
CGSize eventArea() {
    CGSize screen = UIScreen::mainScreen()->bounds().size;
    return CGSizeMake(screen.width * ScriptRunner::kEventUnitsPerPoint,
                      screen.height * ScriptRunner::kEventUnitsPerPoint);
}

// Rounds to the nearest half point: 10.5 points become 21 units, and 10.3 become 20.6, so 21 as
// well.
Sint32 eventUnits(double points) {
    return static_cast<Sint32>(std::lround(points * ScriptRunner::kEventUnitsPerPoint));
}

// Pieces of `text` that fit an SDL text event, split between code points
// (a keyboard sends one character at a time; only a very long joined
// emoji needs more than one event).
std::vector<std::string> textEventPieces(const std::string& character) {
    // One byte stays free for the terminating zero. With SDL's 32-byte field that leaves 31: eight
    // code points of 4 bytes each are cut first at 31, backed up to 28, and sent as pieces of 28
    // and 4 bytes.
    constexpr std::size_t kRoom = SDL_TEXTINPUTEVENT_TEXT_SIZE - 1;
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (start < character.size()) {
        std::size_t end = std::min(character.size(), start + kRoom);
        // Back up to the start of a code point (continuation bytes are 10xxxxxx).
        while (end < character.size() && end > start && (static_cast<unsigned char>(character[end]) & 0xC0) == 0x80)
            --end;
        // Reached when no code point starts within the room, as in malformed text. Taking the full
        // room anyway keeps start moving, so the loop ends.
        if (end == start) end = std::min(character.size(), start + kRoom);
        pieces.push_back(character.substr(start, end - start));
        start = end;
    }
    return pieces;
}

// Any name but the first two gives escape, so a wrong name has to be refused before its step gets
// here.
SDL_Keycode keycodeNamed(const std::string& name) {
    if (name == "return") return SDLK_RETURN;
    if (name == "backspace") return SDLK_BACKSPACE;
    return SDLK_ESCAPE;
}

}  // namespace

ScriptRunner::ScriptRunner(std::vector<ScriptStep> steps, std::string source, Completion completion)
    : steps_(std::move(steps)),
      source_(std::move(source)),
      completion_(std::move(completion)),
      input_(eventArea(), kScriptFinger) {}

ScriptRunner::~ScriptRunner() {
    // The timer's callback holds a bare this, so it must not fire once the runner is gone.
    NSRunLoop::mainRunLoop().cancel(timer_);
    input_.cancelPress();
}

void ScriptRunner::start() {
    // A second start while running would set another timer on the same queue. A script without
    // steps finishes inside this call, so the completion can run before start returns.
    if (running_) return;
    running_ = true;
    scheduleNext();
}

void ScriptRunner::scheduleNext() {
    // A loop, since a step can give no actions at all, such as typing a text that yields no
    // pieces.
    while (actions_.empty()) {
        if (nextStep_ >= steps_.size()) {
            finish(Outcome::Finished, "");
            return;
        }
        const ScriptStep& step = steps_[nextStep_++];
        // Kept for performNext, which names this line if one of the step's actions fails later.
        currentLine_ = step.line;
        actions_ = actionsOf(step);
    }
    // Common modes: a script's drag puts the loop in tracking mode, and its
    // next step must still come.
    timer_ = NSRunLoop::mainRunLoop().schedule(Clock::monotonicTime() + actions_.front().delay, RunLoopMode::Common,
                                               [this] { performNext(); });
}

void ScriptRunner::performNext() {
    Action action = std::move(actions_.front());
    actions_.pop_front();
    std::string error;
    // An action without a function, as in a wait or a quit, counts as done once its delay is over.
    if (action.perform && !action.perform(&error)) {
        finish(Outcome::Failed, source_ + ":" + std::to_string(currentLine_) + ": " + error);
        return;
    }
    if (action.quits) {
        finish(Outcome::Quit, "");
        return;
    }
    scheduleNext();
}

void ScriptRunner::finish(Outcome outcome, const std::string& message) {
    // The state is settled before the completion is called, so isRunning already answers false
    // there.
    running_ = false;
    actions_.clear();
    if (completion_) completion_(outcome, message);
}

std::deque<ScriptRunner::Action> ScriptRunner::actionsOf(const ScriptStep& step) {
    std::deque<Action> actions;
    switch (step.kind) {
        case ScriptStep::Kind::Wait:
            actions.push_back({step.seconds, nullptr});
            break;
        case ScriptStep::Kind::Tap:
        case ScriptStep::Kind::Press:
            actions.push_back(touch(0, SDL_MOUSEBUTTONDOWN, step.point));
            actions.push_back(touch(step.kind == ScriptStep::Kind::Tap ? kTapDuration : step.seconds,
                                    SDL_MOUSEBUTTONUP, step.point));
            break;
        case ScriptStep::Kind::Drag: {
            actions.push_back(touch(0, SDL_MOUSEBUTTONDOWN, step.point));
            // One move per frame: 0.5 seconds give 30 moves, and the small subtraction keeps a
            // rounding error from making it 31. A drag of 0 seconds still gets one move, straight
            // to the end point.
            int moves = std::max(1, static_cast<int>(std::ceil(step.seconds / kFrameInterval - 1e-9)));
            for (int i = 1; i <= moves; ++i) {
                // Runs from 1/moves up to exactly 1. Dragging from x 100 to 160 in 30 moves goes 2
                // points at a time and is at 130 after move 15.
                double share = static_cast<double>(i) / moves;
                CGPoint at = CGPointMake(step.point.x + (step.to.x - step.point.x) * share,
                                         step.point.y + (step.to.y - step.point.y) * share);
                actions.push_back(touch(step.seconds / moves, SDL_MOUSEMOTION, at));
            }
            actions.push_back(touch(0, SDL_MOUSEBUTTONUP, step.to));
            break;
        }
        case ScriptStep::Kind::Scroll:
            actions.push_back({0, [this, step](std::string*) {
                                   SDL_Event event{};
                                   event.type = SDL_MOUSEWHEEL;
                                   event.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
                                   // Wheel down (negative y) moves further down the content.
                                   event.wheel.preciseY = static_cast<float>(-step.delta / SDLInputRouter::kPointsPerWheelNotch);
                                   // The cast drops the fraction, so half a notch is 0 here and
                                   // only preciseY carries it.
                                   event.wheel.y = static_cast<Sint32>(event.wheel.preciseY);
                                   event.wheel.mouseX = eventUnits(step.point.x);
                                   event.wheel.mouseY = eventUnits(step.point.y);
                                   deliver(event);
                                   return true;
                               }});
            break;
        case ScriptStep::Kind::Type:
            for (NSRange range : NSString_ComposedCharacters::composedCharacterRanges(step.text)) {
                for (const auto& piece : textEventPieces(UTF16::substring(step.text, range))) {
                    actions.push_back({0, [this, piece](std::string*) {
                                           SDL_Event event{};
                                           event.type = SDL_TEXTINPUT;
                                           // The event starts zeroed and a piece is shorter than
                                           // the field, so the text stays zero-terminated without
                                           // copying a terminator.
                                           std::memcpy(event.text.text, piece.data(), piece.size());
                                           deliver(event);
                                           return true;
                                       }});
                }
            }
            break;
        case ScriptStep::Kind::Key:
            actions.push_back({0, [this, key = keycodeNamed(step.text)](std::string*) {
                                   SDL_Event event{};
                                   event.type = SDL_KEYDOWN;
                                   event.key.state = SDL_PRESSED;
                                   event.key.keysym.sym = key;
                                   deliver(event);
                                   return true;
                               }});
            break;
        case ScriptStep::Kind::Shot:
            actions.push_back({0, [path = step.text](std::string* error) {
                                   return ScreenImage::writeScreenshot(path, error);
                               }});
            break;
        case ScriptStep::Kind::Quit:
            actions.push_back({0, nullptr, true});
            break;
    }
    return actions;
}

void ScriptRunner::deliver(SDL_Event event) {
    // Stamped in milliseconds at delivery, not when the step is split up, so the times between
    // events match the delays that really passed.
    event.common.timestamp = static_cast<Uint32>(Clock::monotonicTime() * 1000);
    input_.handle(event);
}

SDL_Event ScriptRunner::mouseEvent(Uint32 type, CGPoint point) const {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        // Motion events say the left button is held, because moves are made only between a drag's
        // down and up.
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = eventUnits(point.x);
        event.motion.y = eventUnits(point.y);
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = eventUnits(point.x);
        event.button.y = eventUnits(point.y);
    }
    return event;
}

ScriptRunner::Action ScriptRunner::touch(double delay, Uint32 type, CGPoint point) {
    return {delay, [this, type, point](std::string*) {
                deliver(mouseEvent(type, point));
                return true;
            }};
}
