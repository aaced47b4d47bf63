/*
 * Turns track calls into signed JSON records and hands them to ZUVDataManager. Ordinary events go
 * through configDimEvent, which gathers the uid, event fields, device facts and sign, and then
 * through send, which stops a record whose sign is empty. The two crash paths use the same builder
 * but test the sign themselves, because they go to other ZUVDataManager calls. The sign and the
 * record must describe the same uid, device id and dimensions text, so both draw on the same
 * helpers. The lasting state touched here is the device id in the keychain, read and written under
 * a lock.
 */
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "DataCenter/Helpers/Common.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticTime.h"
#include "DataCenter/ZUVStatisticData/ZUVUncaughtExceptionHandler.h"
#include "DispatchQueue.h"
#include "Keychain.h"
#include "Log.h"
#include "Settings.h"
#include "SingletonRegistry.h"
#include "URLError.h"

namespace {

constexpr const char* kTerminal = "wkt_ios";
constexpr const char* kChannel = "1";

int64_t currentStatUid() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself ? myself->uid : -1;
}

// The record-signing constant; empty (logged once, never its value) when
// the settings lack it.
std::string statSignKey() { return Settings::sharedSettings()->secret(SettingsKey::statSignKey); }

// A record without a sign would be refused by the server: the caller hears
// of a failure on the main queue, as from any other failed send.
void failUnsigned(ZUVRequestCompletion completion) {
    // With no one to tell, the failure is dropped here before an error is built.
    if (!completion) return;
    auto error = URLError::make(URLErrorKind::Unknown, "", "The analytics record cannot be signed.");
    DispatchQueue::main()->async([completion = std::move(completion), error] {
        completion(false, ZUVResult::create(), error);
    });
}

// Narrows a full completion to one bool. The returned function is callable even when
// `excuteResult` is empty, since the emptiness is tested inside.
ZUVRequestCompletion verdictOf(ZUVStatisticData::ExcuteResult excuteResult) {
    return [excuteResult = std::move(excuteResult)](bool exchanged, const std::shared_ptr<ZUVResult>& result,
                                                    const std::shared_ptr<NSError>&) {
        // The order matters: `result` is looked at only after a completed exchange and
        // dereferenced only when it is not null. A completed exchange with a null result therefore
        // reports false.
        if (excuteResult) excuteResult(exchanged && result && result->success);
    };
}

// The "%lf" text of a saved time as whole seconds (0 when it is no time).
int64_t wholeSeconds(const std::string& text) {
    // strtod yields 0 for text that does not start with a number, so empty text gives 0;
    // "1500.750000" gives 1500, the fraction being cut off.
    double seconds = std::strtod(text.c_str(), nullptr);
    // Converting a double outside the int64_t range is undefined behaviour, so the test comes
    // before the cast. The bound 9.0e18 lies just under the limit of about 9.22e18; infinities and
    // NaN are caught by isfinite.
    if (!std::isfinite(seconds) || std::fabs(seconds) > 9.0e18) return 0;
    return static_cast<int64_t>(seconds);
}

// Compares just the first four characters, in upper case, so "fe80::1" matches. Shorter text is
// fine, as substr takes what there is. The lambda takes unsigned char because toupper is undefined
// for negative values.
bool startsWithLinkLocalPrefix(const std::string& text) {
    std::string head = text.substr(0, 4);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return head == "FE80";
}

}  // namespace

std::shared_ptr<ZUVStatisticData> ZUVStatisticData::defaltStat() {
    return SingletonRegistry::shared<ZUVStatisticData>();
}

// --- Events

void ZUVStatisticData::trackEvent(const std::optional<std::string>& event, const std::optional<std::string>& value,
                                  const Json& customDim) {
    trackEvent(event, value, std::nullopt, std::nullopt, customDim);
}

void ZUVStatisticData::trackEvent(const std::optional<std::string>& event, const std::optional<std::string>& value,
                                  const std::optional<std::string>& position, const std::optional<std::string>& route,
                                  const Json& customDim) {
    // No completion is passed, so a record that cannot be signed is dropped without a word to the
    // caller.
    send(configDimEvent(event, value, position, route, customDim), nullptr);
}

void ZUVStatisticData::trackEventCompletion(const std::optional<std::string>& event,
                                            const std::optional<std::string>& value, const Json& customDim,
                                            ZUVRequestCompletion completion) {
    send(configDimEvent(event, value, std::nullopt, std::nullopt, customDim), std::move(completion));
}

