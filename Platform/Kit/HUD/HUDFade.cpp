/*
 * Starts the alpha change and gives the completion to a one-shot timer as long as the animation.
 */
#include "HUDFade.h"

namespace HUDFade {

std::shared_ptr<NSTimer> fade(UIView& view, double alpha, double duration, std::function<void()> completion) {
    if (duration > 0) UIView::animateWithDuration(duration, [&] { view.setAlpha(alpha); });
    else view.setAlpha(alpha);
    if (!completion) return nullptr;
    // Here the completion runs before the caller has received any answer.
    if (duration <= 0) {
        completion();
        return nullptr;
    }
    auto timer = NSTimer::timerWithTimeInterval(
        duration, [completion = std::move(completion)](const std::shared_ptr<NSTimer>&) { completion(); }, false);
    timer->addToRunLoop(RunLoopMode::Common);
    return timer;
}

}  // namespace HUDFade
