/*
 * Creates images from names, files, bytes and bitmaps, and derives new ones by drawing.
 * Construction here ends in imageWithCGImage, which refuses a null bitmap, so the other methods
 * use bitmap_ without checking it. Named lookups are passed on to NamedImages with the main
 * screen's scale. Drawing goes through the current context of UIGraphics, and the methods that
 * begin an image context also end it.
 */
#include "UIImage.h"

#include <cmath>
#include <fstream>
#include <filesystem>
#include <iterator>
#include <optional>

#include "ImageCodec.h"
#include "NamedImages.h"
#include "UIGraphics.h"
#include "UIScreen.h"

UIImagePtr UIImage::imageNamed(const std::string& name) {
    return NamedImages::shared()->imageNamed(name, UIScreen::mainScreen()->scale());
}

void UIImage::preloadImageNamed(const std::string& name) {
    NamedImages::shared()->prefetch(name, UIScreen::mainScreen()->scale());
}

// An empty callback returns before any lookup is started.
void UIImage::imageNamedWhenReady(const std::string& name, std::function<void(const UIImagePtr& image)> ready) {
    if (!ready) return;
    NamedImages::shared()->whenRead(name, UIScreen::mainScreen()->scale(), std::move(ready));
}

namespace {

// A file that can't be opened gives nullopt, while an empty one gives an empty vector.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace

UIImagePtr UIImage::imageWithContentsOfFile(const std::string& path) {
    auto data = readFile(path);
    if (!data) return nullptr;
    std::string base = std::filesystem::path(path).stem().string();
    return imageWithData(*data, imageScaleSuffix(base).value_or(1));
}

// Hands the encoded bytes over to the decoder, which puts off decoding the pixels; the scale comes
// from the caller, not from the file name.
UIImagePtr UIImage::namedFromFile(const std::string& path, double scale) {
    auto data = readFile(path);
    return data ? imageWithCGImage(ImageCodec::decodeWhenDrawn(std::move(*data)), scale) : nullptr;
}

UIImagePtr UIImage::imageWithData(const std::vector<std::uint8_t>& data, double scale) {
    return imageWithCGImage(ImageCodec::decode(data), scale);
}

UIImagePtr UIImage::imageWithCGImage(const CGImagePtr& bitmap, double scale) {
    if (!bitmap) return nullptr;
    auto image = createObject<UIImage>();
    image->bitmap_ = bitmap;
    // Keeps scale_ above 0, because size() divides by it.
    image->scale_ = scale > 0 ? scale : 1;
    return image;
}

// Carries over scale, rendering mode and name, so a derived image still reports the name it was
// found under.
UIImagePtr UIImage::copyWith(CGImagePtr bitmap) const {
    auto image = imageWithCGImage(std::move(bitmap), scale_);
    if (image) {
        image->renderingMode_ = renderingMode_;
        image->name_ = name_;
    }
    return image;
}

// A null colour fills with clear. A size with no area leaves no context, so the fill is skipped
// and the result is null, but the end call is still needed to balance the begin.
UIImagePtr UIImage::imageFilledWithColor(const UIColorPtr& color, CGSize size, double scale) {
    UIGraphicsBeginImageContextWithOptions(size, false, scale);
    if (auto context = UIGraphicsGetCurrentContext()) {
        context->setFillColor(color ? color : UIColor::clearColor());
        context->fillRect(CGRectMake(0, 0, size.width, size.height));
    }
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return image;
}

UIImagePtr UIImage::imageAspectFilledToSize(CGSize target) const {
    CGSize own = size();
    CGRect rect = CGRectMake(0, 0, target.width, target.height);
    if (!(own == target) && own.width > 0 && own.height > 0) {
        double fx = target.width / own.width, fy = target.height / own.height;
        // The larger factor covers both sides. An image of 200 by 100 for a target of 100 by 100
        // has factors 0.5 and 1, so it is drawn at 200 by 100 from x = -50, and 50 is cut off on
        // each side.
        double s = std::max(fx, fy);
        CGSize drawn{own.width * s, own.height * s};
        if (fx > fy) rect = CGRectMake(0, (target.height - drawn.height) / 2, drawn.width, drawn.height);
        else if (fx < fy) rect = CGRectMake((target.width - drawn.width) / 2, 0, drawn.width, drawn.height);
        else rect = CGRectMake(0, 0, drawn.width, drawn.height);
    }
    UIGraphicsBeginImageContextWithOptions(target, false, 1);
    drawInRect(rect);
    auto image = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    // This method is const but returns a non-const pointer, hence the casts; the image must
    // already be owned by a shared pointer.
    if (!image) return std::const_pointer_cast<UIImage>(std::static_pointer_cast<const UIImage>(shared_from_this()));
    return image;
}

// In points: 300 pixels at scale 2 give 150.
CGSize UIImage::size() const {
    return {bitmap_->width() / scale_, bitmap_->height() / scale_};
}

// The new image refers to the same bitmap, so no pixels are redrawn.
UIImagePtr UIImage::imageWithRenderingMode(UIImageRenderingMode mode) const {
    auto image = copyWith(bitmap_);
    image->renderingMode_ = mode;
    return image;
}

UIImagePtr UIImage::imageWithTintColor(const UIColorPtr& color) const {
    auto context = CGContext::createBitmap(bitmap_->width(), bitmap_->height());
    if (!context) return nullptr;
    cairo_t* cr = context->cairo();
    auto c = (color ? color : UIColor::blackColor())->components();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    // Works in bitmap pixels, with no scale applied. The mask's alpha multiplies the colour's: 0.5
    // of each gives 0.25.
    cairo_mask_surface(cr, bitmap_->surface(), 0, 0);
    auto image = copyWith(context->makeImage());
    // Set after copyWith, which would otherwise pass on a template mode and let the chosen colour
    // be replaced by a tint.
    if (image) image->renderingMode_ = UIImageRenderingModeAlwaysOriginal;
    return image;
}

void UIImage::drawInRect(CGRect rect) const {
    drawInRectBlendMode(rect, kCGBlendModeNormal, 1);
}

void UIImage::drawInRectBlendMode(CGRect rect, CGBlendMode mode, double alpha) const {
    auto context = UIGraphicsGetCurrentContext();
    if (!context) return;
    // Keeps the blend mode and alpha from affecting whatever is drawn next.
    context->saveGState();
    context->setBlendMode(mode);
    context->setAlpha(alpha);
    context->drawImage(rect, *bitmap_);
    context->restoreGState();
}

void UIImage::drawAtPoint(CGPoint point) const {
    CGSize own = size();
    drawInRect(CGRectMake(point.x, point.y, own.width, own.height));
}

void UIImage::setNamedImageFolders(std::vector<std::string> folders) {
    NamedImages::shared()->setFolders(std::move(folders));
}

std::vector<std::string> UIImage::namedImageFolders() {
    return NamedImages::shared()->folders();
}

// Encodes the bitmap without its scale, so a caller reading the bytes back has to supply it again.
std::vector<std::uint8_t> UIImagePNGRepresentation(const UIImagePtr& image) {
    if (!image) return {};
    return ImageCodec::encodePNG(*image->cgImage());
}

std::vector<std::uint8_t> UIImageJPEGRepresentation(const UIImagePtr& image, double quality) {
    if (!image) return {};
    return ImageCodec::encodeJPEG(*image->cgImage(), quality);
}
