#pragma once
// A song row of the music picker: the no-music row's title and tick, a
// spinning dot in the tick's place while the chosen song downloads, and
// the song's length ("mm:ss" of its file once it has one) on the right.
#include <memory>
#include <string>

#include "UI/Recording/ZUVSelectMusicNonMusicCell.h"

class ZUVSelectMusicDownloadMusicCell : public ZUVSelectMusicNonMusicCell {
public:
    static constexpr const char* kLoadingAnimationKey = "loading";
    static constexpr double kSpinDuration = 0.8;

    void layoutSubviews() override;
    void setMusic(const ZUVMusicEntityPtr& music) override;
    void startAnimation();

    std::shared_ptr<UIImageView> dotView() const { return dotView_.lock(); }
    std::shared_ptr<UILabel> timeLength() const { return timeLength_.lock(); }

    // "%02ld:%02ld" of the whole minutes and remaining whole seconds of a
    // sound file (00:00 when it cannot be read).
    static std::string durationText(const NSURL& file);

protected:
    void buildUI() override;

private:
    std::weak_ptr<UIImageView> dotView_;
    std::weak_ptr<UILabel> timeLength_;
};
