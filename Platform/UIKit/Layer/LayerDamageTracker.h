#pragma once
// Tells, frame by frame, which device pixels of the screen may have
// changed. It walks the layer trees as they will be painted (presentation
// values, z-order, hidden and transparent layers skipped) and keeps, per
// layer, a digest of its looks and of everything it inherits (place on the
// device, clip, group opacity, masks), and the pixels it paints. The damage
// is the old and new pixels of every layer that appeared, vanished or
// changed, and of every layer whose order among its siblings changed.
//
// A scroll layer (CALayer::scrollsContent) whose content moved by whole
// device pixels, and that paints its visible area whole (an opaque
// rectangle, not inside a faded or masked ancestor, nor where a
// round-clipped ancestor's corners cut it: a list in a rounded pop-up,
// clear of its corners, qualifies), moves
// the pixels already drawn there instead: the frame paints only the strip
// the move uncovers, what changed, and the layers above the scroll layer
// over its area (their pixels moved along with the content). One that does
// not clip moves the pixels of its bounds, and its content beyond them (a
// list's rows running on under the bars past its ends, the pages beside a
// pager's) is painted again where it was and where it is. So does a
// scroll layer that paints nothing itself (a see-through list, a carousel
// whose pages show beyond its bounds) where all that lies beneath the area
// its content may show in (its bounds when it clips, else its clip) is one
// layer of a plain opaque colour: its content moves over that colour.
// Inside a scroll layer the layers are compared in its content's
// coordinates, so scrolling alone changes none of them. A band across the
// move's whole width at its top or bottom edge that an unchanged opaque
// layer above the scroll layer covers (a bar over a list) stays in place:
// the content moves only between such bars.
//
// A layer whose own drawing changed only within a rectangle
// (CALayer::setNeedsDisplayInRect) and nothing else damages only those
// pixels.
//
// What did not change is not looked at again: with no layer changed since
// the last update (CALayer::markChanged) and no animation running, an
// update returns at once; otherwise a subtree that did not change and
// inherits the same place, clip and group takes its visits over from the
// last update, moved along where it scrolled with content that moved its
// pixels: cut again by the clip where it lands, so rows cross a list's
// edges and come in from beyond them this way (layers that a layer inside
// the subtree clips must lie clear of the clip's edges, or stay beyond it).
//
// Two effects read more than their own pixels, and the damage grows for
// them: a blur layer's backdrop is blurred again (its whole area painted
// again) only when something beneath it changed, otherwise its kept blur
// stands; a shadow is computed over its whole area, so damage touching it
// takes the whole area in.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "Geometry.h"
#include "LeftLayerStores.h"
#include "PixelRegion.h"

class CALayer;

class LayerDamageTracker {
public:
    struct Root {
        std::shared_ptr<CALayer> layer;  // the model layer (a window's)
        CGAffineTransform toDevice;      // its coordinates to device pixels
    };
    // Pixels of `rect` that go `dx`, `dy` further, within `rect` (what
    // would come from outside it is in the damage).
    struct Move {
        PixelRect rect;
        int dx = 0, dy = 0;
    };
    struct Frame {
        // Done first, in order, before the damage is painted.
        std::vector<Move> moves;
        PixelRegion damage;
        // Blur layers whose kept blur no longer holds (what lies beneath
        // them changed, they changed, or they left the screen).
        std::vector<std::uint64_t> staleBackdrops;
        // An animation runs: the next frame differs without anybody
        // changing anything.
        bool animating = false;
    };

