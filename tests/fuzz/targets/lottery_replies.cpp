// The lottery's list replies as the client takes them in: a reply body read
// like any API reply, then each of the four list transforms, every issue's
// derived values (numbers, grid heights, progress, times) and the rows of
// the user's issues and of the win records filled and laid out with it.
// The same reply's data is also taken as an issue's details (the detail
// header with its count-down, the rank and join-record rows), as the
// people one may tip, as the newest win (its issue) and as a person whose
// delivery address fills the address row; the all-issues rows are filled
// with every issue of the first list.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "App/ViedoRegistration.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "FuzzReply.h"
#include "JsonValue.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UI/SnatchTreasure/ZUVAddAddressCell.h"
#include "UI/SnatchTreasure/ZUVAllSnatchTreasureCell.h"
#include "UI/SnatchTreasure/ZUVCheckWinInfoTool.h"
#include "UI/SnatchTreasure/ZUVJoinRecordCell.h"
#include "UI/SnatchTreasure/ZUVOpenedSnatchCell.h"
#include "UI/SnatchTreasure/ZUVSantchTreasureRankCell.h"
#include "UI/SnatchTreasure/ZUVSelectRewardObjectController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureDetailHeader.h"
#include "UI/SnatchTreasure/ZUVSnatchingCell.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"
#include "UI/SnatchTreasure/ZUVWinPrizeRecordCell.h"

