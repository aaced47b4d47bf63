#include "LayerDamageTracker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "BlurBackdropLayer.h"
#include "CALayer.h"
#include "CairoColor.h"
#include "LayerDigest.h"
#include "LayerRenderer.h"

namespace {

// Everything of a mask's tree that shapes what it lets through.
void addMaskTree(LayerDigest& digest, CALayer& mask, bool& animating) {
    auto shown = mask.presentationLayer();
    if (mask.hasAnimations()) animating = true;
    digest.addWord(mask.layerId());
    digest.addBool(shown->isHidden());
    digest.addTransform(shown->transformToSuperlayer());
    shown->addAppearanceToDigest(digest);
    digest.addWord(shown->displayVersion());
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

// Places in 1024ths of a pixel: the same place reached by other arithmetic
// (a layer's place less its scroll layer's) differs in the last bits.
constexpr double kPlaceSteps = 1024;
long placeSteps(double value) {
    return std::lround(std::clamp(value, -1e12, 1e12) * kPlaceSteps);
}

void addPlace(LayerDigest& digest, double value) {
    digest.addWord(static_cast<std::uint64_t>(placeSteps(value)));
}

void addPlacedRect(LayerDigest& digest, CGRect rect) {
    for (double edge : {CGRectGetMinX(rect), CGRectGetMinY(rect), CGRectGetMaxX(rect), CGRectGetMaxY(rect)}) {
        addPlace(digest, edge);
    }
}

// The scale of device pixels to a layer's points under `toDevice`.
double pixelScale(const CGAffineTransform& toDevice) {
    return std::sqrt(std::fabs(toDevice.a * toDevice.d - toDevice.b * toDevice.c));
}

// Beyond any screen: a clip that clips nothing.
constexpr CGRect kNoClip{{-1e9, -1e9}, {2e9, 2e9}};

// Grows `sides` (the bands above, below, left and right of `hole`) by the
// pixels of `area` that lie there.
void growBandsAroundHole(PixelRect area, PixelRect hole, PixelRect (&sides)[4]) {
    if (hole.contains(area)) return;
    const int top = std::clamp(hole.y0, area.y0, area.y1), bottom = std::clamp(hole.y1, area.y0, area.y1);
    sides[0] = sides[0].united({area.x0, area.y0, area.x1, top});
    sides[1] = sides[1].united({area.x0, bottom, area.x1, area.y1});
    sides[2] = sides[2].united({area.x0, top, std::min(area.x1, hole.x0), bottom});
    sides[3] = sides[3].united({std::max(area.x0, hole.x1), top, area.x1, bottom});
}

}  // namespace

void LayerDamageTracker::reset() {
    // Kept visits point into the records.
    visits_.clear();
    lastVisits_.clear();
    seen_ = false;
    records_.clear();
    childOrder_.clear();
    subtreeAreas_.clear();
    subtreeAreasMade_ = true;
    leftStores_.releaseAll();
}

bool LayerDamageTracker::isStill(const std::vector<Root>& roots, PixelRect screen) const {
    if (!seen_ || animating_ || CALayer::lastChangeEpoch() > seenThrough_ || !(screen == screen_) ||
        roots.size() != lastRoots_.size())
        return false;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        std::uint64_t id = roots[i].layer ? roots[i].layer->modelLayer()->layerId() : 0;
        if (id != lastRoots_[i].first ||
            !(roots[i].toDevice == lastRoots_[i].second))
            return false;
    }
    return true;
}

LayerDamageTracker::Frame LayerDamageTracker::update(const std::vector<Root>& roots, PixelRect screen) {
    if (isStill(roots, screen)) return {};
    // Changes from here on are for the next update to see.
    std::uint64_t seenThrough = CALayer::beginChangeEpoch();
    lastRoots_.clear();
    for (const auto& root : roots) {
        lastRoots_.emplace_back(root.layer ? root.layer->modelLayer()->layerId() : 0, root.toDevice);
    }
    ++pass_;
    stamped_ = 0;
    // The last update's visits hold for a subtree only on the same screen.
    std::swap(visits_, lastVisits_);
    if (!(screen == screen_)) lastVisits_.clear();
    screen_ = screen;
    leftStores_.setBudget(static_cast<std::size_t>(screen.area()) * 4);
    visits_.clear();
    orderChanged_ = false;
    animating_ = false;
    CGRect screenRect = CGRectMake(screen.x0, screen.y0, screen.x1 - screen.x0, screen.y1 - screen.y0);
    moves_.clear();
    movedAreas_.clear();
    for (const auto& root : roots) {
        if (!root.layer) continue;
        auto shown = root.layer->presentationLayer();
        Context context;
        context.toDevice = root.toDevice;
        context.clip = screenRect;
        context.contentClip = screenRect;
        visit(*shown, context);
    }
    leaveCoveredBandsOutOfMoves();
    Frame frame;
    frame.animating = animating_;
    frame.moves = moves_;
    addRemoved(frame);
    addChanges(frame);
    addMoves(frame);
    growForShadows(frame);
    frame.damage.clipTo(screen);
    subtreeAreasMade_ = false;
    seenThrough_ = seenThrough;
    seen_ = true;
    return frame;
}

