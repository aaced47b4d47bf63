#pragma once
// Text transforms of the platform's string class, run by ICU's
// transliterators: Chinese characters to pinyin, any script to Latin
// letters, diacritics stripped. Thread-safe.
#include <optional>
#include <string>
#include <string_view>

namespace NSString_Transform {

// Chinese characters to pinyin with tone marks, one blank between
// syllables ("猫咪" -> "māo mī"); other text stays as it is.
inline constexpr std::string_view kMandarinToLatin = "Han-Latin";
// Every script ICU knows to Latin letters.
inline constexpr std::string_view kToLatin = "Any-Latin";
// Accents and tone marks removed ("māo" -> "mao", "Café" -> "Cafe").
inline constexpr std::string_view kStripDiacritics = "NFD; [:Nonspacing Mark:] Remove; NFC";

// The text run through an ICU transform (a name above or any ICU transform
// rule); `reverse` runs its inverse. nullopt when the transform is unknown
// or has no inverse.
std::optional<std::string> stringByApplyingTransform(std::string_view text, std::string_view transform,
                                                     bool reverse = false);

// Mandarin to Latin, then diacritics stripped: toneless pinyin that Latin
// typing can be matched against ("猫Cat咪" -> "mao Cat mi").
std::string latinWithoutDiacritics(std::string_view text);

}  // namespace NSString_Transform
