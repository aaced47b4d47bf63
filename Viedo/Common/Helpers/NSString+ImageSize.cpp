/*
 * Wraps the text in a Value to reach the overload that parses it.
 */
#include "Common/Helpers/NSString+ImageSize.h"

#include "Common/Helpers/UIImageURLSizeCenter.h"

namespace NSString_ImageSize {

CGSize imageSize(const std::string& urlText) { return UIImageURLSizeCenter::getImageSizeFromUrl(Value(urlText)); }

}  // namespace NSString_ImageSize