void ZUVStatisticData::trackEventExcuteResult(const std::optional<std::string>& event,
                                              const std::optional<std::string>& value, const Json& customDim,
                                              ExcuteResult excuteResult) {
    // An event code selects the ordinary path. The moves of `excuteResult` further down are
    // reached only when this branch was not taken, so it is handed over once.
    if (event) {
        send(configDimEvent(event, value, std::nullopt, std::nullopt, customDim), verdictOf(std::move(excuteResult)));
        return;
    }
    Json record = configDimEvent(std::nullopt, std::nullopt, std::nullopt, std::nullopt, customDim);
    // This path does not pass through send, so the empty-sign test is repeated here.
    if (record["sign"].get<std::string>().empty()) {
        failUnsigned(verdictOf(std::move(excuteResult)));
        return;
    }
    // Added after signing without upsetting the sign, which covers the constant, device id,
    // dimensions and uid but no other field. The value is stored as text.
    record["crash_ts"] = std::to_string(wholeSeconds(SavedCrashTimeString()));
    ZUVDataManager::sharedDataManager()->reportCrashLog(record, verdictOf(std::move(excuteResult)));
}

void ZUVStatisticData::trackCrashLog(const Json& customDim, const std::string& crashlog) {
    Json record = configDimEvent(std::nullopt, std::nullopt, std::nullopt, std::nullopt, customDim);
    // There is no callback on this path, so an unsigned crash record is given up silently. The
    // crash text travels beside the record and is not part of what the sign covers.
    if (record["sign"].get<std::string>().empty()) return;
    ZUVDataManager::sharedDataManager()->reportCrashLogSyn(record, crashlog);
}

void ZUVStatisticData::trackToutiaoAdShowInfo(const std::shared_ptr<ZUVLaunchAdInfo>& ad) {
    if (ad) trackAdPartnerEvent("e3038", ad->requestId, ad->showUrls);
}

void ZUVStatisticData::trackToutiaoAdClickedInfo(const std::shared_ptr<ZUVLaunchAdInfo>& ad) {
    if (ad) trackAdPartnerEvent("e3039", ad->requestId, ad->clickUrls);
}

// The event and the URLs are independent: the tracking URLs are requested even when the event
// could not be signed.
void ZUVStatisticData::trackAdPartnerEvent(const std::string& event, const std::string& requestId,
                                           const std::vector<std::string>& trackingUrls) {
    trackEvent(event, requestId);
    auto manager = ZUVDataManager::sharedDataManager();
    for (const auto& url : trackingUrls) manager->reportTouTiaoAdStatisticsAboutWithUrl(url, nullptr);
}

void ZUVStatisticData::trackAppLaunchDurationWithGuide(bool withGuide) {
    auto times = ZUVStatisticTime::sharedStatisticTime();
    Json dimensions = {{"launchBeginToTokenBegin", times->tokenStartTs - times->launchStartTs},
                       {"tokenDuration", times->tokenEndTs - times->tokenStartTs}};
    if (withGuide) {
        // The same difference as "tokenEndToLaunchEnd" below, under another key, so the two kinds
        // of launch stay apart.
        dimensions["tokenEndToGuide"] = times->launchEndTs - times->tokenEndTs;
    } else {
        // Both ad stamps start at 0, so equal stamps mean no ad request was timed. Without this
        // test an unset advStartTs would give a large negative gap: 0 minus the token end time.
        if (times->advEndTs - times->advStartTs != 0) {
            dimensions["tokenEndToAdvReqBegin"] = times->advStartTs - times->tokenEndTs;
            dimensions["advReqDuration"] = times->advEndTs - times->advStartTs;
        }
        dimensions["tokenEndToLaunchEnd"] = times->launchEndTs - times->tokenEndTs;
    }
    trackEvent("e3041", NSString_Extension::stirngByDouble(times->launchEndTs - times->launchStartTs), dimensions);
}

// The record must hold a string under "sign", because a const Json cannot add a missing key on
// lookup. configDimEvent sets it in each record, empty when there is no signing constant.
void ZUVStatisticData::send(const Json& record, ZUVRequestCompletion completion) const {
    if (record["sign"].get<std::string>().empty()) {
        failUnsigned(std::move(completion));
        return;
    }
    ZUVDataManager::sharedDataManager()->reportTalkingData(record, std::move(completion));
}

// --- The record

Json ZUVStatisticData::configDimEvent(const std::optional<std::string>& event,
                                      const std::optional<std::string>& value,
                                      const std::optional<std::string>& position,
                                      const std::optional<std::string>& route, const Json& customDim) const {
    // Read once and used for both the "uid" field and the sign, so a sign-in or sign-out midway
    // cannot make them differ.
    const int64_t uid = currentStatUid();
    Json record = Json::object();
    record["uid"] = uid;
    if (event) record["e"] = *event;
    if (value) record["v"] = *value;
    // getSign makes the same null test and uses the same text. Change one without the other and
    // the sign no longer matches the dimensions sent.
    if (!customDim.is_null()) record["custom_dim"] = customDimText(customDim);
    record["sign"] = getSign(uid, customDim);
    record["logtype"] = matchLogTypeByEvent(event);
    record["terminal"] = kTerminal;
    record["os"] = getDeviceOS();
    record["appv"] = getAppVersionCode();
    record["ip"] = getClientIP();
    record["did"] = getIDFV();
    record["did2"] = getIDFA();
    record["channel"] = kChannel;
    record["uuid"] = getDeviceUUid().value_or("");
    if (position) record["pos"] = *position;
    if (route) record["route"] = *route;
    return record;
}

