// The play screen's rewards: the reward strip's pages from the video's
// rewarders, its tap to the reward ranking, the gift button into the
// tipping flow, and the strip's local update after the viewer's own tip.
#include "App/ZUVBaseNavigationController.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVNetUrlConfig.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonValue.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Reward/Model/ZUVGiftMode.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardInfoManager.h"
#include "UI/Reward/UIViewController+Reward.h"
#include "UI/Reward/ZUVGiftView.h"
#include "UI/Reward/ZUVRewardTopListController.h"
#include "UINavigationController.h"

namespace {

// Feeds the reward strip from two sources: the server's list, and a local change after a tip that
// needs no new request. Both go through the shared ZUVRewardInfoManager, whose dataOrigin is the
// flat list and whose loopRewardInfo() gives the pages kept in rewardInfos. buttonGiftList starts
// the tipping flow and passes the chosen gift to rewardSuccessHandle, which depends on the first
// element of rewardInfos being a list of entries.
constexpr int64_t kRewardPageSize = 20;
// A first page holding more entries than this is left as it is after a tip.
constexpr std::size_t kRewardFirstPageLimit = 5;

// Falls back to 0 and an empty name without a video, so the failure report can be sent even when
// no record is loaded.
Json rewardEventDimensions(const std::shared_ptr<ZUVViedoInfo>& video) {
    return Json{{"s0004", video ? video->vid : 0},
                {"s0022", video ? video->uid : 0},
                {"s0023", video ? video->userNick : std::string()}};
}

}  // namespace

// Does nothing without a record, since the request needs its vid. A failed reply leaves the strip
// and the shared manager as they were.
void ZUVPlayController::getVideoRewardInfoLists() {
    if (!infoViedo_) return;
    auto weak = weakSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetVideoRewards", Json{{"vid", infoViedo_->vid}, {"from", 0}, {"cnt", kRewardPageSize}},
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self || !success || !result || !result->success) return;
            auto manager = ZUVRewardInfoManager::shareInstance();
            // The total is a field beside the entries, so it is read from the raw reply and not
            // from the parsed data.
            if (result->dataOriginal().is_object()) {
                manager->total = JsonValue::integerValue(JsonValue::member(result->dataOriginal(), "total"));
                self->rewardVideoView_->setTotalReawardPerson(manager->total);
            }
            if (result->data.isList()) {
                // Cleared only once a list has arrived; a reply without one keeps the former
                // entries. Entries that are not reward records are skipped.
                manager->dataOrigin.clear();
                for (const Value& entry : result->data.list())
                    if (auto info = entry.objectAs<ZUVRewardInfo>()) manager->dataOrigin.push_back(info);
                self->rewardInfos = manager->loopRewardInfo();
            }
            self->tableView_->reloadData();
        });
}

void ZUVPlayController::tapRewardVideoView(const std::shared_ptr<ZUVRewardVideoView>&) {
    auto list = ZUVRewardTopListController::create();
    list->setVideoInfo(infoViedo_);
    // The video plays on under the list and goes on when the screen is back.
    isNeedBackGoOnPaly = true;
    // The push that takes the extra playback argument belongs to ZUVBaseNavigationController; any
    // other navigation controller gets the ordinary push.
    if (auto navigation = std::dynamic_pointer_cast<ZUVBaseNavigationController>(navigationController()))
        navigation->pushViewControllerAnimatedStopPlay(list, true, false);
    else if (auto plain = navigationController())
        plain->pushViewController(list, true);
}

void ZUVPlayController::buttonGiftList(const NSObjectPtr&) {
    if (!infoViedo_) return;
    auto weak = weakSelf();
    UIViewController_Reward::rewrdObject(*this, infoViedo_, [weak](bool rewarded) {
        auto self = weak.lock();
        // A tip that was cancelled or failed leaves the strip alone.
        if (!self || !rewarded) return;
        auto panel = UIViewController_Reward::giftView(*self);
        if (panel && panel->selectedGift) self->rewardSuccessHandle(panel->selectedGift);
    });
    // Counts the tap on the button, whatever becomes of the tip.
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, "A10:113", std::nullopt, nullptr);
}

// Updates the strip in one of three ways: it raises the viewer's amount if they are on the first
// page, adds an entry if they are not, or builds the first page when there is none. The event at
// the end is sent in each case, even when a long first page is left unchanged.
void ZUVPlayController::rewardSuccessHandle(const std::shared_ptr<ZUVGiftMode>& gift) {
    if (!gift || !infoViedo_) return;
    auto manager = ZUVRewardInfoManager::shareInstance();
    // Points into rewardInfos, so it must not be used after rewardInfos is assigned again further
    // down.
    const Value::List* firstPage =
        !rewardInfos.empty() && rewardInfos.front().isList() ? &rewardInfos.front().list() : nullptr;
    if (firstPage) {
        // With the limit of 5, a page of 5 entries is still updated and a page of 6 is not.
        if (firstPage->size() <= kRewardFirstPageLimit) {
            auto myself = ZUVPersonInfo::getMyself();
            const int64_t me = myself ? myself->uid : 0;
            std::shared_ptr<ZUVRewardPersonInfo> mine;
            for (const Value& entry : *firstPage) {
                auto info = entry.objectAs<ZUVRewardInfo>();
                if (info && info->rewardPersonInfo && info->rewardPersonInfo->uid == me) mine = info->rewardPersonInfo;
            }
            if (mine) {
                // Changes the person object that the entry already holds, so the pages need no
                // rebuilding. An earlier 10 and a gift of 5 become 15.
                mine->price += gift->price;
                mine->isNeedAnimation = false;
            } else {
                manager->dataOrigin.push_back(ZUVRewardInfo::createRewardInfoWithVid(infoViedo_->vid, gift));
                rewardInfos = manager->loopRewardInfo();
                // Only the displayed number goes up: with a total of 3 the strip shows 4, while
                // manager->total keeps the server's value.
                rewardVideoView_->setTotalReawardPerson(manager->total + 1);
            }
        }
    } else {
        auto entry = ZUVRewardInfo::createRewardInfoWithVid(infoViedo_->vid, gift);
        manager->dataOrigin = {entry};
        // One page with one entry. The nesting matters: the next tip looks for a list at the front
        // of rewardInfos and then finds this page.
        rewardInfos = Value::List{Value(Value::List{Value(entry)})};
        manager->total = 1;
        rewardVideoView_->setTotalReawardPerson(1);
    }
    ZUVStatisticData::defaltStat()->trackEvent("e3043", "1", rewardEventDimensions(infoViedo_));
}

// Reports under the same event as a successful tip, with "0" in place of "1", and adds the error
// code and the current network connection.
void ZUVPlayController::rewWardFailReportToServe(int64_t errcode) {
    Json dimensions = rewardEventDimensions(infoViedo_);
    dimensions["s0009"] = errcode;
    dimensions["s0005"] = ZUVNetUrlConfig::currentNetConnect();
    ZUVStatisticData::defaltStat()->trackEvent("e3043", "0", dimensions);
}
