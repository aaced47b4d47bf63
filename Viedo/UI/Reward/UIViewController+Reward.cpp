/*
 * Runs a tipping on any screen by attaching one state object to its view controller, which holds
 * the shade, the panel, the completion and the in-flight flag. Control goes from rewrdObject to
 * the panel, comes back as an event number through handleGiftViewEvent, passes the sign-in, gift
 * and balance checks, and ends in the reply block of rewardObjectWithParameters. The functions
 * that need the panel look the state up again from the controller and return when there is none,
 * so rewrdObject has to come first. The state outlives the close, so the last panel and gift can
 * still be read afterwards.
 */
#include "UI/Reward/UIViewController+Reward.h"

#include <limits>
#include <utility>

#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Reward/ZUVGiftView.h"
#include "UI/Reward/ZUVRewardPopView.h"
#include "UI/Wallet/ZUVCoinBanlaceController.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UIWindow.h"

namespace {

// One key per screen: attaching a new state under it drops the screen's hold on the previous one.
constexpr const char* kRewardStateKey = "UIViewController_Reward";

// What one tipping keeps on its screen until the next one replaces it. It
// is also the target of the shade's tap, which it hands to its screen.
class ZUVRewardFlowState : public NSObject {
public:
    static std::shared_ptr<ZUVRewardFlowState> create() { return createObject<ZUVRewardFlowState>(); }

    // Weak because the screen holds this state as an attached value; a strong pointer back would
    // keep both alive for good.
    std::weak_ptr<UIViewController> controller;
    // Called with true or false once the server has answered. Closing the panel, leaving for the
    // recharge page or losing the reply does not call it.
    UIViewController_Reward::Completion completion;
    UIViewPtr shadeView;
    std::shared_ptr<ZUVGiftView> giftView;
    // Set by rewardObjectWithParameters and cleared by its reply. While it is true, rewrdObject
    // leaves this state attached and giveGift ignores the tap.
    bool inFlight = false;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override {
        // The name must match the string given to the gesture recognizer, colon included; other
        // names are passed on to NSObject.
        static const ActionTable<ZUVRewardFlowState> actions{{"tapAction:", &ZUVRewardFlowState::tapAction}};
        return actions.find(this, name, handler) || NSObject::lookupAction(name, handler);
    }

private:
    void tapAction(const NSObjectPtr&) {
        if (auto screen = controller.lock()) UIViewController_Reward::dismissRewardGiftLists(*screen);
    }
};

std::shared_ptr<ZUVRewardFlowState> rewardFlowState(const UIViewController& controller) {
    return controller.attachedValue(kRewardStateKey).objectAs<ZUVRewardFlowState>();
}

// Needs a controller that a shared_ptr already owns, since shared_from_this has nothing to share
// otherwise. The static cast is enough because the reference is already a UIViewController.
std::shared_ptr<UIViewController> sharedController(UIViewController& controller) {
    return std::static_pointer_cast<UIViewController>(controller.shared_from_this());
}

CGSize screenSize() { return UIScreen::mainScreen()->bounds().size; }

// Gives 0 when there is no record of myself, so a gift priced 50 then counts as short by the full
// 50.
int64_t heldBalance() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself ? myself->biAmount : 0;
}

void trackPositionTap(const char* position) {
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, position, std::nullopt, nullptr);
}

// The close starts first because shade and panel lie on the window, over the screen's own views.
void closeAndTellSignIn(UIViewController& controller) {
    UIViewController_Reward::dismissRewardGiftLists(controller);
    ZUVLoginRegisterView::show();
}

}  // namespace

