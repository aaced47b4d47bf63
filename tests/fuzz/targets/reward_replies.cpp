// The reward replies as the client takes them in: a reply body read like
// any API reply, then "GetVideoRewards" and "GetUserRewardHistory" through
// their transforms (and the reward strip's pages from the rewarders), and
// "GetGiftList" through the gift panel, laid out with its cells, and a
// tip's reply through the balance it gives. The rewarders and the history
// records are also shown in the ranking's rows and podium and in the
// records tab's rows, laid out.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "App/ViedoRegistration.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "FuzzReply.h"
#include "UI/Reward/Model/ZUVRewardInfo.h"
#include "UI/Reward/Model/ZUVRewardInfoManager.h"
#include "UI/Reward/Model/ZUVRewardRecordModel.h"
#include "UI/Reward/UIViewController+Reward.h"
#include "UI/Reward/ZUVGiftView.h"
#include "UI/Reward/ZUVRewardUserRecordCell.h"
#include "UI/Reward/ZUVRewardVideoRecordCell.h"
#include "UI/Reward/ZUVTopListCell.h"
#include "UI/Reward/ZUVTopListHeaderView.h"

namespace {

// The one address passed with every input, even though the same body is later read as history,
// gifts and a balance too.
constexpr const char* kReplyURL = "https://api.example.com/qvapi/GetVideoRewards?vid=3001";

// Each call makes its own client, so the rewards and history checks both start from the untouched
// reply. The transform is chosen by its name, which has to be set on the result before
// runTransform.
std::shared_ptr<ZUVResult> transformed(const Json& reply, const char* transform) {
    auto client = ZUVBaseClient::create();
    client->resultChangeObject(reply);
    client->result()->selectorAnalysis = transform;
    client->result()->runTransform();
    return client->result();
}

// Null is an accepted outcome and ends the check early; a list must hold nothing but rewards that
// carry their rewarder.
void checkRewards(const Json& reply) {
    auto result = transformed(reply, "handleGetVidepRewardsResult");
    FUZZ_CHECK(result->data.isNull() || result->data.isList(), "rewards that are neither null nor a list");
    if (!result->data.isList()) return;
    // The manager is a shared instance, so its list is emptied first: the page checks at the end
    // must count this reply's rewards alone.
    auto manager = ZUVRewardInfoManager::shareInstance();
    manager->dataOrigin.clear();
    for (const Value& element : result->data.list()) {
        auto info = element.objectAs<ZUVRewardInfo>();
        FUZZ_CHECK(info && info->rewardPersonInfo, "a reward without its rewarder");
        manager->dataOrigin.push_back(info);
    }
    // The ranking's first rows and podium, as the page lays them out.
    auto podium = ZUVTopListHeaderView::create(CGRectMake(0, 0, 375, 185));
    // At most eight rows are built, however long the list is. Ranks count from 1, so index 0 gets
    // number 1 and index 7 gets number 8; only index 0 also goes to the podium.
    for (std::size_t i = 0; i < manager->dataOrigin.size() && i < 8; ++i) {
        auto row = ZUVBaseCell::cellFromTableView<ZUVTopListCell>(nullptr);
        row->setFrame(CGRectMake(0, 0, 375, ZUVTopListCell::heightForCell()));
        row->setRewardInfo(manager->dataOrigin[i]);
        row->setNumber(static_cast<int64_t>(i) + 1);
        row->layoutIfNeeded();
        if (i == 0) podium->setTopOne(manager->dataOrigin[i]);
    }
    podium->layoutIfNeeded();
    const auto pages = manager->loopRewardInfo();
    // Checked both ways: no rewards must give no pages, and a single reward at least one. With the
    // limit below, a filled list has one to four pages.
    FUZZ_CHECK(pages.empty() == manager->dataOrigin.empty(), "strip pages without rewards, or none with them");
    FUZZ_CHECK(pages.size() <= 4, "more than four strip pages");
}

// A result that is not a list is passed over here without complaint.
void checkHistory(const Json& reply) {
    auto result = transformed(reply, "handleUserRewardHistory");
    if (!result->data.isList()) return;
    for (const Value& element : result->data.list()) {
        auto record = element.objectAs<ZUVRewardRecordModel>();
        FUZZ_CHECK(record != nullptr, "a history entry that is no record");
        FUZZ_CHECK(record->rewardTime() == record->time, "a reward time other than the time");
        (void)record->toJsonText();
        // Held as the base cell so that both kinds of row share the steps below; a record without
        // a video gets the user row.
        std::shared_ptr<ZUVRewardRecordBaseCell> row;
        if (record->video) {
            row = ZUVBaseCell::cellFromTableView<ZUVRewardVideoRecordCell>(nullptr);
        } else {
            row = ZUVBaseCell::cellFromTableView<ZUVRewardUserRecordCell>(nullptr);
        }
        row->setFrame(CGRectMake(0, 0, 375, 124));
        row->setRecordModel(record);
        row->layoutIfNeeded();
    }
}

// Takes the reply's data as it came, with no transform run on it.
void checkGiftList(const Json& data) {
    auto panel = ZUVGiftView::create(CGRectMake(0, 0, 375, 236));
    panel->updatePrice(data);
    // A price of 0 passes, an id of 0 does not.
    for (const auto& gift : panel->giftsArray())
        FUZZ_CHECK(gift->giftid > 0 && gift->price >= 0, "a gift without an id or with a negative price");
    // A fixed id that the reply need not contain, so the default selection is also tried with no
    // matching gift.
    panel->setGoodsId(7);
    panel->setIsNeedDefaultSelect(true);
    panel->layoutIfNeeded();
    panel->collectionView()->layoutIfNeeded();
    FUZZ_CHECK(panel->collectionView()->visibleCells().size() <= 8, "more than eight gifts shown");
}

}  // namespace

// libFuzzer calls this once, before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

// One reply goes through every reader whatever its shape, so each must cope with a body meant for
// another.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    registerViedoClasses();
    registerResultTransforms();
    const Json reply = fuzzInputAsReply(data, size, kReplyURL);
    checkRewards(reply);
    checkHistory(reply);
    // A fresh client on which no transform is run, for the two readers of the original data.
    auto client = ZUVBaseClient::create();
    client->resultChangeObject(reply);
    checkGiftList(client->result()->dataOriginal());
    const auto balance = UIViewController_Reward::replyBalance(client->result()->dataOriginal());
    // A reply may give no balance at all, and zero is a valid one.
    FUZZ_CHECK(!balance || *balance >= 0, "a negative balance taken from a reply");
    FuzzEnvironment::finishInput();
    return 0;
}
