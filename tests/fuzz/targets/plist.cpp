// Property lists, XML or binary, as files and replies bring them: reading
// answers a value or nothing. What was read holds only UTF-8 text (so it
// can be written out as JSON) and writes back in both formats, and what
// was written reads again.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "PropertyList.h"

namespace {

bool writesAsJson(const Json& value) {
    try {
        (void)value.dump();
        return true;
    } catch (const Json::exception&) {
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto value = PropertyList::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!value) return 0;
    FUZZ_CHECK(writesAsJson(*value), "a property list read as text that is not UTF-8");
    for (auto format : {PropertyList::Format::XML, PropertyList::Format::Binary}) {
        auto written = PropertyList::serialize(*value, format);
        FUZZ_CHECK(written, "a property list that was read cannot be written");
        FUZZ_CHECK(PropertyList::parse(*written), "a property list that was written cannot be read");
    }
    return 0;
}
