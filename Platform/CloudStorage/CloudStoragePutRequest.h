#pragma once
// The wire form of a put: PUT {endpoint}/{bucket}/{directory}/{name} with
// the file as the body, streamed from disk, and the header fields
//   Authorization       the task's signature, as issued
//   x-cos-app-id        the client's app id
//   x-cos-region        the client's region
//   x-cos-insert-only   "1" for an insert-only task (absent otherwise)
// Each level of the address is escaped as one path segment, so a name
// cannot reach outside its place; the directory's levels are split at "/"
// (leading and trailing ones dropped).
#include <cstdint>
#include <string>

#include "CloudStoragePutTask.h"
#include "URLRequest.h"

namespace CloudStoragePutRequest {

inline constexpr const char* kAppIdField = "x-cos-app-id";
inline constexpr const char* kRegionField = "x-cos-region";
inline constexpr const char* kInsertOnlyField = "x-cos-insert-only";

// `endpoint` without a trailing "/".
std::string objectURL(const std::string& endpoint, const std::string& bucket, const std::string& directory,
                      const std::string& name);

// The request for `task`, whose file holds `fileSize` bytes.
URLRequest make(const std::string& endpoint, const std::string& appId, const std::string& region,
                const CloudStoragePutTask& task, std::uint64_t fileSize);

}  // namespace CloudStoragePutRequest
