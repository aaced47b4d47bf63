#pragma once
// Tipping a video or a user from any screen: the gift panel over `controller`.
// The panel and its payment are not built yet; until then nothing opens and
// the completion is not called.
#include <functional>
#include <memory>

#include "NSObject.h"
#include "UIViewController.h"

namespace UIViewController_Reward {

// `object` is the video or person record being tipped; `completion` hears
// whether a tip went through.
void rewrdObject(UIViewController& controller, const NSObjectPtr& object, std::function<void(bool)> completion);

}  // namespace UIViewController_Reward