bool LayerDamageTracker::clearOfRoundedCorners(CGRect area, const Context& context) {
    if (CGRectIsNull(area) || CGRectIsEmpty(area)) return true;  // nothing of it shows to be cut
    // A millionth of a pixel for the rounding of the transforms on the way.
    area = CGRectInset(area, 1e-6, 1e-6);
    return CGRectContainsRect(context.unroundedAcross, area) || CGRectContainsRect(context.unroundedDown, area);
}

bool LayerDamageTracker::hidesWhatLiesBeneath(CALayer& shown, const Context& context) {
    const CGAffineTransform& t = context.toDevice;
    const UIColorPtr& background = shown.backgroundColor();
    return !context.grouped && shown.opacity() >= 1 && !shown.mask() && shown.cornerRadius() <= 0 && background &&
           background->components().alpha >= 1 && t.b == 0 && t.c == 0 && t.a > 0 && t.d > 0 &&
           clearOfRoundedCorners(CGRectIntersection(CGRectApplyAffineTransform(shown.bounds(), t), context.clip),
                                 context);
}

bool LayerDamageTracker::paintsItsAreaWhole(CALayer& shown, const Context& context) {
    return hidesWhatLiesBeneath(shown, context) && !shown.contents() &&
           !shown.hasVisibleShadow() && !(shown.borderWidth() > 0 && isVisibleColor(shown.borderColor()));
}

bool LayerDamageTracker::liesOverPlainColour(CALayer& shown, const Context& context, PixelRect area) const {
    const CGAffineTransform& t = context.toDevice;
    if (context.grouped || shown.opacity() < 1 || shown.mask() || !shown.paintsNothingOfItsOwn() || t.b != 0 ||
        t.c != 0 || t.a <= 0 || t.d <= 0 || area.isEmpty() ||
        !clearOfRoundedCorners(CGRectMake(area.x0, area.y0, area.x1 - area.x0, area.y1 - area.y0), context))
        return false;
    // The last layer painted there, skipping those that paint nothing
    // themselves (the scroll layer's ancestors among them).
    for (auto visit = visits_.rbegin(); visit != visits_.rend(); ++visit) {
        if (visit->paintsNothing || !visit->record.area.intersects(area)) continue;
        return visit->plainColour && visit->opaque.contains(area);
    }
    return false;
}

std::uint64_t LayerDamageTracker::topmostLayerHiding(PixelRect rect) const {
    // A blur reads the frame's pixels across its whole area, beyond `rect`,
    // and a shadow is computed from its layer's shape across its whole area:
    // where one lies, the damage is painted together in painting order.
    for (const auto& visit : visits_) {
        if ((visit.record.backdrop || visit.shadow) && visit.record.effect.intersects(rect)) return 0;
    }
    for (auto visit = visits_.rbegin(); visit != visits_.rend(); ++visit) {
        if (visit->opaque.contains(rect) && !visit->opaque.isEmpty()) return visit->id;
    }
    return 0;
}

void LayerDamageTracker::collectSubtreeAreas() const {
    // A layer's sublayers are the visits up to its `end`; its direct ones
    // are found by jumping from one's `end` to the next.
    subtreeAreas_.assign(visits_.size(), PixelRect{});
    for (std::size_t i = visits_.size(); i-- > 0;) {
        const Visit& visit = visits_[i];
        PixelRect area = visit.record.area.united(visit.record.effect);
        for (std::size_t child = i + 1; child < visit.end; child = visits_[child].end)
            area = area.united(subtreeAreas_[child]);
        subtreeAreas_[i] = area;
    }
    subtreeAreasMade_ = true;
}

