#include "UI/Reward/UIViewController+Reward.h"

#include "UIScreen.h"
#include "UIViewController.h"
#include "UI/Reward/ZUVGiftView.h"

namespace {

constexpr const char* kRewardStateKey = "UIViewController_Reward";
constexpr double kGiftViewHeight = 236;

// What one tipping keeps on its screen until the next one replaces it.
class ZUVRewardFlowState : public NSObject {
public:
    static std::shared_ptr<ZUVRewardFlowState> create() { return createObject<ZUVRewardFlowState>(); }

    NSObjectPtr rewardedObject;
    UIViewController_Reward::Completion completion;
    std::shared_ptr<ZUVGiftView> giftView;
};

std::shared_ptr<ZUVRewardFlowState> rewardFlowState(const UIViewController& controller) {
    return controller.attachedValue(kRewardStateKey).objectAs<ZUVRewardFlowState>();
}

}  // namespace

namespace UIViewController_Reward {

void rewrdObject(UIViewController& controller, const NSObjectPtr& object, Completion completion) {
    auto state = ZUVRewardFlowState::create();
    state->rewardedObject = object;
    state->completion = std::move(completion);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    state->giftView = ZUVGiftView::create(CGRectMake(0, screen.height, screen.width, kGiftViewHeight));
    controller.setAttachedValue(kRewardStateKey, Value(state));
}

std::shared_ptr<ZUVGiftView> giftView(const UIViewController& controller) {
    auto state = rewardFlowState(controller);
    return state ? state->giftView : nullptr;
}

Completion rewardCompletion(const UIViewController& controller) {
    auto state = rewardFlowState(controller);
    return state ? state->completion : Completion();
}

}  // namespace UIViewController_Reward
