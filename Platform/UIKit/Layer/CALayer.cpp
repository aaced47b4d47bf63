/*
 * Implements the base layer: geometry, place in the tree, painting and animations. Display
 * requests, tree edits and animation changes end in markChanged, which stamps the layer and its
 * ancestors with the current epoch, so a change can be traced down from the root. renderInContext
 * draws a presentation layer, which is the layer itself or a copy with animated values and a
 * scroll offset on whole pixels. Drawn content is kept in the model's backing store, and display
 * versions tell which part of it is out of date.
 */
#include "CALayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <typeinfo>

#include "CairoColor.h"
#include "LayerAnimations.h"
#include "LayerBackingStore.h"
#include "LayerDigest.h"
#include "LayerRenderer.h"

namespace {

// Layer ids and display versions draw from this one sequence, so no two of them are equal. It
// starts at 1.
std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// Epochs start at 1, which leaves 0 free to mean "not stamped" in a layer's subtreeChange_.
std::atomic<std::uint64_t> currentEpoch{1};
std::atomic<std::uint64_t> lastChange{0};

}  // namespace

CGRect CALayerContentsRect(const std::string& gravity, CGSize size, CGRect bounds) {
    double w = bounds.size.width, h = bounds.size.height;
    double x = bounds.origin.x, y = bounds.origin.y;
    // An empty size also ends here, which keeps the divisions below from dividing by zero.
    if (gravity == kCAGravityResize || size.width <= 0 || size.height <= 0) return bounds;
    if (gravity == kCAGravityResizeAspect || gravity == kCAGravityResizeAspectFill) {
        double sx = w / size.width, sy = h / size.height;
        // The smaller ratio fits the image inside, the larger one covers the bounds. A 100 x 50
        // image in 200 x 200 bounds has ratios 2 and 4: fitting draws 200 x 100 with its top at
        // 50, filling draws 400 x 200 with its left edge at -100.
        double s = gravity == kCAGravityResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        CGSize drawn{size.width * s, size.height * s};
        return CGRectMake(x + (w - drawn.width) / 2, y + (h - drawn.height) / 2, drawn.width, drawn.height);
    }
    double left = x, centerX = x + (w - size.width) / 2, right = x + w - size.width;
    double top = y, centerY = y + (h - size.height) / 2, bottom = y + h - size.height;
    // Both axes start centred and a gravity moves only the axes it names, so the centre gravity
    // and an unknown one need no case. Top is the smaller y.
    double px = centerX, py = centerY;
    if (gravity == kCAGravityTop) py = top;
    else if (gravity == kCAGravityBottom) py = bottom;
    else if (gravity == kCAGravityLeft) px = left;
    else if (gravity == kCAGravityRight) px = right;
    else if (gravity == kCAGravityTopLeft) px = left, py = top;
    else if (gravity == kCAGravityTopRight) px = right, py = top;
    else if (gravity == kCAGravityBottomLeft) px = left, py = bottom;
    else if (gravity == kCAGravityBottomRight) px = right, py = bottom;
    return CGRectMake(px, py, size.width, size.height);
}

CALayerPtr CALayer::layer() {
    return createObject<CALayer>();
}

CALayer::CALayer() : id_(nextSerial()), displayVersion_(nextSerial()) {}
CALayer::~CALayer() = default;

void CALayer::setNeedsDisplay() {
    needsDisplay_ = true;
    displayVersion_ = nextSerial();
    // With no partial displays left, displayChangedSince answers false for older versions, so all
    // of the layer counts as changed.
    partialDisplays_.clear();
    markChanged();
}

