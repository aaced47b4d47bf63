#pragma once
// A layer of the render tree: geometry (bounds, position, anchor point,
// transform), looks (background, corner radius, border, shadow, opacity,
// bitmap contents, mask) and sublayers. Every view has one; layers may also
// stand alone (video frames, shapes). Drawing happens when the tree is
// rendered into a context.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CALayerDelegate.h"
#include "CGContext.h"
#include "CGImage.h"
#include "CGPath.h"
#include "Geometry.h"
#include "NSObject.h"
#include "UIColor.h"

class CALayer;
using CALayerPtr = std::shared_ptr<CALayer>;

// Where bitmap contents go in the bounds. "top" is the top edge on screen.
inline constexpr const char* kCAGravityCenter = "center";
inline constexpr const char* kCAGravityTop = "top";
inline constexpr const char* kCAGravityBottom = "bottom";
inline constexpr const char* kCAGravityLeft = "left";
inline constexpr const char* kCAGravityRight = "right";
inline constexpr const char* kCAGravityTopLeft = "topLeft";
inline constexpr const char* kCAGravityTopRight = "topRight";
inline constexpr const char* kCAGravityBottomLeft = "bottomLeft";
inline constexpr const char* kCAGravityBottomRight = "bottomRight";
inline constexpr const char* kCAGravityResize = "resize";
inline constexpr const char* kCAGravityResizeAspect = "resizeAspect";
inline constexpr const char* kCAGravityResizeAspectFill = "resizeAspectFill";

// The rectangle content of `size` takes in `bounds` under a gravity.
CGRect CALayerContentsRect(const std::string& gravity, CGSize size, CGRect bounds);

class CALayer : public NSObject {
public:
    static CALayerPtr layer();

    // Geometry. The frame is derived: the transformed bounds placed so that
    // the anchor point sits at the position.
    CGRect bounds() const { return bounds_; }
    void setBounds(CGRect bounds) { bounds_ = bounds; }
    CGPoint position() const { return position_; }
    void setPosition(CGPoint position) { position_ = position; }
    CGPoint anchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(CGPoint anchorPoint) { anchorPoint_ = anchorPoint; }
    double zPosition() const { return zPosition_; }
    void setZPosition(double zPosition) { zPosition_ = zPosition; }
    CGAffineTransform affineTransform() const { return transform_; }
    void setAffineTransform(CGAffineTransform transform) { transform_ = transform; }
    CGRect frame() const;
    void setFrame(CGRect frame);

    // The tree. A layer added elsewhere leaves its old superlayer first.
    std::shared_ptr<CALayer> superlayer() const { return superlayer_.lock(); }
    const std::vector<CALayerPtr>& sublayers() const { return sublayers_; }
    void addSublayer(const CALayerPtr& layer);
    void insertSublayerAtIndex(const CALayerPtr& layer, std::size_t index);
    void insertSublayerBelow(const CALayerPtr& layer, const CALayerPtr& sibling);
    void insertSublayerAbove(const CALayerPtr& layer, const CALayerPtr& sibling);
    void replaceSublayer(const CALayerPtr& oldLayer, const CALayerPtr& newLayer);
    void removeFromSuperlayer();

