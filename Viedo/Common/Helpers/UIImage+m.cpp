/*
 * Makes images by filling a size with a colour, by rendering layers into a bitmap context, or by
 * cutting and scaling existing images. The rendering functions share one helper that opens the
 * context, runs their drawing closure and closes the context again. A null view, layer or source
 * image gives null.
 */
#include "Common/Helpers/UIImage+m.h"

#include <functional>

#include "UIApplication.h"
#include "UIGraphics.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace UIImage_m {

namespace {

// Opens an image context, lets `draw` paint into it and answers what it
// holds; null when the size gives no context.
UIImagePtr drawnImage(CGSize size, double scale, const std::function<void(CGContext&)>& draw) {
    // The context is created non-opaque, so whatever `draw` leaves untouched stays transparent in
    // the result.
    UIGraphicsBeginImageContextWithOptions(size, false, scale);
    if (auto context = UIGraphicsGetCurrentContext()) draw(*context);
    // The image has to be taken before the context is ended, because ending it pops the context
    // this call reads from. The end call runs even when nothing was drawn, which keeps begin and
    // end paired.
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

}  // namespace

UIImagePtr imageWithColor(const UIColorPtr& color) { return imageWithSize(CGSizeMake(1, 1), color); }

UIImagePtr imageWithSize(CGSize size, const UIColorPtr& color) {
    return UIImage::imageFilledWithColor(color, size, 1);
}

UIImagePtr imageFromView(const UIViewPtr& view) {
    if (!view) return nullptr;
    return drawnImage(view->bounds().size, 1, [&](CGContext& context) { view->layer()->renderInContext(context); });
}

UIImagePtr imageFromLayer(const CALayerPtr& layer) {
    if (!layer) return nullptr;
    return drawnImage(layer->frame().size, 1, [&](CGContext& context) { layer->renderInContext(context); });
}

UIImagePtr imageFromScreenShot() {
    auto screen = UIScreen::mainScreen();
    return drawnImage(screen->bounds().size, screen->scale(), [](CGContext& context) {
        for (const auto& window : UIApplication::sharedApplication()->windows()) {
            // Saved and restored around each window so that one window's placement does not carry
            // over to the next.
            context.saveGState();
            CGPoint center = window->center();
            CGRect bounds = window->bounds();
            CGPoint anchor = window->layer()->anchorPoint();
            // A layer renders in its own coordinates, so the window's place on the screen is
            // rebuilt here: move to its centre, apply its transform about that point, then step
            // back by the anchor's share of the size. For an untransformed 320 x 480 window
            // centred at (160, 240) with anchor (0.5, 0.5), the moves (160, 240) and (-160, -240)
            // cancel and it lands at the origin.
            context.translateCTM(center.x, center.y);
            context.concatCTM(window->transform());
            context.translateCTM(-bounds.size.width * anchor.x, -bounds.size.height * anchor.y);
            window->layer()->renderInContext(context);
            context.restoreGState();
        }
    });
}

UIImagePtr imageFromViewAtFrame(const UIViewPtr& view, CGRect frame) {
    if (!view) return nullptr;
    return drawnImage(view->frame().size, 1, [&](CGContext& context) {
        // Clipping affects only what is drawn after it, so it must come before the render.
        context.clipToRect(frame);
        view->layer()->renderInContext(context);
    });
}

UIImagePtr imageFromOtherImage(const UIImagePtr& image, CGRect rect) {
    if (!image) return nullptr;
    auto part = image->cgImage()->imageInRect(rect);
    return part ? UIImage::imageWithCGImage(part, 1) : nullptr;
}

UIImagePtr imageCropped(const UIImagePtr& image, CGRect rect) { return imageFromOtherImage(image, rect); }

UIImagePtr fitImageToSize(const UIImagePtr& image, CGSize size) {
    return image ? image->imageAspectFilledToSize(size) : nullptr;
}

}  // namespace UIImage_m
