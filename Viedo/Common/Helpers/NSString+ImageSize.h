#pragma once
// The pixel size of the picture at a URL given as text (UIImageURLSizeCenter:
// blocks on the network); zero for a text that is no URL.
#include <string>

#include "Geometry.h"

namespace NSString_ImageSize {

CGSize imageSize(const std::string& urlText);

}  // namespace NSString_ImageSize
