/*
 * Loads the saved state as JSON and writes it back only when its text differs from what was last
 * read or written. The mutex guards written_, the text used for that comparison.
 */
#include "ServerStateFile.h"

#include <filesystem>

#include "JsonParsing.h"
#include "Log.h"
#include "NSFileManager.h"

Json ServerStateFile::load() {
    if (path_.empty() || !NSFileManager::fileExistsAtPath(path_)) return Json::object();
    auto attributes = NSFileManager::attributesOfItemAtPath(path_);
    if (!attributes || static_cast<std::size_t>(attributes->size) > kLargestFile) {
        Log::warning("the saved server state {} is too large to read; starting afresh", path_);
        return Json::object();
    }
    auto text = NSFileManager::stringContentsAtPath(path_);
    Json state = text ? JsonParsing::parse(*text) : Json();
    if (!state.is_object()) {
        Log::warning("the saved server state {} cannot be read; starting afresh", path_);
        return Json::object();
    }
    std::lock_guard lock(mutex_);
    written_ = *text;
    return state;
}

bool ServerStateFile::save(const Json& state) {
    if (path_.empty()) return true;
    // Invalid UTF-8 is replaced; the library's default handler would throw and the state would not
    // be saved.
    std::string text = state.dump(1, ' ', false, Json::error_handler_t::replace);
    // Held through the write, so two saves can't interleave between comparing and updating
    // written_.
    std::lock_guard lock(mutex_);
    if (text == written_) return true;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), error);
    if (!NSFileManager::writeAtomically(path_, text)) {
        Log::error("cannot write the server state {}", path_);
        return false;
    }
    // Set only after a successful write, so a failed save is tried again next time.
    written_ = std::move(text);
    return true;
}
