#pragma once
// Told the still the user picked in the cover chooser, on every accepted
// move of the box.
#include "UIImage.h"

class ZUVSelectVideoCoverViewController;

class ZUVSelectVideoCoverViewControllerDelegate {
public:
    virtual ~ZUVSelectVideoCoverViewControllerDelegate() = default;
    virtual void didSelectedImage(ZUVSelectVideoCoverViewController& controller, const UIImagePtr& image) = 0;
};
