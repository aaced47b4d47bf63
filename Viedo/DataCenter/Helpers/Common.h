#pragma once
// Input checks and the small facts the screens keep in the user defaults:
// phone, e-mail and pattern tests, the limit on typed texts, the word
// filter for user texts, the throttle of the enable-notifications prompt,
// today's count of fully played videos, list load stamps and the outcome of
// the first home-page fetch.
//
// Patterns are ICU regular expressions matched against the whole text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "NSDate.h"
#include "NSObject.h"

class UITextField;

class Common : public NSObject {
public:
    // Mainland mobile numbers of the known carrier prefixes.
    static bool matchPhoneFormat(std::string_view text);
    static bool matcEmailFormat(std::string_view text);
    // Whether the whole text matches; false for an invalid pattern.
    static bool matchTheWholeString(std::string_view text, std::string_view pattern);

    // Cuts whole characters (a flag or an emoji with its skin tone is one)
    // from the end of `text` until it matches `pattern` in whole, or until
    // it is empty. Answers whether it matched untouched.
    static bool limitText(std::string& text, std::string_view pattern);
    // The same on what a person typed into a field, for the screens'
    // text-changed handlers: the cut text is set in code, so it sends no
    // further change. A field that matches is left alone (its caret too).
    static bool textFieldValue(const std::shared_ptr<UITextField>& field, std::string_view pattern);

    // 32 lower-case hex digits.
    static std::string md5(std::string_view text);

    // False when the text contains a word of the bundle's list "filter.txt"
    // (words separated by carriage returns, read afresh on every call);
    // true without a list.
    static bool checkIllegalWords(std::string_view text);

    // Whether the person lets the app's notifications do anything at all.
    static bool isAllowedNotification();
    // Whether the device's system version ("10.3.1") is `version` or later.
    static bool isSystemVersionAtLeast(float version);
    // Whether the device's system version is 8.0 or later.
    static bool isSystemVersionMoreThaniOS8();

    // The prompt that asks the person to switch notifications on: shown at
    // most once in three days, only on a day with seven or more full plays,
    // and never while notifications are allowed. isNeedWarnState answers
    // whether to show it now, and showing it starts the quiet period.
    // setCanWarnState re-opens the prompt once a quiet period is over.
    static bool isNeedWarnState();
    static void setCanWarnState();
    // "OK" (the prompt may show), "unOk" (quiet period), "unOK"
    // (notifications were allowed), or none.
    static std::optional<std::string> getCanWarnState();

    // Today's count of videos played to their end, kept per day under
    // "yyyyMMdd_playcount" (days in the default time zone).
    static void saveDailyFullPlayVideoCountAddOnce();
    static int64_t getDailyFullPlayVideoCount();
    static std::string currentDateAccess();
    static std::string lastDateAccess();

    // When a ranking list (by its board id) was last loaded.
    static void updateAppLastEnterBackgroundTsByBid(int64_t bid);
    static std::optional<NSDate> getAppLastEnterBackgroundDateByBid(int64_t bid);

    // The outcome of the last home-page fetch at launch, reported with the
    // start-up analytics event: "1" or "0", the error code, the network kind.
    static void saveGetHomePageState(bool success, int64_t errorCode);
    static std::optional<std::string> getHomePageState();
    static std::optional<std::string> getHomePageStateCode();
    static std::optional<std::string> getHomePageStateNet();
};
