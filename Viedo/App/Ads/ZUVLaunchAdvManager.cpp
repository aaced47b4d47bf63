#include "App/Ads/ZUVLaunchAdvManager.h"

#include <algorithm>
#include <vector>

#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DispatchQueue.h"
#include "ImageLoader.h"
#include "JsonValue.h"
#include "NSURL.h"
#include "NSUserDefaults.h"
#include "SingletonRegistry.h"

namespace {

void launchAdvStore(const std::string& key, const Json& value) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (value.is_null()) defaults->removeObjectForKey(key);
    else defaults->setObject(value, key);
    defaults->synchronize();
}

// An ad's weight: its text read as an integer, compared unsigned.
uint64_t launchAdvWeight(const Json& ad) {
    return static_cast<uint64_t>(JsonValue::integerFromText(JsonValue::stringValue(JsonValue::member(ad, "weight"))));
}

bool launchAdvListed(const Json& listed, const std::string& id) { return listed.contains(id); }

// The fetched ads that are listed, each once: a reply may hold any number
// of ads, and only these are ever shown.
Json launchAdvListedOnly(const Json& received, const Json& listed) {
    Json kept = Json::array();
    Json seen = Json::object();
    for (const Json& ad : received) {
        if (kept.size() >= listed.size()) break;
        if (!ad.is_object()) continue;
        std::string id = JsonValue::stringValue(JsonValue::member(ad, "kpAdId"));
        if (!launchAdvListed(listed, id) || seen.contains(id)) continue;
        seen[id] = true;
        kept.push_back(ad);
    }
    return kept;
}

}  // namespace

std::shared_ptr<ZUVLaunchAdvManager> ZUVLaunchAdvManager::sharedAdManager() {
    return SingletonRegistry::shared<ZUVLaunchAdvManager>();
}

Json ZUVLaunchAdvManager::arrayInfoAdids() const {
    auto ids = NSUserDefaults::standardUserDefaults()->arrayForKey(kAdIdsKey);
    return ids ? *ids : Json::array();
}
void ZUVLaunchAdvManager::setArrayInfoAdids(const Json& ids) { launchAdvStore(kAdIdsKey, ids); }

Json ZUVLaunchAdvManager::infoAds() const {
    auto ads = NSUserDefaults::standardUserDefaults()->dictionaryForKey(kAdsInfoKey);
    return ads ? *ads : Json::object();
}
void ZUVLaunchAdvManager::setInfoAds(const Json& ads) { launchAdvStore(kAdsInfoKey, ads); }

std::optional<std::string> ZUVLaunchAdvManager::currentAdid() const {
    return NSUserDefaults::standardUserDefaults()->stringForKey(kCurrentAdIdKey);
}
void ZUVLaunchAdvManager::setCurrentAdid(const std::optional<std::string>& adid) {
    launchAdvStore(kCurrentAdIdKey, adid ? Json(*adid) : Json());
}

std::optional<double> ZUVLaunchAdvManager::currentAdDate() const {
    return NSUserDefaults::standardUserDefaults()->dateForKey(kAdDateKey);
}
void ZUVLaunchAdvManager::setCurrentAdDate(const std::optional<double>& date) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (date) defaults->setDate(*date, kAdDateKey);
    else defaults->removeObjectForKey(kAdDateKey);
    defaults->synchronize();
}

