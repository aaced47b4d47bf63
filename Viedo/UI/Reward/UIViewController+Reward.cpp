#include "UI/Reward/UIViewController+Reward.h"

namespace UIViewController_Reward {

void rewrdObject(UIViewController& controller, const NSObjectPtr& object, std::function<void(bool)> completion) {
    (void)controller, (void)object, (void)completion;
}

}  // namespace UIViewController_Reward
