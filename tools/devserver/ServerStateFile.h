#pragma once
// Where the local server keeps what the app did (accounts, tokens, the
// catalogue's changes), so a restarted server answers as the one before it:
// one JSON file, written atomically and only readable by its user, each
// time the state has changed. A missing file is an empty state; so is a
// damaged one, which is logged and left for a look (the next write replaces
// it).
#include <mutex>
#include <string>

#include "Json.h"

class ServerStateFile {
public:
    // A saved file larger than this is not read.
    static constexpr std::size_t kLargestFile = 64u << 20;

    // `path` empty: the state lives in memory only.
    explicit ServerStateFile(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }
    // The saved state; an empty object when there is none to read.
    Json load();
    // Writes `state` unless it is what the file already holds; false when
    // it could not be written. Thread-safe.
    bool save(const Json& state);

private:
    std::string path_;
    std::mutex mutex_;
    std::string written_;  // what the file holds, as text
};