void CALayer::setNeedsDisplayInRect(CGRect rect) {
    if (!CGRectIsNull(rect)) rect = CGRectStandardize(rect);
    if (partialDisplays_.empty()) {
        // The base is the version just before the oldest kept rectangle: the earliest state from
        // which the list still tells all that changed.
        partialBase_ = displayVersion_;
    } else if (partialDisplays_.size() == kKeptPartialDisplays) {
        // With the list full, the oldest rectangle is dropped and its version becomes the base.
        // Content drawn at that version already includes the rectangle; anything older can no
        // longer be brought up to date in part.
        partialBase_ = partialDisplays_.front().version;
        partialDisplays_.erase(partialDisplays_.begin());
    }
    needsDisplay_ = true;
    displayVersion_ = nextSerial();
    partialDisplays_.push_back({displayVersion_, rect});
    markChanged();
}

// True means that `rect` holds all that changed since `version`, false that this is not known and
// everything must be redrawn. With base 5 and partial displays 7 and 9, version 5 gives both
// rectangles, 7 only that of 9, 9 a null one, and 4 gives false.
bool CALayer::displayChangedSince(std::uint64_t version, CGRect& rect) const {
    rect = CGRectNull;
    if (version == displayVersion_) return true;
    if (partialDisplays_.empty()) return false;
    bool since = version == partialBase_;
    for (const auto& partial : partialDisplays_) {
        // Joined before the flag is updated: the rectangle of the matching version itself is
        // already in the caller's content.
        if (since) rect = CGRectUnion(rect, partial.rect);
        since = since || partial.version == version;
    }
    return since;
}

void CALayer::markChanged() {
    // A presentation copy shares its model's superlayer link, so without this, writing animated
    // values to it would stamp the real ancestors as changed.
    if (presentationCopy_) return;
    std::uint64_t epoch = currentEpoch.load(std::memory_order_relaxed);
    lastChange.store(epoch, std::memory_order_relaxed);
    // An ancestor already stamped in this epoch has its own ancestors stamped.
    CALayer* layer = this;
    std::shared_ptr<CALayer> holder;
    while (layer && layer->subtreeChange_ != epoch) {
        layer->subtreeChange_ = epoch;
        // The holder keeps the parent alive while the loop works on its raw pointer, since the
        // link up does not own it.
        holder = layer->superlayer_.lock();
        layer = holder.get();
    }
}

