#pragma once
// The fades of the HUDs, in one place: the alpha animates over the fade's
// duration, and the completion waits on a timer of the main run loop (in
// every mode), so a fade overtaken by another can be called off by its
// timer.
#include <functional>
#include <memory>

#include "NSTimer.h"
#include "UIView.h"

namespace HUDFade {

// Fades `view` to `alpha`, then runs `completion` (when given). Answers the
// timer that waits for the end, to invalidate when the fade is overtaken;
// null when nothing waits (no completion, or no duration: then it ran).
std::shared_ptr<NSTimer> fade(UIView& view, double alpha, double duration, std::function<void()> completion);

}  // namespace HUDFade
