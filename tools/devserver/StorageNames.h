#pragma once
// The names the storage accepts for buckets, directory levels and objects,
// checked before any of them reaches the disk: 1 to 128 bytes of letters,
// digits, ".", "_" and "-", not starting with "." (so never "." or "..");
// a slash, a NUL or anything else refuses the name. A directory is no
// level at all or up to eight such levels joined by "/".
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace StorageNames {

inline constexpr std::size_t kMaximumNameBytes = 128;
inline constexpr std::size_t kMaximumDirectoryLevels = 8;

bool isSafeName(std::string_view name);
bool isSafeDirectory(std::string_view directory);

// A path below the storage's root ("bucket/dir/.../name", as a request's
// decoded path gives it) split into bucket, directory and name; false when
// it is not one (fewer than two levels, an unsafe level).
struct ObjectName {
    std::string bucket;
    std::string directory;
    std::string name;
    // "bucket/directory/name" (no directory: "bucket/name").
    std::string key() const;
};
bool parseObjectPath(std::string_view path, ObjectName* object);

}  // namespace StorageNames
