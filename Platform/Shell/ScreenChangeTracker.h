#pragma once
// Tells whether the screen may look different from the last picture shown,
// without drawing it: a digest of everything the renderer reads from the
// visible windows' layer trees (geometry, looks, contents, pending
// redisplay, the tree itself). A running animation changes the picture
// from frame to frame, so while one runs the screen always counts as
// changed.
#include <cstdint>

class ScreenChangeTracker {
public:
    struct Scan {
        std::uint64_t digest = 0;
        bool animating = false;
    };
    static Scan scan();

    // Whether the screen may differ from what markShown saw (before any
    // markShown: yes). `animating` tells whether frames keep coming without
    // anybody changing anything.
    bool hasChanged(bool* animating = nullptr) const;
    // Remembers the screen as just drawn (drawing clears the layers'
    // pending redisplay, so this looks after the picture is made).
    void markShown();
    // The next hasChanged answers yes (the desktop window lost its pixels).
    void invalidate() { valid_ = false; }

private:
    std::uint64_t shownDigest_ = 0;
    bool valid_ = false;
};
