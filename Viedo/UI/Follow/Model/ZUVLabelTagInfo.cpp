/*
 * Reads one tag from the server's reply: the field list maps label and color, then didFillFromJson
 * reads color again through tagColour and makes the display colour from that checked number.
 */
#include "UI/Follow/Model/ZUVLabelTagInfo.h"

#include <cmath>

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "JsonFields.h"
#include "JsonValue.h"

namespace {

constexpr uint64_t kLargestColour = 0xFFFFFF;

// The reply's colour when it is a whole number of 0 to 0xFFFFFF (or a text
// holding one); 0 (black) otherwise.
uint64_t tagColour(const Json& value) {
    if (value.is_number_integer()) {
        // An unsigned value above the limit is turned into -1 before the signed read, so a number
        // too large for int64_t cannot wrap into the valid range.
        const int64_t colour = value.is_number_unsigned() && value.get<uint64_t>() > kLargestColour
                                   ? -1
                                   : value.get<int64_t>();
        return colour >= 0 && colour <= static_cast<int64_t>(kLargestColour) ? static_cast<uint64_t>(colour) : 0;
    }
    double number = 0;
    if (value.is_number_float())
        number = value.get<double>();
    else if (value.is_string())
        number = JsonValue::doubleValue(value);
    else
        return 0;
    // The text "16711680" passes and gives 0xFF0000, while 12.5 fails the floor test. The range
    // test must precede the cast, since casting an out-of-range double to an integer is undefined.
    if (!std::isfinite(number) || number < 0 || number > static_cast<double>(kLargestColour) ||
        number != std::floor(number))
        return 0;
    return static_cast<uint64_t>(number);
}

}  // namespace

std::shared_ptr<ZUVLabelTagInfo> ZUVLabelTagInfo::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVLabelTagInfo>(dictionary);
}

const JsonFieldList& ZUVLabelTagInfo::jsonFields() const {
    static const JsonFieldList fields =
        JsonFields<ZUVLabelTagInfo>().field("label", &ZUVLabelTagInfo::label).field("color", &ZUVLabelTagInfo::color);
    return fields;
}

bool ZUVLabelTagInfo::didFillFromJson(const Json& object) {
    color = tagColour(JsonValue::member(object, "color"));
    labelColorShow = UIColor_Extend::colorWithRGBHex(static_cast<uint32_t>(color));
    return true;
}
