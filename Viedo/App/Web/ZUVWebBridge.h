#pragma once
// The pieces of the web page's script bridge that read what a page sends
// and write what it gets back, apart from the screen that acts on them.
//
// A page posts "SuperCall" (the app is to open a screen) or "RetSuperCall"
// (the page asks for data) with a body {"cmd": n, ...}; answers go back as
// a call of the page's callback function with one JavaScript text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Json.h"
#include "NSURL.h"
#include "Value.h"

class ZUVPersonInfo;

namespace ZUVWebBridge {

inline constexpr const char* kSuperCall = "SuperCall";
inline constexpr const char* kRetSuperCall = "RetSuperCall";

enum Command : int64_t {
    kShowVideo = 1,
    kShowTopic = 2,
    kShowUserHome = 3,
    kRecharge = 4,
    kShowVipPage = 5,
    kUserInfo = 100,
    kDeviceModel = 101,
    kDeviceId = 102,
};

inline constexpr const char* kUserInfoCallback = "CallbackRetSuperCall_UserInfo";
inline constexpr const char* kDeviceModelCallback = "CallbackRetSuperCall_GetCid";
inline constexpr const char* kDeviceIdCallback = "CallbackRetSuperCall_GetMid";

// A message body the bridge takes: a JSON object. Anything else (an array,
// a text, an object reference) is null.
const Json* messageBody(const Value& body);
// The body's "cmd", read leniently as an integer (missing: 0).
int64_t command(const Json& body);
// An id the page names under `key`: a whole number above 0, given as a
// number or as a text of decimal digits. Missing, fractional, non-numeric,
// out-of-range or non-positive ids are nothing.
std::optional<int64_t> positiveId(const Json& body, std::string_view key);

// `text` as a single-quoted JavaScript string literal the page reads back
// as exactly `text`: quotes, backslashes, line breaks and other controls,
// U+2028, U+2029 and "</" are escaped.
std::string javaScriptStringLiteral(std::string_view text);
// "function('<text>')", the text as a literal.
std::string callbackScript(std::string_view function, std::string_view text);

// The answer to command 100 about `person` (null: an empty record), as
// compact JSON text: "uid", "nick", "head", "gender", "growvalue", "token"
// (texts only when not empty) and "online": true only when someone is
// signed in as that person.
std::string userInfoAnswer(const std::shared_ptr<ZUVPersonInfo>& person, bool signedIn,
                           const std::shared_ptr<ZUVPersonInfo>& myself);

// Whether a page at `pageURL` is the app's own web site at `webSiteBase`:
// the same scheme, host and port, over HTTPS, or over plain HTTP when the
// site itself is a loopback address (the local development server).
bool isOwnSite(const std::optional<NSURL>& pageURL, const std::string& webSiteBase);

}  // namespace ZUVWebBridge
