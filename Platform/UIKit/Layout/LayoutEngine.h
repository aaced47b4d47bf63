#pragma once
// Ties one view tree to a solver. The tree's top view (its window, or a
// view outside any window) owns the engine; a layout pass asks it to bring
// the frames of constrained views up to date.
//
// Every view a constraint names, and every ancestor of such a view, has
// four variables in the tree's own space (left, top, width, height, with
// the top view at the origin). A view that translates its autoresizing mask
// (the default, and every view whose frame is set directly) is held at its
// current frame; a view with constraints of its own gets its frame from the
// solution. Views with an intrinsic size add hugging (not larger) and
// compression-resistance (not smaller) constraints at their priorities.
//
// Text that wraps has a height that depends on its width. After solving,
// each such view is measured at its solved width and the solver runs again
// with that size (a second pass, repeated while the answer moves). When
// required constraints fix such a view's width (pinned on both sides to one
// view of fixed width, or a width of its own), the width cannot depend on
// the text, so its one-line size is never measured.
//
// A view that lays out its subtree alone (a cell) is a tree of its own
// here: its engine stays with it, and the tree around it holds it at its
// frame without reading what is inside.
//
// Fitting-size queries use a detached engine over the asking view's subtree
// whose top view is free to take the size the constraints give it. The
// asking view keeps that engine, so that a view measured again (a template
// cell measuring row after row) hands the solver only what changed.
//
// Main thread only, like the views.
#include <memory>
#include <unordered_map>
#include <vector>

#include "Geometry.h"
#include "LayoutAttribute.h"
#include "LayoutSolver.h"

class UIView;
class NSLayoutConstraint;

class LayoutEngine {
public:
    explicit LayoutEngine(UIView& root);
    ~LayoutEngine();
    LayoutEngine(const LayoutEngine&) = delete;
    LayoutEngine& operator=(const LayoutEngine&) = delete;

    // Constraints, the tree or the autoresizing choice of a view changed:
    // the next layout reads the tree again.
    void setNeedsUpdate();
    // Whether the next layout has changes to take in: the tree's, or only
    // some intrinsic sizes.
    bool needsUpdate() const { return needsUpdate_ || !changedIntrinsics_.empty(); }
    // The view whose tree it lays out.
    const UIView& root() const { return root_; }
    // A view's intrinsic size changed (its text, its image).
    void intrinsicSizeChanged(const UIView& view);

    // Solves what changed and sets the frames of constrained views.
    void layout();

    // The size `view` takes around its constrained subtree, its width and
    // height drawn towards `target` at the given priorities.
    static CGSize fittingSize(UIView& view, CGSize target, UILayoutPriority horizontalPriority,
                              UILayoutPriority verticalPriority);

    // The engine of the tree holding `view`, made when missing.
    static LayoutEngine& engineForTreeOf(UIView& view);
    // The tree's engine if it has one.
    static LayoutEngine* existingEngineForTreeOf(UIView& view);
    // `view` moved between trees: both trees read their constraints again.
    static void viewWillMove(UIView& view);
    static void viewDidMove(UIView& view);
    // `view` started or stopped laying out its subtree alone.
    static void isolationChanged(UIView& view);

private:
    using Variable = LayoutSolver::Variable;
    using ConstraintId = LayoutSolver::ConstraintId;

    struct ViewEntry;
    struct ConstraintEntry;

    // The subtree's intrinsic sizes are measured again at the next layout.
    void forgetIntrinsicSizes(const UIView& view);
    static void parentTreeNeedsUpdate(UIView& view);
    // Whether `view` is in this engine's tree (not inside a view that lays
    // out alone).
    bool owns(const UIView& view) const;

    UIView& root_;
    LayoutSolver solver_;
    std::unordered_map<const UIView*, std::unique_ptr<ViewEntry>> views_;
    std::unordered_map<const NSLayoutConstraint*, ConstraintEntry> constraints_;
    std::vector<ViewEntry*> order_;  // parents before children
    bool needsUpdate_ = true;
    // Views whose intrinsic size changed since the tree was last read, while
    // nothing else did (each once).
    std::vector<const UIView*> changedIntrinsics_;
    bool fitting_ = false;
    CGSize fittingTarget_;
    UILayoutPriority fittingPriority_[2] = {UILayoutPriorityFittingSizeLevel, UILayoutPriorityFittingSizeLevel};

    void update();
    // Room in the engine and its solver for a tree read for the first time.
    void reserveForFreshTree();
    // Readies a kept fitting engine for a new query: texts and images may
    // have changed unheard, and new priorities need new size constraints.
    void prepareFittingQuery(CGSize target, UILayoutPriority horizontal, UILayoutPriority vertical);
    ViewEntry& entryFor(UIView& view, const UIView* parent);
    void includeWithAncestors(UIView& view);
    void syncFixedConstraints(ViewEntry& entry);
    void syncIntrinsicConstraints(ViewEntry& entry, const std::vector<std::shared_ptr<NSLayoutConstraint>>& usable);
    // An entry whose intrinsic size went stale: whether its height follows
    // its width, asked again, and its sizes to be measured anew.
    void readIntrinsicKind(ViewEntry& entry);
    // The entry's hugging and compression constraints set to its intrinsic
    // size (a pinned width: left to the solve).
    void applyIntrinsicSize(ViewEntry& entry);
    // Whether the view's hugging or compression priority on `axis` (0:
    // horizontal) differs from those its size constraints were made with.
    bool prioritiesChanged(const ViewEntry& entry, int axis) const;
    // Sets the size constraints of the views in changedIntrinsics_ again,
    // the rest of the tree as it was read. False when there were none.
    bool syncChangedIntrinsicSizes();
    void measureIntrinsicSize(ViewEntry& entry);
    // Whether required constraints fix `view`'s width whatever its content.
    bool widthFixedByRequired(UIView& view, const std::vector<std::shared_ptr<NSLayoutConstraint>>& usable,
                              int depth) const;
    void syncConstraint(const std::shared_ptr<NSLayoutConstraint>& constraint);
    void removeEntryConstraints(ViewEntry& entry);
    bool refreshFixedFrames();
    void solve();
    void applyFrames();

    // Adds to the solver; a required constraint that conflicts is kept just
    // below required (`broken` tells).
    ConstraintId addConstraint(const LayoutSolver::Expression& expression, LayoutSolver::Relation relation,
                               UILayoutPriority priority, bool* broken = nullptr);
    void setConstant(ConstraintId& id, const LayoutSolver::Expression& expression, LayoutSolver::Relation relation,
                     UILayoutPriority priority, double constant, bool* broken = nullptr);
    void removeConstraint(ConstraintId& id);
    void setSize(ViewEntry& entry, int axis, double value);
    // Adds `factor` x the attribute of the entry's view to `expression`.
    void addAttributeTerms(LayoutSolver::Expression& expression, const ViewEntry& entry, NSLayoutAttribute attribute,
                           double factor) const;
    double valueOf(Variable variable) const;
};