namespace UIViewController_Reward {

void rewrdObject(UIViewController& controller, const NSObjectPtr& object, Completion completion) {
    // Tested before the new state is made, because attaching one now would hide the waiting tip
    // from rewardInFlight. The new completion is dropped without being called.
    if (rewardInFlight(controller)) return;
    auto state = ZUVRewardFlowState::create();
    state->controller = sharedController(controller);
    state->completion = std::move(completion);
    // Must precede the next call, which finds the state through this key and returns if there is
    // none.
    controller.setAttachedValue(kRewardStateKey, Value(state));
    configRewardGiftViewWithObject(controller, object, true);
}

void configRewardGiftViewWithObject(UIViewController& controller, const NSObjectPtr& object, bool animation) {
    auto state = rewardFlowState(controller);
    if (!state) return;
    const CGSize screen = screenSize();
    auto window = UIApplication::sharedApplication()->keyWindow();

    state->shadeView = UIView::create(CGRectMake(0, 0, screen.width, screen.height));
    // Starts fully transparent, so that showGiftView can fade it from 0 to kShadeAlpha.
    state->shadeView->setBackgroundColor(UIColor::colorWithWhite(0, 0));
    state->shadeView->addGestureRecognizer(UITapGestureRecognizer::create(state, "tapAction:"));

    // Starts just below the bottom edge. On a screen 667 points high its y is 667, and
    // showGiftView moves it to 667 - 236 = 431.
    state->giftView = ZUVGiftView::create(CGRectMake(0, screen.height, screen.width, kGiftViewHeight));
    state->giftView->setRewardedObject(object);
    // The screen holds the state, the state the panel, and the panel this handler, so a strong
    // capture would close a cycle.
    std::weak_ptr<UIViewController> weak = sharedController(controller);
    state->giftView->setGiftViewEvent([weak](int64_t type) {
        if (auto screen = weak.lock()) handleGiftViewEvent(*screen, type);
    });
    // The shade goes in first so that the panel lies above it and stays clear of the shade's tap.
    // Without a key window both are built but not shown, and dismissRewardGiftLists then finds no
    // superview and returns.
    if (window) {
        window->addSubview(state->shadeView);
        window->addSubview(state->giftView);
    }
    if (animation) showGiftView(controller);
}

void showGiftView(UIViewController& controller) {
    auto state = rewardFlowState(controller);
    if (!state || !state->giftView) return;
    auto shade = state->shadeView;
    auto panel = state->giftView;
    const CGSize screen = screenSize();
    // Capturing by reference relies on this block running before animateWithDuration returns. Work
    // that runs later must copy its pointers, as the completion in dismissRewardGiftLists does.
    UIView::animateWithDuration(kSlideDuration, [&] {
        CGRect frame = panel->frame();
        frame.origin.y = screen.height - kGiftViewHeight;
        panel->setFrame(frame);
        shade->setBackgroundColor(UIColor::colorWithWhite(0, kShadeAlpha));
    });
}

void dismissRewardGiftLists(UIViewController& controller) {
    auto state = rewardFlowState(controller);
    if (!state || !state->giftView) return;
    auto shade = state->shadeView;
    auto panel = state->giftView;
    // Closed already (or never shown): one close per tipping.
    if (!panel->superview() && !shade->superview()) return;
    const CGSize screen = screenSize();
    UIView::animateWithDuration(
        kSlideDuration,
        [&] {
            shade->setBackgroundColor(UIColor::colorWithWhite(0, 0));
            CGRect frame = panel->frame();
            frame.origin.y = screen.height;
            panel->setFrame(frame);
        },
        [shade, panel](bool) {
            // Removal waits for the end of the slide, or the panel would vanish at once. The
            // copied pointers keep both views alive until then, even if a new tipping has replaced
            // the state.
            shade->removeFromSuperview();
            panel->removeFromSuperview();
        });
}

void handleGiftViewEvent(UIViewController& controller, int64_t type) {
    if (type != 0) chargePivrabi(controller);
    else giveGift(controller);
}

void giveGift(UIViewController& controller) {
    // The panel's button has a test of its own; this one also covers calls that do not come
    // through the button.
    if (rewardInFlight(controller)) return;
    if (!ZUVLoginToken::getLoginState()) {
        closeAndTellSignIn(controller);
        return;
    }
    rewardVideoOperation(controller);
}

void chargePivrabi(UIViewController& controller) {
    if (!ZUVLoginToken::getLoginState()) {
        closeAndTellSignIn(controller);
        return;
    }
    auto panel = giftView(controller);
    auto gift = panel ? panel->selectedGift : nullptr;
    const int64_t balance = heldBalance();
    // With a price of 100 and a balance of 30 this asks for 70. With no gift chosen, or with
    // enough coins, it is 0 and the page opens without a shortfall.
    const int64_t missing = gift && balance < gift->price ? gift->price - balance : 0;
    chargePivrabiWithMinMargin(controller, missing, true);
    trackPositionTap(kRechargeFromPanel);
}

void chargePivrabiWithMinMargin(UIViewController& controller, int64_t missing, bool isPlus) {
    auto page = ZUVCoinBanlaceController::create();
    page->needBiAmount = missing;
    // The callers pass the same constant to trackPositionTap, so the route and the tracked
    // position have to change together.
    page->route = isPlus ? kRechargeFromPanel : kRechargeFromAlert;
    if (auto navigation = controller.navigationController()) navigation->pushViewController(page, true);
    dismissRewardGiftLists(controller);
}

// Leaves the sign-in test to giveGift. The checks run in order: a gift is chosen, its price is
// above 0, the balance covers it, the object is a known kind. A failed check sends nothing and
// leaves the panel open.
void rewardVideoOperation(UIViewController& controller) {
    auto panel = giftView(controller);
    if (!panel) return;
    const int64_t balance = heldBalance();
    auto gift = panel->selectedGift;
    if (!gift) {
        ZUVProgressHUD::showErrorMessageWithStatus(kNoGiftMessage);
        return;
    }
    // A gift the server priced at nothing or less is not offered for coins.
    if (gift->price <= 0) {
        // The panel's grid admits a price of 0, so such a gift can be chosen and is turned away
        // here.
        ZUVProgressHUD::showErrorMessageWithStatus(kRefusedMessage);
        return;
    }
    if (balance < gift->price) {
        // Fixed when the alert opens: a price of 100 against a balance of 30 gives 70, and the
        // recharge page is asked for 70 however long the alert stays up.
        const int64_t missing = gift->price - balance;
        std::weak_ptr<UIViewController> weak = sharedController(controller);
        auto alert = ZUVAlert::create(std::string(kShortAlertTitle), std::string(kShortAlertMessage), {},
                                      {kShortAlertCancel, kShortAlertRecharge});
        alert->show([weak, missing](int64_t index) {
            auto screen = weak.lock();
            // Index 1 is the recharge button, second in the list above; changing the order of the
            // titles means changing this test.
            if (!screen || index != 1) return;
            chargePivrabiWithMinMargin(*screen, missing, false);
            trackPositionTap(kRechargeFromAlert);
        });
        return;
    }

    Json parameters = Json::object();
    AddLoginToken(parameters);
    parameters["giftid"] = gift->giftid;
    const NSObjectPtr& object = panel->rewardedObject();
    // The object's real type picks both the id field and the request. A null object fails both
    // casts and ends in the refusal message.
    if (auto person = std::dynamic_pointer_cast<ZUVPersonInfo>(object)) {
        parameters["uid"] = person->uid;
        rewardObjectWithParameters(controller, parameters, "RewardUser");
    } else if (auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(object)) {
        parameters["vid"] = video->vid;
        rewardObjectWithParameters(controller, parameters, "RewardVideo");
    } else {
        ZUVProgressHUD::showErrorMessageWithStatus(kRefusedMessage);
    }
}

void rewardObjectWithParameters(UIViewController& controller, const Json& parameters, const std::string& api) {
    auto state = rewardFlowState(controller);
    if (!state || state->inFlight) return;
    // Both flags are set before the request goes out, so that even a reply arriving at once finds
    // them set and clears them for good.
    state->inFlight = true;
    if (state->giftView) state->giftView->setRewardInFlight(true);
    ZUVProgressHUD::showProgressWithStatus(kRewardingStatus);
    // The reply keeps the screen alive: its outcome must be shown and its
    // coins accounted for.
    auto screen = sharedController(controller);
    // The block also holds the state it started with, so it clears the flags and calls the
    // completion of its own tipping.
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        api, parameters,
        [screen, state](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            ZUVProgressHUD::dismissProgress();
            // Cleared before the outcome is examined, so that none of the branches below leaves
            // the screen blocked for the next tip.
            state->inFlight = false;
            if (state->giftView) state->giftView->setRewardInFlight(false);
            // There are three outcomes: taken (result->success), refused (an answer without it)
            // and lost (no success or no result). The first returns early; the other two share the
            // closing and the balance read below.
            if (success && result && result->success) {
                if (auto balance = replyBalance(result->dataOriginal()))
                    ZUVPersonInfo::refreshMyselfInfo(Json{{"biAmount", *balance}});
                else
                    rereadBalance();
                if (state->completion) state->completion(true);
                rewardSuccessHandle(*screen);
                return;
            }
            // Both failures close the panel, and neither sends the request again.
            dismissRewardGiftLists(*screen);
            if (success && result) {
                ZUVProgressHUD::showErrorMessageWithStatus(kRefusedMessage);
                if (state->completion) state->completion(false);
                rewWardFailReportToServe(*screen, result->errcode);
            } else {
                ZUVProgressHUD::showErrorMessageWithStatus(kNetworkMessage);
            }
            // A refusal may follow a booking, and a lost reply may hide one.
            rereadBalance();
        });
}

