#include "GeometryValues.h"

#include <initializer_list>
#include <utility>

namespace {

double numberAt(const Value& value, const char* key) {
    const Json& json = value.json();
    if (!json.is_object()) return 0;
    auto it = json.find(key);
    return it != json.end() && it->is_number() ? it->get<double>() : 0;
}

// An object of named numbers, built field by field: a braced list would
// build an array of pairs first and then turn it into the object (a scroll
// view makes two of these a step for its offset's observers).
Json namedNumbers(std::initializer_list<std::pair<const char*, double>> fields) {
    Json object = Json::object();
    for (const auto& [name, number] : fields) object.emplace(name, number);
    return object;
}

}  // namespace

Value valueWithCGPoint(CGPoint point) {
    return namedNumbers({{"x", point.x}, {"y", point.y}});
}

Value valueWithCGSize(CGSize size) {
    return namedNumbers({{"width", size.width}, {"height", size.height}});
}

Value valueWithCGRect(CGRect rect) {
    return namedNumbers(
        {{"x", rect.origin.x}, {"y", rect.origin.y}, {"width", rect.size.width}, {"height", rect.size.height}});
}

Value valueWithUIEdgeInsets(UIEdgeInsets insets) {
    return namedNumbers(
        {{"top", insets.top}, {"left", insets.left}, {"bottom", insets.bottom}, {"right", insets.right}});
}

CGPoint CGPointValue(const Value& value) {
    return {numberAt(value, "x"), numberAt(value, "y")};
}

CGSize CGSizeValue(const Value& value) {
    return {numberAt(value, "width"), numberAt(value, "height")};
}

CGRect CGRectValue(const Value& value) {
    return {{numberAt(value, "x"), numberAt(value, "y")}, {numberAt(value, "width"), numberAt(value, "height")}};
}

UIEdgeInsets UIEdgeInsetsValue(const Value& value) {
    return {numberAt(value, "top"), numberAt(value, "left"), numberAt(value, "bottom"), numberAt(value, "right")};
}
