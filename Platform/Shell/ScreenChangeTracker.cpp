/*
 * Folds the state of the windows' layer trees into one 64-bit hash and compares it with the hash
 * kept from the last picture shown. scan takes the application's windows in order, and addLayer
 * goes down through masks and sublayers, feeding a single digest and raising one shared animating
 * flag. markShown keeps the hash; hasChanged computes a new one and stores nothing. A layer
 * property that the renderer starts to read has to be added to the walk too, or a change to it
 * alone brings no redraw.
 */
#include "ScreenChangeTracker.h"

#include <cstring>
#include <string>

#include "CALayer.h"
#include "CAShapeLayer.h"
#include "UIApplication.h"
#include "UIWindow.h"

namespace {

// FNV-1a over the values the renderer reads.
class ScreenDigest {
public:
    void add(const void* bytes, std::size_t size) {
        auto data = static_cast<const unsigned char*>(bytes);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= data[i];
            hash_ *= 1099511628211ull;
        }
    }
    // Hashes the raw bytes of the value, so it is meant for scalars: padding inside a struct could
    // differ between equal values. Points and rects go in one number at a time.
    template <class T>
    void addValue(const T& value) {
        add(&value, sizeof value);
    }
    void addPointer(const void* pointer) { addValue(pointer); }
    void addText(const std::string& text) {
        // The length keeps neighbouring texts apart: "ab" then "c" and "a" then "bc" join to the
        // same characters but hash differently.
        addValue(text.size());
        add(text.data(), text.size());
    }
    void addPoint(CGPoint point) {
        addValue(point.x);
        addValue(point.y);
    }
    void addRect(CGRect rect) {
        addPoint(rect.origin);
        addValue(rect.size.width);
        addValue(rect.size.height);
    }
    void addPath(const CGPath& path) {
        addValue(path.elements().size());
        for (const auto& element : path.elements()) {
            addValue(static_cast<int>(element.type));
            for (CGPoint point : element.points) addPoint(point);
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

void addShape(ScreenDigest& digest, const CAShapeLayer& shape) {
    digest.addPath(shape.path());
    // Colours count by address, so an equal colour in a new object reads as a change.
    digest.addPointer(shape.fillColor.get());
    digest.addPointer(shape.strokeColor.get());
    digest.addValue(shape.lineWidth);
    digest.addText(shape.lineCap);
    digest.addText(shape.lineJoin);
    digest.addValue(shape.miterLimit);
    digest.addValue(shape.lineDashPattern.size());
    for (double length : shape.lineDashPattern) digest.addValue(length);
    digest.addValue(shape.lineDashPhase);
    digest.addText(shape.fillRule);
    digest.addValue(shape.strokeStart);
    digest.addValue(shape.strokeEnd);
}

void addLayer(ScreenDigest& digest, CALayer& layer, bool& animating) {
    digest.addPointer(&layer);
    digest.addValue(layer.isHidden());
    // The frame after the last one of an animation differs from it too.
    digest.addValue(layer.hasAnimations());
    if (layer.hasAnimations()) animating = true;
    // Hiding or showing a layer changes the digest through the flag above, but what lies beneath a
    // hidden layer adds nothing and its animations do not raise the flag.
    if (layer.isHidden()) return;
    digest.addRect(layer.bounds());
    digest.addPoint(layer.position());
    digest.addPoint(layer.anchorPoint());
    digest.addValue(layer.zPosition());
    CGAffineTransform transform = layer.affineTransform();
    for (double part : {transform.a, transform.b, transform.c, transform.d, transform.tx, transform.ty})
        digest.addValue(part);
    digest.addValue(layer.opacity());
    digest.addPointer(layer.backgroundColor().get());
    digest.addValue(layer.cornerRadius());
    digest.addValue(layer.masksToBounds());
    digest.addValue(layer.borderWidth());
    digest.addPointer(layer.borderColor().get());
    digest.addPointer(layer.shadowColor().get());
    digest.addValue(layer.shadowOpacity());
    digest.addValue(layer.shadowOffset().width);
    digest.addValue(layer.shadowOffset().height);
    digest.addValue(layer.shadowRadius());
    digest.addValue(layer.shadowPath().has_value());
    if (layer.shadowPath()) digest.addPath(*layer.shadowPath());
    digest.addPointer(layer.contents().get());
    digest.addText(layer.contentsGravity());
    digest.addValue(layer.contentsScale());
    // Own drawing that asked to be redone (a label's new text).
    digest.addValue(layer.needsDisplay());
    if (auto shape = dynamic_cast<CAShapeLayer*>(&layer)) addShape(digest, *shape);
    if (const auto& mask = layer.mask()) addLayer(digest, *mask, animating);
    // The count records the tree's shape: a layer moved from being a sibling to being a child
    // changes it even if the layers are visited in the same order.
    digest.addValue(layer.sublayers().size());
    for (const auto& sublayer : layer.sublayers()) addLayer(digest, *sublayer, animating);
}

}  // namespace

ScreenChangeTracker::Scan ScreenChangeTracker::scan() {
    ScreenDigest digest;
    bool animating = false;
    for (const auto& window : UIApplication::sharedApplication()->windows()) {
        addLayer(digest, *window->layer(), animating);
    }
    return {digest.value(), animating};
}

bool ScreenChangeTracker::hasChanged(bool* animating) const {
    // Scans even when valid_ is false, because the caller may still want the animating answer.
    Scan now = scan();
    if (animating) *animating = now.animating;
    return !valid_ || now.animating || now.digest != shownDigest_;
}

void ScreenChangeTracker::markShown() {
    shownDigest_ = scan().digest;
    valid_ = true;
}
