// The live replies as the client takes them in: a reply body read like any
// API reply, then each of the live page's four transforms over it (rooms
// from the partner's reply as text or object, the carousel, the followed
// anchors, the gold-coin exchange items), the rooms measured and shown in
// grid cells, the carousel's items in the looping carousel, the anchors
// in the followed strip and in the followed page's order, the room of a
// member lookup's "liveData", and the answer to a gold-coin order report.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "App/Ads/ZUVLiveRoomLookup.h"
#include "App/ViedoRegistration.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DataCenter/Network/ZUVResult.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "FuzzReply.h"
#include "UI/Live/Model/ZUVGoldCoinOrderReply.h"
#include "UI/Live/Model/ZUVLiveFollowOrder.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Model/ZUVLiveRollPageInfo.h"
#include "UI/Live/Model/ZUVRevadudCoinTradeInfo.h"
#include "UI/Live/Views/UICarouselLoopView.h"
#include "UI/Live/Views/ZUVCollectionLiveCell.h"
#include "UI/Live/Views/ZUVLiveHeaderFollowView.h"

namespace {

constexpr const char* kReplyURL = "https://api.example.com/qvapi/GetHotLiveVideo?page=1";

// Each call takes the reply into a client of its own, so one transform never sees what another
// left in the result. The name must be set before runTransform, which takes no argument and finds
// the transform through selectorAnalysis. The returned pointer keeps the result alive after the
// client is gone.
std::shared_ptr<ZUVResult> transformed(const Json& reply, const char* transform) {
    auto client = ZUVBaseClient::create();
    client->resultChangeObject(reply);
    client->result()->selectorAnalysis = transform;
    client->result()->runTransform();
    return client->result();
}

// Unpacks a transform's list into typed records. A single element of another class fails the
// check, and `what` is the message for that as well as for data that is neither null nor a list.
template <class Record>
std::vector<std::shared_ptr<Record>> recordsOf(const std::shared_ptr<ZUVResult>& result, const char* what) {
    std::vector<std::shared_ptr<Record>> records;
    FUZZ_CHECK(result->data.isNull() || result->data.isList(), what);
    // Null data passes the check above and ends here with no records, so the callers' loops do not
    // run.
    if (!result->data.isList()) return records;
    for (const Value& element : result->data.list()) {
        auto record = element.objectAs<Record>();
        FUZZ_CHECK(record != nullptr, what);
        records.push_back(record);
    }
    return records;
}

void checkRooms(const Json& reply) {
    auto rooms = recordsOf<ZUVLiveInfo>(transformed(reply, "changeHotLiveVideoData"), "rooms of another kind");
    // One cell shows the rooms in turn, so setItem has to replace whatever the room before left in
    // it.
    auto cell = ZUVCollectionLiveCell::create(CGRectMake(0, 0, 178.5, 260));
    // Only the first eight rooms are measured and laid out, which bounds the work for a long list;
    // recordsOf has already checked the class of the rest.
    for (std::size_t index = 0; index < rooms.size() && index < 8; ++index) {
        const auto& room = rooms[index];
        FUZZ_CHECK(room->infoRoom.is_object(), "a room without its entry");
        const double height = ZUVCollectionLiveCell::heightCellForItem(room);
        // The cell must be taller than its picture alone. A NaN height fails as well, since both
        // comparisons are then false.
        FUZZ_CHECK(height > room->heightRealForImage && height < 1000, "a cell height out of bounds");
        cell->setItem(room);
        cell->layoutIfNeeded();
        // Any status but on air, unknown ones included, expects the replay badge.
        FUZZ_CHECK(cell->labelLive()->text() == (room->status == ZUVLiveStatusOnAir ? "直播" : "回放"),
                   "a badge other than the status");
    }
}

void checkCarousel(const Json& reply) {
    auto items = recordsOf<ZUVLiveRollPageInfo>(transformed(reply, "changeHotLiveRollPageData"),
                                                "carousel items of another kind");
    auto carousel = UICarouselLoopView::create(CGRectMake(0, 0, 375, 95));
    carousel->setArrayInfos(items);
    carousel->layoutIfNeeded();
    // Two or more items gain two extra pages for looping: 3 items make 5 pages, while 1 item stays
    // 1 page and none stays 0.
    const std::size_t pages = items.size() > 1 ? items.size() + 2 : items.size();
    FUZZ_CHECK(carousel->arrayShowInfos().size() == pages, "carousel pages other than the items and their copies");
    // Dots stand for items, not pages, so 3 items on 5 pages may show at most 3 dots.
    FUZZ_CHECK(carousel->pageControl()->numberOfPage() <= std::min(items.size(), UICarouselLoopView::kMostItems),
               "carousel dots beyond its items");
}

void checkFollows(const Json& reply) {
    auto anchors =
        recordsOf<ZUVLiveFollowsInfo>(transformed(reply, "changeHotLiveFollowsData"), "anchors of another kind");
    for (const auto& anchor : anchors) FUZZ_CHECK(anchor->isfocus, "a followed anchor not followed");
    auto strip = ZUVLiveHeaderFollowView::create(CGRectMake(0, 0, 375, 65));
    strip->setArrayFollowerInfos(anchors);
    strip->layoutIfNeeded();
    strip->collectionView()->layoutIfNeeded();
    FUZZ_CHECK(strip->arrayFollowerInfos().size() <= ZUVLiveHeaderFollowView::kMostAnchors, "too many avatars");
    FUZZ_CHECK(strip->collectionView()->frame().size.width >= 0, "a row of negative width");
}

void checkExchange(const Json& reply) {
    auto items = recordsOf<ZUVRevadudCoinTradeInfo>(transformed(reply, "changeGoldCoinExchangeList"),
                                                    "exchange items of another kind");
    for (std::size_t index = 0; index < items.size(); ++index) {
        // Exactly one item is selected in a list that is not empty, and it is the first.
        FUZZ_CHECK(items[index]->isSelectedInfo == (index == 0), "a selection other than the first item");
        FUZZ_CHECK(items[index]->yzbcoin >= 0 && items[index]->biAmount >= 0, "a negative exchange item");
    }
}

// The order report's answer, and the followed anchors put in the page's order.
void checkOrderAndOrdering(const Json& reply, const std::shared_ptr<ZUVResult>& result) {
    const ZUVGoldCoinOrderReply order = ZUVGoldCoinOrderReply::read(result->dataOriginal());
    // The balance is held to a bound only when the verdict is Booked; other verdicts may carry any
    // number.
    FUZZ_CHECK(order.verdict != ZUVGoldCoinOrderReply::Verdict::Booked || order.goldcoin >= 0,
               "a booked order with a negative balance");
    auto anchors =
        recordsOf<ZUVLiveFollowsInfo>(transformed(reply, "changeHotLiveFollowsData"), "anchors of another kind");
    const auto sorted = ZUVLiveFollowOrder::sortedFirstPage(anchors);
    // Comparing neighbours is enough to prove the whole order, and equal ranks may stand side by
    // side. Starting at 1 keeps index - 1 valid and skips empty and single lists.
    for (std::size_t index = 1; index < sorted.size(); ++index)
        FUZZ_CHECK(ZUVLiveFollowOrder::statusRank(sorted[index - 1]->statusLive) <=
                       ZUVLiveFollowOrder::statusRank(sorted[index]->statusLive),
                   "anchors out of their status order");
    // The same anchors are merged in again, so every one is a duplicate and must still be kept: 3
    // sorted plus 3 merged give 6. A sort that dropped one would show here too, as 2 plus 3 is not
    // 6.
    auto merged = ZUVLiveFollowOrder::mergedNextPage(sorted, anchors);
    FUZZ_CHECK(merged.size() == 2 * anchors.size(), "a merge that lost anchors");
    // front() needs an element, hence the guard; the move only has to finish, its outcome is not
    // compared.
    if (!merged.empty()) ZUVLiveFollowOrder::moveAnchor(merged, merged.front(), 11);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both registrations come before the checks because the transforms are looked up by name. They
    // run again for every input.
    registerViedoClasses();
    registerResultTransforms();
    // A body that cannot be read comes back as a null reply and still goes through every check
    // below.
    const Json reply = fuzzInputAsReply(data, size, kReplyURL);
    checkRooms(reply);
    checkCarousel(reply);
    checkFollows(reply);
    checkExchange(reply);
    auto client = ZUVBaseClient::create();
    // This client runs no transform, so the room lookup and the order answer read the reply's data
    // as it was taken in.
    client->resultChangeObject(reply);
    const auto live = ZUVLiveRoomLookup::liveDataOf(*client->result());
    FUZZ_CHECK(!live || live->is_object(), "a room that is no object");
    checkOrderAndOrdering(reply, client->result());
    FuzzEnvironment::finishInput();
    return 0;
}
