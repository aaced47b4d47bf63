#include "MediaFaults.h"

#include "JsonValue.h"

MediaFaults MediaFaults::fromSettings(const Json& setting) {
    MediaFaults faults;
    auto vid = [&](const char* key) {
        const Json& value = JsonValue::member(setting, key);
        return value.is_number_integer() && value.get<int64_t>() > 0 ? value.get<int64_t>() : 0;
    };
    faults.ignoreRange = vid("ignoreRange");
    faults.notFound = vid("notFound");
    faults.slow = vid("slow");
    return faults;
}
