// The play screen's side of paid viewing: the mask's paying view asks it to
// buy ("BuyVideo"); the reply's outcome goes back to the mask, and a video
// that became the viewer's (bought, already bought or free) is shown again
// and plays when autoplay allows and the screen is in view.
#include <algorithm>
#include <cstdlib>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Player/Pay/ZUVPaidViewingReply.h"
#include "UI/Player/Pay/ZUVPaySuceessView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Player/ZUVPlayerConfig.h"
#include "UINavigationController.h"
#include "UIWindow.h"

void ZUVPlayController::payingViewEventAppear(bool appear) {
    tableView_->scrollsToTop = !appear;
    // A swipe back while paying would leave the purchase without its screen.
    auto navigation = navigationController();
    if (navigation && navigation->topViewController().get() == this && navigation->viewControllers().size() > 1)
        navigation->interactivePopGestureRecognizer()->setEnabled(!appear);
}

void ZUVPlayController::payingViewEventBeginLoad() {
    auto weak = weakSelf();
    ZUVPaidViewingReply::sendBuyVideo(infoViedo_, [weak](bool exchanged, const std::shared_ptr<ZUVResult>& result) {
        if (auto self = weak.lock()) self->payingViewEventRequestSuccess(exchanged, result);
    });
}

bool ZUVPlayController::isOnScreen() const {
    auto shown = viewIfLoaded();
    return shown && shown->window() != nullptr;
}

void ZUVPlayController::showPurchasedVideo() {
    viedomaskView_->setItem(infoViedo_);
    // Bought while another screen covers this one: it plays when the user comes back and taps.
    if (isOnScreen() && hasPlayUrl() && ZUVPlayerConfig::isAutoPlay() && infoViedo_->canPlay()) clickHeaderPlayViedo();
}

// The record and the balance are settled already (ZUVPaidViewingReply);
// here the mask ends its overlay and the screen shows the outcome.
void ZUVPlayController::payingViewEventRequestSuccess(bool success, const std::shared_ptr<ZUVResult>& result) {
    auto video = infoViedo_;
    if (!video) return;
    // A failure while another screen covers this one leaves the video
    // locked and shows nothing over the other screen.
    auto failed = [this, video](bool balanceLess, double money) {
        if (!isOnScreen()) {
            viedomaskView_->endPayingQuietly();
            return;
        }
        viedomaskView_->payingViewEventFailedBalanceLess(balanceLess, video->price, money, "");
        if (balanceLess) viedomaskView_->trackEventShowBalanceUnenough();
    };
    if (!success || !result) {
        failed(false, 0);
        return;
    }
    auto weak = weakSelf();
    auto showVideo = [weak] {
        if (auto self = weak.lock()) self->showPurchasedVideo();
    };
    if (result->success) {
        viedomaskView_->payingViewEventSuccess([weak, video, showVideo] {
            showVideo();
            const int64_t paid = std::abs(video->price);
            auto myself = ZUVPersonInfo::getMyself();
            const int64_t balance = myself ? myself->biAmount : 0;
            auto self = weak.lock();
            if (self && self->isOnScreen()) ZUVPaySuceessView::showFromValue(balance + paid, balance);
            ZUVStatisticData::defaltStat()->trackEvent("e3030", std::to_string(video->vid), Json{{"s0014", video->price}});
        });
        return;
    }
    switch (result->errcode) {
        case kAlreadyBoughtErrcode: viedomaskView_->payingViewEventHasPayed(showVideo); return;
        case kBecameFreeErrcode: viedomaskView_->payingViewEventHasFree(showVideo); return;
        case ZUVPaidViewingReply::kBalanceLessErrcode: failed(true, ZUVPaidViewingReply::needMoney(*result)); return;
        default: failed(false, 0);
    }
}