bool LayerDamageTracker::paintedWithSublayers(std::uint64_t layerId, PixelRect& area) const {
    // A layer on screen has its record stamped with the last update and
    // its place among that update's visits.
    auto found = records_.find(layerId);
    if (found == records_.end() || found->second.pass != pass_) return false;
    if (!subtreeAreasMade_) collectSubtreeAreas();
    if (found->second.visit >= subtreeAreas_.size()) return false;
    area = subtreeAreas_[found->second.visit];
    return true;
}

void LayerDamageTracker::visit(CALayer& shown, const Context& context) {
    // As LayerRenderer: hidden and transparent layers paint nothing, nor do
    // their sublayers.
    if (shown.isHidden() || shown.opacity() <= 0) return;
    auto model = shown.modelLayer();
    const std::uint64_t id = model->layerId();
    auto [slot, added] = records_.try_emplace(id);
    Stored& stored = slot->second;
    if (added) stored.layer = model;  // a layer's id is never given to another
    else if (keepStill(*model, stored, context)) return;
    if (model->hasAnimations()) animating_ = true;
    const CGAffineTransform& toDevice = context.toDevice;
    // Where a scroll layer's drawn pixels may move: its bounds when it
    // paints them whole or clips its content to them, else anywhere its
    // clip lets its content show. Content that an opaque scroll layer
    // carries beyond its bounds (it does not clip) is painted again.
    PixelRect moveArea;
    bool mover = false;
    bool readsBeneath = false;
    bool carriesBeyond = false;
    if (shown.scrollsContent()) {
        mover = paintsItsAreaWhole(shown, context);
        readsBeneath = !mover;
        carriesBeyond = mover && !shown.masksToBounds();
        CGRect shows = mover || shown.masksToBounds()
                           ? CGRectIntersection(CGRectApplyAffineTransform(shown.bounds(), toDevice), context.clip)
                           : context.clip;
        moveArea = PixelRect::inside(shows).intersection(screen_);
        if (!mover) mover = liesOverPlainColour(shown, context, moveArea);
    }

    LayerDigest mask;
    if (const auto& maskLayer = shown.mask()) addMaskTree(mask, *maskLayer, animating_);
    // Everything in the digest is relative to the content it scrolls with.
    CGAffineTransform relative = toDevice;
    relative.tx -= context.contentOrigin.x;
    relative.ty -= context.contentOrigin.y;
    LayerDigest digest;
    digest.addWord(context.inherited);
    digest.addBool(mover);
    for (double part : {relative.a, relative.b, relative.c, relative.d}) digest.addDouble(part);
    if (mover) {
        // Its own place, not where its content is scrolled to.
        addPlacedRect(digest, CGRectApplyAffineTransform(shown.bounds(), relative));
    } else {
        addPlace(digest, relative.tx);
        addPlace(digest, relative.ty);
        if (shown.scrollsContent()) digest.addPoint(shown.bounds().origin);
    }
    addPlacedRect(digest, context.contentClip);
    shown.addAppearanceToDigest(digest);
    digest.addWord(mask.value());
    const std::uint64_t look = digest.value();
    digest.addWord(shown.displayVersion());

    Visit visit;
    visit.id = id;
    Record& record = visit.record;
    record.digest = digest.value();
    record.look = look;
    record.displayVersion = shown.displayVersion();
    PixelRect clip = PixelRect::enclosing(context.clip).intersection(screen_);
    visit.reach = devicePixels(shown.paintedRect(), toDevice);
    record.area = visit.reach.intersection(clip);
    // When it changes, its content is painted again wherever it may show.
    if (mover) record.area = record.area.united(moveArea);
    record.backdrop = dynamic_cast<BlurBackdropLayer*>(&shown) != nullptr;
    // A blur reads beneath its whole bounds, clipped or not.
    if (record.backdrop) record.effect = devicePixels(shown.bounds(), toDevice).intersection(screen_);
    visit.shadow = shown.hasVisibleShadow();
    if (visit.shadow) record.effect = record.effect.united(devicePixels(shown.shadowArea(), toDevice).intersection(clip));
    record.parent = context.parent;
    record.pass = pass_;
    record.mover = mover;
    record.visit = visits_.size();
    visit.context = context;
    visit.stored = &stored;
    visit.paintsNothing = shown.paintsNothingOfItsOwn();
    const bool hides = hidesWhatLiesBeneath(shown, context);
    visit.plainColour = hides && shown.paintsOnlyItsBackground();
    if (hides) {
        visit.cover = PixelRect::inside(CGRectApplyAffineTransform(shown.bounds(), toDevice));
        visit.opaque = visit.cover.intersection(PixelRect::inside(context.clip)).intersection(screen_);
    }
    if (mover) {
        record.contentX = placeSteps(relative.tx);
        record.contentY = placeSteps(relative.ty);
    }
    visit.changed = added || context.forced || stored.digest != record.digest;
    CGRect redrawn;
    if (visit.changed && !added && !context.forced && !context.moving && !mover && stored.look == record.look &&
        stored.area == record.area && stored.parent == record.parent &&
        shown.displayChangedSince(stored.displayVersion, redrawn)) {
        // Only part of its own drawing changed. Its kept drawing lands up to
        // half a pixel from the exact place: a pixel more all round.
        visit.changed = false;
        if (!CGRectIsNull(redrawn) && !CGRectIsEmpty(redrawn)) {
            PixelRect pixels = devicePixels(redrawn, toDevice);
            visit.redrawn = PixelRect{pixels.x0 - 1, pixels.y0 - 1, pixels.x1 + 1, pixels.y1 + 1}.intersection(record.area);
        }
    }
    stamp(stored);  // on screen
    if (!added) {
        visit.oldArea = stored.area;
        // Moved to another parent: its place in the painting order changed.
        if (stored.parent != record.parent) orderChanged_ = true;
        if (!visit.changed && mover && (stored.contentX != record.contentX || stored.contentY != record.contentY)) {
            // Scrolled: the drawn pixels of its visible area move along
            // when the content moved by whole pixels.
            long stepsX = record.contentX - stored.contentX, stepsY = record.contentY - stored.contentY;
            long dx = std::lround(static_cast<double>(stepsX) / kPlaceSteps);
            long dy = std::lround(static_cast<double>(stepsY) / kPlaceSteps);
            const PixelRect& shownRect = moveArea;
            bool whole = std::labs(stepsX - dx * static_cast<long>(kPlaceSteps)) <= 2 &&
                         std::labs(stepsY - dy * static_cast<long>(kPlaceSteps)) <= 2;
            bool apart = std::none_of(moves_.begin(), moves_.end(),
                                      [&](const Move& move) { return move.rect.intersects(shownRect); });
            if (whole && apart && !context.moving && std::labs(dx) < shownRect.x1 - shownRect.x0 &&
                std::labs(dy) < shownRect.y1 - shownRect.y0) {
                visit.move = static_cast<int>(moves_.size());
                moves_.push_back({shownRect, static_cast<int>(dx), static_cast<int>(dy)});
                movedAreas_.push_back(shownRect);
            } else {
                visit.changed = true;
            }
        }
    }
    visit.moving = context.moving || visit.move >= 0;
    visit.carriesBeyond = carriesBeyond;
    std::size_t index = visits_.size();
    visits_.push_back(std::move(visit));
    bool contained = !model->hasAnimations() && !shown.mask() && !readsBeneath;

    std::vector<std::shared_ptr<CALayer>> sorted;
    const auto& sublayers = LayerRenderer::sublayersInPaintingOrder(shown, sorted);
    if (sublayers.empty()) {
        visits_[index].end = visits_.size();
        visits_[index].selfContained = contained;
        return;
    }
    childrenScratch_.clear();
    for (const auto& sublayer : sublayers) childrenScratch_.push_back(sublayer->layerId());
    bool reordered = childOrderChanged(id, childrenScratch_, visits_[index].order);

    Context inner;
    CGRect bounds = CGRectApplyAffineTransform(shown.bounds(), toDevice);
    inner.clip = shown.masksToBounds() ? CGRectIntersection(context.clip, bounds) : context.clip;
    if (mover) {
        inner.contentOrigin = CGPointMake(toDevice.tx, toDevice.ty);
        inner.contentClip = kNoClip;
    } else {
        inner.contentOrigin = context.contentOrigin;
        inner.contentClip = shown.masksToBounds()
                                ? CGRectIntersection(context.contentClip, CGRectApplyAffineTransform(shown.bounds(), relative))
                                : context.contentClip;
    }
    LayerDigest inherited;
    inherited.addWord(context.inherited);
    inherited.addDouble(shown.opacity());
    inherited.addWord(mask.value());
    inherited.addBool(shown.masksToBounds());
    if (shown.masksToBounds()) inherited.addDouble(shown.cornerRadius());
    inner.inherited = inherited.value();
    inner.parent = id;
    inner.forced = context.forced || reordered;
    inner.grouped = context.grouped || shown.opacity() < 1 || shown.mask();
    inner.unroundedAcross = context.unroundedAcross;
    inner.unroundedDown = context.unroundedDown;
    if (shown.masksToBounds() && shown.cornerRadius() > 0) {
        // Only a scale and a move keep the corners in the bounds' corners.
        const bool square = toDevice.b == 0 && toDevice.c == 0 && toDevice.a > 0 && toDevice.d > 0;
        const double rx = shown.cornerRadius() * toDevice.a, ry = shown.cornerRadius() * toDevice.d;
        inner.unroundedAcross = square ? CGRectIntersection(context.unroundedAcross, CGRectInset(bounds, 0, ry)) : CGRectNull;
        inner.unroundedDown = square ? CGRectIntersection(context.unroundedDown, CGRectInset(bounds, rx, 0)) : CGRectNull;
    }
    inner.moving = context.moving || visits_[index].move >= 0;
    double scale = pixelScale(toDevice);
    for (const auto& sublayer : sublayers) {
        auto sublayerShown = sublayer->presentationLayerAtScale(scale);
        inner.toDevice = CGAffineTransformConcat(sublayerShown->transformToSuperlayer(), toDevice);
        this->visit(*sublayerShown, inner);
    }
    visits_[index].end = visits_.size();
    for (std::size_t child = index + 1; child < visits_.size() && contained; child = visits_[child].end)
        contained = visits_[child].selfContained;
    visits_[index].selfContained = contained;
}

