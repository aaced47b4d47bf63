#pragma once
// Absolute file paths kept across runs (downloads) point into the sandbox
// of the install that saved them, and the sandbox's absolute path changes
// when the app is reinstalled or updated. appPath finds the same file in
// this install from the part after the documents, temporary or caches
// folder. A pure function of its text and the folder paths: any thread.
#include <optional>
#include <string>
#include <string_view>

namespace NSString_AppPath {

// The path re-based onto this install's documents, temporary or caches
// folder (the first of "/Documents/", "/tmp", "/Library/Caches" found in
// the text wins), its part after the folder with percent escapes removed;
// the text itself when none occurs, or when that part does not decode.
std::string appPath(const std::string& path);

// The re-based path, or null where appPath keeps the text.
std::optional<std::string> rebasedPath(std::string_view text);

}  // namespace NSString_AppPath