std::uint64_t CALayer::beginChangeEpoch() {
    // Returns the epoch that ends here: changes up to now carry at most this number, later ones a
    // greater one.
    return currentEpoch.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t CALayer::lastChangeEpoch() {
    return lastChange.load(std::memory_order_relaxed);
}

LayerBackingStore& CALayer::backingStore() {
    if (!backingStore_) backingStore_ = std::make_unique<LayerBackingStore>();
    return *backingStore_;
}

void CALayer::releaseBackingStore() {
    backingStore_.reset();
}

std::size_t CALayer::backingStoreBytes() const {
    return backingStore_ ? backingStore_->byteSize() : 0;
}

bool CALayer::hasVisibleShadow() const {
    return state_.shadowOpacity > 0 && isVisibleColor(state_.shadowColor);
}

bool CALayer::paintsOnlyItsBackground() const {
    // The exact type is compared because a subclass may paint something of its own that these
    // properties do not show.
    if (typeid(*this) != typeid(CALayer) || state_.contents || hasVisibleShadow()) return false;
    if (state_.borderWidth > 0 && isVisibleColor(state_.borderColor)) return false;
    auto owner = delegate_.lock();
    return !owner || owner->drawsNothingIn(*this);
}

bool CALayer::paintsNothingOfItsOwn() const {
    return !isVisibleColor(state_.backgroundColor) && paintsOnlyItsBackground();
}

CGRect CALayer::shadowArea() const {
    CGSize offset = state_.shadowOffset;
    // The same reach is used on all four sides, so the area is generous on the side the shadow is
    // moved away from. A radius of 4 with offset (0, 6) gives 12 + 6 + 1 = 19 points.
    double reach = 3 * state_.shadowRadius + std::max(std::fabs(offset.width), std::fabs(offset.height)) + 1;
    CGRect area = state_.shadowPath ? state_.shadowPath->boundingBox() : state_.bounds;
    return CGRectInset(area, -reach, -reach);
}

CGRect CALayer::paintedRect() const {
    CGRect painted = state_.bounds;
    // Contents may stick out of the bounds, as with a filling gravity, unless the layer masks
    // them. A shadow is added below even for a masking layer.
    if (state_.contents && !state_.masksToBounds) {
        CGSize size{state_.contents->width() / state_.contentsScale, state_.contents->height() / state_.contentsScale};
        painted = CGRectUnion(painted, CALayerContentsRect(state_.contentsGravity, size, state_.bounds));
    }
    if (hasVisibleShadow()) painted = CGRectUnion(painted, shadowArea());
    return painted;
}

void CALayer::addAppearanceToDigest(LayerDigest& digest) const {
    // A scroll offset changes where the content lies, not how the layer looks.
    if (state_.scrollsContent) digest.addSize(state_.bounds.size);
    else digest.addRect(state_.bounds);
    digest.addDouble(state_.opacity);
    digest.addColor(state_.backgroundColor);
    digest.addDouble(state_.cornerRadius);
    digest.addBool(state_.masksToBounds);
    digest.addDouble(state_.borderWidth);
    // Values that have no effect are left out, so recolouring a border of width 0 does not make
    // the layer look changed.
    if (state_.borderWidth > 0) digest.addColor(state_.borderColor);
    digest.addDouble(state_.shadowOpacity);
    if (state_.shadowOpacity > 0) {
        digest.addColor(state_.shadowColor);
        digest.addSize(state_.shadowOffset);
        digest.addDouble(state_.shadowRadius);
        digest.addBool(state_.shadowPath.has_value());
        if (state_.shadowPath) digest.addPath(*state_.shadowPath);
    }
    digest.addImage(state_.contents);
    if (state_.contents) {
        digest.addText(state_.contentsGravity);
        digest.addDouble(state_.contentsScale);
    }
    // The display version, own drawing that asked to be redone (a label's
    // new text), is the tracker's to add: a change of it alone may touch
    // only part of the layer.
    digest.addBool(!delegate_.expired());
}

CGRect CALayer::frame() const {
    // The bounds are laid around the anchor point as origin, transformed, then moved to the
    // position. Bounds of 100 x 40 with anchor (0.5, 0.5) at position (60, 30) give a frame with
    // origin (10, 10).
    CGRect local = CGRectMake(-state_.anchorPoint.x * state_.bounds.size.width, -state_.anchorPoint.y * state_.bounds.size.height,
                              state_.bounds.size.width, state_.bounds.size.height);
    CGRect box = CGAffineTransformIsIdentity(state_.transform) ? local : CGRectApplyAffineTransform(local, state_.transform);
    return CGRectOffset(box, state_.position.x, state_.position.y);
}

void CALayer::setFrame(CGRect frame) {
    frame = CGRectStandardize(frame);
    CGRect bounds = state_.bounds;
    // Only the size is taken over; the bounds' origin stays, so setting a frame does not disturb a
    // scroll offset.
    bounds.size = frame.size;
    assign(state_.bounds, bounds);
    assign(state_.position, CGPointMake(frame.origin.x + state_.anchorPoint.x * frame.size.width,
                                        frame.origin.y + state_.anchorPoint.y * frame.size.height));
}

void CALayer::detachSublayer(const CALayer* layer) {
    auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](const CALayerPtr& l) { return l.get() == layer; });
    if (it != sublayers_.end()) sublayers_.erase(it);
}

void CALayer::addSublayer(const CALayerPtr& layer) {
    insertSublayerAtIndex(layer, sublayers_.size());
}

void CALayer::insertSublayerAtIndex(const CALayerPtr& layer, std::size_t index) {
    if (!layer || layer.get() == this) return;
    auto keep = layer;  // removing it from its old superlayer may drop the last owner
    layer->removeFromSuperlayer();
    // Clamped after the removal, because taking the layer out of this same parent shortens the
    // list. Adding a child again in a list of three asks for index 3, finds two left and goes to
    // 2, the top.
    index = std::min(index, sublayers_.size());
    sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
    layer->superlayer_ = std::static_pointer_cast<CALayer>(shared_from_this());
    // Stamped in its new place: it has new ancestors.
    layer->subtreeChange_ = 0;
    layer->markChanged();
}