bool LayerDamageTracker::keepStill(const CALayer& model, Record& stored, const Context& context) {
    if (stored.pass + 1 != pass_ || stored.visit >= lastVisits_.size() || context.forced ||
        model.subtreeChangeEpoch() > seenThrough_)
        return false;
    const Visit& last = lastVisits_[stored.visit];
    if (last.id != model.layerId() || !last.selfContained) return false;
    int dx = 0, dy = 0;
    if (!(last.context == context) && !movedWithContent(last, context, dx, dy)) return false;
    std::size_t from = stored.visit, to = last.end, at = visits_.size();
    visits_.insert(visits_.end(), lastVisits_.begin() + static_cast<std::ptrdiff_t>(from),
                   lastVisits_.begin() + static_cast<std::ptrdiff_t>(to));
    const CGRect clip = context.clip;  // the subtree's own clips inside it moved along
    const PixelRect clipPixels = PixelRect::enclosing(clip).intersection(screen_);
    const PixelRect coverable = PixelRect::inside(clip).intersection(screen_);
    const bool moved = dx != 0 || dy != 0;
    // Only a moved subtree is cut again; a still one keeps its pixels.
    const bool mayRecut = moved && !holdsAScrollLayer(last);
    for (std::size_t i = at; i < visits_.size(); ++i) {
        Visit& kept = visits_[i];
        kept.end = kept.end - from + at;
        kept.changed = false;
        kept.kept = true;
        kept.move = -1;
        kept.moving = kept.context.moving;
        kept.redrawn = PixelRect{};
        kept.oldArea = kept.record.area;  // where the last update saw it
        if (moved) {
            const bool recut = mayRecut && cutOnlyByItsSubtreesClip(kept, last.context);
            const double x = context.contentOrigin.x - last.context.contentOrigin.x;
            const double y = context.contentOrigin.y - last.context.contentOrigin.y;
            Record& record = kept.record;
            if (!kept.reach.isEmpty()) kept.reach = kept.reach.translated(dx, dy);
            if (!kept.cover.isEmpty()) kept.cover = kept.cover.translated(dx, dy);
            if (recut) {
                record.area = kept.reach.intersection(clipPixels);
                kept.opaque = kept.cover.intersection(coverable);
            } else {
                record.area = record.area.translated(dx, dy);
                if (!kept.opaque.isEmpty()) kept.opaque = kept.opaque.translated(dx, dy);
            }
            if (!record.effect.isEmpty()) record.effect = record.effect.translated(dx, dy);
            kept.context.toDevice.tx += x;
            kept.context.toDevice.ty += y;
            kept.context.contentOrigin.x += x;
            kept.context.contentOrigin.y += y;
            if (!(kept.context.clip == last.context.clip)) kept.context.clip = CGRectOffset(kept.context.clip, x, y);
            else kept.context.clip = clip;
            // Rounded corners inside the subtree moved along; those of the
            // ancestors did not, and may now cut what it covered.
            CGRect& across = kept.context.unroundedAcross;
            CGRect& down = kept.context.unroundedDown;
            if (!(across == context.unroundedAcross)) across = CGRectOffset(across, x, y);
            if (!(down == context.unroundedDown)) down = CGRectOffset(down, x, y);
            if (!(across == kNoClip && down == kNoClip)) kept.opaque = PixelRect{};
            // Moved along, of its record only its pixels changed.
            kept.stored->area = record.area;
            kept.stored->effect = record.effect;
        }
        kept.record.pass = pass_;
        kept.record.visit = i;
        stamp(*kept.stored);
        kept.stored->visit = i;
        if (kept.order) kept.order->pass = pass_;
    }
    return true;
}

