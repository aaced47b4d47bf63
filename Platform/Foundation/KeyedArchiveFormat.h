#pragma once
// The names of the keyed archive's JSON layout, shared by NSKeyedArchiver
// (which describes the layout) and NSKeyedUnarchiver.
#include "Json.h"

namespace KeyedArchiveFormat {

inline constexpr const char* kArchiverKey = "$archiver";
inline constexpr const char* kArchiverName = "NSKeyedArchiver";
inline constexpr const char* kVersionKey = "$version";
inline constexpr int kVersion = 1;
inline constexpr const char* kTopKey = "$top";
// The top-level key of the root value in the one-call archive functions.
inline constexpr const char* kRootKey = "root";

inline constexpr const char* kBytesTag = "$bytes";
inline constexpr const char* kDateTag = "$date";
inline constexpr const char* kJsonTag = "$json";
inline constexpr const char* kMapTag = "$map";
inline constexpr const char* kClassTag = "$class";
inline constexpr const char* kFieldsKey = "$fields";

// Nesting deeper than this is refused when reading, which keeps the
// unarchiver's recursion (and copies of the JSON) off the end of the stack.
inline constexpr int kMaximumDepth = 256;

inline Json tagged(const char* tag, Json payload) {
    Json node = Json::object();
    node[tag] = std::move(payload);
    return node;
}

}  // namespace KeyedArchiveFormat
