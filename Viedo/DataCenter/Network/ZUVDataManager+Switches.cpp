// The remote switches of the app configuration, the forced category order
// and the flags of the signed-in user.
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVNetUrlConfig.h"
#include "JsonValue.h"
#include "NSUserDefaults.h"
#include "SocialPlatform.h"

namespace {

constexpr const char* kSwitchesLastForceVtSeqKey = "_key_lastForceVtSeqString";
// The plain web scheme; a share domain that starts with these letters
// (the secure scheme included) keeps its own.
constexpr std::string_view kSwitchesPlainSchemeName = "http";
// These are positions in the "payBits" text, read by openPayAtIndex; changing one makes its
// channel follow another digit.
constexpr size_t kSwitchesPayAlipay = 0;
constexpr size_t kSwitchesPayWeChat = 1;
constexpr size_t kSwitchesPayAppStore = 2;

}  // namespace

// Returns a copy, so the caller can walk it without the lock while a new configuration is merged.
Json ZUVDataManager::versionInfo() const {
    std::lock_guard lock(mutex_);
    return versionInfo_;
}

// The merge covers top-level keys only: {"a":1,"b":2} merged with {"b":3} gives {"a":1,"b":3},
// while a nested object is replaced whole. A null in the new reply overwrites the old value too.
// Input that is not an object adds nothing, but still turns the initial null into an empty object.
void ZUVDataManager::setVersionInfo(const Json& info) {
    std::lock_guard lock(mutex_);
    Json merged = versionInfo_.is_object() ? versionInfo_ : Json::object();
    if (info.is_object()) {
        for (const auto& [key, value] : info.items()) merged[key] = value;
    }
    versionInfo_ = std::move(merged);
}

// A missing key and a stored null look the same here, which suits switches whose default is off.
// Use versionEntry where the two must differ, as showWelcome does.
Json ZUVDataManager::versionValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return JsonValue::member(versionInfo_, key);
}

// Before the first configuration versionInfo_ is null, so every key counts as missing then.
std::optional<Json> ZUVDataManager::versionEntry(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (!versionInfo_.is_object()) return std::nullopt;
    auto found = versionInfo_.find(key);
    if (found == versionInfo_.end()) return std::nullopt;
    return *found;
}

// Only a missing key turns the guide on; an explicit null turns it off.
bool ZUVDataManager::showWelcome() const {
    auto value = versionEntry("showWelcome");
    return !value || JsonValue::boolValue(*value);
}

bool ZUVDataManager::showCrash() const { return JsonValue::boolValue(versionValue("showCrsh")); }
bool ZUVDataManager::showBlackVidBtn() const { return JsonValue::boolValue(versionValue("showBlackVidBtn")); }
bool ZUVDataManager::homePageAutoPlay() const { return JsonValue::boolValue(versionValue("HomePageAutoPlay")); }
bool ZUVDataManager::showMoreDayRecommend() const {
    return JsonValue::boolValue(versionValue("showMoreDayRecommend"));
}
bool ZUVDataManager::ShowOnlyLastWelcomeBtn() const {
    return JsonValue::boolValue(versionValue("ShowOnlyLastWelcomeBtn"));
}
bool ZUVDataManager::showLive() const { return JsonValue::boolValue(versionValue("showLive")); }
int64_t ZUVDataManager::showToutiaoAdTime() const {
    return JsonValue::integerValue(versionValue("showToutiaoAdTime"));
}
bool ZUVDataManager::showToutiaoAd() const { return showToutiaoAdTime() > 0; }
bool ZUVDataManager::hideDuobaoBtn() const { return JsonValue::boolValue(versionValue("hideDuobaoBtn")); }
bool ZUVDataManager::hideUploadBtn() const { return JsonValue::boolValue(versionValue("hideUploadBtn")); }

// A missing key and an explicit null both give nullopt, so only a value that was really sent
// reaches the text conversion.
std::optional<std::string> ZUVDataManager::skin() const {
    Json value = versionValue("skin");
    if (value.is_null()) return std::nullopt;
    return JsonValue::stringValue(value);
}

