/*
 * Draws the application's windows into an image and saves it as a PNG. writeScreenshot checks for
 * a key window, calls render at the screen's scale and hands the image to writePNG; render gets
 * its windows from visibleWindows. Failures come back as a null image or as false with a message,
 * and nothing here is kept between calls.
 */
#include "ScreenImage.h"

#include <cmath>

#include "ImageCodec.h"
#include "NSFileManager.h"
#include "UIApplication.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace ScreenImage {

std::vector<FrameCompositor::Window> visibleWindows() {
    CGRect screen = UIScreen::mainScreen()->bounds();
    std::vector<FrameCompositor::Window> shown;
    for (const auto& window : UIApplication::sharedApplication()->windows()) {
        if (window->isHidden()) continue;
        CGRect frame = window->frame();
        // Window frames and the screen's bounds share a coordinate space; subtracting the screen's
        // origin makes its corner 0,0 in the picture.
        shown.push_back({window->layer(), CGPointMake(frame.origin.x - screen.origin.x, frame.origin.y - screen.origin.y)});
    }
    return shown;
}

UIImagePtr render(double scale) {
    // Has to come before visibleWindows, so that the frames and layers read there are already laid
    // out.
    UIApplication::sharedApplication()->layoutWindowsIfNeeded();
    if (scale <= 0) scale = UIScreen::mainScreen()->scale();
    CGSize size = UIScreen::mainScreen()->bounds().size;
    // Rounds up so that a partly covered pixel is kept: 375 points at 1.5 give 562.5, so 563. The
    // small subtraction keeps a rounding error just above 750 from becoming 751.
    int width = static_cast<int>(std::ceil(size.width * scale - 1e-9));
    int height = static_cast<int>(std::ceil(size.height * scale - 1e-9));
    if (width <= 0 || height <= 0) return nullptr;
    FrameCompositor compositor;
    compositor.setSize(width, height);
    compositor.composite(visibleWindows(), scale);
    return compositor.surface() ? UIImage::imageWithCGImage(CGImage::createWithSurface(compositor.surface()), scale)
                                : nullptr;
}

bool writePNG(const UIImage& image, const std::string& path, std::string* error) {
    auto bitmap = image.cgImage();
    // A missing bitmap gives empty bytes too, so both failures end in the same message.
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
