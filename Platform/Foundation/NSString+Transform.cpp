#include "NSString+Transform.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include <unicode/translit.h>

#include "ICUSupport.h"

namespace {
// Building a transliterator reads large rule tables (the pinyin table takes
// milliseconds), so each one is made once and kept. ICU transliterators
// are not to be shared between threads, so they run under the lock.
class TransliteratorCache {
public:
    std::optional<std::string> apply(std::string_view text, std::string_view transform, bool reverse) {
        std::lock_guard lock(mutex_);
        const icu::Transliterator* transliterator = find(std::string(transform), reverse);
        if (!transliterator) return std::nullopt;
        icu::UnicodeString units = ICUSupport::unicodeString(text);
        transliterator->transliterate(units);
        return ICUSupport::utf8(units);
    }

private:
    const icu::Transliterator* find(const std::string& transform, bool reverse) {
        auto key = std::make_pair(transform, reverse);
        auto it = cache_.find(key);
        if (it != cache_.end()) return it->second.get();
        UErrorCode status = U_ZERO_ERROR;
        auto id = icu::UnicodeString::fromUTF8(transform);
        std::unique_ptr<icu::Transliterator> made(
            icu::Transliterator::createInstance(id, reverse ? UTRANS_REVERSE : UTRANS_FORWARD, status));
        if (U_FAILURE(status)) made.reset();
        // A failed name is remembered too, so it is not looked up again.
        return cache_.emplace(key, std::move(made)).first->second.get();
    }

    std::mutex mutex_;
    std::map<std::pair<std::string, bool>, std::unique_ptr<icu::Transliterator>> cache_;
};

TransliteratorCache& cache() {
    static TransliteratorCache c;
    return c;
}

// ASCII letters, digits and blanks, which both transforms of
// latinWithoutDiacritics leave as they are (they change Chinese, marks and
// the spacing after some punctuation). What a person types into a search
// field is mostly this, and ICU takes tens of microseconds on each.
bool isTypedLatin(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return c == ' ' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    });
}
}  // namespace

namespace NSString_Transform {

std::optional<std::string> stringByApplyingTransform(std::string_view text, std::string_view transform,
                                                     bool reverse) {
    return cache().apply(text, transform, reverse);
}

std::string latinWithoutDiacritics(std::string_view text) {
    if (isTypedLatin(text)) return std::string(text);
    std::string latin = stringByApplyingTransform(text, kMandarinToLatin).value_or(std::string(text));
    return stringByApplyingTransform(latin, kStripDiacritics).value_or(latin);
}

}  // namespace NSString_Transform
