// Run state the features share: the follow-feed date, the videos deleted
// in this run, the report of the failed-call counters, the live partner's
// sign-in data and the ad placeholders.
#include "DataCenter/FileService/ZUVFileService.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSUserDefaults.h"
#include "UI/Live/Model/ZUVOneLiveSignInfo.h"

namespace {

constexpr const char* kRunStateFollowDateKey = "_key_dateUpdateFollowDynamic";
constexpr const char* kRunStateDeletedVideoTip = "该视频已删除";
constexpr const char* kRunStateFailedCallsEvent = "e3042";
constexpr const char* kRunStateLiveSignKey = "YzbLoginSign";
constexpr uint32_t kRunStateAdHolderColor = 0xF7F7F7;
constexpr uint32_t kRunStateAdHolderPlayEndColor = 0x666666;

// The presenter lives outside the manager because the toast functions are static and have no
// mutex_ to use; this mutex guards the presenter alone.
struct ErrorToastSlot {
    std::mutex mutex;
    ZUVDataManager::ErrorToastPresenter presenter;
};

// The slot is built on the first call, and the language makes that initialisation thread-safe, so
// a presenter may be installed before any manager exists.
ErrorToastSlot& errorToastSlot() {
    static ErrorToastSlot slot;
    return slot;
}

// A one-point image of the colour, as the ad slots stretch it.
UIImagePtr onePointImage(uint32_t rgbHex) {
    return UIImage::imageFilledWithColor(UIColor_Extend::colorWithRGBHex(rgbHex), CGSizeMake(1, 1), 1);
}

}  // namespace

std::optional<double> ZUVDataManager::dateUpdateFollowDynamic() {
    return NSUserDefaults::standardUserDefaults()->dateForKey(kRunStateFollowDateKey);
}

// An empty date removes the stored key instead of writing a placeholder value.
void ZUVDataManager::setDateUpdateFollowDynamic(const std::optional<double>& date) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (date) defaults->setDate(*date, kRunStateFollowDateKey);
    else defaults->removeObjectForKey(kRunStateFollowDateKey);
    defaults->synchronize();
}

void ZUVDataManager::addDeleteVid(int64_t vid) {
    std::lock_guard lock(mutex_);
    deleteVids_.insert(vid);
}

// The answer is copied out and the lock released before the toast is shown. The presenter is
// outside code and could call back into the manager, which would deadlock on the non-recursive
// mutex_.
bool ZUVDataManager::checkDeleteVid(int64_t vid, bool tip) {
    bool deleted;
    {
        std::lock_guard lock(mutex_);
        deleted = deleteVids_.contains(vid);
    }
    if (deleted && tip) showErrorToast(kRunStateDeletedVideoTip);
    return deleted;
}

void ZUVDataManager::setErrorToastPresenter(ErrorToastPresenter presenter) {
    auto& slot = errorToastSlot();
    std::lock_guard lock(slot.mutex);
    slot.presenter = std::move(presenter);
}

// The presenter is copied under the slot's lock and called after it is released, so a presenter
// may itself show a toast or install another one. A call that has already taken its copy still
// uses the old presenter after a replacement.
void ZUVDataManager::showErrorToast(const std::string& status) {
    ErrorToastPresenter presenter;
    {
        auto& slot = errorToastSlot();
        std::lock_guard lock(slot.mutex);
        presenter = slot.presenter;
    }
    if (presenter) presenter(status);
    else Log::info("error toast with no presenter: {}", status);
}

void ZUVDataManager::saveNetFailedAPIInfo(const Json& info) { ZUVFileService::saveNetFailedAPIInfo(info); }

// The report is built from the file, not from the counters in memory, so counts whose delayed save
// has not run yet wait for a later report. A failed send changes neither the file nor the
// counters, and the next call sends them again.
void ZUVDataManager::reportFailAPIINfoToServe() {
    auto saved = ZUVFileService::readNetFailAPIInfoFromFile();
    if (!saved || !saved->is_object() || saved->empty()) return;
    Json reported = *saved;
    // The callback keeps the exact counts that were sent, because the counters may have grown by
    // the time the answer comes. The file is cleared even if the manager is gone; only the
    // subtraction needs it alive.
    ZUVStatisticData::defaltStat()->trackEventExcuteResult(
        kRunStateFailedCallsEvent, std::nullopt, reported, [weak = weakSelf(), reported](bool succeeded) {
            if (!succeeded) return;
            ZUVFileService::clearApiNetFailedFile();
            if (auto self = weak.lock()) self->takeOutReportedCounts(reported);
        });
}

