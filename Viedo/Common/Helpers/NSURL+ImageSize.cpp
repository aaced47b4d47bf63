#include "Common/Helpers/NSURL+ImageSize.h"

#include "Common/Helpers/UIImageURLSizeCenter.h"

namespace NSURL_ImageSize {

CGSize imageSize(const NSURL& url) { return UIImageURLSizeCenter::getImageSizeFromUrl(url); }

}  // namespace NSURL_ImageSize
