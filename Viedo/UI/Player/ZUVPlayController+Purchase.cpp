// The play screen's side of paid viewing: the mask's paying view asks it to
// buy ("BuyVideo"); the reply's outcome goes back to the mask, and a video
// that became the viewer's (bought, already bought or free) is shown again
// and plays when autoplay allows.
#include <algorithm>
#include <cstdlib>

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Player/Pay/ZUVPaidViewingReply.h"
#include "UI/Player/Pay/ZUVPaySuceessView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayViedoMaskView.h"
#include "UI/Player/ZUVPlayerConfig.h"

void ZUVPlayController::payingViewEventAppear(bool appear) { tableView_->scrollsToTop = !appear; }

void ZUVPlayController::payingViewEventBeginLoad() {
    if (!infoViedo_) return;
    Json parameters = {{"vid", infoViedo_->vid}};
    AddLoginToken(parameters);
    auto weak = weakSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "BuyVideo", parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (auto self = weak.lock()) self->payingViewEventRequestSuccess(success, result);
        });
}

void ZUVPlayController::showPurchasedVideo() {
    viedomaskView_->setItem(infoViedo_);
    if (hasPlayUrl() && ZUVPlayerConfig::isAutoPlay() && infoViedo_->canPlay()) clickHeaderPlayViedo();
}

void ZUVPlayController::payingViewEventRequestSuccess(bool success, const std::shared_ptr<ZUVResult>& result) {
    auto video = infoViedo_;
    if (!video) return;
    if (!success || !result) {
        viedomaskView_->payingViewEventFailedBalanceLess(false, video->price, 0, "");
        return;
    }
    const bool tookBalance = ZUVPaidViewingReply::takeBalance(success, result.get());
    auto weak = weakSelf();
    if (result->success) {
        viedomaskView_->payingViewEventSuccess([weak, video, tookBalance] {
            const int64_t paid = std::abs(video->price);
            video->price = -paid;
            if (auto self = weak.lock()) self->showPurchasedVideo();
            auto myself = ZUVPersonInfo::getMyself();
            if (myself && !tookBalance) myself->biAmount = std::max<int64_t>(0, myself->biAmount - paid);
            const int64_t balance = myself ? myself->biAmount : 0;
            ZUVPaySuceessView::showFromValue(balance + paid, balance);
            ZUVStatisticData::defaltStat()->trackEvent("e3030", std::to_string(video->vid), Json{{"s0014", video->price}});
        });
        return;
    }
    switch (result->errcode) {
        case kAlreadyBoughtErrcode:
            viedomaskView_->payingViewEventHasPayed([weak, video] {
                video->price = -std::abs(video->price);
                if (auto self = weak.lock()) self->showPurchasedVideo();
            });
            return;
        case kBecameFreeErrcode:
            viedomaskView_->payingViewEventHasFree([weak, video] {
                video->price = 0;
                if (auto self = weak.lock()) self->showPurchasedVideo();
            });
            return;
        case ZUVPaidViewingReply::kBalanceLessErrcode:
            viedomaskView_->payingViewEventFailedBalanceLess(true, video->price, ZUVPaidViewingReply::needMoney(*result), "");
            viedomaskView_->trackEventShowBalanceUnenough();
            return;
        default: viedomaskView_->payingViewEventFailedBalanceLess(false, video->price, 0, "");
    }
}
