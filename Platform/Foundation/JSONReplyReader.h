#pragma once
// Reads a reply as JSON, leniently, the way the phone's JSON reader is used
// by its HTTP client: any JSON text may stand at the top (an object, an
// array, a string, a number); an empty or blank body reads as null without
// an error; a UTF-8 byte-order mark is skipped; the content type is not
// judged. Anything else that does not parse, and a text nesting deeper than
// JsonParsing allows, is a CannotParseResponse error naming the reply's URL.
// Server data never throws from here; callers read the members with the
// lenient conversions of JsonValue.h ("12" reads as 12).
#include <memory>

#include "HTTPReplyReader.h"

class JSONReplyReader : public HTTPReplyReader {
public:
    static std::shared_ptr<JSONReplyReader> create();

    Json readReply(const URLResponse& response, const std::string& data,
                   std::shared_ptr<NSError>* error) const override;
};
