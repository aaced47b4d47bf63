#include "LayoutEngine.h"

#include <algorithm>
#include <cmath>

#include "Log.h"
#include "NSLayoutConstraint.h"
#include "UIView.h"

namespace {

using Relation = LayoutSolver::Relation;
using Expression = LayoutSolver::Expression;
constexpr LayoutSolver::ConstraintId kNone = LayoutSolver::kInvalidConstraint;
// A required constraint that cannot hold is kept just below required, as
// the phone breaks one of a conflicting set rather than none.
constexpr UILayoutPriority kBrokenRequiredPriority = 999;
// Solved values are kept to a millionth of a point so that sums such as
// 145 + 178.5 come out exact.
double tidy(double value) {
    return std::round(value * 1e6) / 1e6;
}

Relation relationFor(NSLayoutRelation relation) {
    switch (relation) {
    case NSLayoutRelationLessThanOrEqual: return Relation::LessThanOrEqual;
    case NSLayoutRelationGreaterThanOrEqual: return Relation::GreaterThanOrEqual;
    case NSLayoutRelationEqual: break;
    }
    return Relation::Equal;
}

// The top view of the tree: its real top, or the nearest view that lays
// out its subtree alone. A superview that can still be reached is owned
// elsewhere, so the plain pointer stays good while the caller works.
UIView* topmost(UIView& view) {
    UIView* top = &view;
    while (!top->laysOutSubtreeAlone()) {
        auto parent = top->superview();
        if (!parent) break;
        top = parent.get();
    }
    return top;
}

}  // namespace