std::string ZUVStatisticData::getSign(int64_t uid, const Json& customDim) {
    const std::string key = statSignKey();
    // The empty result is the mark that send and the crash paths look for; hashing without the
    // constant would produce a sign that looks valid.
    if (key.empty()) return "";
    // The pieces are joined without separators, so their order and exact text decide the hash.
    // Null dimensions add nothing between device id and uid, while an empty object adds "{}".
    std::string text = key + getIDFV();
    if (!customDim.is_null()) text += customDimText(customDim);
    text += NSString_Extension::stringByInt(uid);
    text += key;
    return Common::md5(text);
}

int64_t ZUVStatisticData::matchLogTypeByEvent(const std::optional<std::string>& event) {
    // Comes first because dereferencing an empty optional is undefined.
    if (!event) return 0;
    if (*event == "e1001" || *event == "e1002" || *event == "e1003") return 4;
    return 1;
}

std::string ZUVStatisticData::getMutablePage(const std::string& page, int64_t code) {
    return page + "#" + std::to_string(code);
}

std::string ZUVStatisticData::customDimText(const Json& customDim) {
    // Crash texts may hold bytes that are not UTF-8; they are replaced
    // rather than failing the whole record.
    return customDim.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// --- Device facts

std::string ZUVStatisticData::getDeviceOS() { return DeviceFacts::shared()->systemVersion(); }

std::string ZUVStatisticData::getAppVersionCode() { return NSString_Extension::appVersion(); }

std::string ZUVStatisticData::getIDFA() { return DeviceFacts::shared()->advertisingIdentifier(); }

std::string ZUVStatisticData::getIDFV() {
    // One reader at a time, so two first uses cannot store two ids.
    static std::mutex mutex;
    // Held over the read and the write together. The mutex is not recursive, so nothing called
    // below may come back into getIDFV.
    std::lock_guard lock(mutex);
    auto keychain = Keychain::sharedKeychain();
    const auto item = Keychain::deviceIdentifierItem();
    Json stored = keychain->propertyListValue(item);
    // A stored value of another type, or an empty string, counts as missing and is replaced below.
    if (stored.is_string() && !stored.get<std::string>().empty()) return stored.get<std::string>();
    std::string identifier = DeviceFacts::shared()->vendorIdentifier();
    // A failed write is only logged: the caller still gets an id, and the next call finds nothing
    // stored and asks for the vendor identifier again.
    if (!keychain->setPropertyListValue(item, identifier))
        Log::error("the device id could not be kept in the keychain");
    return identifier;
}

std::optional<std::string> ZUVStatisticData::getDeviceUUid() { return std::nullopt; }

std::string ZUVStatisticData::getClientIP() {
    std::string answer = "error";
    auto interfaces = DeviceFacts::shared()->interfaceAddresses();
    if (!interfaces) return answer;
    for (const auto& address : *interfaces) {
        // Addresses of other interfaces never affect the answer.
        if (address.name != "en0" && address.name != "pdp_ip0") continue;
        if (address.family == InterfaceAddress::IPv4) {
            // Remembered but not returned, so that a later IPv6 address can still win.
            answer = formatIPV4Address(address).value_or("");
            continue;
        }
        std::string text = formatIPV6Address(address).value_or("");
        // Overwrites an earlier IPv4 answer, even with a link-local address. IPv4 followed by
        // link-local IPv6 thus ends as the link-local text, and the reverse order ends as the IPv4
        // text.
        answer = text;
        if (!text.empty() && !startsWithLinkLocalPrefix(text)) return text;
    }
    return answer;
}

std::optional<std::string> ZUVStatisticData::formatIPV4Address(const InterfaceAddress& address) {
    if (address.family != InterfaceAddress::IPv4) return std::nullopt;
    return address.text();
}

std::optional<std::string> ZUVStatisticData::formatIPV6Address(const InterfaceAddress& address) {
    if (address.family != InterfaceAddress::IPv6) return std::nullopt;
    return address.text();
}

// --- Route and position texts

std::string JoinStatRoute(const std::string& a, const std::string& b) { return a + "_" + b; }

// Delegates so that the "#" form for pages is defined in one place.
std::string FormatStatPosition(const std::string& page, int64_t n) { return ZUVStatisticData::getMutablePage(page, n); }

std::string FormatStatCode(int64_t base, int64_t offset) { return std::to_string(base + offset); }

// The sum is taken before it becomes text: base 3000, offset 17 and n 2 give "3017#2", not
// "300017#2".
std::string FormatStatCodePosition(int64_t base, int64_t offset, int64_t n) {
    return std::to_string(base + offset) + "#" + std::to_string(n);
}
