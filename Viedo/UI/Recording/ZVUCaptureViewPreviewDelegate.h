#pragma once
// What the capture screen hears of its preview: the filter that now ends
// the picture's chain (the recorder hangs its branch on it).
#include <memory>

#include "FrameFilter.h"

class ZVUCaptureViewPreview;

class ZVUCaptureViewPreviewDelegate {
public:
    virtual ~ZVUCaptureViewPreviewDelegate() = default;
    // On the main queue. Null only while beauty was turned off before any
    // look was chosen.
    virtual void didSelectedFilter(const std::shared_ptr<ZVUCaptureViewPreview>& preview,
                                   const std::shared_ptr<FrameFilter>& filter) = 0;
};
