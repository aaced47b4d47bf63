/*
 * Tests texts against patterns and a bundled word list, and keeps small states and counters in the
 * standard user defaults. The phone, e-mail and free pattern tests share one whole-text match, and
 * the cutting of typed text repeats such a match after each character removed. The notification
 * prompt combines three things: the system's permission, a stored state with the end of a quiet
 * period, and today's play count. The state has to be refreshed before it is read, which
 * isNeedWarnState does itself.
 */
#include "DataCenter/Helpers/Common.h"

#include <array>

#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Network/ZUVNetUrlConfig.h"
#include "DeviceFacts.h"
#include "JsonValue.h"
#include "NSBundle.h"
#include "NSDateFormatter.h"
#include "NSFileManager.h"
#include "NSRegularExpression.h"
#include "NSString+ComposedCharacters.h"
#include "NSUserDefaults.h"
#include "UIApplication.h"
#include "UITextField.h"

namespace {
// Tried in turn until one matches. Each describes eleven digits; the last, for example, takes the
// 1, three prefix digits and seven more. The whole text has to match, so the two patterns without
// a closing $ accept no trailing characters either.
constexpr std::array kMobileNumberPatterns{
    R"(^1(3[0-9]|5[0-35-9]|7[68]|8[0-9])\d{8}$)",
    R"(^1(34[0-8]|(3[5-9]|5[0-27-9]|78|8[2-478])\d)\d{7}$)",
    R"(^1(3[0-2]|5[56]|76|8[56])\d{8})",
    R"(^1(((33|53|8[019])[0-9])|349)\d{7})",
};
// As the whole text has to match, the part after the last dot is two to four letters long.
constexpr const char* kEmailPattern = R"(^[a-zA-Z0-9._%+-]+@[a-zA-Z0-9.-]+\.[A-Za-z]{2,4})";

constexpr const char* kCanWarnKey = "canWarn";
constexpr const char* kQuietPeriodEndKey = "endTimeInterVale";
// In seconds: 3 * 86400 = 259200.
constexpr double kPromptQuietPeriod = 3 * 86400;
constexpr int64_t kFullPlaysBeforePrompt = 7;

constexpr const char* kHomePageStateKey = "getFistPageSuccessOrFail";
constexpr const char* kHomePageFailReasonKey = "fail_reason";
constexpr const char* kHomePageFailNetKey = "fail_net";

// The count key of the day `date` falls on.
std::string playCountKey(NSDate date) {
    auto formatter = NSDateFormatter::create();
    formatter->setLocale(NSLocale::localeWithLocaleIdentifier("en_US_POSIX"));  // ASCII digits in every locale
    formatter->setDateFormat("yyyyMMdd");
    return formatter->stringFromDate(date) + "_playcount";
}

// The angle brackets are part of the stored key; changing them would lose the stamps already
// saved.
std::string listStampKey(int64_t bid) { return "AppLastEnterBackgroundTs_<" + std::to_string(bid) + ">"; }
}  // namespace

bool Common::matchPhoneFormat(std::string_view text) {
    for (const char* pattern : kMobileNumberPatterns) {
        if (matchTheWholeString(text, pattern)) return true;
    }
    return false;
}

bool Common::matcEmailFormat(std::string_view text) { return matchTheWholeString(text, kEmailPattern); }

bool Common::matchTheWholeString(std::string_view text, std::string_view pattern) {
    return NSRegularExpression::textMatchesPattern(text, pattern);
}

// Tries the text as it is, then again after each character cut from the end. With a pattern that
// allows at most three characters, "abcde" becomes "abcd", then "abc", and the answer is false
// because it was changed. An invalid pattern yields no expression, so nothing matches and the text
// is cut down to empty.
bool Common::limitText(std::string& text, std::string_view pattern) {
    auto expression = NSRegularExpression::regularExpressionWithPattern(pattern);
    auto matches = [&] { return expression && expression->matchesEntireString(text); };
    if (matches()) return true;
    auto characters = NSString_ComposedCharacters::composedCharacterRanges(text);
    while (!characters.empty()) {
        // The ranges count UTF-16 units while the text is UTF-8, so the cut position has to be
        // converted. Cutting only at the end keeps the earlier ranges valid, so they are computed
        // once.
        text.resize(UTF16::utf8Offset(text, characters.back().location));
        characters.pop_back();
        if (matches()) break;
    }
    return false;
}

bool Common::textFieldValue(const std::shared_ptr<UITextField>& field, std::string_view pattern) {
    if (!field) return false;
    std::string text = field->text();
    if (limitText(text, pattern)) return true;
    field->setText(text);
    return false;
}

std::string Common::md5(std::string_view text) { return NSString_Extension::md5(text); }

