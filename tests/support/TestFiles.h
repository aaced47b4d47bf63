#pragma once
// Small file facts tests check.
#include <sys/stat.h>

#include <string>
#include <utility>
#include <vector>

// A path inside the repository (test inputs kept beside the tests).
std::string repositoryPath(const std::string& relative);

// A path inside the build folder (sample clips made on first use, the app).
std::string buildPath(const std::string& relative);

// Where sample clips are made on first use and kept with the build.
inline std::string mediaSamplesDir() { return buildPath("media-samples"); }

// The contents of every file of tests/fuzz/regressions/<target>/ (hidden
// files left out), by file name: inputs that once broke that parser.
std::vector<std::pair<std::string, std::string>> regressionInputs(const std::string& parser);

// The permission bits of a file (0 when it does not exist).
inline mode_t filePermissions(const std::string& path) {
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return info.st_mode & 0777;
}
