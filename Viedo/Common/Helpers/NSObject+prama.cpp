/*
 * Keeps one value attached to an object under a single key. An index path goes through that same
 * slot as a JSON object with "section" and "row", so setting one replaces whatever parameter was
 * there before.
 */
#include "Common/Helpers/NSObject+prama.h"

namespace NSObject_prama {

namespace {
constexpr const char* kParameterKey = "NSObject_prama.parameter";
}

Value parameter(const NSObject& object) { return object.attachedValue(kParameterKey); }

void setParameter(NSObject& object, Value parameter) { object.setAttachedValue(kParameterKey, std::move(parameter)); }

void setIndexPathParameter(NSObject& object, NSIndexPath indexPath) {
    setParameter(object, Value(Json{{"section", indexPath.section}, {"row", indexPath.row}}));
}

std::optional<NSIndexPath> indexPathParameter(const NSObjectPtr& object) {
    if (!object) return std::nullopt;
    Value value = parameter(*object);
    if (!value.isJson()) return std::nullopt;
    const Json& path = value.json();
    // A missing key yields the null default, which is no integer, so an incomplete object ends in
    // nullopt just as a wrongly typed one does. The get calls below rely on this check.
    if (!path.is_object() || !path.value("row", Json()).is_number_integer() ||
        !path.value("section", Json()).is_number_integer())
        return std::nullopt;
    return NSIndexPath::indexPathForRow(path["row"].get<int64_t>(), path["section"].get<int64_t>());
}

}  // namespace NSObject_prama
