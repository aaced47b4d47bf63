#pragma once
// What a host screen of the shared player may answer besides being a
// controller: a host that keeps the status bar as it is while the player
// is in full screen (the play screen, the newest-video pager), and the
// hooks of the control overlay's bottom bar. A host that answers a hook
// with no value leaves the overlay's own choice.
#include <cstdint>
#include <optional>

class ZUVPlayerHost {
public:
    virtual ~ZUVPlayerHost() = default;
    virtual bool keepStatusBarWithNoAnimation() const { return false; }

    // Told before every animated change of the bottom bar, so the host can
    // move its own pieces with it.
    virtual void changeControlViewFullScreen(bool fullScreen, uint64_t bottomType) {
        (void)fullScreen;
        (void)bottomType;
    }
    // The thin progress line's alpha.
    virtual std::optional<double> alphaControlViewBottomProgress(bool fullScreen) {
        (void)fullScreen;
        return std::nullopt;
    }
    // The full-screen button's alpha.
    virtual std::optional<double> alphaControlViewFullScreen(bool fullScreen, bool bottomClose, uint64_t hudType) {
        (void)fullScreen;
        (void)bottomClose;
        (void)hudType;
        return std::nullopt;
    }
};
