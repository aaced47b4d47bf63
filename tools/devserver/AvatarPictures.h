#pragma once
// The catalogue people's avatars: a head-and-shoulders figure on a colour
// of the person's own, drawn when first asked for and kept as JPEG. The
// same uid always gives the same picture.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class AvatarPictures {
public:
    static constexpr int kSide = 160;  // pixels

    // Safe from any thread.
    std::shared_ptr<const std::vector<std::uint8_t>> jpeg(int64_t uid);

    static std::vector<std::uint8_t> draw(int64_t uid);

private:
    std::mutex mutex_;
    std::map<int64_t, std::shared_ptr<const std::vector<std::uint8_t>>> drawn_;
};
