#pragma once
// Small file facts tests check.
#include <sys/stat.h>

#include <string>

// The permission bits of a file (0 when it does not exist).
inline mode_t filePermissions(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}