void rewardSuccessHandle(UIViewController& controller) {
    rewardSuccessReportToServe(controller);
    // The gift is held locally from here on, since the pop-up needs its picture and name after the
    // panel has begun to close.
    auto panel = giftView(controller);
    auto gift = panel ? panel->selectedGift : nullptr;
    dismissRewardGiftLists(controller);
    auto view = controller.view();
    auto pop = ZUVRewardPopView::create(view ? view->frame() : CGRectZero);
    if (gift) {
        // The picture is the one ZUVGiftCollectionCell stored in the gift when its load ended, so
        // the pop-up does not load it again.
        pop->setImage(gift->giftIcon);
        pop->setTitle(gift->name);
    }
    std::weak_ptr<UIViewController> weak = sharedController(controller);
    pop->showInView(view, [weak] {
        // Reloads when the screen still exists and is a play controller. A screen that has gone
        // gives a null pointer, which the cast passes through.
        if (auto play = std::dynamic_pointer_cast<ZUVPlayController>(weak.lock())) play->reloadUIData();
    });
}

// Sends e3043 for the object ("1" for a person, "2" for a video), then e3045 with the gift's id,
// then e3046 with its goods id if snatch entries are shown and that id is above 0. A gift with
// goodsid 0 thus sends two events, one with goodsid 12 up to three.
void rewardSuccessReportToServe(UIViewController& controller) {
    auto panel = giftView(controller);
    if (!panel) return;
    auto stat = ZUVStatisticData::defaltStat();
    const NSObjectPtr& object = panel->rewardedObject();
    if (auto person = std::dynamic_pointer_cast<ZUVPersonInfo>(object)) {
        stat->trackEvent("e3043", "1", Json{{"s0022", person->uid}, {"s0023", person->nick}});
    } else if (auto video = std::dynamic_pointer_cast<ZUVViedoInfo>(object)) {
        stat->trackEvent("e3043", "2", Json{{"s0004", video->vid}, {"s0022", video->uid}, {"s0023", video->userNick}});
    } else {
        stat->trackEvent("e3043", std::nullopt, nullptr);
    }
    auto gift = panel->selectedGift;
    if (!gift) return;
    stat->trackEvent("e3045", std::to_string(gift->giftid), nullptr);
    if (!ZUVDataManager::sharedDataManager()->hideDuobaoBtn() && gift->goodsid > 0)
        stat->trackEvent("e3046", std::to_string(gift->goodsid), nullptr);
}

