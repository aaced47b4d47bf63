#pragma once
// The signatures that let a client put one object into the storage: the
// API server issues one per object (in "CosUploadVideoPrepare") for its
// bucket, directory, name, largest size and expiry, as an HMAC-SHA1 under
// the server's storage key, which never leaves the server. The signature
// text carries the size and expiry it was made for:
//
//   expiry=<seconds since 1970>;size=<bytes>;signature=<40 hex digits>
//
// A put is accepted when the text is of that form, the HMAC over the
// object it names matches, and the expiry has not passed.
#include <cstdint>
#include <string>
#include <string_view>

#include "StorageNames.h"

namespace StorageSignatures {

inline constexpr std::size_t kMaximumSignatureBytes = 256;

std::string issue(std::string_view key, const StorageNames::ObjectName& object, int64_t maximumBytes,
                  int64_t expiry);

enum class Verdict { Accepted, Missing, Mismatch, Expired };

// `maximumBytes`: the size the signature allows, when it is accepted. An
// empty key accepts nothing.
Verdict verify(std::string_view key, std::string_view signature, const StorageNames::ObjectName& object,
               double now, int64_t* maximumBytes);

}  // namespace StorageSignatures
