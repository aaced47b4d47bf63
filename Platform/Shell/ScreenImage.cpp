#include "ScreenImage.h"

#include "ImageCodec.h"
#include "NSFileManager.h"
#include "UIApplication.h"
#include "UIColor.h"
#include "UIGraphics.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace ScreenImage {

UIImagePtr render(double scale) {
    auto application = UIApplication::sharedApplication();
    application->layoutWindowsIfNeeded();
    CGRect screen = UIScreen::mainScreen()->bounds();
    UIGraphicsBeginImageContextWithOptions(screen.size, true, scale);
    auto context = UIGraphicsGetCurrentContext();
    if (!context) {
        UIGraphicsEndImageContext();
        return nullptr;
    }
    context->setFillColor(UIColor::blackColor());
    context->fillRect(CGRectMake(0, 0, screen.size.width, screen.size.height));
    for (const auto& window : application->windows()) {
        if (window->isHidden()) continue;
        CGRect frame = window->frame();
        context->saveGState();
        context->translateCTM(frame.origin.x - screen.origin.x, frame.origin.y - screen.origin.y);
        window->layer()->renderInContext(*context);
        context->restoreGState();
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

bool writePNG(const UIImage& image, const std::string& path, std::string* error) {
    auto bitmap = image.cgImage();
    auto bytes = bitmap ? ImageCodec::encodePNG(*bitmap) : std::vector<std::uint8_t>{};
    if (bytes.empty()) {
        if (error) *error = "the screen could not be encoded as PNG";
        return false;
    }
    // The picture is the user's own output, outside the sandbox.
    if (!NSFileManager::writeAtomically(path, bytes, 0644)) {
        if (error) *error = "could not write " + path;
        return false;
    }
    return true;
}

bool writeScreenshot(const std::string& path, std::string* error) {
    if (!UIApplication::sharedApplication()->keyWindow()) {
        if (error) *error = "no key window to take a screenshot of";
        return false;
    }
    auto image = render(UIScreen::mainScreen()->scale());
    if (!image) {
        if (error) *error = "the screen could not be drawn";
        return false;
    }
    return writePNG(*image, path, error);
}

}  // namespace ScreenImage
