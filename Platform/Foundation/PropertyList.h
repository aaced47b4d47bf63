#pragma once
// Property lists (XML and binary, through libplist) as JSON.
//
// Reading maps dictionaries, arrays, strings, integers, reals and booleans to
// their JSON kinds; a date becomes its seconds since 1970 (a number), data its
// base64 text, and a keyed-archive reference {"CF$UID": n}. Writing maps JSON
// back the same way (so dates and data come back as numbers and strings); a
// JSON null or binary value cannot be written and fails the whole write, as a
// non-property-list object does on the phone.
#include <optional>
#include <string>
#include <string_view>

#include "Json.h"

class PropertyList {
public:
    enum class Format { XML, Binary };

    // Either format, told apart by the content. Nullopt when malformed
    // (`reason` then says why, when known): also for texts holding U+0000
    // and for nesting deeper than JsonParsing allows, which libplist itself
    // cannot be trusted with.
    static std::optional<Json> parse(std::string_view bytes, std::string* reason = nullptr);
    // Nullopt for a missing or malformed file; a malformed one is logged
    // once per path and run.
    static std::optional<Json> readFile(const std::string& path);

    static std::optional<std::string> serialize(const Json& value, Format format = Format::XML);
    // Written atomically; false when the value cannot be a property list or
    // the file cannot be written.
    static bool writeFile(const std::string& path, const Json& value, Format format = Format::XML);
};
