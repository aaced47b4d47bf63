#pragma once
// What the cloud storage client reports for one finished put: a return
// code (0 for success), a message, the stored object's source URL and the
// service's whole reply.
#include <cstdint>
#include <string>

#include "Json.h"

// Return codes. The client's own are small negatives; the storage service
// answers its refusals with codes named after their HTTP statuses.
namespace CloudStorageCode {
inline constexpr int64_t kSuccess = 0;
// The reply was not JSON, too large, without a code, or named a stored
// object at an address that is not http or https.
inline constexpr int64_t kMalformedReply = -1;
// No reply: the connection failed, broke off or timed out.
inline constexpr int64_t kTransportFailed = -2;
// Refused at submission: no signature, no bucket, no file path or name.
inline constexpr int64_t kTaskRefused = -3;
// The file to put cannot be read (missing, not a regular file).
inline constexpr int64_t kFileUnreadable = -4;
// The storage endpoint is not configured (setting cloudStorageEndpoint).
inline constexpr int64_t kNoEndpoint = -5;

// The storage service's refusals.
inline constexpr int64_t kBadRequest = -400;  // an unusable name, header or body
inline constexpr int64_t kSignatureRefused = -403;  // missing, wrong or expired
inline constexpr int64_t kNotFound = -404;
inline constexpr int64_t kObjectExists = -409;  // insert-only and the name is taken
inline constexpr int64_t kTooLarge = -413;  // the body is longer than the signed size
}  // namespace CloudStorageCode

// Why the service refused a signature, in the reply's "reason": a put
// refused for an expired signature may be tried again with a new one.
namespace CloudStorageReason {
inline constexpr const char* kSignatureMissing = "SignatureMissing";
inline constexpr const char* kSignatureMismatch = "SignatureMismatch";
inline constexpr const char* kSignatureExpired = "SignatureExpired";
}  // namespace CloudStorageReason

struct CloudStorageResponse {
    int64_t code = CloudStorageCode::kSuccess;
    std::string message;
    // Where the stored object can be fetched; set only on success.
    std::string sourceURL;
    // The service's reply as it came (an object), null when there was none.
    Json data;

    bool succeeded() const { return code == CloudStorageCode::kSuccess; }
    // The service's "reason" text, empty when it gave none.
    std::string reason() const;
};
