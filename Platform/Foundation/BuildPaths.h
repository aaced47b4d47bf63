#pragma once
// The source and build folders this program was built from. Resources,
// development settings and made sample files are found there until the
// bundle supplies them. They live in one small file of their own so that
// the folder names reach no other compilation: a build in another checkout
// then compiles everything else identically (and hits the compiler cache).
#include <string>

namespace BuildPaths {
std::string sourceDir();
std::string binaryDir();
}  // namespace BuildPaths