bool LayerDamageTracker::movedWithContent(const Visit& last, const Context& now, int& dx, int& dy) const {
    // Only content moving its pixels (the visits' areas are whole pixels).
    const Context& then = last.context;
    if (!now.moving || !then.moving) return false;
    const double x = now.contentOrigin.x - then.contentOrigin.x, y = now.contentOrigin.y - then.contentOrigin.y;
    dx = static_cast<int>(std::lround(x));
    dy = static_cast<int>(std::lround(y));
    constexpr double kSame = 1e-6;
    auto near = [](double a, double b) { return std::fabs(a - b) <= kSame; };
    if ((dx == 0 && dy == 0) || !near(x, dx) || !near(y, dy)) return false;
    const CGAffineTransform& a = then.toDevice;
    const CGAffineTransform& b = now.toDevice;
    if (a.a != b.a || a.b != b.b || a.c != b.c || a.d != b.d || !near(b.tx - a.tx, x) || !near(b.ty - a.ty, y) ||
        !(then.clip == now.clip) || !(then.contentClip == now.contentClip) || then.inherited != now.inherited ||
        then.parent != now.parent || then.forced != now.forced || then.grouped != now.grouped ||
        !(then.unroundedAcross == now.unroundedAcross) || !(then.unroundedDown == now.unroundedDown))
        return false;
    // Nothing of the subtree may meet the clip's edges across the move,
    // before or after it: what it paints, and the clips inside it, then
    // move unclipped. (Along the other axis nothing moved: the clip cuts
    // there what it cut before.)
    const PixelRect shown = PixelRect::inside(now.clip).intersection(screen_);
    constexpr int kAny = 1 << 30;
    const PixelRect inner{dx != 0 ? shown.x0 + 1 : -kAny, dy != 0 ? shown.y0 + 1 : -kAny,
                          dx != 0 ? shown.x1 - 1 : kAny, dy != 0 ? shown.y1 - 1 : kAny};
    const CGRect innerClip = CGRectMake(inner.x0, inner.y0, static_cast<double>(inner.x1) - inner.x0,
                                        static_cast<double>(inner.y1) - inner.y0);
    if (shown.isEmpty() || inner.isEmpty()) return false;
    auto inside = [&](const PixelRect& rect) {
        return rect.isEmpty() || (inner.contains(rect) && inner.contains(rect.translated(dx, dy)));
    };
    const bool mayRecut = !holdsAScrollLayer(last);
    for (std::size_t i = last.record.visit; i < last.end; ++i) {
        const Visit& visit = lastVisits_[i];
        // Where the subtree's clip alone cuts it, it is cut again where it
        // lands; what paints nowhere and still does so moved stays so.
        if ((mayRecut && cutOnlyByItsSubtreesClip(visit, then)) || staysOutOfSight(visit, then, dx, dy)) continue;
        // An empty area may be one the clip took whole (a row beyond the
        // list's edge, which the move may bring into view).
        if (visit.record.area.isEmpty() || !inside(visit.record.area) || !inside(visit.record.effect) ||
            !inside(visit.opaque))
            return false;
        const CGRect& clip = visit.context.clip;
        if (i != last.record.visit && !(clip == then.clip) &&
            !(CGRectContainsRect(innerClip, clip) && CGRectContainsRect(innerClip, CGRectOffset(clip, x, y))))
            return false;
    }
    return true;
}

