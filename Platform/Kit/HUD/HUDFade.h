#pragma once
// The fades of the HUDs, in one place: until views animate, the alpha
// changes at once and the completion waits out the fade's duration on a
// timer of the main run loop (in every mode), so what follows a fade keeps
// its timing. Once view animations exist, this is where they go.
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
