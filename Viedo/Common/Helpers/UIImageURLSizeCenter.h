#pragma once
// The pixel size of a remote picture before it is shown (ad pictures are
// laid out by it). Reads the image loader's disk copy when there is one,
// else the picture's header over the network: it blocks its caller, so
// call it off the main thread. Safe on any thread.
#include "Geometry.h"
#include "NSObject.h"
#include "NSURL.h"
#include "Value.h"

class UIImageURLSizeCenter : public NSObject {
public:
    // (width, height) in pixels; zero when the picture cannot be reached or
    // read.
    static CGSize getImageSizeFromUrl(const NSURL& url);
    // A text is made into a URL first; anything else, or a text that is no
    // URL, gives zero.
    static CGSize getImageSizeFromUrl(const Value& urlText);
};