bool LayerDamageTracker::holdsAScrollLayer(const Visit& last) const {
    return std::any_of(lastVisits_.begin() + static_cast<std::ptrdiff_t>(last.record.visit),
                       lastVisits_.begin() + static_cast<std::ptrdiff_t>(last.end),
                       [](const Visit& visit) { return visit.record.mover; });
}

bool LayerDamageTracker::cutOnlyByItsSubtreesClip(const Visit& visit, const Context& then) {
    // No clip between it and the scroll layer its content moves with (a
    // scroll layer inside the subtree would start clips of its own: such
    // subtrees are not asked), and nothing of its own reaching beyond its
    // area (a blur, a shadow) or moving pixels of its own.
    return visit.context.contentClip == kNoClip && visit.context.clip == then.clip && !visit.record.mover &&
           visit.record.effect.isEmpty();
}

bool LayerDamageTracker::staysOutOfSight(const Visit& visit, const Context& then, int dx, int dy) const {
    if (!visit.record.area.isEmpty() || !visit.record.effect.isEmpty()) return false;
    // Nothing to paint (a layer of no size) is nothing wherever it goes.
    if (visit.reach.isEmpty()) return true;
    // Beyond the subtree's clip, which holds every clip inside it, with a
    // pixel to spare, before and after the move.
    const PixelRect clip = PixelRect::enclosing(then.clip).intersection(screen_);
    const PixelRect spare{visit.reach.x0 - 1, visit.reach.y0 - 1, visit.reach.x1 + 1, visit.reach.y1 + 1};
    return !spare.intersects(clip) && !spare.translated(dx, dy).intersects(clip);
}

