// The bid exchange and the acceptance of its answer.
#include "App/Ads/ZUVTouTiaoManager.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "Clock.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DispatchQueue.h"
#include "Log.h"
#include "NSRunLoop.h"
#include "NSURL.h"
#include "Settings.h"
#include "URLError.h"
#include "URLRequest.h"
#include "URLSession.h"

namespace {

// One bid in flight: it ends once, by its reply or by the deadline, which
// bounds the whole exchange (the request's own time-out only bounds each
// silence, so a trickling reply could outlast it).
class BidExchange : public std::enable_shared_from_this<BidExchange> {
public:
    BidExchange(std::string endpoint, ZUVTouTiaoManager::Completion completion)
        : endpoint_(std::move(endpoint)), completion_(std::move(completion)) {}

    // Needs an object owned by a shared_ptr. The two callbacks hold that pointer, which keeps the
    // exchange alive after getTouTiaoAdCompletion has let go of it; finish drops the task and the
    // timer, and with them what ties the exchange to itself.
    void start(URLRequest request) {
        auto self = shared_from_this();
        task_ = URLSession::shared()->dataTaskWithRequest(
            std::move(request), [self](const std::string& data, const std::optional<URLResponse>& response,
                                       const std::shared_ptr<NSError>& error) { self->replied(data, response, error); });
        deadline_ = NSRunLoop::mainRunLoop().schedule(Clock::monotonicTime() + ZUVTouTiaoManager::kBidTimeout,
                                                      RunLoopMode::Common, [self] { self->timedOut(); });
        // Resumed last, when task_ and deadline_ are both stored, so that finish has them to clear
        // however early the reply comes.
        task_->resume();
    }

private:
    // The first failure decides the outcome: transport error, then status, then body. A missing
    // response counts as status 0 and fails the range test like a 302 does, while any 2xx goes on
    // to the parser.
    void replied(const std::string& data, const std::optional<URLResponse>& response,
                 const std::shared_ptr<NSError>& error) {
        if (done_) return;
        if (error) return finish(nullptr, error);
        int64_t status = response ? response->statusCode : 0;
        if (status < 200 || status > 299) return finish(nullptr, URLError::makeHTTPStatus(status, endpoint_, ""));
        std::shared_ptr<NSError> parseError;
        auto wonAd = ZUVTouTiaoManager::adinfoFromReplyBody(data, endpoint_, &parseError);
        // Both can be null here: a well-formed answer without an acceptable ad is no error, so the
        // completion gets neither an ad nor a reason.
        finish(wonAd, parseError);
    }

    void timedOut() {
        if (done_) return;
        // A copy, because finish resets task_. The cancel comes after finish, so a reply that the
        // cancel itself brings about finds done_ set and is ignored.
        auto task = task_;
        finish(nullptr, URLError::make(URLErrorKind::TimedOut, endpoint_, "the ad partner did not answer in time"));
        if (task) task->cancel();
    }

    // Callers check done_ first; this sets it before anything else. The completion is moved out
    // and called last, when the exchange holds no task, timer or callback any more, so it may
    // start another bid.
    void finish(const std::shared_ptr<ZUVLaunchAdInfo>& wonAd, const std::shared_ptr<NSError>& error) {
        done_ = true;
        if (deadline_) NSRunLoop::mainRunLoop().cancel(deadline_);
        deadline_.reset();
        task_.reset();
        if (error) Log::info("ad-partner bid: no ad ({})", error->localizedDescription());
        auto completion = std::move(completion_);
        completion_ = nullptr;
        if (completion) completion(wonAd, error);
    }

    std::string endpoint_;
    ZUVTouTiaoManager::Completion completion_;
    std::shared_ptr<URLSessionDataTask> task_;
    RunLoopTimerHandle deadline_;
    bool done_ = false;
};

bool acceptedInteraction(ad::InteractionType type) {
    return type == ad::NoInteraction || type == ad::Surfing || type == ad::InApp;
}

// Clamped while still 64 bits wide, so the narrowing cannot wrap: 1 becomes 3, 5 stays 5, and
// 3000000000 becomes 2147483647.
int32_t partnerShowTime() {
    int64_t seconds = ZUVDataManager::sharedDataManager()->showToutiaoAdTime();
    seconds = std::clamp<int64_t>(seconds, ZUVTouTiaoManager::kShortestPartnerShowTime,
                                  std::numeric_limits<int32_t>::max());
    return static_cast<int32_t>(seconds);
}

}  // namespace

void ZUVTouTiaoManager::getTouTiaoAdCompletion(Completion completion) {
    std::string endpoint = Settings::sharedSettings()->secret(SettingsKey::adPartnerEndpoint);
    auto url = NSURL::URLWithString(endpoint);
    if (!url) {
        auto error = URLError::make(URLErrorKind::BadURL, endpoint, "no ad-partner endpoint");
        // Queued rather than called directly, so the completion runs after this function has
        // returned here too, as it does for a real exchange.
        DispatchQueue::main()->async([completion = std::move(completion), error] {
            if (completion) completion(nullptr, error);
        });
        return;
    }
    // No cookie and no signature: the partner knows neither. The session
    // refuses plain HTTP to anything but loopback.
    URLRequest request(*url, URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kBidTimeout);
    request.httpMethod = "POST";
    request.setValueForHTTPHeaderField(kBidContentType, "Content-Type");
    request.body = HTTPBody(getBidRequest().SerializeAsString());
    std::make_shared<BidExchange>(endpoint, std::move(completion))->start(std::move(request));
}

// Writes *error only when parsing fails and never clears it, so the caller must pass a null
// pointer value in to tell a bad reply from one without a usable ad. The error argument itself may
// be null.
std::shared_ptr<ZUVLaunchAdInfo> ZUVTouTiaoManager::adinfoFromReplyBody(const std::string& body,
                                                                        const std::string& endpoint,
                                                                        std::shared_ptr<NSError>* error) {
    ad::BidResponse response;
    // Parsed partially first so a missing required field is our error to
    // report, not a library log line.
    if (!response.ParsePartialFromString(body) || !response.IsInitialized()) {
        if (error) *error = URLError::make(URLErrorKind::CannotParseResponse, endpoint, "not a bid response");
        return nullptr;
    }
    return adinfoFromBidResponse(response);
}

std::shared_ptr<ZUVLaunchAdInfo> ZUVTouTiaoManager::adinfoFromBidResponse(const ad::BidResponse& response) {
    // Only the partner's first choice counts, even when a later ad would do.
    if (response.ads_size() == 0) return nullptr;
    const ad::MaterialMeta& creative = response.ads(0).creative();
    if (creative.creativetype() != ad::Image || !acceptedInteraction(creative.interactiontype())) return nullptr;

    auto adInfo = ZUVLaunchAdInfo::create();
    adInfo->isTouTiaoAd = true;
    // Every accepted interaction gets the web page type, NoInteraction included; what a tap can
    // open then rests on the target address copied below.
    adInfo->kpAdType = ZUVLaunchAdTypeWebPage;
    adInfo->kpAdShowTime = partnerShowTime();
    adInfo->kpAdImgUrl = creative.image().url();
    adInfo->kpAdGoUrl = creative.targeturl();
    adInfo->showUrls.assign(creative.showurl().begin(), creative.showurl().end());
    adInfo->clickUrls.assign(creative.clickurl().begin(), creative.clickurl().end());
    // Taken from the response as a whole, not from the chosen ad, so it names the exchange that
    // won the picture.
    adInfo->requestId = response.requestid();
    return adInfo;
}
