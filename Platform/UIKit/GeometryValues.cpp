#include "GeometryValues.h"

namespace {

double numberAt(const Value& value, const char* key) {
    const Json& json = value.json();
    if (!json.is_object()) return 0;
    auto it = json.find(key);
    return it != json.end() && it->is_number() ? it->get<double>() : 0;
}

}  // namespace

Value valueWithCGPoint(CGPoint point) {
    return Json{{"x", point.x}, {"y", point.y}};
}

Value valueWithCGSize(CGSize size) {
    return Json{{"width", size.width}, {"height", size.height}};
}

Value valueWithCGRect(CGRect rect) {
    return Json{{"x", rect.origin.x}, {"y", rect.origin.y}, {"width", rect.size.width}, {"height", rect.size.height}};
}

Value valueWithUIEdgeInsets(UIEdgeInsets insets) {
    return Json{{"top", insets.top}, {"left", insets.left}, {"bottom", insets.bottom}, {"right", insets.right}};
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