void LayerDamageTracker::stamp(Record& record) {
    if (record.pass != pass_) ++stamped_;
    record.pass = pass_;
}

bool LayerDamageTracker::childOrderChanged(std::uint64_t parent, const std::vector<std::uint64_t>& children,
                                           ChildOrder*& entryOut) {
    auto [entry, added] = childOrder_.try_emplace(parent);
    ChildOrder& kept = entry->second;
    entryOut = &kept;
    // Only the last update's order counts: a parent skipped since (hidden,
    // or without sublayers for a while) starts afresh.
    bool known = !added && kept.pass + 1 == pass_;
    kept.pass = pass_;
    if (!known || kept.children == children) {
        if (!known) kept.children = children;
        return false;
    }
    // The children both lists hold must keep their order; new and gone
    // children damage their own pixels.
    std::unordered_map<std::uint64_t, std::size_t> oldIndex;
    oldIndex.reserve(kept.children.size());
    for (std::size_t i = 0; i < kept.children.size(); ++i) oldIndex.emplace(kept.children[i], i);
    kept.children = children;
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
    // With every record stamped by this update, none is left over.
    if (stamped_ == records_.size()) return;
    for (auto it = records_.begin(); it != records_.end();) {
        if (it->second.pass == pass_) {
            ++it;
            continue;
        }
        frame.damage.add(it->second.area);
        addMoved(frame.damage, it->second.area);
        if (it->second.backdrop) frame.staleBackdrops.push_back(it->first);
        const std::uint64_t id = it->first;
        auto layer = it->second.layer.lock();
        childOrder_.erase(id);
        it = records_.erase(it);
        leftStores_.keep(id, layer, [this](std::uint64_t other) {
            auto record = records_.find(other);
            return record != records_.end() && record->second.pass == pass_;
        });
    }
}

