#pragma once
// The photo library as the image picker sees it: its pictures and their
// files. The library lives on a higher floor (Platform/Photos), which
// installs its source here at start-up; without one the picker's library
// sources are not available.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ImagePickerPhotoSource {
public:
    struct Picture {
        std::string identifier;
        std::string path;  // the picture's file
        double creationDate = 0;  // seconds since 1970
        std::string referenceURL;  // the library's URL of the picture
    };

    virtual ~ImagePickerPhotoSource() = default;
    // Every picture of the library, in any order; none when the person has
    // refused access. Called off the main thread.
    virtual std::optional<std::vector<Picture>> pictures() = 0;

    // The installed source (null for none). Kept with the singletons, so
    // every test starts without one.
    static void install(std::shared_ptr<ImagePickerPhotoSource> source);
    static std::shared_ptr<ImagePickerPhotoSource> installed();

    // A picture file's bytes, for decoding: none when it cannot be read or
    // is larger than any picture we decode (a picture beyond ImageCodec's
    // pixel limit is refused there).
    static constexpr std::int64_t kMaximumFileBytes = 256 * 1024 * 1024;
    static std::optional<std::vector<std::uint8_t>> readPictureFile(const std::string& path);
};
