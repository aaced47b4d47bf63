#pragma once
// The pixel size of the picture at a URL (UIImageURLSizeCenter: blocks on
// the network).
#include "Geometry.h"
#include "NSURL.h"

namespace NSURL_ImageSize {

CGSize imageSize(const NSURL& url);

}  // namespace NSURL_ImageSize