void CALayer::insertSublayerBelow(const CALayerPtr& layer, const CALayerPtr& sibling) {
    if (!layer) return;
    auto keep = layer;
    // Removed before the sibling is looked up, so the index counts the list without the layer.
    // Putting A below C in A, B, C finds C at 1 in B, C and gives B, A, C.
    layer->removeFromSuperlayer();
    auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    // Without the sibling the layer goes to the very bottom; insertSublayerAbove puts it on top
    // instead.
    insertSublayerAtIndex(layer, it == sublayers_.end() ? 0 : static_cast<std::size_t>(it - sublayers_.begin()));
}

void CALayer::insertSublayerAbove(const CALayerPtr& layer, const CALayerPtr& sibling) {
    if (!layer) return;
    auto keep = layer;
    layer->removeFromSuperlayer();
    auto it = std::find(sublayers_.begin(), sublayers_.end(), sibling);
    insertSublayerAtIndex(layer, it == sublayers_.end() ? sublayers_.size()
                                                        : static_cast<std::size_t>(it - sublayers_.begin()) + 1);
}

void CALayer::replaceSublayer(const CALayerPtr& oldLayer, const CALayerPtr& newLayer) {
    auto it = std::find(sublayers_.begin(), sublayers_.end(), oldLayer);
    // Checked before anything is removed, so a null replacement leaves the old layer in place.
    if (it == sublayers_.end() || !newLayer) return;
    auto index = static_cast<std::size_t>(it - sublayers_.begin());
    oldLayer->removeFromSuperlayer();
    insertSublayerAtIndex(newLayer, index);
}

void CALayer::removeFromSuperlayer() {
    auto parent = superlayer_.lock();
    superlayer_.reset();
    if (!parent) return;
    // The parent's list may hold the last owner of this layer, so from here on only the local
    // `parent` is used. The parent is the one marked, as the link up is already cut.
    parent->detachSublayer(this);
    parent->markChanged();
}

void CALayer::drawInContext(CGContext& context) {
    if (auto owner = delegate_.lock()) owner->drawLayerInContext(*this, context);
}

void CALayer::renderContentInContext(CGContext& context) {
    if (state_.contents) {
        // Image pixels become points: 200 pixels at a contents scale of 2 are 100 points wide.
        CGSize size{state_.contents->width() / state_.contentsScale, state_.contents->height() / state_.contentsScale};
        context.drawImageResampledOnce(CALayerContentsRect(state_.contentsGravity, size, state_.bounds),
                                       *state_.contents);
    }
    auto owner = delegate_.lock();
    auto model = modelLayer();
    // A delegate whose last drawing painted nothing, not asked to display
    // since, paints nothing now: no clip set up for it.
    bool idle = !needsDisplay_ && !model->needsDisplay_ && typeid(*this) == typeid(CALayer) && owner &&
                owner->drawsNothingIn(*this);
    if (!idle) {
        // The backing store belongs to the model because a presentation copy does not last and
        // would take the drawn pixels with it. When the delegate does not allow caching, or the
        // store does not paint, the content is drawn directly below, clipped to the bounds.
        bool kept = owner && owner->layerContentIsCacheable(*this) &&
                    model->backingStore().paint(
                        context, state_.bounds, displayVersion_, [&](CGContext& store) { drawInContext(store); },
                        [&](std::uint64_t version, CGRect& rect) { return displayChangedSince(version, rect); });
        if (!kept) {
            context.saveGState();
            context.clipToRect(state_.bounds);
            drawInContext(context);
            context.restoreGState();
        }
    }
    // Both flags are cleared because `this` may be a presentation copy; clearing only its own
    // would leave the model asking for display again.
    needsDisplay_ = false;
    model->needsDisplay_ = false;
}

