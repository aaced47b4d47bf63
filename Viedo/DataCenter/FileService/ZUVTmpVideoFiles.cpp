/*
 * Keeps one process-wide table of held paths and their counts behind a mutex, and empties the
 * temporary video folder around them. Holding raises a path's count and destroying the handle
 * lowers it. Clearing walks the folder against a copy of the table, so no deletion runs under the
 * lock. Paths are compared as text, so both sides pass through the same normalising first.
 */
#include "DataCenter/FileService/ZUVTmpVideoFiles.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "DataCenter/FileService/ZUVFileService.h"

namespace {

struct HeldPaths {
    std::mutex mutex;
    std::map<std::string, int> counts;  // a path held twice stays until both let go
};

HeldPaths& heldPaths() {
    static HeldPaths* held = new HeldPaths;  // outlives every holder, also at exit
    return *held;
}

// Works on the text alone, so the file need not exist: "a/./b" and "a//b" both become "a/b".
std::string normalised(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().string();
}

// Whether `candidate` is `base` or lies below it.
bool isWithin(const std::string& candidate, const std::string& base) {
    if (candidate.size() < base.size() || candidate.compare(0, base.size(), base) != 0) return false;
    // Without the separator test, "a/take10" would count as lying below "a/take1".
    return candidate.size() == base.size() || candidate[base.size()] == '/';
}

void clearFolder(const std::filesystem::path& folder, const std::vector<std::string>& held) {
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string path = normalised(entry->path().string());
        bool keep = false;
        bool leadsToHeld = false;
        for (const std::string& heldPath : held) {
            if (isWithin(path, heldPath)) keep = true;
            else if (isWithin(heldPath, path)) leadsToHeld = true;
        }
        if (keep) continue;
        // A separate code, because a failed deletion put into `error` would end the loop.
        std::error_code ignored;
        if (leadsToHeld && entry->is_directory(ignored)) clearFolder(entry->path(), held);
        else std::filesystem::remove_all(entry->path(), ignored);
    }
}

}  // namespace

std::shared_ptr<void> ZUVTmpVideoFiles::hold(const std::string& path) {
    const std::string key = normalised(path);
    {
        std::lock_guard lock(heldPaths().mutex);
        ++heldPaths().counts[key];
    }
    // The pointer is null; the handle exists for its deleter, which still runs when the last copy
    // goes.
    return std::shared_ptr<void>(nullptr, [key](void*) {
        std::lock_guard lock(heldPaths().mutex);
        auto found = heldPaths().counts.find(key);
        if (found != heldPaths().counts.end() && --found->second <= 0) heldPaths().counts.erase(found);
    });
}

std::string ZUVTmpVideoFiles::folder() {
    return ZUVFileService::getDocumentPathWithFileName(ZUVFileService::kTmpVideoFolderName);
}

void ZUVTmpVideoFiles::clearUnheld() {
    std::vector<std::string> held;
    {
        std::lock_guard lock(heldPaths().mutex);
        for (const auto& [path, count] : heldPaths().counts) held.push_back(path);
    }
    clearFolder(normalised(folder()), held);
}
