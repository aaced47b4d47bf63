#pragma once
// What a host screen of the shared player may answer besides being a
// controller: a host that keeps the status bar as it is while the player
// is in full screen (the play screen, the newest-video pager).
class ZUVPlayerHost {
public:
    virtual ~ZUVPlayerHost() = default;
    virtual bool keepStatusBarWithNoAnimation() const { return false; }
};