struct LayoutEngine::ViewEntry {
    std::weak_ptr<UIView> view;
    UIView* raw = nullptr;
    ViewEntry* parent = nullptr;  // null for the top view
    Variable left = 0, top = 0, width = 0, height = 0;
    bool seen = false;
    bool fixed = true;
    // A fixed view: its frame relative to its parent (x, y, width, height),
    // each held by a constraint.
    double fixedValues[4] = {0, 0, 0, 0};
    ConstraintId fixedIds[4] = {kNone, kNone, kNone, kNone};
    // A constrained view: its intrinsic size as reported (-1: none), the
    // size its hugging and compression constraints hold now, and their
    // priorities, per axis.
    bool intrinsicValid = false;
    bool widthDependent = false;
    // Wrapping text whose width required constraints fix: its size at that
    // width is all the layout needs, so its unbounded size is not measured.
    bool widthPinned = false;
    bool intrinsicMeasured = false;
    double intrinsic[2] = {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
    // Wrapping text: the size last measured and the width it was measured at.
    double measuredWidth = -1;
    CGSize measured;
    double sizeInUse[2] = {UIViewNoIntrinsicMetric, UIViewNoIntrinsicMetric};
    UILayoutPriority hugging[2] = {0, 0};
    UILayoutPriority compression[2] = {0, 0};
    ConstraintId huggingIds[2] = {kNone, kNone};
    ConstraintId compressionIds[2] = {kNone, kNone};

    Variable sizeVariable(int axis) const { return axis == 0 ? width : height; }
};

struct LayoutEngine::ConstraintEntry {
    std::weak_ptr<NSLayoutConstraint> constraint;
    ConstraintId id = kNone;
    Expression expression;
    Relation relation = Relation::Equal;
    double constant = 0;
    UILayoutPriority priority = UILayoutPriorityRequired;
    bool broken = false;  // required, but kept just below for a conflict
    bool seen = false;
};

LayoutEngine::LayoutEngine(UIView& root) : root_(root) {}

LayoutEngine::~LayoutEngine() = default;

// The tree's engine -------------------------------------------------------------

LayoutEngine& LayoutEngine::engineForTreeOf(UIView& view) {
    UIView* top = topmost(view);
    if (!top->layoutEngine_) top->layoutEngine_ = std::make_unique<LayoutEngine>(*top);
    return *top->layoutEngine_;
}

LayoutEngine* LayoutEngine::existingEngineForTreeOf(UIView& view) {
    return topmost(view)->layoutEngine_.get();
}

namespace {

bool subtreeHasConstraints(const UIView& view) {
    if (!view.constraints().empty()) return true;
    for (const auto& subview : view.subviews()) {
        if (subtreeHasConstraints(*subview)) return true;
    }
    return false;
}

}  // namespace

void LayoutEngine::parentTreeNeedsUpdate(UIView& view) {
    if (auto parent = view.superview()) {
        if (auto* engine = existingEngineForTreeOf(*parent)) engine->setNeedsUpdate();
    }
}

void LayoutEngine::viewWillMove(UIView& view) {
    // A view that lays out alone keeps its engine wherever it goes; the
    // tree it leaves reads itself again.
    if (view.laysOutSubtreeAlone()) {
        parentTreeNeedsUpdate(view);
        return;
    }
    // A top view that joins a tree hands its constraints to that tree's engine.
    view.layoutEngine_.reset();
    if (auto* engine = existingEngineForTreeOf(view)) engine->setNeedsUpdate();
}

void LayoutEngine::viewDidMove(UIView& view) {
    if (view.laysOutSubtreeAlone()) {
        parentTreeNeedsUpdate(view);
        // An engine of its own heard every change inside it wherever it was,
        // and what it reads lies inside it: moving changes none of that (a
        // reused cell comes back to its list as it was laid out).
        if (!view.layoutEngine_ && subtreeHasConstraints(view)) engineForTreeOf(view).setNeedsUpdate();
        return;
    }
    if (auto* engine = existingEngineForTreeOf(view)) {
        // A subtree that comes back (a reused cell) may have changed its
        // texts and images while away, where no engine heard of it.
        engine->forgetIntrinsicSizes(view);
        engine->setNeedsUpdate();
    } else if (subtreeHasConstraints(view)) {
        engineForTreeOf(view).setNeedsUpdate();
    }
}

void LayoutEngine::isolationChanged(UIView& view) {
    if (!view.superview()) return;  // a top view keeps its engine either way
    parentTreeNeedsUpdate(view);
    if (view.laysOutSubtreeAlone()) {
        if (subtreeHasConstraints(view)) engineForTreeOf(view).setNeedsUpdate();
        return;
    }
    // The subtree joins the tree around it.
    view.layoutEngine_.reset();
    if (subtreeHasConstraints(view)) engineForTreeOf(view).setNeedsUpdate();
}

bool LayoutEngine::owns(const UIView& view) const {
    // A view that lays out alone is held at its frame here; only what it
    // holds is outside.
    for (const UIView* at = &view; at; at = at->superview().get()) {
        if (at == &root_) return true;
        if (at != &view && at->laysOutSubtreeAlone()) return false;
    }
    return false;
}

void LayoutEngine::forgetIntrinsicSizes(const UIView& view) {
    if (auto it = views_.find(&view); it != views_.end()) it->second->intrinsicValid = false;
    for (const auto& subview : view.subviews()) forgetIntrinsicSizes(*subview);
}

void LayoutEngine::setNeedsUpdate() {
    needsUpdate_ = true;
    // The next layout pass comes by its tree.
    root_.markLayoutPath();
}

void LayoutEngine::intrinsicSizeChanged(const UIView& view) {
    auto it = views_.find(&view);
    if (it == views_.end()) return;
    ViewEntry& entry = *it->second;
    // Only the view's own size constraints change: the next layout sets them
    // again without reading the whole tree, unless it reads it anyway.
    if (entry.intrinsicValid && !needsUpdate_) changedIntrinsics_.push_back(&view);
    entry.intrinsicValid = false;
    root_.markLayoutPath();
}

// Solver access -------------------------------------------------------------------

LayoutSolver::ConstraintId LayoutEngine::addConstraint(const Expression& expression, Relation relation,
                                                       UILayoutPriority priority, bool* broken) {
    ConstraintId id = solver_.addConstraint(expression, relation, priority);
    if (broken) *broken = false;
    if (id == kNone && priority >= UILayoutPriorityRequired) {
        Log::warning("Layout: constraints conflict; one required constraint is kept at priority {}",
                     kBrokenRequiredPriority);
        id = solver_.addConstraint(expression, relation, kBrokenRequiredPriority);
        if (broken) *broken = true;
    }
    return id;
}

void LayoutEngine::setConstant(ConstraintId& id, const Expression& expression, Relation relation,
                               UILayoutPriority priority, double constant, bool* broken) {
    if (id != kNone && solver_.setConstant(id, constant)) return;
    // The new constant conflicts: the constraint is added again, to be kept
    // just below required.
    removeConstraint(id);
    Expression changed = expression;
    changed.constant = constant;
    id = addConstraint(changed, relation, priority, broken);
}

void LayoutEngine::removeConstraint(ConstraintId& id) {
    if (id != kNone) solver_.removeConstraint(id);
    id = kNone;
}

double LayoutEngine::valueOf(Variable variable) const {
    return tidy(solver_.value(variable));
}

void LayoutEngine::addAttributeTerms(Expression& expression, const ViewEntry& entry, NSLayoutAttribute attribute,
                                     double factor) const {
    auto add = [&](Variable variable, double coefficient) {
        expression.terms.push_back({variable, factor * coefficient});
    };
    switch (attribute) {
    case NSLayoutAttributeLeft:
    case NSLayoutAttributeLeading: add(entry.left, 1); break;
    case NSLayoutAttributeRight:
    case NSLayoutAttributeTrailing:
        add(entry.left, 1);
        add(entry.width, 1);
        break;
    case NSLayoutAttributeTop: add(entry.top, 1); break;
    case NSLayoutAttributeBottom:
    case NSLayoutAttributeBaseline:
        add(entry.top, 1);
        add(entry.height, 1);
        break;
    case NSLayoutAttributeWidth: add(entry.width, 1); break;
    case NSLayoutAttributeHeight: add(entry.height, 1); break;
    case NSLayoutAttributeCenterX:
        add(entry.left, 1);
        add(entry.width, 0.5);
        break;
    case NSLayoutAttributeCenterY:
        add(entry.top, 1);
        add(entry.height, 0.5);
        break;
    case NSLayoutAttributeNotAnAttribute: break;
    }
}

// Reading the tree ------------------------------------------------------------------

LayoutEngine::ViewEntry& LayoutEngine::entryFor(UIView& view, const UIView* parent) {
    auto& slot = views_[&view];
    // An address reused by a new view is a new entry.
    if (slot && slot->view.lock().get() != &view) {
        removeEntryConstraints(*slot);
        slot.reset();
    }
    if (!slot) {
        slot = std::make_unique<ViewEntry>();
        slot->view = std::static_pointer_cast<UIView>(view.shared_from_this());
        slot->raw = &view;
        slot->left = solver_.addVariable();
        slot->top = solver_.addVariable();
        slot->width = solver_.addVariable();
        slot->height = solver_.addVariable();
    }
    auto parentIt = parent ? views_.find(parent) : views_.end();
    slot->parent = parentIt == views_.end() ? nullptr : parentIt->second.get();
    return *slot;
}

void LayoutEngine::includeWithAncestors(UIView& view) {
    auto it = views_.find(&view);
    if (it != views_.end() && it->second->seen && it->second->view.lock().get() == &view) return;
    UIView* parent = &view == &root_ ? nullptr : view.superview().get();
    if (parent) includeWithAncestors(*parent);
    ViewEntry& entry = entryFor(view, parent);
    entry.seen = true;
}

void LayoutEngine::removeEntryConstraints(ViewEntry& entry) {
    for (auto& id : entry.fixedIds) removeConstraint(id);
    for (int axis = 0; axis < 2; ++axis) {
        removeConstraint(entry.huggingIds[axis]);
        removeConstraint(entry.compressionIds[axis]);
        entry.sizeInUse[axis] = UIViewNoIntrinsicMetric;
    }
}

namespace {

// The frame of a fixed view in its parent's space, from its centre and
// bounds (so that a transform does not change it).
void currentFrame(const UIView& view, double (&values)[4]) {
    CGSize size = view.bounds().size;
    CGPoint anchor = view.layer()->anchorPoint();
    CGPoint center = view.center();
    values[0] = center.x - anchor.x * size.width;
    values[1] = center.y - anchor.y * size.height;
    values[2] = size.width;
    values[3] = size.height;
}

}  // namespace

void LayoutEngine::syncFixedConstraints(ViewEntry& entry) {
    bool isRoot = entry.raw == &root_;
    double values[4];
    if (isRoot) {
        CGSize size = fitting_ ? fittingTarget_ : root_.bounds().size;
        values[0] = 0;
        values[1] = 0;
        values[2] = size.width;
        values[3] = size.height;
    } else {
        currentFrame(*entry.raw, values);
    }
    Variable own[4] = {entry.left, entry.top, entry.width, entry.height};
    for (int i = 0; i < 4; ++i) {
        Expression expression;
        expression.terms.reserve(2);
        expression.terms.push_back({own[i], 1});
        expression.constant = -values[i];
        if (i < 2 && entry.parent) expression.terms.push_back({i == 0 ? entry.parent->left : entry.parent->top, -1});
        UILayoutPriority priority = UILayoutPriorityRequired;
        if (isRoot && fitting_ && i >= 2) priority = fittingPriority_[i - 2];
        if (entry.fixedIds[i] == kNone) {
            entry.fixedIds[i] = addConstraint(expression, Relation::Equal, priority);
        } else if (values[i] != entry.fixedValues[i]) {
            setConstant(entry.fixedIds[i], expression, Relation::Equal, priority, -values[i]);
        }
        entry.fixedValues[i] = values[i];
    }
}

void LayoutEngine::setSize(ViewEntry& entry, int axis, double value) {
    if (value == entry.sizeInUse[axis]) return;
    entry.sizeInUse[axis] = value;
    Variable size = entry.sizeVariable(axis);
    Expression expression{{{size, 1}}, -value};
    if (value < 0) {
        removeConstraint(entry.huggingIds[axis]);
        removeConstraint(entry.compressionIds[axis]);
        return;
    }
    if (entry.huggingIds[axis] == kNone) {
        entry.huggingIds[axis] = addConstraint(expression, Relation::LessThanOrEqual, entry.hugging[axis]);
    } else {
        setConstant(entry.huggingIds[axis], expression, Relation::LessThanOrEqual, entry.hugging[axis], -value);
    }
    if (entry.compressionIds[axis] == kNone) {
        entry.compressionIds[axis] = addConstraint(expression, Relation::GreaterThanOrEqual, entry.compression[axis]);
    } else {
        setConstant(entry.compressionIds[axis], expression, Relation::GreaterThanOrEqual, entry.compression[axis],
                    -value);
    }
}

void LayoutEngine::readIntrinsicKind(ViewEntry& entry) {
    if (entry.intrinsicValid) return;
    entry.widthDependent = entry.raw->intrinsicHeightDependsOnWidth();
    entry.measuredWidth = -1;
    entry.intrinsicMeasured = false;
    entry.intrinsicValid = true;
}

void LayoutEngine::syncIntrinsicConstraints(ViewEntry& entry, const std::vector<NSLayoutConstraintPtr>& usable) {
    readIntrinsicKind(entry);
    entry.widthPinned = entry.widthDependent && widthFixedByRequired(*entry.raw, usable, 0);
    applyIntrinsicSize(entry);
}

bool LayoutEngine::syncChangedIntrinsicSizes() {
    if (changedIntrinsics_.empty()) return false;
    std::vector<const UIView*> changed;
    changed.swap(changedIntrinsics_);
    for (const UIView* view : changed) {
        auto it = views_.find(view);
        if (it == views_.end() || it->second->fixed || it->second->intrinsicValid) continue;
        ViewEntry& entry = *it->second;
        // Whether required constraints pin a wrapping text's width was read
        // with the tree, and a text that starts or stops wrapping, or a
        // view whose priorities changed (its own or those of a view whose
        // width it follows), needs that read again.
        if (entry.raw->intrinsicHeightDependsOnWidth() != entry.widthDependent || prioritiesChanged(entry, 0) ||
            prioritiesChanged(entry, 1)) {
            update();
            return true;
        }
        readIntrinsicKind(entry);
        applyIntrinsicSize(entry);
    }
    return true;
}

bool LayoutEngine::prioritiesChanged(const ViewEntry& entry, int axis) const {
    auto direction = static_cast<UILayoutConstraintAxis>(axis);
    return entry.raw->contentHuggingPriorityForAxis(direction) != entry.hugging[axis] ||
           entry.raw->contentCompressionResistancePriorityForAxis(direction) != entry.compression[axis];
}

void LayoutEngine::applyIntrinsicSize(ViewEntry& entry) {
    if (!entry.widthPinned) measureIntrinsicSize(entry);
    for (int axis = 0; axis < 2; ++axis) {
        if (prioritiesChanged(entry, axis)) {
            auto direction = static_cast<UILayoutConstraintAxis>(axis);
            removeConstraint(entry.huggingIds[axis]);
            removeConstraint(entry.compressionIds[axis]);
            entry.sizeInUse[axis] = UIViewNoIntrinsicMetric;
            entry.hugging[axis] = entry.raw->contentHuggingPriorityForAxis(direction);
            entry.compression[axis] = entry.raw->contentCompressionResistancePriorityForAxis(direction);
        }
        // A pinned entry's sizes are those measured at its solved width.
        if (!entry.widthPinned) setSize(entry, axis, entry.intrinsic[axis]);
    }
}

void LayoutEngine::measureIntrinsicSize(ViewEntry& entry) {
    if (entry.intrinsicMeasured) return;
    CGSize size = entry.raw->intrinsicContentSize();
    entry.intrinsic[0] = size.width;
    entry.intrinsic[1] = size.height;
    entry.intrinsicMeasured = true;
}

namespace {

// Where a horizontal attribute lies on a view: its left plus this share of
// its width (-1: not a position).
double horizontalShare(NSLayoutAttribute attribute) {
    switch (attribute) {
    case NSLayoutAttributeLeft:
    case NSLayoutAttributeLeading: return 0;
    case NSLayoutAttributeRight:
    case NSLayoutAttributeTrailing: return 1;
    case NSLayoutAttributeCenterX: return 0.5;
    default: return -1;
    }
}

}  // namespace

bool LayoutEngine::widthFixedByRequired(UIView& view, const std::vector<NSLayoutConstraintPtr>& usable,
                                        int depth) const {
    if (&view == &root_) return !fitting_ || fittingPriority_[0] >= UILayoutPriorityRequired;
    if (view.translatesAutoresizingMaskIntoConstraints()) return true;
    // Kept short: a deeper chain is measured as before.
    constexpr int kDeepestChain = 3;
    if (depth >= kDeepestChain) return false;
    // A required intrinsic width would compete with the constraints.
    if (view.contentHuggingPriorityForAxis(UILayoutConstraintAxisHorizontal) >= UILayoutPriorityRequired ||
        view.contentCompressionResistancePriorityForAxis(UILayoutConstraintAxisHorizontal) >= UILayoutPriorityRequired) {
        return false;
    }
    // Required equalities that tie the view to one other view (or to a
    // constant): its width alone, or two of its positions to that view.
    const UIView* anchor = nullptr;
    double firstShare = -1;
    for (const auto& constraint : usable) {
        if (constraint->relation() != NSLayoutRelationEqual || constraint->priority() < UILayoutPriorityRequired) continue;
        auto first = constraint->firstItem();
        auto second = constraint->secondItem();
        bool isFirst = first.get() == &view;
        if (!isFirst && second.get() != &view) continue;
        UIView* other = isFirst ? second.get() : first.get();
        if (other == &view) continue;
        NSLayoutAttribute own = isFirst ? constraint->firstAttribute() : constraint->secondAttribute();
        NSLayoutAttribute theirs = isFirst ? constraint->secondAttribute() : constraint->firstAttribute();
        if (own == NSLayoutAttributeWidth) {
            if (!other) return true;
            if (theirs == NSLayoutAttributeWidth && constraint->multiplier() != 0 &&
                widthFixedByRequired(*other, usable, depth + 1)) {
                return true;
            }
            continue;
        }
        double share = horizontalShare(own);
        if (share < 0 || !other || horizontalShare(theirs) < 0 || constraint->multiplier() != 1) continue;
        if (anchor && anchor != other) continue;
        if (!anchor) {
            anchor = other;
            firstShare = share;
        } else if (share != firstShare) {
            return widthFixedByRequired(*other, usable, depth + 1);
        }
    }
    return false;
}

void LayoutEngine::syncConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint) {
    auto& entry = constraints_[constraint.get()];
    if (entry.id != kNone && entry.constraint.lock() != constraint) removeConstraint(entry.id);
    entry.constraint = constraint;
    entry.seen = true;
    if (entry.id != kNone) {
        // A broken constraint tries again in case the conflict is gone.
        if (entry.priority != constraint->priority() || entry.broken) {
            removeConstraint(entry.id);
        } else {
            if (entry.constant != constraint->constant()) {
                entry.constant = constraint->constant();
                setConstant(entry.id, entry.expression, entry.relation, entry.priority, -entry.constant,
                            &entry.broken);
            }
            return;
        }
    }
    // first.attribute - multiplier x second.attribute - constant  (relation)  0
    Expression& expression = entry.expression;
    expression.terms.clear();
    expression.terms.reserve(4);  // two attributes of two terms at most
    addAttributeTerms(expression, *views_.at(constraint->firstItem().get()), constraint->firstAttribute(), 1);
    if (auto second = constraint->secondItem()) {
        addAttributeTerms(expression, *views_.at(second.get()), constraint->secondAttribute(), -constraint->multiplier());
    }
    expression.constant = -constraint->constant();
    entry.relation = relationFor(constraint->relation());
    entry.constant = constraint->constant();
    entry.priority = constraint->priority();
    entry.id = addConstraint(expression, entry.relation, entry.priority, &entry.broken);
}

