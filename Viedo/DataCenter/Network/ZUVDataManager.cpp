/*
 * Turns an API key into a server request and keeps the video blacklist and failed-call counters
 * that outlive a run. A keyed call looks up its table entry, adds the user's id, sends a GET or
 * POST, then runs the transform, the caller's completion and any follow-up events in that order.
 * Statistics, ad tracking and uploads bypass the table and go straight to the client. Blacklist
 * and counters change under one mutex, and each change schedules a delayed save that takes its own
 * snapshot. The API table is set during initialisation and read without a lock afterwards.
 */
#include "DataCenter/Network/ZUVDataManager.h"

#include <cmath>

#include "DataCenter/FileService/ZUVFileService.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestConfigTable.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVBaseClient.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "HTTPReplyReader.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSBundle.h"
#include "PropertyList.h"
#include "SingletonRegistry.h"

namespace {

constexpr const char* kStatisticsPath = "/Statistics";
constexpr const char* kAvatarPath = "/UserChangeImg";
constexpr const char* kBackgroundPath = "/UserChangeBackgroundImg";
// Calls whose replies carry the live partner's sign-in data: never logged.
constexpr std::string_view kPrivateReplyKey = "YzbLoginSign";

}  // namespace

std::shared_ptr<ZUVDataManager> ZUVDataManager::sharedDataManager() {
    return SingletonRegistry::shared<ZUVDataManager>();
}

std::string ZUVDataManager::requestConfigPath() {
    return NSBundle::mainBundle()->pathForResource(kRequestConfigResource, "plist");
}

// Uses the same path function as init, so the table read ahead is the one init then takes.
void ZUVDataManager::readRequestConfigAhead() {
    RequestConfigTable::readAhead(requestConfigPath());
}

// The stored blacklist is loaded before the object is shared, which is why it is filled without
// the lock. A missing file or one that is not an array leaves the list empty and does not fail
// initialisation.
bool ZUVDataManager::init() {
    if (!NSObject::init()) return false;
    requestConfig_ = RequestConfigTable::take(requestConfigPath());
    auto blackList = PropertyList::readFile(ZUVFileService::getDocumentPathWithFileName(kVideoBlackListFileName));
    if (blackList && blackList->is_array()) {
        videoBlackList_ = *blackList;
        for (const Json& entry : videoBlackList_) noteBlockedVideo(entry);
    }
    // The manager owns both delayed actions, so they hold it weakly; a strong capture would form a
    // cycle and keep it alive for good.
    blackListSave_ = std::make_unique<DebouncedAction>(kSaveDelay, [weak = weakSelf()] {
        if (auto self = weak.lock()) self->saveVideoBlackList();
    });
    failedCountsSave_ = std::make_unique<DebouncedAction>(kSaveDelay, [weak = weakSelf()] {
        if (auto self = weak.lock()) self->saveNetFailedAPIInfo(self->apiFailedInfo());
    });
    return true;
}

// A missing table, an unknown key and an entry that is not an object all give nullopt, so callers
// have one failure to handle.
std::optional<RequestConfigEntry> ZUVDataManager::requestConfigEntry(const std::string& key) const {
    auto found = requestConfig_.is_object() ? requestConfig_.find(key) : requestConfig_.end();
    if (found == requestConfig_.end() || !found->is_object()) return std::nullopt;
    return RequestConfigEntry::fromDictionary(*found);
}

// Works on a copy and overwrites any "myuid" the caller passed: for user 9, {"vid":5,"myuid":1}
// becomes {"vid":5,"myuid":9}. Parameters that are not an object become one holding only "myuid".
Json ZUVDataManager::withMyUid(const Json& parameters) {
    Json copy = parameters.is_object() ? parameters : Json::object();
    auto myself = ZUVPersonInfo::getMyself();
    copy["myuid"] = myself ? myself->uid : int64_t{0};
    return copy;
}

