/*
 * Decides which names the storage takes and splits a request's path into them. parseObjectPath
 * cuts the path first, then checks the parts with isSafeName and isSafeDirectory, which runs
 * isSafeName on one level after another.
 */
#include "StorageNames.h"

namespace StorageNames {

bool isSafeName(std::string_view name) {
    if (name.empty() || name.size() > kMaximumNameBytes || name.front() == '.') return false;
    for (char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                             c == '_' || c == '-';
        if (!allowed) return false;
    }
    return true;
}

bool isSafeDirectory(std::string_view directory) {
    if (directory.empty()) return true;
    std::size_t levels = 0;
    std::size_t start = 0;
    // Each round checks one level: "a/b" gives "a" and start 2, then no further slash is found,
    // "b" is checked and the answer is true. An empty level, as in "a//b" or "a/", fails in
    // isSafeName.
    for (;;) {
        const std::size_t end = directory.find('/', start);
        const std::string_view level = directory.substr(start, end == std::string_view::npos ? end : end - start);
        if (!isSafeName(level) || ++levels > kMaximumDirectoryLevels) return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

std::string ObjectName::key() const {
    return directory.empty() ? bucket + "/" + name : bucket + "/" + directory + "/" + name;
}

bool parseObjectPath(std::string_view path, ObjectName* object) {
    const std::size_t firstSlash = path.find('/');
    const std::size_t lastSlash = path.rfind('/');
    if (firstSlash == std::string_view::npos) return false;
    ObjectName parsed;
    parsed.bucket = std::string(path.substr(0, firstSlash));
    parsed.name = std::string(path.substr(lastSlash + 1));
    // With a single slash both positions are equal and the directory stays empty. For "b/d/e/n"
    // they are 1 and 5, so the directory is "d/e".
    if (lastSlash > firstSlash) parsed.directory = std::string(path.substr(firstSlash + 1, lastSlash - firstSlash - 1));
    if (!isSafeName(parsed.bucket) || !isSafeName(parsed.name) || !isSafeDirectory(parsed.directory)) return false;
    *object = std::move(parsed);
    return true;
}

}  // namespace StorageNames
