#pragma once
// An image: a bitmap with a scale (pixels per point) and a rendering mode.
// Named images come from the search folders (the bundle's resources), with
// @2x/@3x variants chosen for the screen's scale.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CGContext.h"
#include "CGImage.h"
#include "Geometry.h"
#include "NSObject.h"
#include "UIColor.h"

enum UIImageRenderingMode : int64_t {
    UIImageRenderingModeAutomatic = 0,
    UIImageRenderingModeAlwaysOriginal = 1,
    // Only the alpha counts: the image is drawn in the tint colour.
    UIImageRenderingModeAlwaysTemplate = 2,
};

class UIImage;
using UIImagePtr = std::shared_ptr<UIImage>;

class UIImage : public NSObject {
public:
    // Null for an empty or missing name. Results are cached per name.
    static UIImagePtr imageNamed(const std::string& name);
    // Starts reading a named image off the main thread (a large picture
    // needed soon, such as the launch picture); imageNamed then takes it.
    static void preloadImageNamed(const std::string& name);
    // The named image given to `ready` (null when missing): at once when it
    // is read already, on the main queue once a preload still reading it is
    // done (the caller goes on meanwhile).
    static void imageNamedWhenReady(const std::string& name, std::function<void(const UIImagePtr& image)> ready);
    // The scale comes from an "@2x"/"@3x" suffix of the file name.
    static UIImagePtr imageWithContentsOfFile(const std::string& path);
    static UIImagePtr imageWithData(const std::vector<std::uint8_t>& data, double scale = 1);
    static UIImagePtr imageWithCGImage(const CGImagePtr& image, double scale = 1);

    // An image of one colour, `size` points at `scale`.
    static UIImagePtr imageFilledWithColor(const UIColorPtr& color, CGSize size, double scale = 1);
    // This image scaled to cover `size` (aspect fill, centred, overflow cut
    // equally), at scale 1; the image itself when nothing can be drawn.
    UIImagePtr imageAspectFilledToSize(CGSize size) const;

    CGSize size() const;
    double scale() const { return scale_; }
    const CGImagePtr& cgImage() const { return bitmap_; }
    UIImageRenderingMode renderingMode() const { return renderingMode_; }
    UIImagePtr imageWithRenderingMode(UIImageRenderingMode mode) const;
    // The image's shape (its alpha) in one colour; rendering mode original.
    UIImagePtr imageWithTintColor(const UIColorPtr& color) const;

    // Into the current context (nothing without one).
    void drawInRect(CGRect rect) const;
    void drawInRectBlendMode(CGRect rect, CGBlendMode mode, double alpha) const;
    void drawAtPoint(CGPoint point) const;

    // The name this image was found under by imageNamed (empty otherwise);
    // tests read it to tell which picture a view shows.
    const std::string& name() const { return name_; }

    // Where imageNamed looks, in order. Default: the repository's Resources.
    static void setNamedImageFolders(std::vector<std::string> folders);
    static std::vector<std::string> namedImageFolders();

private:
    CGImagePtr bitmap_;
    double scale_ = 1;
    UIImageRenderingMode renderingMode_ = UIImageRenderingModeAutomatic;
    std::string name_;

    UIImagePtr copyWith(CGImagePtr bitmap) const;
    // A bundle picture whose pixels are decoded when first drawn; null for
    // a missing file or one with no readable header.
    static UIImagePtr namedFromFile(const std::string& path, double scale);
    friend class NamedImages;
};

// Encoded bytes (empty for a null image).
std::vector<std::uint8_t> UIImagePNGRepresentation(const UIImagePtr& image);
// Quality 0...1.
std::vector<std::uint8_t> UIImageJPEGRepresentation(const UIImagePtr& image, double quality);
