/*
 * Splits and joins the comma-separated text of a delivery address. The two region forms share one
 * joiner and differ only in the separator.
 */
#include "UI/PersonalCenter/Model/ZUVDeliveryAddress.h"

namespace ZUVDeliveryAddress {

namespace {

std::string joined(const std::vector<std::string>& parts, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) text += separator;
        text += parts[i];
    }
    return text;
}

}  // namespace

// Each pass moves the text before a comma into the region, and what follows the last comma is the
// street. "北京市,东城区,X" gives the region {北京市, 东城区} and the street "X"; "A," gives {A} and an empty
// street.
Parts read(std::string_view stored) {
    Parts parts;
    std::size_t start = 0;
    for (std::size_t comma = stored.find(','); comma != std::string_view::npos; comma = stored.find(',', start)) {
        parts.region.emplace_back(stored.substr(start, comma - start));
        start = comma + 1;
    }
    parts.street = std::string(stored.substr(start));
    return parts;
}

std::string regionDisplay(const std::vector<std::string>& region) { return joined(region, ""); }

std::string regionStored(const std::vector<std::string>& region) { return joined(region, ","); }

std::string stored(std::string_view regionStoredText, std::string_view street) {
    std::string text(regionStoredText);
    text += ',';
    text += street;
    return text;
}

std::string display(std::string_view stored) {
    std::string text;
    text.reserve(stored.size());
    // Going byte by byte keeps Chinese text whole, as no byte of a multi-byte UTF-8 character
    // equals ",".
    for (char c : stored)
        if (c != ',') text += c;
    return text;
}

}  // namespace ZUVDeliveryAddress
