#include "LayerDamageTracker.h"

#include <algorithm>

#include "BlurBackdropLayer.h"
#include "CALayer.h"
#include "LayerDigest.h"

namespace {

// Everything of a mask's tree that shapes what it lets through.
void addMaskTree(LayerDigest& digest, CALayer& mask, bool& animating) {
    auto shown = mask.presentationLayer();
    if (mask.hasAnimations()) animating = true;
    digest.addWord(mask.layerId());
    digest.addBool(shown->isHidden());
    digest.addTransform(shown->transformToSuperlayer());
    shown->addAppearanceToDigest(digest);
    if (const auto& inner = shown->mask()) addMaskTree(digest, *inner, animating);
    digest.addWord(shown->sublayers().size());
    for (const auto& sublayer : shown->sublayers()) {
        digest.addDouble(sublayer->zPosition());
        addMaskTree(digest, *sublayer, animating);
    }
}

PixelRect devicePixels(CGRect rect, const CGAffineTransform& toDevice) {
    return PixelRect::enclosing(CGRectApplyAffineTransform(rect, toDevice));
}

// The sublayers in the order they are painted (z-position, then order).
std::vector<CALayerPtr> paintingOrder(const CALayer& layer) {
    auto sublayers = layer.sublayers();
    std::stable_sort(sublayers.begin(), sublayers.end(),
                     [](const CALayerPtr& a, const CALayerPtr& b) { return a->zPosition() < b->zPosition(); });
    return sublayers;
}

}  // namespace

void LayerDamageTracker::reset() {
    records_.clear();
    childOrder_.clear();
}

LayerDamageTracker::Frame LayerDamageTracker::update(const std::vector<Root>& roots, PixelRect screen) {
    ++pass_;
    screen_ = screen;
    visits_.clear();
    nextChildOrder_.clear();
    orderChanged_ = false;
    animating_ = false;
    CGRect screenRect = CGRectMake(screen.x0, screen.y0, screen.x1 - screen.x0, screen.y1 - screen.y0);
    for (const auto& root : roots) {
        if (!root.layer) continue;
        auto shown = root.layer->presentationLayer();
        visit(*shown, {root.toDevice, screenRect, 0, 0, false});
    }
    Frame frame;
    frame.animating = animating_;
    addRemoved(frame);
    addChanges(frame);
    growForShadows(frame);
    frame.damage.clipTo(screen);
    childOrder_.swap(nextChildOrder_);
    return frame;
}

void LayerDamageTracker::visit(CALayer& shown, const Context& context) {
    // As LayerRenderer: hidden and transparent layers paint nothing, nor do
    // their sublayers.
    if (shown.isHidden() || shown.opacity() <= 0) return;
    auto model = shown.modelLayer();
    if (model->hasAnimations()) animating_ = true;
    const std::uint64_t id = model->layerId();
    const CGAffineTransform& toDevice = context.toDevice;

    LayerDigest mask;
    if (const auto& maskLayer = shown.mask()) addMaskTree(mask, *maskLayer, animating_);
    LayerDigest digest;
    digest.addWord(context.inherited);
    digest.addTransform(toDevice);
    digest.addRect(context.clip);
    shown.addAppearanceToDigest(digest);
    digest.addWord(mask.value());

    Visit visit;
    visit.id = id;
    Record& record = visit.record;
    record.digest = digest.value();
    PixelRect clip = PixelRect::enclosing(context.clip).intersection(screen_);
    record.area = devicePixels(shown.paintedRect(), toDevice).intersection(clip);
    record.backdrop = dynamic_cast<BlurBackdropLayer*>(&shown) != nullptr;
    // A blur reads beneath its whole bounds, clipped or not.
    if (record.backdrop) record.effect = devicePixels(shown.bounds(), toDevice).intersection(screen_);
    visit.shadow = shown.hasVisibleShadow();
    if (visit.shadow) record.effect = record.effect.united(devicePixels(shown.shadowArea(), toDevice).intersection(clip));
    record.parent = context.parent;
    record.pass = pass_;
    record.layer = model;
    auto old = records_.find(id);
    visit.changed = old == records_.end() || context.forced || old->second.digest != record.digest;
    if (old != records_.end()) {
        old->second.pass = pass_;  // still on screen
        visit.oldArea = old->second.area;
        // Moved to another parent: its place in the painting order changed.
        if (old->second.parent != record.parent) orderChanged_ = true;
    }
    visits_.push_back(visit);

    auto sublayers = paintingOrder(shown);
    if (sublayers.empty()) return;
    std::vector<std::uint64_t> children;
    children.reserve(sublayers.size());
    for (const auto& sublayer : sublayers) children.push_back(sublayer->layerId());
    bool reordered = childOrderChanged(id, children);

    Context inner;
    inner.clip = shown.masksToBounds() ? CGRectIntersection(context.clip, CGRectApplyAffineTransform(shown.bounds(), toDevice))
                                       : context.clip;
    LayerDigest inherited;
    inherited.addWord(context.inherited);
    inherited.addDouble(shown.opacity());
    inherited.addWord(mask.value());
    inherited.addBool(shown.masksToBounds());
    if (shown.masksToBounds()) inherited.addDouble(shown.cornerRadius());
    inner.inherited = inherited.value();
    inner.parent = id;
    inner.forced = context.forced || reordered;
    for (const auto& sublayer : sublayers) {
        auto sublayerShown = sublayer->presentationLayer();
        inner.toDevice = CGAffineTransformConcat(sublayerShown->transformToSuperlayer(), toDevice);
        this->visit(*sublayerShown, inner);
    }
}