    // Compares the trees with the last call's. Layers that left the screen
    // keep their backing stores up to a screen's worth of pixels
    // (LeftLayerStores); the stores of those that left first go back.
    Frame update(const std::vector<Root>& roots, PixelRect screen);
    // The next update counts everything as new.
    void reset();
    // As of the last update: the layer painted last that paints every pixel
    // of `rect` itself, opaquely (a model layer's id; 0: none). Nothing
    // painted before it shows there. None where a blur's or a shadow's area
    // meets `rect`.
    std::uint64_t topmostLayerHiding(PixelRect rect) const;
    // As of the last update: the pixels a layer (a model layer's id) and
    // its sublayers may paint, shadows included; false for a layer the
    // update did not see on screen.
    bool paintedWithSublayers(std::uint64_t layerId, PixelRect& area) const;

private:
    struct Record {
        std::uint64_t digest = 0;
        std::uint64_t look = 0;  // the digest without the display version
        std::uint64_t displayVersion = 0;
        PixelRect area;    // pixels its own painting may touch
        PixelRect effect;  // pixels a blur reads or a shadow is computed over
        std::uint64_t parent = 0;
        std::uint64_t pass = 0;
        bool backdrop = false;
        // A scroll layer that may move pixels: where its content lies (in
        // 1024ths of a pixel, from the content of the scroll layer it lies in).
        bool mover = false;
        long contentX = 0, contentY = 0;
        std::size_t visit = 0;  // its index in that pass's visits
    };
    // A layer's record as kept between updates, with the layer itself (its
    // backing store is handed on when it leaves). The layer stays out of
    // the record: visits copy records every frame, and each copy of a weak
    // pointer, and each destruction, is an atomic operation.
    struct Stored : Record {
        std::weak_ptr<CALayer> layer;
    };
    struct ChildOrder;
    struct Context {
        CGAffineTransform toDevice;
        CGRect clip;  // device space
        // Device place of the content of the innermost scroll layer that
        // moves pixels (zero outside any), which the digests are relative to,
        // and the clip in those coordinates, without that layer's own.
        CGPoint contentOrigin = CGPointZero;
        CGRect contentClip = CGRectZero;
        std::uint64_t inherited = 0;
        std::uint64_t parent = 0;
        bool forced = false;
        bool grouped = false;  // an ancestor paints as a group (faded or masked)
        // Where no ancestor's rounded corners cut (device space): the band
        // across each such ancestor between its top and bottom corners, and
        // the band down it between its left and right ones, each narrowed
        // by every such ancestor. A layer that lies within either is cut by
        // its ancestors' clips as by rectangles.
        CGRect unroundedAcross{{-1e9, -1e9}, {2e9, 2e9}};
        CGRect unroundedDown{{-1e9, -1e9}, {2e9, 2e9}};
        bool moving = false;   // an ancestor's content moves its pixels this frame

        bool operator==(const Context&) const = default;
    };
    struct Visit {
        std::uint64_t id = 0;
        Record record;
        bool changed = false;
        bool shadow = false;
        int move = -1;  // the move its content made this frame
        PixelRect opaque;  // pixels its background covers opaquely
        bool paintsNothing = false;  // of its own: only its sublayers show
        bool plainColour = false;    // of its own only its background, opaque
        std::size_t end = 0;  // the visits of its sublayers come before this one
        PixelRect oldArea;
        // Its area and opaque pixels before the clip cut them: what they
        // become where the content carries it across the clip's edges.
        PixelRect reach;
        PixelRect cover;
        // What it inherited: a subtree that did not change, visited with the
        // same, is visited as the last update saw it.
        Context context;
        // Nothing in its subtree animates, is masked or reads what lies
        // beneath it (a see-through scroll layer): given the same context,
        // an unchanged subtree looks the same.
        bool selfContained = false;
        bool kept = false;  // taken over from the last update
        Record* stored = nullptr;      // its entry in records_ (assigned as a Record only)
        ChildOrder* order = nullptr;   // its sublayers' order, if it has any
        bool moving = false;  // its pixels move with scrolled content this frame
        // A scroll layer whose content may show beyond the pixels it moves
        // (an opaque one that does not clip).
        bool carriesBeyond = false;
        // Changed only in part of its own drawing (setNeedsDisplayInRect):
        // the pixels to paint again instead of its whole area.
        PixelRect redrawn;
    };

    // A parent's sublayers in painting order, as the update `pass` saw them.
    struct ChildOrder {
        std::vector<std::uint64_t> children;
        std::uint64_t pass = 0;
    };

