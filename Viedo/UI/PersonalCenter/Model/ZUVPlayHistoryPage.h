#pragma once
// One page of the play history completed from the server: the rows' ids
// split by kind for the two detail requests, and the merge of their replies
// into the rows the grid shows. Replies are outside data: anything of an
// unexpected type counts as no entry, and the rows still show.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Json.h"
#include "Value.h"

class ZUVLiveHistory;
class ZUVLiveInfo;

namespace ZUVPlayHistoryPage {

// Table rows read per page.
inline constexpr int64_t kPageSize = 10;

struct Ids {
    std::vector<int64_t> videos;  // rows of any type but live, in table order
    std::vector<int64_t> lives;   // live rows, in table order
};
Ids idsOf(const std::vector<std::shared_ptr<ZUVLiveHistory>>& rows);

// "[12,34]": decimal ids joined by commas, no blanks.
std::string idListText(const std::vector<int64_t>& ids);

// The live details of one "GetBatchDataOfYzb" entry: memberid as text,
// followed when "isfocus" is 1, the status as an integer.
std::shared_ptr<ZUVLiveInfo> liveInfoOf(const Json& entry);

// The rows of the page as shown. A live row takes the first entry of
// `lives` whose "memberid" names its id (each entry serves one row), or an
// empty record; a video row takes the first record of `videos` (a list of
// ZUVViedoInfo) with its id and is dropped without one. The rows keep
// their order; the attached records replace earlier ones.
std::vector<std::shared_ptr<ZUVLiveHistory>> merge(const std::vector<std::shared_ptr<ZUVLiveHistory>>& rows,
                                                   const Value& videos, const Json& lives);

}  // namespace ZUVPlayHistoryPage