bool LayerDamageTracker::childOrderChanged(std::uint64_t parent, const std::vector<std::uint64_t>& children) {
    auto& kept = nextChildOrder_[parent];
    kept = children;
    auto before = childOrder_.find(parent);
    if (before == childOrder_.end()) return false;
    // The children both lists hold must keep their order; new and gone
    // children damage their own pixels.
    std::unordered_map<std::uint64_t, std::size_t> oldIndex;
    oldIndex.reserve(before->second.size());
    for (std::size_t i = 0; i < before->second.size(); ++i) oldIndex.emplace(before->second[i], i);
    std::size_t last = 0;
    bool first = true;
    for (std::uint64_t child : children) {
        auto found = oldIndex.find(child);
        if (found == oldIndex.end()) continue;
        if (!first && found->second <= last) {
            orderChanged_ = true;
            return true;
        }
        last = found->second;
        first = false;
    }
    return false;
}

void LayerDamageTracker::addRemoved(Frame& frame) {
    for (auto it = records_.begin(); it != records_.end();) {
        if (it->second.pass == pass_) {
            ++it;
            continue;
        }
        frame.damage.add(it->second.area);
        if (it->second.backdrop) frame.staleBackdrops.push_back(it->first);
        if (auto layer = it->second.layer.lock()) layer->releaseBackingStore();
        it = records_.erase(it);
    }
}

void LayerDamageTracker::addChanges(Frame& frame) {
    // In painting order, so that a blur layer sees only the changes beneath
    // it. Pixels of layers that left count as beneath everything.
    PixelRegion beneath = frame.damage;
    std::vector<const Visit*> keptBlurs;
    for (const auto& visit : visits_) {
        const Record& record = visit.record;
        if (visit.changed) {
            frame.damage.add(record.area);
            frame.damage.add(visit.oldArea);
            beneath.add(record.area);
            beneath.add(visit.oldArea);
        }
        if (record.backdrop) {
            if (visit.changed || beneath.intersects(record.effect)) {
                frame.staleBackdrops.push_back(visit.id);
                frame.damage.add(record.effect);
                beneath.add(record.effect);
            } else {
                keptBlurs.push_back(&visit);
            }
        }
        records_[visit.id] = record;
    }
    if (!orderChanged_) return;
    // Layers changed places in the painting order: what was beneath a blur
    // may now be above it and the other way round, so any change under it
    // counts.
    for (bool grew = true; grew;) {
        grew = false;
        for (auto& blur : keptBlurs) {
            if (!blur || !frame.damage.intersects(blur->record.effect)) continue;
            frame.staleBackdrops.push_back(blur->id);
            frame.damage.add(blur->record.effect);
            blur = nullptr;
            grew = true;
        }
    }
}

void LayerDamageTracker::growForShadows(Frame& frame) const {
    // Painting the damage again paints the same pixels outside any change,
    // so growing it never makes a kept blur stale.
    for (int round = 0; round < 8; ++round) {
        bool grew = false;
        for (const auto& visit : visits_) {
            const PixelRect& area = visit.record.effect;
            if (!visit.shadow || !frame.damage.intersects(area) || frame.damage.contains(area)) continue;
            frame.damage.add(area);
            grew = true;
        }
        if (!grew) return;
    }
    frame.damage.add(screen_);
}