void ZUVLaunchAdvManager::changeUpdateAdInfoList(const Json& data) {
    if (!data.is_object()) return;
    const Json& list = JsonValue::member(data, "kpAdIdList");
    if (!list.is_array() || list.empty()) {
        setInfoAds(nullptr);
        setCurrentAdDate(std::nullopt);
        setCurrentAdid(kTouTiaoAdId);
        setArrayInfoAdids(Json::array({kTouTiaoAdId}));
        return;
    }
    Json listed = Json::object();
    for (const Json& entry : list) {
        if (listed.size() >= kMaximumAds) break;
        if (entry.is_object()) listed[JsonValue::stringValue(JsonValue::member(entry, "id"))] = entry;
    }
    Json stored = infoAds();
    std::vector<std::string> changed;
    for (const auto& [id, entry] : listed.items()) {
        const Json& ad = JsonValue::member(stored, id);
        bool same = ad.is_object() && ad.contains("modifyTime") &&
                    JsonValue::integerValue(ad["modifyTime"]) ==
                        JsonValue::integerValue(JsonValue::member(entry, "modifyTime"));
        if (!same) changed.push_back(id);
    }
    if (changed.empty()) {
        Json rotation = Json::array();
        Json kept = Json::object();
        for (const Json& id : arrayInfoAdids()) {
            std::string text = JsonValue::stringValue(id);
            if (text == kTouTiaoAdId || launchAdvListed(listed, text)) rotation.push_back(text);
        }
        for (const auto& [id, ad] : stored.items()) {
            if (launchAdvListed(listed, id)) kept[id] = ad;
        }
        if (std::find(rotation.begin(), rotation.end(), Json(kTouTiaoAdId)) == rotation.end()) {
            rotation.insert(rotation.begin(), kTouTiaoAdId);
        }
        setArrayInfoAdids(rotation);
        setInfoAds(kept);
        return;
    }
    std::string idList = "[";
    for (size_t i = 0; i < changed.size(); ++i) idList += (i ? "," : "") + changed[i];
    idList += "]";
    auto defaults = NSUserDefaults::standardUserDefaults();
    Json parameters = {{"firstStartup", defaults->boolForKey(kFirstGetKey) ? 0 : 1}, {"kpIdList", idList}};
    std::weak_ptr<ZUVLaunchAdvManager> weakSelf = std::static_pointer_cast<ZUVLaunchAdvManager>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        "GetKpAdInfo", parameters,
        [weakSelf, listed](bool exchanged, const std::shared_ptr<ZUVResult>& result, const auto&) {
            auto self = weakSelf.lock();
            if (!self || !exchanged || !result || !result->success) return;
            auto userDefaults = NSUserDefaults::standardUserDefaults();
            userDefaults->setBool(true, kFirstGetKey);
            userDefaults->synchronize();
            if (!JsonValue::member(result->dataOriginal(), "kpAdInfoList").is_array()) return;
            auto kept = std::make_shared<Json>();
            dispatchToGlobalThenMain(
                [result, listed, kept] {
                    *kept = launchAdvListedOnly(JsonValue::member(result->dataOriginal(), "kpAdInfoList"), listed);
                },
                [weakSelf, listed, kept] {
                    if (auto self = weakSelf.lock()) self->applyFetchedAds(*kept, listed);
                });
        });
}

void ZUVLaunchAdvManager::applyFetchedAds(const Json& received, const Json& listed) {
    std::vector<NSURL> pictures;
    Json ads = Json::object();
    for (const Json& ad : received) {
        if (!ad.is_object()) continue;
        if (auto url = NSURL::URLWithString(JsonValue::stringValue(JsonValue::member(ad, "kpAdImgUrl")))) {
            pictures.push_back(*url);
        }
        ads[JsonValue::stringValue(JsonValue::member(ad, "kpAdId"))] = ad;
    }
    ImageLoader::sharedLoader()->prefetchURLs(pictures);
    Json stored = infoAds();
    for (const auto& [id, entry] : listed.items()) {
        if (!ads.contains(id) && stored.contains(id)) ads[id] = stored[id];
    }
    // Only listed ids stay.
    for (auto it = ads.begin(); it != ads.end();) {
        if (launchAdvListed(listed, it.key())) ++it;
        else it = ads.erase(it);
    }
    std::vector<std::string> ids;
    for (const auto& [id, entry] : listed.items()) ids.push_back(id);
    std::stable_sort(ids.begin(), ids.end(), [&ads](const std::string& a, const std::string& b) {
        return launchAdvWeight(JsonValue::member(ads, a)) > launchAdvWeight(JsonValue::member(ads, b));
    });
    Json rotation = Json::array();
    bool slotPlaced = false;
    for (const std::string& id : ids) {
        if (!slotPlaced && launchAdvWeight(JsonValue::member(ads, id)) < kTouTiaoSlotWeight) {
            rotation.push_back(kTouTiaoAdId);
            slotPlaced = true;
        }
        rotation.push_back(id);
    }
    if (!slotPlaced && ids.size() != 1) rotation.push_back(kTouTiaoAdId);
    setArrayInfoAdids(rotation);
    setInfoAds(ads);
}
