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
// the text wins), its part after the folder with percent escapes removed,
// normalised ("//", "." and ".." resolved); the text itself when none
// occurs, or when that part does not decode. Null when the re-based path
// does not lie below the folder it was re-based onto: a stored path never
// leads out of the app's folders.
std::optional<std::string> appPath(const std::string& path);

// The outcome of re-basing a stored text.
struct Rebased {
    enum Outcome { Unchanged, Moved, Refused };
    Outcome outcome = Unchanged;
    std::string path;  // Moved: the path in this install
};
Rebased rebase(std::string_view text);

}  // namespace NSString_AppPath
