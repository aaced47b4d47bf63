#pragma once
// The addresses at which the local server serves the catalogue's media:
// each video's stream, its cover, each person's avatar and the pictures
// the build drew, below the
// server's own address. Replies name media only through these, and the
// server's media routes answer exactly these paths.
#include <cstdint>
#include <string>

class MediaLinks {
public:
    // Path patterns of the routes, the id captured.
    static constexpr const char* kVideoPattern = R"(/media/video/(\d{1,12})\.mp4)";
    static constexpr const char* kCoverPattern = R"(/media/cover/(\d{1,12})\.jpg)";
    static constexpr const char* kAvatarPattern = R"(/media/avatar/(\d{1,12})\.jpg)";
    // Pictures the build drew (category emblems, the prize), by file name.
    static constexpr const char* kDrawnPattern = R"(/media/drawn/([a-z0-9-]{1,40})\.png)";

    // `base`: "http://127.0.0.1:<port>".
    explicit MediaLinks(std::string base) : base_(std::move(base)) {}

    std::string video(int64_t vid) const { return base_ + "/media/video/" + std::to_string(vid) + ".mp4"; }
    std::string cover(int64_t vid) const { return base_ + "/media/cover/" + std::to_string(vid) + ".jpg"; }
    std::string avatar(int64_t uid) const { return base_ + "/media/avatar/" + std::to_string(uid) + ".jpg"; }
    std::string drawn(const std::string& name) const { return base_ + "/media/drawn/" + name + ".png"; }
    const std::string& base() const { return base_; }

private:
    std::string base_;
};
