// A stored delivery address as the server sends it, read into its region
// and street: the parts hold no ",", writing them back gives the text that
// was read, and the display form is the parts run together.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "UI/PersonalCenter/Model/ZUVDeliveryAddress.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto parts = ZUVDeliveryAddress::read(text);
    FUZZ_CHECK(parts.street.find(',') == std::string::npos, "a street with a separator");
    for (const auto& part : parts.region) FUZZ_CHECK(part.find(',') == std::string::npos, "a region part with a separator");
    const std::string written = parts.region.empty()
                                    ? parts.street
                                    : ZUVDeliveryAddress::stored(ZUVDeliveryAddress::regionStored(parts.region), parts.street);
    FUZZ_CHECK(written == text, "an address does not write back as it was read");
    FUZZ_CHECK(ZUVDeliveryAddress::display(text) == ZUVDeliveryAddress::regionDisplay(parts.region) + parts.street,
               "the display form is not the parts run together");
    return 0;
}