void LayoutEngine::reserveForFreshTree() {
    std::size_t views = 0, constraints = 0;
    std::vector<const UIView*> stack{&root_};
    while (!stack.empty()) {
        const UIView* view = stack.back();
        stack.pop_back();
        ++views;
        constraints += view->constraints_.size();
        for (const auto& subview : view->subviews_) {
            if (!subview->laysOutSubtreeAlone()) stack.push_back(subview.get());
        }
    }
    views_.reserve(views);
    constraints_.reserve(constraints);
    // Each view has four variables and at most four constraints of the
    // engine's own (its fixed frame, or hugging and compression per axis).
    solver_.reserve(constraints + 4 * views, 4 * views);
}

void LayoutEngine::update() {
    needsUpdate_ = false;
    changedIntrinsics_.clear();  // every intrinsic size is synced below
    if (views_.empty()) reserveForFreshTree();
    for (auto& [view, entry] : views_) entry->seen = false;
    for (auto& [constraint, entry] : constraints_) entry.seen = false;

    // The constraints of the tree whose items are both in it, and the views
    // they name with their ancestors.
    std::vector<std::shared_ptr<NSLayoutConstraint>> usable;
    includeWithAncestors(root_);
    std::vector<UIView*> stack{&root_};
    while (!stack.empty()) {
        UIView* view = stack.back();
        stack.pop_back();
        for (const auto& constraint : view->constraints_) {
            auto second = constraint->secondItem();
            if (constraint->hasSecondItem() && (!second || !owns(*second))) continue;
            includeWithAncestors(*view);
            if (second) includeWithAncestors(*second);
            usable.push_back(constraint);
        }
        for (const auto& subview : view->subviews_) {
            if (!subview->laysOutSubtreeAlone()) stack.push_back(subview.get());
        }
    }

    // What went away goes first, so that it cannot conflict with what came.
    for (const auto& constraint : usable) {
        auto it = constraints_.find(constraint.get());
        if (it != constraints_.end() && it->second.constraint.lock() == constraint) it->second.seen = true;
    }
    for (auto it = constraints_.begin(); it != constraints_.end();) {
        if (it->second.seen) {
            ++it;
            continue;
        }
        removeConstraint(it->second.id);
        it = constraints_.erase(it);
    }
    for (auto it = views_.begin(); it != views_.end();) {
        if (it->second->seen) {
            ++it;
            continue;
        }
        removeEntryConstraints(*it->second);
        it = views_.erase(it);
    }

    // Parents before children, for the frames.
    order_.clear();
    stack.assign(1, &root_);
    while (!stack.empty()) {
        UIView* view = stack.back();
        stack.pop_back();
        auto it = views_.find(view);
        if (it == views_.end()) continue;
        order_.push_back(it->second.get());
        for (auto sub = view->subviews_.rbegin(); sub != view->subviews_.rend(); ++sub) stack.push_back(sub->get());
    }

    for (ViewEntry* entry : order_) {
        bool isRoot = entry->raw == &root_;
        bool fixed = isRoot ? !fitting_ : entry->raw->translatesAutoresizingMaskIntoConstraints();
        if (fixed != entry->fixed) {
            removeEntryConstraints(*entry);
            entry->fixed = fixed;
        }
        // The top view of a fitting query keeps its origin but not its size.
        if (fixed || isRoot) syncFixedConstraints(*entry);
    }

    bool anyBroken = false;
    for (const auto& constraint : usable) {
        syncConstraint(constraint);
        anyBroken = anyBroken || constraints_[constraint.get()].broken;
    }
    // Intrinsic sizes come last: added before, they would make the sizes
    // basic in the solver, and most constraints after them could then enter
    // only through an artificial variable, which costs a second simplex.
    for (ViewEntry* entry : order_) {
        if (!entry->fixed) syncIntrinsicConstraints(*entry, usable);
    }
    // Constraints in conflict may leave a pinned width free after all.
    if (anyBroken) {
        for (ViewEntry* entry : order_) {
            if (!entry->widthPinned) continue;
            entry->widthPinned = false;
            measureIntrinsicSize(*entry);
        }
    }
}

