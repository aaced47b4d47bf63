// A play-history page merged with its two detail replies as a server sent
// them, and the room of a live-room lookup: rows never multiply, every
// live row stays with a live record, a video row stays only with its own
// video, and the room is an object or nothing.
//
// Input: the "GetVideoDetailsMore" reply, the "GetBatchDataOfYzb" reply
// and the "GetYzbMemberInfo" reply, one per line.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "App/Ads/ZUVLiveRoomLookup.h"
#include "App/ViedoRegistration.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "JsonParsing.h"
#include "UI/Live/Model/ZUVLiveInfo.h"
#include "UI/PersonalCenter/Model/ZUVPlayHistoryPage.h"

namespace {

std::string_view nextLine(std::string_view& text) {
    auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    return line;
}

// A reply as the data centre keeps it, with the table's transform run.
std::shared_ptr<ZUVResult> resultOf(std::string_view text, const char* transform) {
    auto result = ZUVResult::create();
    Json parsed = JsonParsing::parse(text);
    if (parsed.is_object()) {
        result->keepReply(std::move(parsed));
    } else if (!parsed.is_discarded()) {
        result->setDataOriginal(parsed);
    }
    result->selectorAnalysis = transform;
    result->runTransform();
    return result;
}

// Ids 1 to 5 both as videos and as live rooms, and a few numbers servers
// get wrong.
std::vector<std::shared_ptr<ZUVLiveHistory>> pageRows() {
    std::vector<std::shared_ptr<ZUVLiveHistory>> rows;
    for (int64_t vid : std::initializer_list<int64_t>{1, 2, 3, 4, 5, -1, 9007199254740993}) {
        for (int32_t type : {0, 1}) {
            auto row = ZUVLiveHistory::create();
            row->vid = vid;
            row->type = type;
            rows.push_back(row);
        }
    }
    return rows;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    registerResultTransforms();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto videos = resultOf(nextLine(text), "changeVideoDetailsMoreData");
    auto lives = resultOf(nextLine(text), "");
    auto room = resultOf(text, "");

    const auto rows = pageRows();
    auto kept = ZUVPlayHistoryPage::merge(rows, videos->data, lives->dataOriginal());
    FUZZ_CHECK(kept.size() <= rows.size(), "more entries than rows");
    std::size_t liveRows = 0;
    for (const auto& row : kept) {
        if (row->type == ZUVLiveHistoryTypeLive) {
            ++liveRows;
            FUZZ_CHECK(row->infoLive != nullptr, "a live entry without its live record");
        } else {
            FUZZ_CHECK(row->infoVideo && row->infoVideo->vid == row->vid, "a video entry with another video");
        }
    }
    FUZZ_CHECK(liveRows * 2 == rows.size(), "a live row dropped");

    if (auto live = ZUVLiveRoomLookup::liveDataOf(*room)) FUZZ_CHECK(live->is_object(), "a room that is no object");
    FuzzEnvironment::finishInput();
    return 0;
}
