// An API reply's body as the client takes it in: the JSON reader, the reply
// step that fills the call's result (sign-out and clock correction
// included), every registered result transform, and the records made from
// the objects in the reply's data, with what screens read from them.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "App/Ads/ZUVAdInfo.h"
#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ZUVLiveRoomLookup.h"
#include "App/ViedoRegistration.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVVideoLabel.h"
#include "DataCenter/Model/ZUVViedoDiscuss.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "FuzzReply.h"
#include "JsonRecord.h"
#include "UI/Follow/Model/ZUVLabelTagInfo.h"
#include "UI/Follow/Model/ZUVNewestPersonInfo.h"
#include "UI/Home/Model/ZUVRollModel.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"
#include "UI/Notify/ZUVNotifyModel.h"
#include "UI/Search/Model/ZUVHomeSearch.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"
#include "UI/Wallet/Model/ZUVRechargeListItem.h"
#include "UI/Wallet/ZUVPayVerdict.h"

namespace {

constexpr const char* kReplyURL = "https://api.example.com/qvapi/GetHomePage?page=1";
// How far into the data records are looked for, and how many objects at
// most: replies nest lists of records a few levels deep.
constexpr int kRecordDepth = 6;
constexpr int kRecordBudget = 64;

// Writing a record out must not throw, whatever text it holds.
template <class Record>
std::shared_ptr<Record> makeRecord(const Json& object) {
    auto record = JsonRecord::recordFromJson<Record>(object);
    if (record) (void)record->toJsonText();
    return record;
}

void makeEveryRecord(const Json& object) {
    if (auto video = makeRecord<ZUVViedoInfo>(object)) {
        (void)video->showDescriptionOP();
        (void)video->canPlay();
        (void)video->heightForVideoPlayView();
        (void)video->calculationHeightWithWidth(170);
        (void)video->vipLevelInfo();
        (void)video->changeToPersonInfo();
    }
    if (auto person = makeRecord<ZUVPersonInfo>(object)) {
        (void)person->sex();
        (void)person->vipLevelInfo();
        (void)person->rewardWinText();
    }
    makeRecord<ZUVViedoDiscuss>(object);
    makeRecord<ZUVVideoLabel>(object);
    makeRecord<ZUVAdInfo>(object);
    makeRecord<ZUVLaunchAdInfo>(object);
    makeRecord<ZUVRollModel>(object);
    if (auto person = makeRecord<ZUVNewestPersonInfo>(object)) (void)person->followFlag();
    makeRecord<ZUVLabelTagInfo>(object);
    makeRecord<ZUVLiveInfo>(object);
    makeRecord<ZUVOneLiveSignInfo>(object);
    makeRecord<ZUVLiveFollowsInfo>(object);
    makeRecord<ZUVHomeSearch>(object);
    if (auto notice = makeRecord<ZUVNotifyModel>(object)) {
        (void)notice->notifyTime();
        for (int32_t kind : {ZUVNotifyKindLike, ZUVNotifyKindOfficial}) {
            notice->notify_type = kind;
            (void)notice->tapTarget(7, "FUZZ-ADVERTISING-ID");
        }
    }
    makeRecord<ZUVTreasureModel>(object);
    if (auto group = ZUVRechargeListItem::itemFromJson(object)) (void)group->mcList.size();
    makeRecord<ZUVRechargeListInfo>(object);
    // A verification reply's data, as the purchase and the re-sender read it.
    (void)ZUVPayVerdict::of(object);
}

// Every record kind from every object in `node`, down to kRecordDepth.
void makeRecordsWithin(const Json& node, int depth, int& budget) {
    if (depth > kRecordDepth || budget <= 0) return;
    if (node.is_object()) {
        --budget;
        makeEveryRecord(node);
    }
    if (node.is_structured()) {
        for (const auto& child : node) makeRecordsWithin(child, depth + 1, budget);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    registerResultTransforms();
    std::shared_ptr<NSError> error;
    Json reply = fuzzInputAsReply(data, size, kReplyURL, &error);
    FUZZ_CHECK(!error || reply.is_null(), "a reply read with an error");

    auto client = ZUVBaseClient::create();
    client->resultChangeObject(reply);
    ZUVBaseClient::recordAPIRequestServeResult(reply, kReplyURL, false);
    int budget = kRecordBudget;
    makeRecordsWithin(client->result()->dataOriginal(), 0, budget);
    // A room lookup's "liveData", as the search pages and the ads read it.
    if (auto room = ZUVLiveRoomLookup::liveDataOf(*client->result())) (void)ZUVLiveRoomLookup::sameMember(*room, "880001");

    for (const auto& name : ZUVResultTransforms::registeredNames()) {
        auto transformed = ZUVBaseClient::create();
        transformed->resultChangeObject(reply);
        transformed->result()->selectorAnalysis = name;
        transformed->result()->runTransform();
    }
    FuzzEnvironment::finishInput();
    return 0;
}
