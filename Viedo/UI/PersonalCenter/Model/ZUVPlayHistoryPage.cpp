/*
 * Completes a page of play history in two steps. First the rows' ids are split into live and video
 * ids and written as text for the detail requests; later merge attaches the replies to the same
 * row objects. Merge works on lists of the usable reply entries and removes each one it hands out,
 * so an entry serves one row at most.
 */
#include "UI/PersonalCenter/Model/ZUVPlayHistoryPage.h"

#include <list>

#include "App/Ads/ZUVLiveRoomLookup.h"
#include "DataCenter/DB/ZUVLiveHistory.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "JsonValue.h"
#include "UI/Live/Model/ZUVLiveInfo.h"

namespace ZUVPlayHistoryPage {

Ids idsOf(const std::vector<std::shared_ptr<ZUVLiveHistory>>& rows) {
    Ids ids;
    for (const auto& row : rows) {
        // Null rows are skipped here and in merge alike.
        if (!row) continue;
        (row->type == ZUVLiveHistoryTypeLive ? ids.lives : ids.videos).push_back(row->vid);
    }
    return ids;
}

// No ids give "[]".
std::string idListText(const std::vector<int64_t>& ids) {
    std::string text = "[";
    for (std::size_t index = 0; index < ids.size(); ++index) {
        if (index > 0) text += ',';
        text += std::to_string(ids[index]);
    }
    return text + "]";
}

std::shared_ptr<ZUVLiveInfo> liveInfoOf(const Json& entry) {
    auto live = ZUVLiveInfo::create();
    live->memberid = JsonValue::stringValue(JsonValue::member(entry, "memberid"));
    live->isfocus = JsonValue::integerValue(JsonValue::member(entry, "isfocus")) == 1;
    live->status = static_cast<int32_t>(JsonValue::integerValue(JsonValue::member(entry, "status")));
    return live;
}

namespace {

// The pointers refer into `lives`, which must outlive the list; merge uses them only within its
// own call.
std::list<const Json*> liveEntries(const Json& lives) {
    std::list<const Json*> entries;
    if (!lives.is_array()) return entries;
    for (const Json& entry : lives)
        if (entry.is_object()) entries.push_back(&entry);
    return entries;
}

std::list<std::shared_ptr<ZUVViedoInfo>> videoRecords(const Value& videos) {
    std::list<std::shared_ptr<ZUVViedoInfo>> records;
    if (!videos.isList()) return records;
    for (const Value& item : videos.list())
        if (auto video = item.objectAs<ZUVViedoInfo>()) records.push_back(std::move(video));
    return records;
}

// Takes the first entry naming `vid` out of `entries`.
const Json* takeLiveEntry(std::list<const Json*>& entries, int64_t vid) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // A "memberid" that gives no number matches no row, and the search goes on.
        auto memberid = ZUVLiveRoomLookup::memberIdNumber(JsonValue::stringValue(JsonValue::member(**it, "memberid")));
        if (!memberid || *memberid != vid) continue;
        const Json* entry = *it;
        entries.erase(it);
        return entry;
    }
    return nullptr;
}

std::shared_ptr<ZUVViedoInfo> takeVideo(std::list<std::shared_ptr<ZUVViedoInfo>>& records, int64_t vid) {
    for (auto it = records.begin(); it != records.end(); ++it) {
        if ((*it)->vid != vid) continue;
        // The record is moved out before its node is erased, which would otherwise destroy the
        // pointer.
        auto video = std::move(*it);
        records.erase(it);
        return video;
    }
    return nullptr;
}

}  // namespace

// Changes the given rows themselves and returns those that stay. With live 5, video 7 and video 8
// as rows and only video 7 in `videos`, the result is live 5 and video 7. Two rows of video 7 need
// two records; with one, the second row is dropped.
std::vector<std::shared_ptr<ZUVLiveHistory>> merge(const std::vector<std::shared_ptr<ZUVLiveHistory>>& rows,
                                                   const Value& videos, const Json& lives) {
    auto entries = liveEntries(lives);
    auto records = videoRecords(videos);
    std::vector<std::shared_ptr<ZUVLiveHistory>> kept;
    for (const auto& row : rows) {
        if (!row) continue;
        if (row->type == ZUVLiveHistoryTypeLive) {
            const Json* entry = takeLiveEntry(entries, row->vid);
            // Without an entry the row gets an empty record, so details from an earlier merge
            // don't linger.
            row->infoLive = entry ? liveInfoOf(*entry) : ZUVLiveInfo::create();
            kept.push_back(row);
            continue;
        }
        if (auto video = takeVideo(records, row->vid)) {
            row->infoVideo = std::move(video);
            kept.push_back(row);
        }
    }
    return kept;
}

}  // namespace ZUVPlayHistoryPage
