/*
 * Translates SDL events into touches, scroll offsets and text edits. handle() picks the path by
 * event type: button and motion events become one finger's down, move and up in the shared
 * TouchSource, with pressed_ keeping them paired. Wheel events hit-test the windows and climb the
 * superviews to a scroll view, while text and keys go to the key window's first responder. Pointer
 * positions pass through screenPoint() first, so the window size must be kept current.
 */
#include "SDLInputRouter.h"

#include <algorithm>
#include <memory>
#include <string>

#include "TouchSource.h"
#include "UIApplication.h"
#include "UIKeyInput.h"
#include "UIScreen.h"
#include "UIScrollView.h"
#include "UIWindow.h"

namespace {

// Null when there is no key window, no first responder, or one that is not a UIKeyInput, so
// callers have one check to make.
std::shared_ptr<UIKeyInput> keyInputOfFirstResponder() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    return window ? std::dynamic_pointer_cast<UIKeyInput>(window->firstResponder()) : nullptr;
}

// The deepest view under a screen point, in the topmost window that takes it.
UIViewPtr viewAtScreenPoint(CGPoint point) {
    auto windows = UIApplication::sharedApplication()->windows();
    // Walks the list backwards because the last window is the topmost. A window whose hit test
    // finds nothing lets the point fall through to the one below.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if ((*it)->isHidden()) continue;
        if (auto view = (*it)->hitTest((*it)->convertPointFromWindow(point, nullptr), nullptr)) return view;
    }
    return nullptr;
}

// The UTF-16 offset of the code point numbered `index` (input methods
// count code points).
std::size_t utf16OffsetOfCodePoint(const std::string& text, int index) {
    std::size_t utf16 = 0;
    int seen = 0;
    for (std::size_t i = 0; i < text.size() && seen < index;) {
        auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte gives the length of the UTF-8 sequence. Only four-byte sequences need a
        // surrogate pair, hence two units: index 2 in "a😀b" gives 1 + 2 = 3. An index past the end
        // gives the length of the whole text.
        std::size_t bytes = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        utf16 += bytes == 4 ? 2 : 1;
        i += bytes;
        ++seen;
    }
    return utf16;
}

}  // namespace

CGPoint SDLInputRouter::screenPoint(double windowX, double windowY) const {
    CGRect screen = UIScreen::mainScreen()->bounds();
    // A 640-wide window on a 320-wide screen gives 0.5, so x 100 maps to 50 from the screen's
    // origin. An empty size falls back to 1 rather than dividing by zero.
    double scaleX = windowSize_.width > 0 ? screen.size.width / windowSize_.width : 1;
    double scaleY = windowSize_.height > 0 ? screen.size.height / windowSize_.height : 1;
    return {screen.origin.x + windowX * scaleX, screen.origin.y + windowY * scaleY};
}

bool SDLInputRouter::handle(const SDL_Event& event) {
    auto touches = TouchSource::shared();
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            if (event.button.button != SDL_BUTTON_LEFT || pressed_) return false;
            pressed_ = true;
            touches->touchDown(finger_, screenPoint(event.button.x, event.button.y));
            return true;
        case SDL_MOUSEMOTION:
            // Movement without a press is hovering, which a finger cannot do.
            if (!pressed_) return false;
            touches->touchMove(finger_, screenPoint(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT || !pressed_) return false;
            pressed_ = false;
            touches->touchUp(finger_, screenPoint(event.button.x, event.button.y));
            return true;
        case SDL_MOUSEWHEEL: {
            // A flipped wheel reports both axes with the opposite sign; this undoes it.
            double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
            // Wheel up (positive y) shows what is above: the offset goes down.
            scrollWheel(screenPoint(event.wheel.mouseX, event.wheel.mouseY),
                        flip * event.wheel.preciseX * kPointsPerWheelNotch,
                        -flip * event.wheel.preciseY * kPointsPerWheelNotch);
            return true;
        }
        case SDL_TEXTINPUT:
            if (auto input = keyInputOfFirstResponder()) input->insertText(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            composeText(event.edit.text, event.edit.start, event.edit.length);
            return true;
        case SDL_KEYDOWN: {
            SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_ESCAPE) {
                resignFirstResponder();
                return true;
            }
            if (key != SDLK_BACKSPACE && key != SDLK_RETURN && key != SDLK_KP_ENTER) return false;
            auto input = keyInputOfFirstResponder();
            // The key counts as handled even when nothing takes typing.
            if (!input) return true;
            if (key == SDLK_BACKSPACE) {
                input->deleteBackward();
            } else {
                input->insertText("\n");
            }
            return true;
        }
        default:
            return false;
    }
}

void SDLInputRouter::cancelPress() {
    if (!pressed_) return;
    // With this cleared, handle() ignores the button release that may still follow, so the
    // cancelled finger gets no touchUp.
    pressed_ = false;
    TouchSource::shared()->cancelAll();
}

void SDLInputRouter::resignFirstResponder() {
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (auto responder = window ? window->firstResponder() : nullptr) responder->resignFirstResponder();
}

void SDLInputRouter::scrollWheel(CGPoint point, double deltaX, double deltaY) {
    for (auto view = viewAtScreenPoint(point); view; view = view->superview()) {
        auto scrollView = std::dynamic_pointer_cast<UIScrollView>(view);
        if (!scrollView || !scrollView->isScrollEnabled()) continue;
        CGPoint low = scrollView->minimumContentOffset();
        CGPoint high = scrollView->maximumContentOffset();
        // This asks whether the axis has any range, not whether room is left. A scroll view
        // already at its end still takes the wheel, and its ancestors stay put.
        bool movesX = deltaX != 0 && high.x > low.x;
        bool movesY = deltaY != 0 && high.y > low.y;
        if (!movesX && !movesY) continue;
        CGPoint offset = scrollView->contentOffset();
        // Near an end the step is shortened: from 100 with a maximum of 120, a delta of 40 stops
        // at 120.
        if (movesX) offset.x = std::clamp(offset.x + deltaX, low.x, high.x);
        if (movesY) offset.y = std::clamp(offset.y + deltaY, low.y, high.y);
        scrollView->setContentOffset(offset);
        return;
    }
}

void SDLInputRouter::composeText(const char* text, int start, int length) {
    auto input = keyInputOfFirstResponder();
    if (!input) return;
    std::string marked = text;
    if (marked.empty()) {
        // The composition was given up: its text goes away.
        if (input->markedTextRange()) input->setMarkedText("", NSMakeRange(0, 0));
        return;
    }
    // The range is converted by its two ends, since a code point may take two units: start 1,
    // length 1 in "a😀b" gives 1 and 3, so a range of length 2 at 1. Negative values count as 0.
    std::size_t from = utf16OffsetOfCodePoint(marked, std::max(0, start));
    std::size_t to = utf16OffsetOfCodePoint(marked, std::max(0, start) + std::max(0, length));
    input->setMarkedText(marked, NSMakeRange(from, to - from));
}
