#pragma once
// Saving a picture to the saved photos: a JPEG under a new name in the
// photo library (written whole through a temporary file, never replacing a
// file). The outcome goes to `target` on the main queue by the named
// action (the phone's "image:didFinishSavingWithError:contextInfo:"), whose
// sender is a UIImageSaveOutcome; with no target nobody hears of it. A
// failure (a full disk, a folder that cannot be written, access refused)
// arrives there as the outcome's error; nothing is thrown.
#include <memory>
#include <string>

#include "NSError.h"
#include "NSObject.h"
#include "UIImage.h"
#include "Value.h"

class UIImageSaveOutcome : public NSObject {
public:
    UIImagePtr image;
    // Null when the picture was saved.
    std::shared_ptr<NSError> error;
    Value contextInfo;
};

void UIImageWriteToSavedPhotosAlbum(const UIImagePtr& image, const NSObjectPtr& completionTarget,
                                    const std::string& completionSelector, const Value& contextInfo);
