#pragma once
// Whether a shared library is mapped into this process, for the tests of
// the libraries loaded on first use.
#include <fstream>
#include <string>

// True when a file whose name starts with `fileName` ("libcurl.so",
// "libSDL2") is mapped into this process.
inline bool libraryMapped(const std::string& fileName) {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/" + fileName) != std::string::npos) return true;
    return false;
}