void rewWardFailReportToServe(UIViewController&, int64_t) {}

UIViewPtr shadeView(const UIViewController& controller) {
    auto state = rewardFlowState(controller);
    return state ? state->shadeView : nullptr;
}

std::shared_ptr<ZUVGiftView> giftView(const UIViewController& controller) {
    auto state = rewardFlowState(controller);
    return state ? state->giftView : nullptr;
}

Completion rewardCompletion(const UIViewController& controller) {
    auto state = rewardFlowState(controller);
    return state ? state->completion : Completion();
}

bool rewardInFlight(const UIViewController& controller) {
    auto state = rewardFlowState(controller);
    return state && state->inFlight;
}

void rereadBalance() {
    Json parameters = Json::object();
    AddLoginToken(parameters);
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetUserCoins", parameters,
        [](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // A failed or unreadable answer leaves the known balance as it was, with no message
            // and no second try. The "biAmount" test matters because the whole data object is
            // handed to refreshMyselfInfo.
            if (!success || !result || !result->success || !result->dataOriginal().is_object()) return;
            if (!result->dataOriginal().contains("biAmount")) return;
            ZUVPersonInfo::refreshMyselfInfo(result->dataOriginal());
        });
}

std::optional<int64_t> replyBalance(const Json& data) {
    if (!data.is_object()) return std::nullopt;
    auto found = data.find("biAmount");
    if (found == data.end()) return std::nullopt;
    // Unsigned storage reaches up to 2^64 - 1. A value above 9223372036854775807 does not fit the
    // signed result, so it is refused before the cast.
    if (found->is_number_unsigned()) {
        const auto value = found->get<uint64_t>();
        if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(value);
    }
    // Whole numbers stored as signed come here: 70 is returned, -5 gives nothing. A fraction such
    // as 70.5 or the text "70" matches neither test and falls through to the last return.
    if (found->is_number_integer()) {
        const auto value = found->get<int64_t>();
        if (value < 0) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

}  // namespace UIViewController_Reward
