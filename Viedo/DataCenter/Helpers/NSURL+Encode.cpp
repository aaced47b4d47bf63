/*
 * Escapes the text before making the URL from it, and answers null at once without a text.
 */
#include "DataCenter/Helpers/NSURL+Encode.h"

#include "PercentEscaping.h"

namespace NSURL_Encode {

std::optional<NSURL> URLWithEncodeString(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return NSURL::URLWithString(PercentEscaping::escapeURLText(*text));
}

}  // namespace NSURL_Encode
