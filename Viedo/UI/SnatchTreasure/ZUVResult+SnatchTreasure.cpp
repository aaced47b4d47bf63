/*
 * Turns the raw replies of the snatch-treasure requests into model lists. Each handler reads
 * result.dataOriginal() and puts its outcome in result.data;
 * registerSnatchTreasureResultTransforms makes the handlers reachable by name and has to run
 * before a reply needs one. They differ in what they leave for a reply of the wrong shape, and
 * code reading result.data depends on that.
 */
#include "UI/SnatchTreasure/ZUVResult+SnatchTreasure.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonValue.h"
#include "Log.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"
#include "UTF8Cut.h"
#include "Value.h"

namespace {

// The debug log shows the start of a reply only: a long list is no help
// there and costs a copy.
constexpr std::size_t kLoggedSnatchReplyBytes = 2000;

// The level is checked first because dumping a long reply is costly. The replace handler
// substitutes invalid UTF-8, where the default one would throw.
void logSnatchReply(const char* label, const Json& data) {
    if (!Log::isEnabled(LogLevel::Debug)) return;
    const std::string text = data.dump(-1, ' ', false, Json::error_handler_t::replace);
    Log::debug("self.dataOriginal {} ==== {}", label, wholeCharactersWithin(text, kLoggedSnatchReplyBytes));
}

// The issues of a page's worth of `list`, in order; none when it is no array.
std::vector<std::shared_ptr<ZUVTreasureModel>> snatchTreasures(const Json& list) {
    return ZUVReplyList::records<ZUVTreasureModel>(list, ZUVReplyList::kMostPerPage);
}

Value snatchListValue(const std::vector<std::shared_ptr<ZUVTreasureModel>>& models) {
    Value::List list;
    list.reserve(models.size());
    for (const auto& model : models) list.emplace_back(model);
    return Value(std::move(list));
}

// The result is cleared first, so a reply without a "list" array ends as an empty Value, while an
// empty array gives an empty list.
void handleAllDuobaoListdata(ZUVResult& result) {
    result.data = Value();
    const Json& data = result.dataOriginal();
    if (!data.is_object() || !JsonValue::member(data, "list").is_array()) return;
    result.data = snatchListValue(snatchTreasures(JsonValue::member(data, "list")));
}

// An object reply gives exactly two lists, running issues first and drawn ones second, so readers
// can go by position even when one is empty. The drawn ones are sorted latest first: end times
// 100, 300, 200 become 300, 200, 100. A reply that is no object gives a list with nothing in it.
void handleUserDuobaoListData(ZUVResult& result) {
    result.data = Value(Value::List{});
    const Json& data = result.dataOriginal();
    if (!data.is_object()) return;
    auto running = snatchTreasures(JsonValue::member(data, "curList"));
    auto history = snatchTreasures(JsonValue::member(data, "hisList"));
    // Stable, so issues drawn at the same time keep the server's order.
    std::stable_sort(history.begin(), history.end(),
                     [](const auto& left, const auto& right) { return left->endTime > right->endTime; });
    result.data = Value(Value::List{snatchListValue(running), snatchListValue(history)});
}

// Builds the records the past draws page shows. One element feeds two models, the issue and its
// winner. If the reply is no object, result.data stays as it was.
void handleDuobaoHistoryList(ZUVResult& result) {
    const Json& data = result.dataOriginal();
    logSnatchReply("DuobaoHistoryList", data);
    if (!data.is_object()) return;
    Value::List list;
    for (const Json& element : ZUVReplyList::leading(JsonValue::member(data, "list"), ZUVReplyList::kMostPerPage)) {
        auto model = ZUVTreasureModel::recordFromDictionary(element);
        if (!model) continue;
        // The winner's fields stand at the element's top level.
        model->winInfo = ZUVPrizeWinner::recordFromDictionary(element);
        list.emplace_back(model);
    }
    result.data = Value(std::move(list));
}

// A missing or wrongly typed "list" gives an empty Value, not an empty list; a reply that is no
// object leaves result.data untouched.
void handleUserWinList(ZUVResult& result) {
    const Json& data = result.dataOriginal();
    logSnatchReply("GetUserWinList", data);
    if (!data.is_object()) return;
    const Json& list = JsonValue::member(data, "list");
    result.data = list.is_array() ? snatchListValue(snatchTreasures(list)) : Value();
}

}  // namespace

namespace ZUVResult_SnatchTreasure {

// The transforms are looked up by these strings, so renaming a function is harmless but changing a
// string is not.
void registerSnatchTreasureResultTransforms() {
    ZUVResultTransforms::registerTransform("handleAllDuobaoListdata", handleAllDuobaoListdata);
    ZUVResultTransforms::registerTransform("handleUserDuobaoListData", handleUserDuobaoListData);
    ZUVResultTransforms::registerTransform("handleDuobaoHistoryList", handleDuobaoHistoryList);
    ZUVResultTransforms::registerTransform("handleUserWinList", handleUserWinList);
}

}  // namespace ZUVResult_SnatchTreasure