void CALayer::renderInContext(CGContext& context) {
    auto shown = presentationLayerAtScale(LayerRenderer::pixelScale(context));
    context.saveGState();
    // Moves the bounds' origin to the context's origin. It is read from the shown layer, whose
    // origin may be animated or rounded.
    context.translateCTM(-shown->bounds().origin.x, -shown->bounds().origin.y);
    LayerRenderer::renderLayer(*shown, context);
    context.restoreGState();
}

void CALayer::addAnimation(const CAAnimationPtr& animation, const std::string& key) {
    if (!animation) return;
    if (!animations_) animations_ = std::make_unique<LayerAnimations>(std::static_pointer_cast<CALayer>(shared_from_this()));
    animations_->add(animation, key);
    markChanged();
}

CAAnimationPtr CALayer::animationForKey(const std::string& key) const {
    return animations_ ? animations_->find(key) : nullptr;
}

void CALayer::removeAnimationForKey(const std::string& key) {
    if (!animations_) return;
    animations_->remove(key);
    markChanged();
}

void CALayer::removeAllAnimations() {
    if (!animations_) return;
    animations_->removeAll();
    markChanged();
}

std::vector<std::string> CALayer::animationKeys() const {
    return animations_ ? animations_->keys() : std::vector<std::string>{};
}

bool CALayer::hasAnimations() const {
    return animations_ && !animations_->empty();
}

std::shared_ptr<CALayer> CALayer::presentationLayer() {
    auto self = std::static_pointer_cast<CALayer>(shared_from_this());
    // Without animations the layer itself is returned, so a caller that changes the result must
    // first check that it is a copy, as presentationLayerAtScale does.
    if (!hasAnimations()) return self;
    auto copy = makeCopy();
    copy->model_ = self;
    // Set before the animations are applied, so that the values written to the copy do not count
    // as changes.
    copy->presentationCopy_ = true;
    animations_->applyTo(*copy, CACurrentMediaTime());
    return copy;
}

std::shared_ptr<CALayer> CALayer::modelLayer() {
    if (auto model = model_.lock()) return model;
    return std::static_pointer_cast<CALayer>(shared_from_this());
}

std::uint64_t CALayer::modelLayerId() const {
    // A copy is given a fresh id when it is made; the model's id is the one that stays the same
    // from frame to frame.
    if (!presentationCopy_) return id_;
    auto model = model_.lock();
    return model ? model->id_ : id_;
}

std::shared_ptr<CALayer> CALayer::presentationLayerAtScale(double pixelScale) {
    auto shown = presentationLayer();
    if (!state_.scrollsContent) return shown;
    const CGAffineTransform& t = shown->state_.transform;
    // The root of the determinant is the transform's mean scale, whatever its rotation. A
    // transform doubling both axes at pixel scale 2 gives 4 pixels per point, and an origin of
    // 10.3 becomes 41 / 4 = 10.25.
    double scale = pixelScale * std::sqrt(std::fabs(t.a * t.d - t.b * t.c));
    // Written as a negated test so that a NaN scale is turned away along with zero.
    if (!(scale > 0) || !std::isfinite(scale)) return shown;
    CGPoint origin = shown->state_.bounds.origin;
    CGPoint drawn{std::round(origin.x * scale) / scale, std::round(origin.y * scale) / scale};
    if (drawn == origin || !std::isfinite(drawn.x) || !std::isfinite(drawn.y)) return shown;
    // The rounded origin is for drawing only, so an unanimated layer is copied first to keep its
    // own scroll offset exact.
    if (shown.get() == this) {
        shown = makeCopy();
        shown->model_ = std::static_pointer_cast<CALayer>(shared_from_this());
        shown->presentationCopy_ = true;
    }
    shown->state_.bounds.origin = drawn;
    return shown;
}

CALayerPtr CALayer::makeCopy() const {
    auto copy = CALayer::layer();
    copyPropertiesTo(*copy);
    return copy;
}

