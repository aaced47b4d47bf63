/*
 * Finds the service's "reason" in the kept reply; a value that is not a string gives empty text.
 */
#include "CloudStorageResponse.h"

#include "JsonValue.h"

std::string CloudStorageResponse::reason() const {
    const Json& value = JsonValue::member(data, "reason");
    return value.is_string() ? value.get<std::string>() : std::string();
}
