#pragma once
// The app's local files. For now: paths in the documents folder and the
// file "APIFailed", which carries the failed-call counters (API name ->
// count) from one run to the next as a keyed archive of one dictionary.
//
// Every operation ignores its errors: a missing or unreadable file reads as
// nothing, a failed write leaves the previous file.
#include <optional>
#include <string>

#include "Json.h"

class ZUVFileService {
public:
    static constexpr const char* kAPIFailedFileName = "APIFailed";

    static std::string getDocumentPathWithFileName(const std::string& name);

    // Replaces the file with the dictionary.
    static void saveNetFailedAPIInfo(const Json& info);
    // The dictionary in the file; nullopt when the file is missing or holds
    // no dictionary.
    static std::optional<Json> readNetFailAPIInfoFromFile();
    static void clearApiNetFailedFile();
    // Whether the file holds at least one counter.
    static bool existUnfectchAPIFailedFile();
};
