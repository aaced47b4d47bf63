#include "Common/Helpers/UIImage+m.h"

namespace UIImage_m {

UIImagePtr imageWithColor(const UIColorPtr& color) { return imageWithSize(CGSizeMake(1, 1), color); }

UIImagePtr imageWithSize(CGSize size, const UIColorPtr& color) {
    return UIImage::imageFilledWithColor(color, size, 1);
}

}  // namespace UIImage_m