    // Looks.
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden) { hidden_ = hidden; }
    float opacity() const { return opacity_; }
    void setOpacity(float opacity) { opacity_ = opacity; }
    const UIColorPtr& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const UIColorPtr& color) { backgroundColor_ = color; }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius) { cornerRadius_ = radius; }
    bool masksToBounds() const { return masksToBounds_; }
    void setMasksToBounds(bool masks) { masksToBounds_ = masks; }
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width) { borderWidth_ = width; }
    const UIColorPtr& borderColor() const { return borderColor_; }
    void setBorderColor(const UIColorPtr& color) { borderColor_ = color; }
    const UIColorPtr& shadowColor() const { return shadowColor_; }
    void setShadowColor(const UIColorPtr& color) { shadowColor_ = color; }
    float shadowOpacity() const { return shadowOpacity_; }
    void setShadowOpacity(float opacity) { shadowOpacity_ = opacity; }
    CGSize shadowOffset() const { return shadowOffset_; }
    void setShadowOffset(CGSize offset) { shadowOffset_ = offset; }
    double shadowRadius() const { return shadowRadius_; }
    void setShadowRadius(double radius) { shadowRadius_ = radius; }
    const std::optional<CGPath>& shadowPath() const { return shadowPath_; }
    void setShadowPath(std::optional<CGPath> path) { shadowPath_ = std::move(path); }

    // A bitmap shown in the bounds (an image view's picture, a video frame).
    const CGImagePtr& contents() const { return contents_; }
    void setContents(const CGImagePtr& contents) { contents_ = contents; }
    const std::string& contentsGravity() const { return contentsGravity_; }
    void setContentsGravity(const std::string& gravity) { contentsGravity_ = gravity; }
    // Pixels per point of the contents.
    double contentsScale() const { return contentsScale_; }
    void setContentsScale(double scale) { contentsScale_ = scale > 0 ? scale : 1; }

    // Only where the mask layer is opaque does this layer show.
    const CALayerPtr& mask() const { return mask_; }
    void setMask(const CALayerPtr& mask) { mask_ = mask; }

    const std::string& name() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // Drawing of the layer's own content (the delegate's by default).
    std::shared_ptr<CALayerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CALayerDelegate> delegate) { delegate_ = std::move(delegate); }
    void setNeedsDisplay() { needsDisplay_ = true; }
    bool needsDisplay() const { return needsDisplay_; }
    virtual void drawInContext(CGContext& context);

    // Renders this layer and its sublayers into `context`, in this layer's
    // coordinates (its bounds origin at the context's origin).
    void renderInContext(CGContext& context);

    // What is on screen now: the model itself until animations exist.
    std::shared_ptr<CALayer> presentationLayer();
    std::shared_ptr<CALayer> modelLayer();

    // Maps this layer's coordinates into its superlayer's.
    CGAffineTransform transformToSuperlayer() const;
    // Conversion through the common tree (a null layer: the root of this one).
    CGPoint convertPointToLayer(CGPoint point, const CALayer* layer) const;
    CGPoint convertPointFromLayer(CGPoint point, const CALayer* layer) const;
    CGRect convertRectToLayer(CGRect rect, const CALayer* layer) const;
    CGRect convertRectFromLayer(CGRect rect, const CALayer* layer) const;
    bool containsPoint(CGPoint point) const { return CGRectContainsPoint(bounds_, point); }

    // Drawing of what is in the bounds between the background and the
    // sublayers: contents, then drawInContext. Subclasses add to it.
    virtual void renderContentInContext(CGContext& context);

private:
    CGRect bounds_ = CGRectZero;
    CGPoint position_ = CGPointZero;
    CGPoint anchorPoint_ = CGPointMake(0.5, 0.5);
    double zPosition_ = 0;
    CGAffineTransform transform_ = CGAffineTransformIdentity;
    std::weak_ptr<CALayer> superlayer_;
    std::vector<CALayerPtr> sublayers_;
    bool hidden_ = false;
    float opacity_ = 1;
    UIColorPtr backgroundColor_;
    double cornerRadius_ = 0;
    bool masksToBounds_ = false;
    double borderWidth_ = 0;
    UIColorPtr borderColor_ = UIColor::blackColor();
    UIColorPtr shadowColor_ = UIColor::blackColor();
    float shadowOpacity_ = 0;
    CGSize shadowOffset_ = CGSizeMake(0, -3);
    double shadowRadius_ = 3;
    std::optional<CGPath> shadowPath_;
    CGImagePtr contents_;
    std::string contentsGravity_ = kCAGravityResize;
    double contentsScale_ = 1;
    CALayerPtr mask_;
    std::string name_;
    std::weak_ptr<CALayerDelegate> delegate_;
    bool needsDisplay_ = false;

    void detachSublayer(const CALayer* layer);
    // Maps this layer's coordinates into its root's.
    CGAffineTransform transformToRoot(const CALayer** root) const;
};
