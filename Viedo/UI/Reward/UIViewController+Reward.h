#pragma once
// The tipping flow every screen opens the same way: rewrdObject with the
// person or video to tip and a completion told whether a tip went through.
// For now it keeps the completion and the (not yet shown) gift panel on
// the screen, and nothing appears: the panel, its checks and the request
// come with the tipping flow's own work.
#include <functional>
#include <memory>

#include "NSObject.h"
#include "UIViewController.h"

class ZUVGiftView;

namespace UIViewController_Reward {

using Completion = std::function<void(bool rewarded)>;

// `object` is a ZUVPersonInfo or a ZUVViedoInfo; the completion may be empty.
void rewrdObject(UIViewController& controller, const NSObjectPtr& object, Completion completion);
// The panel of the last rewrdObject on `controller`; null before.
std::shared_ptr<ZUVGiftView> giftView(const UIViewController& controller);
// The completion kept by the last rewrdObject on `controller`; empty before.
Completion rewardCompletion(const UIViewController& controller);

}  // namespace UIViewController_Reward