// Subtracts what was sent instead of clearing everything, so failures counted during the send
// survive. With 5 in memory and 3 reported, 2 stay; with 3 and 3 the key is erased.
void ZUVDataManager::takeOutReportedCounts(const Json& reported) {
    {
        std::lock_guard lock(mutex_);
        // Counters not yet loaded will find the file gone.
        if (!apiFailedInfo_) return;
        Json& counters = *apiFailedInfo_;
        for (const auto& [key, count] : reported.items()) {
            auto found = counters.find(key);
            if (found == counters.end()) continue;
            // The subtraction is signed so that a report larger than the counter gives a negative
            // number and erases the key, where unsigned arithmetic would wrap to a huge count.
            int64_t left = JsonValue::integerValue(*found) - JsonValue::integerValue(count);
            if (left > 0) *found = static_cast<uint64_t>(left);
            else counters.erase(found);
        }
    }
    // The report removed the file; what was counted since goes back into it.
    failedCountsSave_->schedule();
}

// A failed first call (again false) is repeated once through retryGetSignInfo, which passes true;
// a failure of that second call ends the chain. The asking user's id is captured so the reply can
// be matched with whoever is signed in when it arrives.
void ZUVDataManager::getThroughYiLiveUserSignInfoIsAgain(bool again) {
    const uint64_t askedFor = userId();
    Json parameters = {{"myuid", askedFor}};
    AddLoginToken(parameters);
    getDataFromKey(kRunStateLiveSignKey, parameters,
                   [weak = weakSelf(), askedFor, again](bool success, const std::shared_ptr<ZUVResult>& result,
                                                        const std::shared_ptr<NSError>&) {
                       auto self = weak.lock();
                       // Another user signed in meanwhile: the data is not theirs.
                       if (!self || self->userId() != askedFor) return;
                       // The first flag says the exchange completed, the second that the result
                       // itself reports success; both are needed before the data is used.
                       if (success && result->success) self->handleSignInfo(result->dataOriginal());
                       else if (!again) self->retryGetSignInfo();
                   });
}

// A reply that is not an object leaves the data already held in place.
void ZUVDataManager::handleSignInfo(const Json& info) {
    if (!info.is_object()) return;
    Log::debug("live partner sign-in data received for {}", userId());
    setOneLiveSignInfo(ZUVOneLiveSignInfo::recordFromDictionary(info));
}

void ZUVDataManager::retryGetSignInfo() { getThroughYiLiveUserSignInfoIsAgain(true); }

// The caller gets shared ownership, so its object stays alive when setOneLiveSignInfo replaces the
// one held.
std::shared_ptr<ZUVOneLiveSignInfo> ZUVDataManager::oneLiveSignInfo() const {
    std::lock_guard lock(mutex_);
    return oneLiveSignInfo_;
}

void ZUVDataManager::setOneLiveSignInfo(std::shared_ptr<ZUVOneLiveSignInfo> signInfo) {
    std::lock_guard lock(mutex_);
    oneLiveSignInfo_ = std::move(signInfo);
}

// The check and the creation share one lock, so threads asking at the same time get the same
// image.
UIImagePtr ZUVDataManager::imageAdHolder() {
    std::lock_guard lock(mutex_);
    if (!imageAdHolder_) imageAdHolder_ = onePointImage(kRunStateAdHolderColor);
    return imageAdHolder_;
}

UIImagePtr ZUVDataManager::imageAdHolderPlayEnd() {
    std::lock_guard lock(mutex_);
    if (!imageAdHolderPlayEnd_) imageAdHolderPlayEnd_ = onePointImage(kRunStateAdHolderPlayEndColor);
    return imageAdHolderPlayEnd_;
}
