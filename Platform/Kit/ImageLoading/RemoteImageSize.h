#pragma once
// The pixel size of the picture at a URL without fetching the picture:
// from the image loader's disk copy when there is one, else from the first
// bytes the server sends (ranges of the file, growing until the header is
// read). It blocks its caller on the network: call it off the main thread.
#include <cstddef>

#include "Geometry.h"
#include "NSURL.h"

namespace RemoteImageSize {

inline constexpr std::size_t kFirstRequestBytes = 4096;
// Headers are read within this many bytes or not at all.
inline constexpr std::size_t kMaximumHeaderBytes = 256 * 1024;
inline constexpr double kTimeout = 15;

// Zero when the picture cannot be reached or read.
CGSize pixelSizeOfImageAtURL(const NSURL& url);

}  // namespace RemoteImageSize
