#pragma once
// What the server makes of an uploaded file before it publishes it: a
// video must open as a video within the media limits and show its first
// picture; a cover must decode as a picture. Both are outside data, so the
// checks run on any bytes without harm.
#include <cstdint>
#include <optional>
#include <string>

#include "Catalogue.h"

namespace UploadProbe {

// The largest files the server takes.
inline constexpr std::uint64_t kMaximumVideoBytes = std::uint64_t{1} << 30;
inline constexpr std::uint64_t kMaximumCoverBytes = 10 << 20;

// The published video's files and shape (its size as shown, its seconds
// rounded, at least one), or none when the file is no playable video.
std::optional<CatalogueUpload> video(const std::string& videoPath, const std::string& coverPath);
// Whether the file decodes as a picture (JPEG, PNG) of at most
// kMaximumCoverBytes.
bool isPicture(const std::string& path);

}  // namespace UploadProbe
