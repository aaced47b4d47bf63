#pragma once
// The analytics recorder and the device facts that requests and records
// carry.
//
// Every track call builds one signed event record and sends it at once as
// the query of a GET of "/Statistics": no queue, no batching, no retry. The
// record carries the user's uid (-1 when nobody is signed in), the event
// code and value, the custom dimensions as compact JSON, the device facts,
// the position and route texts, and a sign over the record-signing constant
// (a setting, never in the source or the logs), the device id, the
// dimensions and the uid. Without that constant nothing is sent and the
// caller hears of a failure.
//
// Track calls come from the main thread; trackCrashLog also from whatever
// thread raised an uncaught exception. The recorder keeps no event state.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataCenter/Network/ZUVResult.h"
#include "DeviceFacts.h"
#include "Json.h"
#include "NSObject.h"

class ZUVLaunchAdInfo;

class ZUVStatisticData : public NSObject {
public:
    using ExcuteResult = std::function<void(bool succeeded)>;

    static std::shared_ptr<ZUVStatisticData> defaltStat();
    static std::shared_ptr<ZUVStatisticData> create() { return createObject<ZUVStatisticData>(); }

    // Kept for the screens that set it; no operation here reads it.
    std::string pageCode;

    // --- Events. A null `customDim` means no dimensions (an empty object
    // is sent as "{}"); an empty optional leaves its key out.

    void trackEvent(const std::optional<std::string>& event, const std::optional<std::string>& value,
                    const Json& customDim = nullptr);
    // The same with the page position and the route it was reached by.
    void trackEvent(const std::optional<std::string>& event, const std::optional<std::string>& value,
                    const std::optional<std::string>& position, const std::optional<std::string>& route,
                    const Json& customDim);
    // The same, with the send's outcome passed on.
    void trackEventCompletion(const std::optional<std::string>& event, const std::optional<std::string>& value,
                              const Json& customDim, ZUVRequestCompletion completion);
    // Tells the block (on the main queue) whether the exchange completed
    // and the reply's errcode was 0. Without an event code this is the late
    // crash report: the record, with the saved crash time as "crash_ts",
    // goes to the late crash-report call instead of "/Statistics".
    void trackEventExcuteResult(const std::optional<std::string>& event, const std::optional<std::string>& value,
                                const Json& customDim, ExcuteResult excuteResult);
    // The crash handler's report: a record of the dimensions alone, posted
    // synchronously on the calling thread (at most 2 s).
    void trackCrashLog(const Json& customDim, const std::string& crashlog);
    // The ad partner's splash ad was shown ("e3038") or tapped ("e3039"):
    // the event with the ad's request id, then one plain GET of each of
    // the ad's show or click tracking URLs, their replies ignored.
    void trackToutiaoAdShowInfo(const std::shared_ptr<ZUVLaunchAdInfo>& ad);
    void trackToutiaoAdClickedInfo(const std::shared_ptr<ZUVLaunchAdInfo>& ad);
    // "e3041": how long the launch steps took (see ZUVStatisticTime);
    // `withGuide` when the guide video is shown next.
    void trackAppLaunchDurationWithGuide(bool withGuide);

    // --- The record.

    Json configDimEvent(const std::optional<std::string>& event, const std::optional<std::string>& value,
                        const std::optional<std::string>& position, const std::optional<std::string>& route,
                        const Json& customDim) const;
    // MD5 of constant + device id + dimensions JSON (when given) + uid +
    // constant; empty when the constant is not configured.
    static std::string getSign(int64_t uid, const Json& customDim);
    // 4 for e1001, e1002 and e1003; 0 without an event code; 1 otherwise.
    static int64_t matchLogTypeByEvent(const std::optional<std::string>& event);
    // "page#code".
    static std::string getMutablePage(const std::string& page, int64_t code);
    // The dimensions as the record carries them: compact JSON.
    static std::string customDimText(const Json& customDim);

    // --- Device facts.

    // The system version text.
    static std::string getDeviceOS();
    // The bundle's short version string.
    static std::string getAppVersionCode();
    // The advertising identifier, upper-case UUID text.
    static std::string getIDFA();
    // The device id: the vendor identifier captured on first use and kept in
    // the keychain item whose generic attribute is "UUID", so it survives
    // reinstalls and is never missing from a request signature.
    static std::string getIDFV();
    // The app-market device id. This device has none: always empty, and the
    // record carries "".
    static std::optional<std::string> getDeviceUUid();
    // The address of "en0" or "pdp_ip0": the first global IPv6 address met,
    // else the last address met, else "error".
    static std::string getClientIP();
    // Marketing name of the hardware identifier; unknown identifiers as
    // they are, "Unknown Device" when there is none.
    static std::string deviceModel();
    static std::string deviceModelForIdentifier(const std::string& identifier);
    // The standard text form of an address of that family; empty optional
    // for an address of the other family.
    static std::optional<std::string> formatIPV4Address(const InterfaceAddress& address);
    static std::optional<std::string> formatIPV6Address(const InterfaceAddress& address);

private:
    void trackAdPartnerEvent(const std::string& event, const std::string& requestId,
                             const std::vector<std::string>& trackingUrls);
    void send(const Json& record, ZUVRequestCompletion completion) const;
};

// "a_b".
std::string JoinStatRoute(const std::string& a, const std::string& b);
// "page#n".
std::string FormatStatPosition(const std::string& page, int64_t n);
// base + offset in decimal.
std::string FormatStatCode(int64_t base, int64_t offset);
// "base+offset#n".
std::string FormatStatCodePosition(int64_t base, int64_t offset, int64_t n);