void CALayer::copyPropertiesTo(CALayer& copy) const {
    // The id, the animations, the backing store and the needs-display flag are not copied. The
    // sublayers are the same objects as the original's, and their superlayer link still leads to
    // the original.
    copy.state_ = state_;
    copy.displayVersion_ = displayVersion_;
    copy.partialDisplays_ = partialDisplays_;
    copy.partialBase_ = partialBase_;
    copy.superlayer_ = superlayer_;
    copy.sublayers_ = sublayers_;
    copy.delegate_ = delegate_;
}

CGAffineTransform CALayer::transformToSuperlayer() const {
    // The anchor point in bounds coordinates is what lands on the position. With bounds origin (0,
    // 20), size 100 x 40 and a centred anchor it is (50, 40); position (60, 30) then gives a move
    // by (10, -10).
    const double anchorX = state_.bounds.origin.x + state_.anchorPoint.x * state_.bounds.size.width;
    const double anchorY = state_.bounds.origin.y + state_.anchorPoint.y * state_.bounds.size.height;
    // Most layers have no transform of their own: a translation then.
    if (CGAffineTransformIsIdentity(state_.transform))
        return CGAffineTransformMakeTranslation(state_.position.x - anchorX, state_.position.y - anchorY);
    return CGAffineTransformConcat(CGAffineTransformConcat(CGAffineTransformMakeTranslation(-anchorX, -anchorY), state_.transform),
                                   CGAffineTransformMakeTranslation(state_.position.x, state_.position.y));
}

CGAffineTransform CALayer::transformToRoot(const CALayer** root) const {
    CGAffineTransform total = CGAffineTransformIdentity;
    const CALayer* layer = this;
    for (;;) {
        auto parent = layer->superlayer_.lock();
        if (!parent) break;
        // Goes from the inside out, each step applied after those before it. The loop ends before
        // the root's own transform is added, so the result is in the root's own coordinates.
        total = CGAffineTransformConcat(total, layer->transformToSuperlayer());
        layer = parent.get();
    }
    if (root) *root = layer;
    return total;
}

CGPoint CALayer::convertPointToLayer(CGPoint point, const CALayer* layer) const {
    CGPoint inRoot = CGPointApplyAffineTransform(point, transformToRoot(nullptr));
    // A null layer stands for the root's coordinates. Otherwise both layers must hang under the
    // same root, since the root is where the two paths meet.
    if (!layer) return inRoot;
    return CGPointApplyAffineTransform(inRoot, CGAffineTransformInvert(layer->transformToRoot(nullptr)));
}

CGPoint CALayer::convertPointFromLayer(CGPoint point, const CALayer* layer) const {
    CGPoint inRoot = layer ? CGPointApplyAffineTransform(point, layer->transformToRoot(nullptr)) : point;
    return CGPointApplyAffineTransform(inRoot, CGAffineTransformInvert(transformToRoot(nullptr)));
}

CGRect CALayer::convertRectToLayer(CGRect rect, const CALayer* layer) const {
    CGAffineTransform toRoot = transformToRoot(nullptr);
    // The two transforms are joined before the rectangle is converted. Going through the root in
    // two steps would take a bounding box twice: a square of 10 turned by 45 degrees and back
    // would grow to 20.
    CGAffineTransform total = layer ? CGAffineTransformConcat(toRoot, CGAffineTransformInvert(layer->transformToRoot(nullptr)))
                                    : toRoot;
    return CGRectApplyAffineTransform(rect, total);
}

CGRect CALayer::convertRectFromLayer(CGRect rect, const CALayer* layer) const {
    CGAffineTransform fromRoot = CGAffineTransformInvert(transformToRoot(nullptr));
    CGAffineTransform total = layer ? CGAffineTransformConcat(layer->transformToRoot(nullptr), fromRoot) : fromRoot;
    return CGRectApplyAffineTransform(rect, total);
}
