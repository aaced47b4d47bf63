#pragma once
// The stored text of a delivery address: the region's names and the street
// joined by "," without spaces ("浙江省,杭州市,西湖区,文三路1号"; the four
// municipalities without their province: "北京市,东城区,X"). Only the ASCII
// "," separates, and the street is kept as typed, so a street with its own
// "," gives part of itself to the region when read back.
#include <string>
#include <string_view>
#include <vector>

namespace ZUVDeliveryAddress {

struct Parts {
    // Every part before the last; empty when the text has no ",".
    std::vector<std::string> region;
    // The last part (the whole text when it has no ",").
    std::string street;
};

Parts read(std::string_view stored);
// The region run together ("北京市东城区").
std::string regionDisplay(const std::vector<std::string>& region);
// The region joined by "," ("北京市,东城区").
std::string regionStored(const std::vector<std::string>& region);
// The stored region, a "," and the street.
std::string stored(std::string_view regionStoredText, std::string_view street);
// What the address page shows: the stored text without its ",".
std::string display(std::string_view stored);

}  // namespace ZUVDeliveryAddress