void ZUVDataManager::getDataFromKey(const std::string& key, const Json& parameters,
                                    ZUVRequestCompletion completion) {
    auto entry = requestConfigEntry(key);
    if (!entry) {
        // The completion is still called for an unknown key, so a caller waiting for its answer is
        // not left hanging.
        ZUVBaseClient::completeWithoutSending(std::move(completion), ZUVDataManagerErrorUnknownAPIKey,
                                              "unknown API key: " + key);
        return;
    }
    auto client = ZUVBaseClient::create();
    // Set before the request goes out, so the transform is in place when the reply handler runs
    // it.
    client->result()->selectorAnalysis = entry->selector;
    client->logsReply = key != kPrivateReplyKey;
    bool post = entry->post;
    // The reply arrives after this function has returned, when the caller's reference may be dead,
    // so the handler keeps its own copy. It is taken without the added "myuid", as the follow-up
    // works from what the caller passed.
    Json callerParameters = parameters;
    auto answered = [key, post, callerParameters, completion = std::move(completion)](
                        bool exchanged, const std::shared_ptr<ZUVResult>& result,
                        const std::shared_ptr<NSError>& error) {
        // Also after a transport failure: a transform copes with a result
        // that holds no reply.
        result->runTransform();
        // The transform has already run, so the caller sees the finished result, and the follow-up
        // comes after the caller has handled it. The follow-up needs a GET, a completed exchange
        // and a successful result; a POST under the same key triggers none.
        if (completion) completion(exchanged, result, error);
        if (!post && exchanged && result->success) runGetExtras(key, callerParameters);
    };
    std::string url = BuildApiUrl(entry->url);
    if (post) client->requestPostDataFromUrl(url, withMyUid(parameters), std::move(answered));
    else client->requestDataFromUrl(url, withMyUid(parameters), std::move(answered));
}

// Only four keys have a follow-up. The two video keys record an event with the video id as text,
// and the two follow keys post one shared notification whose flag is true for "FollowUser" and
// false for "UnFollowUser". Without a "uid" nothing is posted, as observers could not tell whom it
// concerns.
void ZUVDataManager::runGetExtras(const std::string& key, const Json& callerParameters) {
    if (key == "VideoFavor" || key == "LikeVideo") {
        std::string vid = std::to_string(JsonValue::integerValue(JsonValue::member(callerParameters, "vid")));
        ZUVStatisticData::defaltStat()->trackEvent(key == "VideoFavor" ? "e3008" : "e3021", vid);
    } else if ((key == "FollowUser" || key == "UnFollowUser") && callerParameters.is_object() &&
               callerParameters.contains("uid")) {
        PostNotification(KeyNotification_FollowUnFollow, {{KeyInfo_Uid, Value(callerParameters["uid"])},
                                                          {KeyInfo_IsFollow, Value(key == "FollowUser")}});
    }
}

// Only the address of the table entry is used. There is no completion, so an unknown key ends the
// call silently.
void ZUVDataManager::getDataSynFromKey(const std::string& key, const Json& parameters, const std::string& crashlog) {
    auto entry = requestConfigEntry(key);
    if (!entry) return;
    ZUVBaseClient::create()->requestCrashLogSynRequestUrl(BuildApiUrl(entry->url), withMyUid(parameters), crashlog);
}

void ZUVDataManager::reportCrashLog(const Json& parameters, ZUVRequestCompletion completion) {
    getDataFromKey("ReportCrashLogLate", parameters, std::move(completion));
}

void ZUVDataManager::reportCrashLogSyn(const Json& parameters, const std::string& crashlog) {
    getDataSynFromKey("ReportCrashLog", parameters, crashlog);
}

// The parameters are already part of the address, so none are handed to the client. Going around
// the table also means no transform and no follow-up.
void ZUVDataManager::reportTalkingData(const Json& parameters, ZUVRequestCompletion completion) {
    std::string url = BuildApiUrlWithSortedQuery(kStatisticsPath, withMyUid(parameters));
    ZUVBaseClient::create()->requestDataFromUrl(url, nullptr, std::move(completion));
}

// The address is used as given and the user's id is not added. The call brings its own request
// builder, which is why the timeout has to be set here, and its own reply reader.
void ZUVDataManager::reportTouTiaoAdStatisticsAboutWithUrl(const std::string& url, ZUVRequestCompletion completion) {
    auto builder = HTTPRequestBuilder::create();
    builder->timeoutInterval = ZUVBaseClient::kRequestTimeout;
    ZUVBaseClient::create()->requestDataFromUrl(url, nullptr, std::move(completion), std::move(builder),
                                                HTTPReplyReader::create());
}

