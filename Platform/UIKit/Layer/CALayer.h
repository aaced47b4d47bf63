#pragma once
// A layer of the render tree: geometry (bounds, position, anchor point,
// transform), looks (background, corner radius, border, shadow, opacity,
// bitmap contents, mask) and sublayers. Every view has one; layers may also
// stand alone (video frames, shapes). Drawing happens when the tree is
// rendered into a context.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "CAAnimation.h"
#include "CAAnimationValue.h"
#include "CALayerDelegate.h"
#include "CGContext.h"
#include "CGImage.h"
#include "CGPath.h"
#include "Geometry.h"
#include "NSObject.h"
#include "UIColor.h"

class CALayer;
class LayerAnimations;
class LayerBackingStore;
class LayerDigest;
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
    CALayer();
    ~CALayer() override;

    // Geometry. The frame is derived: the transformed bounds placed so that
    // the anchor point sits at the position.
    CGRect bounds() const { return state_.bounds; }
    void setBounds(CGRect bounds) { assign(state_.bounds, bounds); }
    CGPoint position() const { return state_.position; }
    void setPosition(CGPoint position) { assign(state_.position, position); }
    CGPoint anchorPoint() const { return state_.anchorPoint; }
    void setAnchorPoint(CGPoint anchorPoint) { assign(state_.anchorPoint, anchorPoint); }
    double zPosition() const { return state_.zPosition; }
    void setZPosition(double zPosition) { assign(state_.zPosition, zPosition); }
    CGAffineTransform affineTransform() const { return state_.transform; }
    void setAffineTransform(CGAffineTransform transform) { assign(state_.transform, transform); }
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
    bool isHidden() const { return state_.hidden; }
    void setHidden(bool hidden) { assign(state_.hidden, hidden); }
    float opacity() const { return state_.opacity; }
    void setOpacity(float opacity) { assign(state_.opacity, opacity); }
    const UIColorPtr& backgroundColor() const { return state_.backgroundColor; }
    void setBackgroundColor(const UIColorPtr& color) { assign(state_.backgroundColor, color); }
    double cornerRadius() const { return state_.cornerRadius; }
    void setCornerRadius(double radius) { assign(state_.cornerRadius, radius); }
    bool masksToBounds() const { return state_.masksToBounds; }
    void setMasksToBounds(bool masks) { assign(state_.masksToBounds, masks); }
    double borderWidth() const { return state_.borderWidth; }
    void setBorderWidth(double width) { assign(state_.borderWidth, width); }
    const UIColorPtr& borderColor() const { return state_.borderColor; }
    void setBorderColor(const UIColorPtr& color) { assign(state_.borderColor, color); }
    const UIColorPtr& shadowColor() const { return state_.shadowColor; }
    void setShadowColor(const UIColorPtr& color) { assign(state_.shadowColor, color); }
    float shadowOpacity() const { return state_.shadowOpacity; }
    void setShadowOpacity(float opacity) { assign(state_.shadowOpacity, opacity); }
    CGSize shadowOffset() const { return state_.shadowOffset; }
    void setShadowOffset(CGSize offset) { assign(state_.shadowOffset, offset); }
    double shadowRadius() const { return state_.shadowRadius; }
    void setShadowRadius(double radius) { assign(state_.shadowRadius, radius); }
    const std::optional<CGPath>& shadowPath() const { return state_.shadowPath; }
    void setShadowPath(std::optional<CGPath> path) {
        state_.shadowPath = std::move(path);
        markChanged();
    }

    // A bitmap shown in the bounds (an image view's picture, a video frame).
    const CGImagePtr& contents() const { return state_.contents; }
    void setContents(const CGImagePtr& contents) { assign(state_.contents, contents); }
    const std::string& contentsGravity() const { return state_.contentsGravity; }
    void setContentsGravity(const std::string& gravity) { assign(state_.contentsGravity, gravity); }
    // Pixels per point of the contents.
    double contentsScale() const { return state_.contentsScale; }
    void setContentsScale(double scale) { assign(state_.contentsScale, scale > 0 ? scale : 1); }

    // Only where the mask layer is opaque does this layer show.
    const CALayerPtr& mask() const { return state_.mask; }
    void setMask(const CALayerPtr& mask) { assign(state_.mask, mask); }

    const std::string& name() const { return state_.name; }
    void setName(const std::string& name) { state_.name = name; }

    // The bounds origin is a scroll offset (a scroll view's layer). It is
    // drawn rounded to whole device pixels, so what scrolls lands on whole
    // pixels at any offset, and a frame that only scrolls it moves the
    // pixels already drawn (LayerDamageTracker.h). The offset itself keeps
    // its precision.
    bool scrollsContent() const { return state_.scrollsContent; }
    void setScrollsContent(bool scrolls) { assign(state_.scrollsContent, scrolls); }

    // Drawing of the layer's own content (the delegate's by default). The
    // drawing is kept (see LayerBackingStore.h) where the delegate allows it,
    // and done again only after setNeedsDisplay or a change of size.
    std::shared_ptr<CALayerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<CALayerDelegate> delegate) {
        delegate_ = std::move(delegate);
        markChanged();
    }
    void setNeedsDisplay();
    // Asks for the drawing within `rect` (layer coordinates) to be done
    // again: outside it, the drawing stays what it is (a label's changed
    // digits), so the kept drawing and the screen change only there.
    void setNeedsDisplayInRect(CGRect rect);
    bool needsDisplay() const { return needsDisplay_; }
    virtual void drawInContext(CGContext& context);
    // Changes with every setNeedsDisplay, never repeating in the process.
    std::uint64_t displayVersion() const { return displayVersion_; }
    // Where the drawing may differ from the drawing at `version` (empty:
    // nowhere); false when that is not known, as after setNeedsDisplay or
    // for a version too old.
    bool displayChangedSince(std::uint64_t version, CGRect& rect) const;
    // The kept drawing of this layer's own content.
    LayerBackingStore& backingStore();
    // Gives back the kept drawing's memory (the layer left the screen).
    void releaseBackingStore();
    // Bytes of pixels the kept drawing holds (0: none).
    std::size_t backingStoreBytes() const;

    // Unique for the process's life; a presentation copy has its own, so ask
    // the model layer for the layer's identity.
    std::uint64_t layerId() const { return id_; }
    // Adds everything this layer's own painting depends on besides its place
    // and its sublayers (background, border, shadow, contents, pending
    // redisplay...); subclasses add their own properties.
    virtual void addAppearanceToDigest(LayerDigest& digest) const;
    // Where this layer's own painting may reach, in its coordinates: the
    // bounds, placed contents and shadow; subclasses that paint beyond them
    // widen it.
    virtual CGRect paintedRect() const;
    // The rectangle the shadow is computed in (bounds or shadow path, grown
    // by the blur's reach and the offset).
    CGRect shadowArea() const;
    bool hasVisibleShadow() const;
    // Whether all it paints itself is its background colour (no contents,
    // border, shadow or drawing; a plain layer, as subclasses paint in ways
    // of their own), and whether it paints nothing at all.
    bool paintsOnlyItsBackground() const;
    bool paintsNothingOfItsOwn() const;

    // Renders this layer and its sublayers into `context`, in this layer's
    // coordinates (its bounds origin at the context's origin).
    void renderInContext(CGContext& context);

    // Animations (see CAAnimation.h). Adding one under a key in use
    // replaces the running one, which stops unfinished; an empty key never
    // replaces. Stopping notifications come on the main run loop: at the
    // end time for a finished animation, soon after for a removed one.
    void addAnimation(const CAAnimationPtr& animation, const std::string& key);
    CAAnimationPtr animationForKey(const std::string& key) const;
    void removeAnimationForKey(const std::string& key);
    void removeAllAnimations();
    std::vector<std::string> animationKeys() const;
    bool hasAnimations() const;

    // What is on screen now: a copy with the running animations applied at
    // the current time (the layer itself when none runs). Its sublayers are
    // the model's; ask each for its own presentation layer.
    std::shared_ptr<CALayer> presentationLayer();
    // For a presentation copy, the layer it shows; otherwise this layer.
    std::shared_ptr<CALayer> modelLayer();
    // That layer's id, without taking a reference to it (painting asks it
    // of every layer it passes).
    std::uint64_t modelLayerId() const;
    // The presentation layer as drawn where the superlayer's coordinates
    // have `pixelScale` device pixels a point: a layer that scrolls its
    // content has its bounds origin rounded to whole device pixels (in a
    // copy; the layer keeps its own).
    std::shared_ptr<CALayer> presentationLayerAtScale(double pixelScale);

    // A property by the key path animations name it with: "position" (".x",
    // ".y"), "bounds" (".size", ".size.width", ".size.height", ".origin"),
    // "anchorPoint", "zPosition", "opacity", "hidden" (0 or 1), "transform"
    // (".scale", ".scale.x", ".scale.y", ".rotation", ".rotation.z",
    // ".translation.x", ".translation.y"), "backgroundColor", "borderColor",
    // "borderWidth", "cornerRadius", "shadowColor", "shadowOpacity",
    // "shadowOffset", "shadowRadius"; subclasses add their own. Unknown key
    // paths answer nothing and set nothing.
    virtual std::optional<CAAnimationValue> animatableValue(const std::string& keyPath) const;
    virtual bool setAnimatableValue(const std::string& keyPath, const CAAnimationValue& value);

    // Change stamps, so that a frame can keep what did not change without
    // looking at it. Every change to what a layer's painting reads (its
    // properties, sublayers, animations, redisplay) stamps the layer and its
    // ancestors with the current epoch; a frame starts a new epoch and keeps
    // the epoch that ended. A subtree stamped no later than that epoch is as
    // that frame saw it. Presentation copies stamp nothing. Main thread.
    void markChanged();
    std::uint64_t subtreeChangeEpoch() const { return subtreeChange_; }
    // Starts a new epoch; returns the one that ended.
    static std::uint64_t beginChangeEpoch();
    // The epoch of the latest change to any layer.
    static std::uint64_t lastChangeEpoch();

    // Maps this layer's coordinates into its superlayer's.
    CGAffineTransform transformToSuperlayer() const;
    // Conversion through the common tree (a null layer: the root of this one).
    CGPoint convertPointToLayer(CGPoint point, const CALayer* layer) const;
    CGPoint convertPointFromLayer(CGPoint point, const CALayer* layer) const;
    CGRect convertRectToLayer(CGRect rect, const CALayer* layer) const;
    CGRect convertRectFromLayer(CGRect rect, const CALayer* layer) const;
    bool containsPoint(CGPoint point) const { return CGRectContainsPoint(state_.bounds, point); }

    // Drawing of what is in the bounds between the background and the
    // sublayers: contents, then drawInContext. Subclasses add to it.
    virtual void renderContentInContext(CGContext& context);

