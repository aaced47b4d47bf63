/*
 * Answers how many downloads the viewer has left today and spends one in the same request.
 */
#include "DownloadReplies.h"

#include <algorithm>

#include "DevServerReplies.h"
#include "ServiceCalendar.h"

namespace DownloadReplies {

Json downCountAvailable(const ReplyContext& context) {
    if (context.viewer == 0) return {{"errcode", kNotSignedIn}, {"errmsg", "请先登录"}, {"data", nullptr}};
    const int64_t day = ServiceCalendar::dayOf(context.now);
    // Read before this ask is counted: with 2 downloads already counted, the answer is 3 and the
    // count then becomes 3.
    const int64_t available = std::max<int64_t>(0, kDailyDownloads - context.catalogue.downloadsOn(context.viewer, day));
    if (available > 0) context.catalogue.countDownload(context.viewer, day);
    return DevServerReplies::success({{"cntMax", kDailyDownloads}, {"cntAvailable", available}});
}

void registerReplies(ReplyTable& table) { table.add("GetDownCountAvailable", downCountAvailable); }

}  // namespace DownloadReplies