// The value is read from the configuration on each call, so a later configuration changes the base
// of links made after it.
std::string ZUVDataManager::addressServerShare() const {
    Json domain = versionValue("fenxiangDomain");
    if (NSNull_m::isNull(domain)) return ZUVNetUrlConfig::addressServer();
    std::string address = JsonValue::stringValue(domain);
    if (!address.starts_with(kSwitchesPlainSchemeName)) address = std::string(kSwitchesPlainSchemeName) + "://" + address;
    return address;
}

// Each channel is one character of the text: "101" opens index 0 and 2 and closes 1. Text too
// short for the index means closed, so "1" opens only the first channel. The range check comes
// before substr, which throws for a position past the end.
bool ZUVDataManager::openPayAtIndex(size_t index) const {
    std::string bits = NSNull_m::replaceNullText(versionValue("payBits"));
    if (index >= bits.size()) return false;
    return JsonValue::integerFromText(std::string_view(bits).substr(index, 1)) > 0;
}

bool ZUVDataManager::payFromZhifubao() const { return openPayAtIndex(kSwitchesPayAlipay); }
// The switch is tested first, so the device is asked about the app only when the channel is open.
bool ZUVDataManager::payFromWeixin() const {
    return openPayAtIndex(kSwitchesPayWeChat) && SocialPlatform::shared()->isWXAppInstalled();
}
bool ZUVDataManager::payFromAppstore() const { return openPayAtIndex(kSwitchesPayAppStore); }

bool ZUVDataManager::cosUpload() const {
    std::lock_guard lock(mutex_);
    return cosUpload_;
}

void ZUVDataManager::setCosUpload(bool cosUpload) {
    std::lock_guard lock(mutex_);
    cosUpload_ = cosUpload;
}

std::optional<std::string> ZUVDataManager::currentForceVtSeqString() const {
    std::lock_guard lock(mutex_);
    return currentForceVtSeqString_;
}

void ZUVDataManager::setCurrentForceVtSeqString(const std::optional<std::string>& stamp) {
    std::lock_guard lock(mutex_);
    currentForceVtSeqString_ = stamp;
}

// The order is forced while the current stamp differs from the one applied last. With "5" current
// and "" stored this is true; resetForceToSeq stores "5" and it turns false, until a configuration
// brings another stamp. The stamps are only compared for equality, so an older one forces the
// order as well. The null test must stay first, because the later ones dereference the optional.
bool ZUVDataManager::ForceVtSeq() const {
    auto current = currentForceVtSeqString();
    if (NSNull_m::isNull(current) || current->empty()) return false;
    return *current != lastForceVtSeqString();
}

// Call this only after the order has really been applied: once the stamp is stored, ForceVtSeq
// stays false for it, in later runs too.
void ZUVDataManager::resetForceToSeq() { setLastForceVtSeqString(currentForceVtSeqString()); }

// Without a stored stamp this gives "", which differs from every stamp ForceVtSeq lets through, so
// the first one is always applied.
std::string ZUVDataManager::lastForceVtSeqString() {
    return NSNull_m::replaceNull(NSUserDefaults::standardUserDefaults()->stringForKey(kSwitchesLastForceVtSeqKey), "");
}

// A missing stamp is stored as "" and not removed, matching what lastForceVtSeqString reads for an
// absent one.
void ZUVDataManager::setLastForceVtSeqString(const std::optional<std::string>& stamp) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(NSNull_m::replaceNull(stamp, ""), kSwitchesLastForceVtSeqKey);
    defaults->synchronize();
}

bool ZUVDataManager::hasLogined() { return ZUVLoginToken::getLoginState(); }
int64_t ZUVDataManager::loginId() { return ZUVLoginToken::getAccountId(); }

// Without a user record the answer is false, as in the two checks below, so false does not prove
// that somebody is signed in.
bool ZUVDataManager::isVisitor() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself && myself->type == 7;
}

// This check and publishVideoUnAllowed test the same state field for different values, so one
// record never satisfies both.
bool ZUVDataManager::isLimitDiscuss() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself && myself->state == -2;
}

bool ZUVDataManager::publishVideoUnAllowed() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself && myself->state == -3;
}

// The 0 given without a user record cannot be told from a record whose limit is 0.
int64_t ZUVDataManager::maxVideoCount() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself ? myself->MaxVideoUploadNumPerDay : 0;
}

// Passes the record's flag on as a number, not reduced to true or false.
int64_t ZUVDataManager::isWeMedia() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself ? myself->wemediaFlag : 0;
}
