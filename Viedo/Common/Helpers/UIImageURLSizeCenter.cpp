/*
 * Asks RemoteImageSize for a picture's pixel size and turns each failure into CGSizeZero. The text
 * form parses its URL and then goes through the URL form.
 */
#include "Common/Helpers/UIImageURLSizeCenter.h"

#include "RemoteImageSize.h"

CGSize UIImageURLSizeCenter::getImageSizeFromUrl(const NSURL& url) {
    CGSize size = RemoteImageSize::pixelSizeOfImageAtURL(url);
    // A size with only one usable side, such as 300 x 0, also becomes zero, so callers can test
    // either side.
    if (size.width <= 0 || size.height <= 0) return CGSizeZero;
    return size;
}

CGSize UIImageURLSizeCenter::getImageSizeFromUrl(const Value& urlText) {
    const Json& json = urlText.json();
    if (!json.is_string()) return CGSizeZero;
    auto url = NSURL::URLWithString(json.get_ref<const std::string&>());
    return url ? getImageSizeFromUrl(*url) : CGSizeZero;
}