namespace {

// Each input is parsed once into a reply, which then runs through the transforms in turn, each on
// a client of its own. The issues found go through checkList to checkIssue, and one row counter is
// shared by all the transforms of an input. Afterwards the raw reply's data member, not a
// transformed one, goes to checkDetails. Classes and transforms have to be registered before the
// first reply is handled, and FuzzEnvironment::finishInput closes each input.
constexpr const char* kReplyURL = "https://api.example.com/qvapi/GetUserDuobaoList?from=0&cnt=20";
// The order matters for the row budget: if the first transform yields eight issues, the later ones
// get only their derived values checked, with no rows laid out.
constexpr const char* kTransforms[] = {"handleAllDuobaoListdata", "handleUserDuobaoListData",
                                       "handleDuobaoHistoryList", "handleUserWinList"};
// Rows are filled for the first issues only: the derived values are checked
// for every one.
constexpr int kMostRows = 8;

// A new client for each call keeps one transform's outcome from reaching the next. The transform's
// name has to be set between storing the reply and runTransform, which takes no argument. The
// returned shared pointer keeps the result alive once the local client is gone.
std::shared_ptr<ZUVResult> transformed(const Json& reply, const char* transform) {
    auto client = ZUVBaseClient::create();
    client->resultChangeObject(reply);
    client->result()->selectorAnalysis = transform;
    client->result()->runTransform();
    return client->result();
}

// The derived values come first, since the row budget may end the method early. The caller's
// counter goes up by one for each issue whose rows are built.
void checkIssue(const std::shared_ptr<ZUVTreasureModel>& issue, int& rows) {
    FUZZ_CHECK(issue != nullptr, "a list element that is no issue");
    const int64_t count = issue->joinNumberCount();
    const auto numbers = issue->joinNumberLists();
    FUZZ_CHECK(count == static_cast<int64_t>(numbers.size()), "the number count disagrees");
    // The guard matters: with a count of 0 the index would be -1 and back() would read an empty
    // vector. With 3 numbers, index 2 must equal the last one.
    if (count > 0) FUZZ_CHECK(issue->joinNumberAt(count - 1) == numbers.back(), "the last number disagrees");
    // Closed comes first and open last, so isCheckJoinNums is still true below and the rows are
    // laid out with the grid open.
    for (bool expanded : {false, true}) {
        issue->isCheckJoinNums = expanded;
        const double height = issue->joinNumsHeight();
        const double header = issue->joinNumsHeightForHeader();
        FUZZ_CHECK(height >= 0 && height <= 128 && header >= 0 && header <= 128, "a grid beyond four rows");
        FUZZ_CHECK(expanded || (height == 0 && header == 0), "a closed grid with a height");
    }
    // Progress is held to its range only when updateProgress reports success; after a false the
    // field is not looked at.
    if (issue->updateProgress())
        FUZZ_CHECK(issue->progress >= 0 && issue->progress <= 100, "progress outside 0...100");
    (void)issue->openTime();
    // The answers are dropped on purpose: these calls only have to get through whatever values the
    // reply held.
    if (issue->winInfo) {
        (void)issue->winInfo->openTime();
        (void)issue->winInfo->joinTime();
        (void)issue->winInfo->state();
    }
    // Checked before counting, so the eighth issue still gets its rows and the ninth returns here.
    if (rows >= kMostRows) return;
    ++rows;
    auto listed = ZUVBaseCell::cellFromTableView<ZUVAllSnatchTreasureCell>(nullptr);
    listed->setTreasureInfo(issue);
    listed->setFrame(CGRectMake(0, 0, 345, ZUVAllSnatchTreasureCell::heightForCell()));
    listed->layoutIfNeeded();
    // rfind with position 0 can match only at the start, so this is a prefix test and not a search
    // through the whole text.
    FUZZ_CHECK(listed->progressTitleLabel()->text().rfind("开奖进度", 0) == 0, "a progress text without its prefix");
    // The button must be hidden exactly when remainCnt is 0; a negative count from a reply
    // therefore needs it visible.
    FUZZ_CHECK(listed->goRewardButton()->isHidden() == (issue->remainCnt == 0), "the button against the copies left");
    auto running = ZUVBaseCell::cellFromTableView<ZUVSnatchingCell>(nullptr);
    running->setTreasureInfo(issue);
    running->setFrame(CGRectMake(0, 0, 375, ZUVSnatchingCell::heightForCellWithItemInfo(issue)));
    running->layoutIfNeeded();
    running->collectionView()->layoutIfNeeded();
    FUZZ_CHECK(running->collectionView()->numberOfItemsInSection(0) <= 12, "a row grid beyond twelve items");
    auto drawn = ZUVBaseCell::cellFromTableView<ZUVOpenedSnatchCell>(nullptr);
    drawn->setHisTreasureInfo(issue);
    drawn->setFrame(CGRectMake(0, 0, 375, ZUVOpenedSnatchCell::heightForCellWithInfoItem(issue)));
    drawn->layoutIfNeeded();
    drawn->collectionView()->layoutIfNeeded();
    auto won = ZUVBaseCell::cellFromTableView<ZUVWinPrizeRecordCell>(nullptr);
    won->setTreasureInfo(issue);
    won->setFrame(CGRectMake(0, 0, 375, ZUVWinPrizeRecordCell::heightForCell()));
    won->layoutIfNeeded();
}

// An element that gives no ZUVTreasureModel is not skipped here; it fails the null check that
// opens checkIssue.
void checkList(const Value& list, int& rows) {
    for (const Value& element : list.list()) checkIssue(element.objectAs<ZUVTreasureModel>(), rows);
}

// At most this many people of a rank list or join records are shown.
constexpr std::size_t kMostPeople = 8;

// Anything but an array gives no people. Elements that are not objects are passed over without
// using up the limit: ten elements, three of them numbers, give seven people.
std::vector<std::shared_ptr<ZUVPrizeWinner>> peopleOf(const Json& list) {
    std::vector<std::shared_ptr<ZUVPrizeWinner>> people;
    if (!list.is_array()) return people;
    for (const Json& element : list) {
        if (people.size() >= kMostPeople) break;
        if (element.is_object()) people.push_back(ZUVPrizeWinner::recordFromDictionary(element));
    }
    return people;
}

// The reply's data as one issue's details: the header (its count-down
// never shows a negative time), the two rank rows and the join records.
void checkDetails(const Json& data) {
    if (!data.is_object()) return;
    auto issue = ZUVTreasureModel::recordFromDictionary(data);
    FUZZ_CHECK(issue != nullptr, "details that are no issue");
    auto header = ZUVSnatchTreasureDetailHeader::create();
    // One header is filled twice, closed and then open, so the second pass also tests refilling a
    // header that has already been laid out.
    for (bool open : {false, true}) {
        issue->isCheckJoinNums = open;
        header->setTreasureInfo(issue);
        const double height = ZUVSnatchTreasureDetailHeader::heightForViewWithInfoModel(issue);
        // The range runs from 361 to 579; its last part, 128, is the same bound checkIssue sets
        // for the number grid.
        FUZZ_CHECK(height >= 361 && height <= 361 + 90 + 128, "a header height out of range");
        header->setFrame(CGRectMake(0, 0, 375, height));
        header->layoutIfNeeded();
        header->collectionView()->layoutIfNeeded();
    }
    // One tick is made by hand instead of waiting for the timer. With 0 seconds left, that tick
    // must not lead to -1.
    if (header->timer()) header->downCount();
    FUZZ_CHECK(header->secondsLeft() >= 0, "a negative count-down");
    header->stopTimer();
    // The pairs point at the issue's own lists, so the issue has to outlive this array.
    const std::pair<int64_t, const Json*> rankLists[] = {{ZUVSnatchRankTypeRich, &issue->richBang},
                                                         {ZUVSnatchRankTypeOffer, &issue->offerBang}};
    for (const auto& [type, list] : rankLists) {
        auto row = ZUVBaseCell::cellFromTableView<ZUVSantchTreasureRankCell>(nullptr);
        row->setCellType(type);
        row->setSnatchRankLists(peopleOf(*list));
        row->setFrame(CGRectMake(0, 0, 375, ZUVSantchTreasureRankCell::heightForCell()));
        row->layoutIfNeeded();
    }
    for (const auto& person : peopleOf(issue->joinUserList)) {
        auto row = ZUVBaseCell::cellFromTableView<ZUVJoinRecordCell>(nullptr);
        row->setJoinUser(person);
        row->setFrame(CGRectMake(0, 0, 375, ZUVJoinRecordCell::heightForCell()));
        row->layoutIfNeeded();
    }
    for (const auto& person : ZUVSelectRewardObjectController::rewardPeopleOfList(JsonValue::member(data, "list")))
        FUZZ_CHECK(person && person->uid != 0, "a person to tip without a uid");

    const int64_t win = ZUVCheckWinInfoTool::issueOfReply(data);
    // A number too large for int64_t must not come back clamped, since either limit would then
    // pass for a real issue.
    FUZZ_CHECK(win != INT64_MAX && win != INT64_MIN, "a win issue held at the limit");
    auto person = ZUVPersonInfo::create();
    person->address = JsonValue::stringValue(JsonValue::member(data, "address"));
    person->linkMan = JsonValue::stringValue(JsonValue::member(data, "linkMan"));
    auto addressRow = ZUVBaseCell::cellFromTableView<ZUVAddAddressCell>(nullptr);
    addressRow->setUserInfo(person);
    addressRow->setFrame(CGRectMake(0, 0, 345, ZUVAddAddressCell::heightForCell()));
    addressRow->layoutIfNeeded();
    const auto shown = addressRow->address();
    // Both directions are checked: a stored address must be shown, and an empty one must give no
    // value at all.
    FUZZ_CHECK(shown.has_value() == !person->address.empty(), "an address shown without one stored");
    if (shown) FUZZ_CHECK(shown->find(',') == std::string::npos, "a comma left in the address");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    registerViedoClasses();
    registerResultTransforms();
    const Json reply = fuzzInputAsReply(data, size, kReplyURL);
    int rows = 0;
    for (const char* transform : kTransforms) {
        auto result = transformed(reply, transform);
        // A transform may leave something other than a list for a malformed reply; that is no
        // failure, and the next transform still runs.
        if (!result->data.isList()) continue;
        if (std::string(transform) == "handleUserDuobaoListData") {
            // This transform nests its issues one level deeper: either nothing, or exactly two
            // parts, each a list of its own. That is why checkList is called for each part here
            // and on the data itself for the others.
            FUZZ_CHECK(result->data.list().empty() || result->data.list().size() == 2, "not running and history");
            for (const Value& part : result->data.list()) checkList(part, rows);
        } else {
            checkList(result->data, rows);
        }
    }
    if (reply.is_object()) checkDetails(JsonValue::member(reply, "data"));
    FuzzEnvironment::finishInput();
    return 0;
}
