#pragma once
// Pictures accounts upload as their profile pictures (the centre
// background), kept in memory for the run and served under
// "/media/upload/<name>". A picture must be a JPEG or PNG of at most 5 MiB.
// Thread-safe.
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class UploadedPictures {
public:
    static constexpr std::size_t kLargestPicture = 5 * 1024 * 1024;
    static constexpr const char* kPattern = R"(/media/upload/([a-z0-9-]{1,40})\.(jpg|png))";

    // The kept picture's file name ("b-100001-1.jpg"), or nothing for bytes
    // that are no JPEG or PNG or are too large.
    std::optional<std::string> keep(const std::string& prefix, std::string bytes);
    // The bytes and their type of a kept file name.
    using Bytes = std::shared_ptr<const std::vector<unsigned char>>;
    std::optional<std::pair<Bytes, std::string>> find(const std::string& fileName) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, Bytes> pictures_;
    int counter_ = 0;
};