// The path is settled before anything is sent, and an unknown type returns early, so a null path
// never reaches BuildApiUrl.
void ZUVDataManager::postFileType(int64_t type, const Json& parameters,
                                  const std::vector<std::shared_ptr<ZUVUploadFile>>& files,
                                  ZUVRequestCompletion completion) {
    const char* path = nullptr;
    if (type == ZUVUploadImageAvatar) path = kAvatarPath;
    else if (type == ZUVUploadImageBackground) path = kBackgroundPath;
    else {
        ZUVBaseClient::completeWithoutSending(std::move(completion), ZUVDataManagerErrorUnknownUploadType,
                                              "unknown upload type: " + std::to_string(type));
        return;
    }
    ZUVBaseClient::create()->requestPostDataFromUrlFiles(BuildApiUrl(path), withMyUid(parameters), files,
                                                         std::move(completion));
}

Json ZUVDataManager::videoBlackList() const {
    std::lock_guard lock(mutex_);
    return videoBlackList_;
}

// Asks the id set instead of walking the JSON list, so the cost does not grow with the list.
bool ZUVDataManager::isVideoInBlackList(int64_t vid) const {
    std::lock_guard lock(mutex_);
    return blockedVideoIds_.count(vid) > 0;
}

// Whole numbers are taken in any JSON form: 7 and 7.0 both block id 7, while 7.5, text and other
// types are skipped. Unsigned is tested first because the integer test is true for unsigned values
// as well.
void ZUVDataManager::noteBlockedVideo(const Json& entry) {
    // The ids a number in the stored list equals as JSON compares numbers.
    if (entry.is_number_unsigned()) {
        blockedVideoIds_.insert(static_cast<int64_t>(entry.get<uint64_t>()));
    } else if (entry.is_number_integer()) {
        blockedVideoIds_.insert(entry.get<int64_t>());
    } else if (entry.is_number_float()) {
        // The conversion to an integer is undefined for NaN, infinity or values out of range, so
        // these are ruled out first. The bound lies just under the largest signed 64-bit value,
        // about 9.22e18.
        double value = entry.get<double>();
        if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.2e18)
            blockedVideoIds_.insert(static_cast<int64_t>(value));
    }
}

// List and id set change under one lock, so a lookup never sees them disagree. Blocking an id
// again adds another list element but leaves the set as it was. The save is scheduled after the
// lock is released, since saving takes it again.
void ZUVDataManager::addVideoBlackList(int64_t vid) {
    {
        std::lock_guard lock(mutex_);
        videoBlackList_.push_back(vid);
        blockedVideoIds_.insert(vid);
    }
    blackListSave_->schedule();
}

// Writes a copy obtained through videoBlackList, so the lock is not held during file access. A
// failed write is only logged; the list in memory stays and goes out with the next save.
void ZUVDataManager::saveVideoBlackList() {
    std::string path = ZUVFileService::getDocumentPathWithFileName(kVideoBlackListFileName);
    if (!PropertyList::writeFile(path, videoBlackList())) Log::error("视频黑名单保存失败");
}

uint64_t ZUVDataManager::userId() const {
    auto myself = ZUVPersonInfo::getMyself();
    return myself ? static_cast<uint64_t>(myself->uid) : 0;
}

// The caller must hold mutex_ and use the reference only while holding it. The first use reads the
// saved file, or starts with an empty object when there is none or it cannot be read. Until then
// the optional stays empty, which takeOutReportedCounts uses to tell that nothing was loaded.
Json& ZUVDataManager::apiFailedInfoLocked() {
    if (!apiFailedInfo_) {
        auto saved = ZUVFileService::existUnfectchAPIFailedFile() ? ZUVFileService::readNetFailAPIInfoFromFile()
                                                                  : std::nullopt;
        apiFailedInfo_ = saved ? *saved : Json::object();
    }
    return *apiFailedInfo_;
}

// Returns a copy, so the delayed save can write it without holding the lock. It may read the file
// on first use.
Json ZUVDataManager::apiFailedInfo() {
    std::lock_guard lock(mutex_);
    return apiFailedInfoLocked();
}

// No key at all counts nothing, unlike a null-like text, which is counted under "".
void ZUVDataManager::updateApiNetFailedCount(const std::optional<std::string>& key) {
    if (!key) return;
    std::string name = NSNull_m::replaceNull(*key, "");
    {
        std::lock_guard lock(mutex_);
        Json& counters = apiFailedInfoLocked();
        auto found = counters.find(name);
        // A path not seen before starts from 0, so its first failure stores 1 and the next one 2,
        // on top of what earlier runs saved.
        uint64_t count = found == counters.end() ? 0 : static_cast<uint64_t>(JsonValue::integerValue(*found));
        counters[name] = count + 1;
    }
    failedCountsSave_->schedule();
}