bool Common::checkIllegalWords(std::string_view text) {
    std::string path = NSBundle::mainBundle()->pathForResource("filter", "txt");
    if (path.empty()) return true;
    auto words = NSFileManager::stringContentsAtPath(path);
    if (!words) return true;
    // Only carriage returns separate the words: a line feed after one
    // belongs to the next word.
    std::string_view rest = *words;
    while (!rest.empty()) {
        std::size_t end = rest.find('\r');
        std::string_view word = rest.substr(0, end);
        // An empty word is found in every text, so two separators in a row would otherwise reject
        // everything.
        if (!word.empty() && text.find(word) != std::string_view::npos) return false;
        // Without a further separator, substr has taken all that was left, so the last word is
        // tested before the loop ends.
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    return true;
}

bool Common::isAllowedNotification() {
    return UIApplication::sharedApplication()->currentUserNotificationSettings().types != UIUserNotificationTypeNone;
}

bool Common::isSystemVersionAtLeast(float version) {
    // Compared as floats on both sides: the double 10.3 is slightly less than 10.3f, so without
    // the cast a system at 10.3 would fail the test for 10.3f.
    return static_cast<float>(JsonValue::doubleFromText(DeviceFacts::shared()->systemVersion())) >= version;
}

bool Common::isSystemVersionMoreThaniOS8() { return isSystemVersionAtLeast(8.0f); }

bool Common::isNeedWarnState() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (isAllowedNotification()) {
        defaults->setObject("unOK", kCanWarnKey);
        return false;
    }
    // Has to come before the state is read: it turns "unOk" back into "OK" after the quiet period,
    // and without it the prompt would never return.
    setCanWarnState();
    auto state = getCanWarnState();
    // Six plays are too few, seven are enough. Leaving here changes nothing, so a later call on
    // the same day can still answer true.
    if (getDailyFullPlayVideoCount() < kFullPlaysBeforePrompt || (state && *state != "OK")) return false;
    defaults->setDouble(NSDate::now().timeIntervalSince1970() + kPromptQuietPeriod, kQuietPeriodEndKey);
    defaults->setObject("unOk", kCanWarnKey);
    defaults->synchronize();
    return true;
}

void Common::setCanWarnState() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    double now = NSDate::now().timeIntervalSince1970();
    Json quietPeriodEnd = defaults->objectForKey(kQuietPeriodEndKey);
    // With no end stored yet, the current time is stored as one already reached, and the state
    // becomes "OK" at once. An end still ahead leaves the state alone; one that has passed falls
    // through to "OK".
    if (quietPeriodEnd.is_null()) {
        defaults->setDouble(now, kQuietPeriodEndKey);
    } else if (JsonValue::doubleValue(quietPeriodEnd) >= now) {
        return;
    }
    defaults->setObject("OK", kCanWarnKey);
    defaults->synchronize();
}

std::optional<std::string> Common::getCanWarnState() {
    return NSUserDefaults::standardUserDefaults()->stringForKey(kCanWarnKey);
}

void Common::saveDailyFullPlayVideoCountAddOnce() {
    auto defaults = NSUserDefaults::standardUserDefaults();
    std::string today = currentDateAccess();
    // Tests whether the key exists, so only the first play of a day goes on to create the count
    // and drop the one of the day before.
    if (!defaults->objectForKey(today).is_null()) {
        defaults->setInteger(defaults->integerForKey(today) + 1, today);
        return;
    }
    defaults->setInteger(1, today);
    std::string yesterday = lastDateAccess();
    if (!defaults->objectForKey(yesterday).is_null()) defaults->removeObjectForKey(yesterday);
}

int64_t Common::getDailyFullPlayVideoCount() {
    return NSUserDefaults::standardUserDefaults()->integerForKey(currentDateAccess());
}

std::string Common::currentDateAccess() { return playCountKey(NSDate::now()); }

std::string Common::lastDateAccess() { return playCountKey(NSDate::dateWithTimeIntervalSinceNow(-86400)); }

void Common::updateAppLastEnterBackgroundTsByBid(int64_t bid) {
    NSUserDefaults::standardUserDefaults()->setDate(NSDate::now().timeIntervalSince1970(), listStampKey(bid));
}

std::optional<NSDate> Common::getAppLastEnterBackgroundDateByBid(int64_t bid) {
    auto seconds = NSUserDefaults::standardUserDefaults()->dateForKey(listStampKey(bid));
    if (!seconds) return std::nullopt;
    return NSDate::dateWithTimeIntervalSince1970(*seconds);
}

// Writes all three values on every call, the error code also after a success, so the getters
// describe the same fetch.
void Common::saveGetHomePageState(bool success, int64_t errorCode) {
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(success ? "1" : "0", kHomePageStateKey);
    defaults->setObject(NSString_Extension::stringByInt(errorCode), kHomePageFailReasonKey);
    defaults->setObject(NSNull_m::replaceNull(ZUVNetUrlConfig::currentNetConnect(), ""), kHomePageFailNetKey);
    defaults->synchronize();
}

std::optional<std::string> Common::getHomePageState() {
    return NSUserDefaults::standardUserDefaults()->stringForKey(kHomePageStateKey);
}

std::optional<std::string> Common::getHomePageStateCode() {
    return NSUserDefaults::standardUserDefaults()->stringForKey(kHomePageFailReasonKey);
}

std::optional<std::string> Common::getHomePageStateNet() {
    return NSUserDefaults::standardUserDefaults()->stringForKey(kHomePageFailNetKey);
}
