#pragma once
// What the music picker tells the screen that opened it.
#include <memory>

class ZUVMusicEntity;
class ZUVSelectMusicViewController;

class ZUVSelectMusicViewControllerDelegate {
public:
    virtual ~ZUVSelectMusicViewControllerDelegate() = default;
    virtual bool implementsSelectMusicViewControllerDidSelectedMusic() const { return false; }
    // "完成" with a downloaded choice (the no-music entry included), before
    // the picker pops itself.
    virtual void SelectMusicViewControllerDidSelectedMusic(const std::shared_ptr<ZUVSelectMusicViewController>& picker,
                                                           const std::shared_ptr<ZUVMusicEntity>& music) {
        (void)picker;
        (void)music;
    }
};
