#pragma once
// The lottery's times as text: "yyyy-MM-dd HH:mm:ss" in the device's time
// zone. A server time far outside the calendar is held at its ends.
#include <cstdint>
#include <string>

namespace ZUVSnatchTimeText {

// In the device's locale.
std::string deviceText(int64_t secondsSince1970);
// In the locale "en_US".
std::string englishText(int64_t secondsSince1970);

}  // namespace ZUVSnatchTimeText