protected:
    // Sets a property that painting reads, stamping the change.
    template <class T>
    void assign(T& field, T value) {
        if (field == value) return;
        field = std::move(value);
        markChanged();
    }

    // A new layer of this class with this one's properties, sublayers and
    // delegate (but no animations): the start of a presentation copy.
    // Subclasses copy their own properties too.
    virtual CALayerPtr makeCopy() const;
    void copyPropertiesTo(CALayer& copy) const;

private:
    // The properties a presentation copy takes over whole.
    struct State {
        CGRect bounds = CGRectZero;
        CGPoint position = CGPointZero;
        CGPoint anchorPoint = CGPointMake(0.5, 0.5);
        double zPosition = 0;
        CGAffineTransform transform = CGAffineTransformIdentity;
        bool hidden = false;
        float opacity = 1;
        UIColorPtr backgroundColor;
        double cornerRadius = 0;
        bool masksToBounds = false;
        double borderWidth = 0;
        UIColorPtr borderColor = UIColor::blackColor();
        UIColorPtr shadowColor = UIColor::blackColor();
        float shadowOpacity = 0;
        CGSize shadowOffset = CGSizeMake(0, -3);
        double shadowRadius = 3;
        std::optional<CGPath> shadowPath;
        CGImagePtr contents;
        std::string contentsGravity = kCAGravityResize;
        double contentsScale = 1;
        CALayerPtr mask;
        std::string name;
        bool scrollsContent = false;
    };

    State state_;
    std::weak_ptr<CALayer> superlayer_;
    std::vector<CALayerPtr> sublayers_;
    std::weak_ptr<CALayerDelegate> delegate_;
    bool needsDisplay_ = false;
    std::uint64_t id_ = 0;
    std::uint64_t displayVersion_ = 0;
    // The latest setNeedsDisplayInRect calls since the version
    // `partialBase_`, oldest first: the version each made and its rect.
    struct PartialDisplay {
        std::uint64_t version;
        CGRect rect;
    };
    static constexpr std::size_t kKeptPartialDisplays = 8;
    std::vector<PartialDisplay> partialDisplays_;
    std::uint64_t partialBase_ = 0;
    std::unique_ptr<LayerBackingStore> backingStore_;
    std::unique_ptr<LayerAnimations> animations_;
    std::weak_ptr<CALayer> model_;  // set on a presentation copy

    std::uint64_t subtreeChange_ = 0;
    bool presentationCopy_ = false;

    void detachSublayer(const CALayer* layer);
    // Maps this layer's coordinates into its root's.
    CGAffineTransform transformToRoot(const CALayer** root) const;
};
