/*
 * Copies the four keys of a table entry into a plain struct; both texts fall back to "" when
 * null-like, so a caller can simply test for empty.
 */
#include "DataCenter/Network/RequestConfigEntry.h"

#include "DataCenter/Helpers/NSNull+m.h"
#include "JsonValue.h"

RequestConfigEntry RequestConfigEntry::fromDictionary(const Json& entry) {
    RequestConfigEntry read;
    read.url = NSNull_m::replaceNullText(JsonValue::member(entry, "url"), "");
    read.post = JsonValue::boolValue(JsonValue::member(entry, "post"));
    read.selector = NSNull_m::replaceNullText(JsonValue::member(entry, "selector"), "");
    read.cache = JsonValue::boolValue(JsonValue::member(entry, "cache"));
    return read;
}
