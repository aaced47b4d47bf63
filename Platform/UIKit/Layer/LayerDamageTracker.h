#pragma once
// Tells, frame by frame, which device pixels of the screen may have
// changed. It walks the layer trees as they will be painted (presentation
// values, z-order, hidden and transparent layers skipped) and keeps, per
// layer, a digest of its looks and of everything it inherits (place on the
// device, clip, group opacity, masks), and the pixels it paints. The damage
// is the old and new pixels of every layer that appeared, vanished or
// changed, and of every layer whose order among its siblings changed.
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
#include "PixelRegion.h"

class CALayer;

class LayerDamageTracker {
public:
    struct Root {
        std::shared_ptr<CALayer> layer;  // the model layer (a window's)
        CGAffineTransform toDevice;      // its coordinates to device pixels
    };
    struct Frame {
        PixelRegion damage;
        // Blur layers whose kept blur no longer holds (what lies beneath
        // them changed, they changed, or they left the screen).
        std::vector<std::uint64_t> staleBackdrops;
        // An animation runs: the next frame differs without anybody
        // changing anything.
        bool animating = false;
    };

    // Compares the trees with the last call's. Layers that left the screen
    // give back their backing stores.
    Frame update(const std::vector<Root>& roots, PixelRect screen);
    // The next update counts everything as new.
    void reset();

private:
    struct Record {
        std::uint64_t digest = 0;
        PixelRect area;    // pixels its own painting may touch
        PixelRect effect;  // pixels a blur reads or a shadow is computed over
        std::uint64_t parent = 0;
        std::uint64_t pass = 0;
        bool backdrop = false;
        std::weak_ptr<CALayer> layer;
    };
    struct Visit {
        std::uint64_t id = 0;
        Record record;
        bool changed = false;
        bool shadow = false;
        PixelRect oldArea;
    };
    struct Context {
        CGAffineTransform toDevice;
        CGRect clip;  // device space
        std::uint64_t inherited = 0;
        std::uint64_t parent = 0;
        bool forced = false;
    };

    std::unordered_map<std::uint64_t, Record> records_;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> childOrder_;
    std::unordered_map<std::uint64_t, std::vector<std::uint64_t>> nextChildOrder_;
    std::vector<Visit> visits_;
    std::uint64_t pass_ = 0;
    PixelRect screen_;
    bool orderChanged_ = false;
    bool animating_ = false;

    void visit(CALayer& shown, const Context& context);
    bool childOrderChanged(std::uint64_t parent, const std::vector<std::uint64_t>& children);
    void addRemoved(Frame& frame);
    void addChanges(Frame& frame);
    void growForShadows(Frame& frame) const;
};