bool LayoutEngine::refreshFixedFrames() {
    bool changed = false;
    for (ViewEntry* entry : order_) {
        if (!entry->fixed && entry->raw != &root_) continue;
        double values[4];
        if (entry->raw == &root_) {
            CGSize size = fitting_ ? fittingTarget_ : root_.bounds().size;
            if (size.width == entry->fixedValues[2] && size.height == entry->fixedValues[3]) continue;
        } else {
            currentFrame(*entry->raw, values);
            if (std::equal(std::begin(values), std::end(values), std::begin(entry->fixedValues))) continue;
        }
        syncFixedConstraints(*entry);
        changed = true;
    }
    return changed;
}

// Solving and applying ------------------------------------------------------------

void LayoutEngine::solve() {
    // Wrapping text starts from its one-line size, then takes the size it
    // needs at the width it was given, until that settles.
    std::vector<ViewEntry*> wrapping;
    for (ViewEntry* entry : order_) {
        if (entry->fixed || !entry->widthDependent) continue;
        wrapping.push_back(entry);
        // A pinned width comes out the same whatever its text's size.
        if (entry->widthPinned) continue;
        setSize(*entry, 0, entry->intrinsic[0]);
        setSize(*entry, 1, entry->intrinsic[1]);
    }
    for (int pass = 0; pass < 3 && !wrapping.empty(); ++pass) {
        bool moved = false;
        for (ViewEntry* entry : wrapping) {
            double width = std::max(0.0, valueOf(entry->width));
            if (width != entry->measuredWidth) {
                entry->measured = entry->raw->sizeThatFits(CGSizeMake(width, 0));
                entry->measuredWidth = width;
            }
            CGSize needed = entry->measured;
            if (needed.width == entry->sizeInUse[0] && needed.height == entry->sizeInUse[1]) continue;
            setSize(*entry, 0, needed.width);
            setSize(*entry, 1, needed.height);
            moved = true;
        }
        if (!moved) break;
    }
}

