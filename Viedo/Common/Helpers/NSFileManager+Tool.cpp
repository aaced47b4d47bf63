/*
 * Wraps the file manager for single items and whole trees. pathByAppendingComponent joins the
 * paths of the two-argument forms and also turns the entries of a tree listing, which are relative
 * to the folder, into full paths. Nothing is remembered between calls, so each answer reflects the
 * disk at that moment.
 */
#include "Common/Helpers/NSFileManager+Tool.h"

#include "NSFileManager.h"

namespace NSFileManager_Tool {

std::string pathByAppendingComponent(const std::string& path, const std::string& name) {
    // Slashes are cut from the end of the head and the start of the name, but a lone "/" stays as
    // the root. So "/a//" and "/b" give "/a/b", "/" and "b" give "/b", an empty path and "/b" give
    // "b", and a name made only of slashes leaves just the head.
    std::string head = path;
    while (head.size() > 1 && head.back() == '/') head.pop_back();
    std::size_t nameStart = name.find_first_not_of('/');
    if (nameStart == std::string::npos) return head;
    if (head.empty()) return name.substr(nameStart);
    return head + (head.back() == '/' ? "" : "/") + name.substr(nameStart);
}

bool createFolderIfNotExist(const std::string& path) {
    bool directory = false;
    if (NSFileManager::fileExistsAtPath(path, &directory)) return directory;
    return NSFileManager::createDirectoryAtPath(path, true);
}

std::string createFolderIfNotExistIn(const std::string& path, const std::string& name) {
    std::string joined = pathByAppendingComponent(path, name);
    // The result is dropped, so the path comes back even when no folder could be made there.
    createFolderIfNotExist(joined);
    return joined;
}

bool isFolder(const std::string& path) {
    bool directory = false;
    // The flag means something only when the item exists, so existence is tested first.
    return NSFileManager::fileExistsAtPath(path, &directory) && directory;
}

bool isFolder(const std::string& path, const std::string& name) { return isFolder(pathByAppendingComponent(path, name)); }

bool isFile(const std::string& path) {
    bool directory = false;
    return NSFileManager::fileExistsAtPath(path, &directory) && !directory;
}

bool isFile(const std::string& path, const std::string& name) { return isFile(pathByAppendingComponent(path, name)); }

int64_t fileSize(const std::string& path) {
    auto attributes = NSFileManager::attributesOfItemAtPath(path);
    return attributes ? attributes->size : 0;
}

int64_t fileSize(const std::string& path, const std::string& name) {
    return fileSize(pathByAppendingComponent(path, name));
}

int64_t folderSize(const std::string& path) {
    if (!isFolder(path)) return 0;
    int64_t total = 0;
    // The listing already reaches into sub-folders, so no recursion is needed and a nested file
    // counts once.
    for (const auto& item : NSFileManager::subpathsAtPath(path)) total += fileSize(pathByAppendingComponent(path, item));
    return total;
}

int64_t folderSize(const std::string& path, const std::string& name) {
    return folderSize(pathByAppendingComponent(path, name));
}

void removeTheFolder(const std::string& path) {
    if (!NSFileManager::fileExistsAtPath(path)) return;
    // A folder's removal takes its content along; the later entries of the
    // listing are then gone already, which is fine.
    for (const auto& item : NSFileManager::subpathsAtPath(path))
        NSFileManager::removeItemAtPath(pathByAppendingComponent(path, item));
}

void removeTheFolder(const std::string& path, const std::string& name) {
    removeTheFolder(pathByAppendingComponent(path, name));
}

void removeTheFile(const std::string& path) { NSFileManager::removeItemAtPath(path); }

void removeTheFile(const std::string& path, const std::string& name) {
    removeTheFile(pathByAppendingComponent(path, name));
}

}  // namespace NSFileManager_Tool
