/*
 * Turns raw live replies into the record lists that the screens read. Each transform reads the
 * reply through dataOriginal() and writes its outcome to result.data, so an early return leaves
 * that field as it was. The hot-live reply takes one step more: its inner response, text or
 * object, is unwrapped first and then goes through analysisResponseData.
 * registerLiveResultTransforms must run before a reply can find its transform by name.
 */
#include "UI/Live/Model/ZUVResult+Live.h"

#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Network/ZUVResultTransforms.h"
#include "JsonParsing.h"
#include "JsonValue.h"
#include "Log.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/Live/Model/ZUVLiveRollPageInfo.h"
#include "UI/Live/Model/ZUVRevadudCoinTradeInfo.h"

namespace {

// The "list" array of a reply's data object; null when there is none.
const Json* listOf(const Json& data) {
    const Json& list = JsonValue::member(data, "list");
    return list.is_array() ? &list : nullptr;
}

}  // namespace

namespace ZUVResult_Live {

void changeHotLiveVideoData(ZUVResult& result) {
    const Json& data = result.dataOriginal();
    if (!data.is_object()) return;
    const Json& response = JsonValue::member(data, "response");
    if (response.is_string()) {
        const std::string& text = response.get_ref<const std::string&>();
        // Measured before parsing, so an oversized text costs no parsing work or memory.
        if (text.size() > kMaximumResponseBytes) {
            Log::warning("live rooms: the partner's reply of {} bytes is too large", text.size());
            return;
        }
        bool tooDeep = false;
        // Bad text comes back as a discarded value, tested below; tooDeep just picks the wording
        // of the warning.
        Json parsed = JsonParsing::parse(text, &tooDeep);
        if (parsed.is_discarded()) {
            Log::warning("live rooms: the partner's reply is {}", tooDeep ? "nested too deeply" : "no JSON");
            return;
        }
        analysisResponseData(result, parsed);
    } else if (response.is_object()) {
        analysisResponseData(result, response);
    }
}

void analysisResponseData(ZUVResult& result, const Json& response) {
    if (JsonValue::integerValue(JsonValue::member(response, "result")) != 1) return;
    const Json& data = JsonValue::member(response, "data");
    if (!data.is_object()) return;
    // The page limit caps how many rooms one reply can add.
    result.data = Value(ZUVReplyList::recordValues<ZUVLiveInfo>(JsonValue::member(data, "list"),
                                                                ZUVReplyList::kMostPerPage));
}

void changeHotLiveRollPageData(ZUVResult& result) {
    // Assigned without a shape check, so unlike the other transforms this one overwrites data even
    // when the reply is no array.
    result.data = ZUVReplyList::recordsData<ZUVLiveRollPageInfo>(result.dataOriginal(), ZUVReplyList::kMostInCarousel);
}

void changeHotLiveFollowsData(ZUVResult& result) {
    const Json* list = listOf(result.dataOriginal());
    // An empty array passes this test and gives an empty list; without an array data stays unset.
    if (!list) return;
    Value::List anchors;
    for (auto& anchor : ZUVReplyList::records<ZUVLiveFollowsInfo>(*list, ZUVReplyList::kMostPerPage)) {
        // The list is the user's own follows, whatever an entry says.
        anchor->isfocus = true;
        anchors.emplace_back(std::move(anchor));
    }
    Log::debug("followed anchors: {}", anchors.size());
    result.data = Value(std::move(anchors));
}

void changeGoldCoinExchangeList(ZUVResult& result) {
    const Json& data = result.dataOriginal();
    // Dumping the whole reply is costly, hence the level check first. The replace handler keeps
    // invalid UTF-8 from throwing.
    if (Log::isEnabled(LogLevel::Debug))
        Log::debug("======{}", data.dump(-1, ' ', false, Json::error_handler_t::replace));
    const Json* list = listOf(data);
    if (!list) return;
    Value::List records;
    for (auto& item : ZUVReplyList::records<ZUVRevadudCoinTradeInfo>(*list, ZUVReplyList::kMostPerPage)) {
        // An item that pays or gives a negative amount is no exchange anyone can make.
        if (item->yzbcoin < 0 || item->biAmount < 0) continue;
        // Overrides any selection in the reply. With yzbcoin -5, 10 and 20 the first is skipped,
        // 10 finds the list empty and is selected, and 20 is not.
        item->isSelectedInfo = records.empty();
        records.emplace_back(std::move(item));
    }
    result.data = Value(std::move(records));
}

void registerLiveResultTransforms() {
    // The names are lookup keys and must match the API table's spelling.
    ZUVResultTransforms::registerTransform("changeHotLiveVideoData", changeHotLiveVideoData);
    ZUVResultTransforms::registerTransform("changeHotLiveRollPageData", changeHotLiveRollPageData);
    ZUVResultTransforms::registerTransform("changeHotLiveFollowsData", changeHotLiveFollowsData);
    ZUVResultTransforms::registerTransform("changeGoldCoinExchangeList", changeGoldCoinExchangeList);
}

}  // namespace ZUVResult_Live