void LayoutEngine::applyFrames() {
    for (ViewEntry* entry : order_) {
        if (entry->fixed || !entry->parent) continue;
        auto view = entry->view.lock();
        if (!view) continue;
        double width = std::max(0.0, valueOf(entry->width));
        double height = std::max(0.0, valueOf(entry->height));
        double x = tidy(valueOf(entry->left) - valueOf(entry->parent->left));
        double y = tidy(valueOf(entry->top) - valueOf(entry->parent->top));
        CGRect bounds = view->bounds();
        if (bounds.size.width != width || bounds.size.height != height) {
            view->setBounds(CGRectMake(bounds.origin.x, bounds.origin.y, width, height));
        }
        CGPoint anchor = view->layer()->anchorPoint();
        CGPoint center = CGPointMake(x + anchor.x * width, y + anchor.y * height);
        if (!(view->center() == center)) view->setCenter(center);
    }
}

void LayoutEngine::layout() {
    // Setting frames can move fixed views (autoresizing), so a second round
    // picks that up; layoutSubviews may change constraints for the next pass.
    for (int round = 0; round < 3; ++round) {
        bool changed = true;
        if (needsUpdate_) {
            update();
        } else {
            bool sizesChanged = syncChangedIntrinsicSizes();
            changed = refreshFixedFrames() || sizesChanged;
        }
        if (!changed && round > 0) break;
        if (changed) solve();
        applyFrames();
    }
}

void LayoutEngine::prepareFittingQuery(CGSize target, UILayoutPriority horizontal, UILayoutPriority vertical) {
    fitting_ = true;
    fittingTarget_ = target;
    if (horizontal != fittingPriority_[0] || vertical != fittingPriority_[1]) {
        fittingPriority_[0] = horizontal;
        fittingPriority_[1] = vertical;
        if (auto it = views_.find(&root_); it != views_.end()) removeEntryConstraints(*it->second);
    }
    forgetIntrinsicSizes(root_);
    needsUpdate_ = true;
}

CGSize LayoutEngine::fittingSize(UIView& view, CGSize target, UILayoutPriority horizontalPriority,
                                 UILayoutPriority verticalPriority) {
    if (!view.fittingEngine_) view.fittingEngine_ = std::make_unique<LayoutEngine>(view);
    LayoutEngine& engine = *view.fittingEngine_;
    engine.prepareFittingQuery(target, horizontalPriority, verticalPriority);
    engine.update();
    engine.solve();
    const ViewEntry& root = *engine.views_.at(&view);
    return CGSizeMake(std::max(0.0, engine.valueOf(root.width)), std::max(0.0, engine.valueOf(root.height)));
}
