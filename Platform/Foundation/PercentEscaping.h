#pragma once
// Percent-escaping of URL text. Every escape is "%" and two upper-case hex
// digits for one UTF-8 byte.
#include <optional>
#include <string>
#include <string_view>

namespace PercentEscaping {

// The legacy whole-URL escaping, applied to a finished URL text: controls,
// space, every non-ASCII byte and the characters RFC 2396 keeps out of URLs
// (" # % < > { } | \ ^ [ ] `) are escaped; reserved characters such as
// & = ? / : + ; , @ $ stay, also inside query values. "%" is always escaped,
// so escaping twice escapes the escapes.
std::string escapeURLText(std::string_view text);

// A query key or value: everything but the RFC 3986 unreserved characters
// (A-Z a-z 0-9 - . _ ~) is escaped.
std::string escapeQueryComponent(std::string_view text);
// The same escaping, added to the end of `out` (a query built in place).
void appendEscapedQueryComponent(std::string& out, std::string_view text);

// A path: unreserved characters, the sub-delimiters ! $ & ' ( ) * + , ; =
// and : @ / stay; everything else is escaped.
std::string escapePath(std::string_view text);

// Decodes every escape. Null when a "%" is not followed by two hex digits
// or when the decoded bytes are not valid UTF-8.
std::optional<std::string> removePercentEscapes(std::string_view text);

}  // namespace PercentEscaping