void LayerDamageTracker::addChanges(Frame& frame) {
    // In painting order, so that a blur layer sees only the changes beneath
    // it. Pixels of layers that left count as beneath everything.
    PixelRegion beneath = frame.damage;
    std::vector<const Visit*> keptBlurs;
    for (std::size_t index = 0; index < visits_.size(); ++index) {
        const Visit& visit = visits_[index];
        const Record& record = visit.record;
        if (visit.changed) {
            frame.damage.add(record.area);
            frame.damage.add(visit.oldArea);
            addMoved(frame.damage, visit.oldArea);
            beneath.add(record.area);
            beneath.add(visit.oldArea);
            addMoved(beneath, visit.oldArea);
        }
        if (!visit.redrawn.isEmpty()) {
            frame.damage.add(visit.redrawn);
            beneath.add(visit.redrawn);
        }
        // Whatever lies above moved content sees its backdrop changed.
        if (visit.move >= 0) {
            beneath.add(record.area);
            if (visit.carriesBeyond) addContentBeyondMove(index, frame.damage, beneath);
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
        if (!visit.kept) *visit.stored = record;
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

void LayerDamageTracker::addContentBeyondMove(std::size_t index, PixelRegion& damage, PixelRegion& beneath) const {
    // Beyond the moved rectangle nothing carried the content's pixels, so
    // they are painted again there, where they were and where they are; a
    // band on each side, whatever the number of layers. The content moved
    // as one: where the clip cut a layer's pixels, they were where they are
    // now less the move, else where the last update saw them.
    const Visit& scroller = visits_[index];
    const auto which = static_cast<std::size_t>(scroller.move);
    const Move& move = moves_[which];
    const PixelRect& hole = movedAreas_[which];
    PixelRect sides[4];
    for (std::size_t i = index + 1; i < scroller.end; ++i) {
        const Visit& visit = visits_[i];
        growBandsAroundHole(visit.oldArea, hole, sides);
        for (const PixelRect& now : {visit.record.area, visit.record.effect}) {
            if (now.isEmpty()) continue;
            growBandsAroundHole(now, hole, sides);
            growBandsAroundHole(now.translated(-move.dx, -move.dy), hole, sides);
        }
    }
    for (const PixelRect& side : sides) {
        const PixelRect shown = side.intersection(screen_);
        if (shown.isEmpty()) continue;
        damage.add(shown);
        beneath.add(shown);
    }
}

void LayerDamageTracker::addMoved(PixelRegion& damage, PixelRect old) const {
    for (const Move& move : moves_) {
        PixelRect moved = old.intersection(move.rect);
        if (!moved.isEmpty()) damage.add(moved.translated(move.dx, move.dy).intersection(move.rect));
    }
}

void LayerDamageTracker::addMoves(Frame& frame) {
    for (std::size_t i = 0; i < visits_.size(); ++i) {
        const Visit& scroller = visits_[i];
        if (scroller.move < 0) continue;
        const Move& move = moves_[static_cast<std::size_t>(scroller.move)];
        // What the move brings in from outside its area, and the edge
        // pixels it shares with what lies beneath.
        frame.damage.addOutside(move.rect, move.rect.translated(move.dx, move.dy));
        frame.damage.addOutside(scroller.record.area, movedAreas_[static_cast<std::size_t>(scroller.move)]);
        // The layers above it moved with the content: they are painted
        // again where they are and where their pixels went.
        for (std::size_t above = scroller.end; above < visits_.size(); ++above) {
            for (PixelRect area : {visits_[above].record.area, visits_[above].oldArea}) {
                PixelRect over = area.intersection(move.rect);
                if (over.isEmpty()) continue;
                frame.damage.add(over);
                frame.damage.add(over.translated(move.dx, move.dy).intersection(move.rect));
            }
        }
    }
}

void LayerDamageTracker::leaveCoveredBandsOutOfMoves() {
    for (const Visit& scroller : visits_) {
        if (scroller.move < 0) continue;
        Move& move = moves_[static_cast<std::size_t>(scroller.move)];
        // Only a move along the rows leaves whole rows in place.
        if (move.dx != 0) continue;
        for (bool cut = true; cut;) {
            cut = false;
            for (std::size_t above = scroller.end; above < visits_.size() && !move.rect.isEmpty(); ++above) {
                const Visit& bar = visits_[above];
                if (bar.changed || bar.moving || !(bar.oldArea == bar.record.area)) continue;
                // A blur reaching over the moving content sees its backdrop
                // changed, so all of what it reads is damaged (addChanges).
                const PixelRect& covered = bar.record.backdrop ? bar.record.effect : bar.opaque;
                if (covered.isEmpty()) continue;
                PixelRect& rect = move.rect;
                if (covered.x0 > rect.x0 || covered.x1 < rect.x1) continue;
                if (covered.y0 <= rect.y0 && covered.y1 > rect.y0) {
                    rect.y0 = std::min(covered.y1, rect.y1);
                    cut = true;
                } else if (covered.y1 >= rect.y1 && covered.y0 < rect.y1) {
                    rect.y1 = std::max(covered.y0, rect.y0);
                    cut = true;
                }
            }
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
