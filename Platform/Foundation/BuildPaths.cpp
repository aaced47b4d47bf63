/*
 * Returns the two folder names the build defines as macros.
 */
#include "BuildPaths.h"

namespace BuildPaths {
std::string sourceDir() { return QUAVEL_BUILD_SOURCE_DIR; }
std::string binaryDir() { return QUAVEL_BUILD_BINARY_DIR; }
}  // namespace BuildPaths
