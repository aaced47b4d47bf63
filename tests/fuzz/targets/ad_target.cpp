// An ad's click target from a reply: the store item id read out of its
// "/id" and digits is either nothing or digits alone, whatever the text
// (broken UTF-8 included).
#include <cstddef>
#include <cstdint>
#include <string>

#include "App/Ads/ZUVAdThemeView.h"
#include "FuzzCheck.h"
#include "NSRegularExpression.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    if (auto item = ZUVAdThemeView::appleIdInUrl(text)) {
        FUZZ_CHECK(!item->empty(), "an empty store item id");
        FUZZ_CHECK(NSRegularExpression::textMatchesPattern(*item, R"(\d+)"), "a store item id that is not digits");
    }
    return 0;
}
