/*
 * Mixes a reply's feed ads among its videos on the global queue, then hops to the main queue and
 * hands the finished rows to `done`. The reply, videos and callback are moved into the task, so no
 * argument has to outlive the call.
 */
#include "UI/Home/Rows/ZUVVideoRowsAds.h"

#include "App/Ads/ZUVResult+Ads.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DispatchQueue.h"

namespace ZUVVideoRowsAds {

void mixAdsOffMain(std::shared_ptr<ZUVResult> result, Value::List videos, uint64_t area,
                   std::function<void(Value::List rows, bool replyHadVideos)> done) {
    DispatchQueue::global()->async([result = std::move(result), videos = std::move(videos), area,
                                    done = std::move(done)]() mutable {
        // Taken from the videos alone, since the mixed rows can hold ads too and would not tell.
        const bool replyHadVideos = !videos.empty();
        Value::List rows = ZUVResult_Ads::getDataForAdinfoFromList(*result, videos, area);
        DispatchQueue::main()->async([rows = std::move(rows), replyHadVideos, done = std::move(done)]() mutable {
            done(std::move(rows), replyHadVideos);
        });
    });
}

}  // namespace ZUVVideoRowsAds
