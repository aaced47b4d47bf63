#pragma once
// The one way from an address text of the server (picture and video
// addresses with spaces or non-ASCII characters) to a URL.
#include <optional>
#include <string>

#include "NSURL.h"

namespace NSURL_Encode {

// The text with the characters a URL may not hold percent-escaped (UTF-8),
// its delimiters kept, made into a URL. Null for no text, and for a text
// that still gives no URL.
std::optional<NSURL> URLWithEncodeString(const std::optional<std::string>& text);

}  // namespace NSURL_Encode