    std::unordered_map<std::uint64_t, Stored> records_;
    LeftLayerStores leftStores_;
    // Kept from frame to frame and updated in place: a still tree costs no
    // allocation here.
    std::unordered_map<std::uint64_t, ChildOrder> childOrder_;
    std::vector<std::uint64_t> childrenScratch_;
    std::vector<Visit> visits_;
    std::vector<Visit> lastVisits_;
    // The change epoch the last update saw through (CALayer::markChanged),
    // and what it was given: an update with nothing changed since, and no
    // animation, has nothing to do.
    std::uint64_t seenThrough_ = 0;
    bool seen_ = false;
    std::vector<std::pair<std::uint64_t, CGAffineTransform>> lastRoots_;  // model layer ids
    // Per visit of the last update: what it and its sublayers may paint.
    // Made on the first question after an update (most updates paint
    // nothing and ask none).
    mutable std::vector<PixelRect> subtreeAreas_;
    mutable bool subtreeAreasMade_ = false;
    std::vector<Move> moves_;
    // Each move's rectangle before bands that stay in place were cut off.
    std::vector<PixelRect> movedAreas_;
    std::uint64_t pass_ = 0;
    std::size_t stamped_ = 0;  // records stamped with this pass (seen on screen)
    PixelRect screen_;
    bool orderChanged_ = false;
    bool animating_ = false;

    void visit(CALayer& shown, const Context& context);
    bool isStill(const std::vector<Root>& roots, PixelRect screen) const;
    // Appends the last update's visits of `model`'s subtree when nothing
    // in it changed since and it is visited with the same context, or with
    // the content it scrolls with moved by whole pixels (then moved along).
    bool keepStill(const CALayer& model, Record& stored, const Context& context);
    // Whether `now` is the context of the last visit `last` moved by whole
    // device pixels with scrolled content (`dx`, `dy`), all else the same,
    // with nothing of the subtree meeting the clip's edges then or now
    // (what paints nowhere, being empty or clipped away, stays so).
    bool movedWithContent(const Visit& last, const Context& now, int& dx, int& dy) const;
    // Whether a visit of such a subtree (`then` the subtree's context) that
    // painted nothing, being of no size or beyond the subtree's clip, still
    // paints nothing moved by `dx`, `dy`.
    bool staysOutOfSight(const Visit& visit, const Context& then, int dx, int dy) const;
    // Whether a visit of such a subtree is clipped only by the subtree's
    // own clip (no layer between them clips), so that, carried along, its
    // area and opaque pixels are its unclipped ones moved and cut by that
    // clip again, wherever they meet its edges.
    static bool cutOnlyByItsSubtreesClip(const Visit& visit, const Context& then);
    // Whether the last update's subtree of `last` holds a scroll layer that
    // moves pixels (its content's clips are its own).
    bool holdsAScrollLayer(const Visit& last) const;
    // Whether the device rectangle lies clear of every ancestor's rounded
    // corners.
    static bool clearOfRoundedCorners(CGRect area, const Context& context);
    // Whether the layer's background hides what lies beneath it.
    static bool hidesWhatLiesBeneath(CALayer& shown, const Context& context);
    // Whether a scroll layer paints its whole visible area itself, so that
    // the drawn pixels of its bounds may move with its content (clipped to
    // them or not).
    static bool paintsItsAreaWhole(CALayer& shown, const Context& context);
    // Whether a scroll layer that paints nothing itself lies, across all of
    // `area`, right over one layer of a plain opaque colour (so far in this
    // update: everything painted before it).
    bool liesOverPlainColour(CALayer& shown, const Context& context, PixelRect area) const;
    // Damages, for the scroll layer visited `index`th whose content moved
    // and may show beyond its bounds, the pixels of that content outside
    // the moved rectangle, where they were and where they are; whatever
    // lies above them sees its backdrop changed there.
    void addContentBeyondMove(std::size_t index, PixelRegion& damage, PixelRegion& beneath) const;
    // Damages `old` (pixels as the last frame left them) where the moves
    // took them.
    void addMoved(PixelRegion& damage, PixelRect old) const;
    void addMoves(Frame& frame);
    // Cuts from a move along the rows the bands at its ends that a bar
    // above it covers across its width: an opaque bar hides them, and a
    // blur over the moving content is painted anew there with what lies
    // beneath it, so moving their pixels first is wasted work.
    void leaveCoveredBandsOutOfMoves();
    // Marks a record as seen by this update.
    void stamp(Record& record);
    bool childOrderChanged(std::uint64_t parent, const std::vector<std::uint64_t>& children, ChildOrder*& kept);
    void addRemoved(Frame& frame);
    void addChanges(Frame& frame);
    void growForShadows(Frame& frame) const;
    void collectSubtreeAreas() const;
};
