#pragma once
// The API table (the bundle's RequestConfig.plist) as the data manager
// reads it when it is made. A launch asks for it ahead, so that the read
// and parse run on a worker of the global queue while the main thread opens
// the storage; the data manager then takes what the worker read. Whoever
// comes first reads: the taker does not wait for a job no worker has begun.
#include <string>

#include "Json.h"

namespace RequestConfigTable {

// Starts reading the table at `path` on a worker, for the next take().
void readAhead(const std::string& path);

// The table at `path`: the one read ahead (waiting for the worker reading
// it), else read here. Null when the file is missing or holds no dictionary.
Json take(const std::string& path);

}  // namespace RequestConfigTable
