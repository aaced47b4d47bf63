#pragma once
// The 200-point head of the lists tab: a dark panel with a picture, a coin
// illustration and a wide search button. The tab lays its category bar
// along the bottom edge, fades the pictures and the button as the page
// scrolls up, and asks for the dark blur behind the bar once the bar
// reaches the top. The view holds no data.
#include <memory>

#include "UIButton.h"
#include "UIImageView.h"
#include "UIView.h"
#include "UIVisualEffectView.h"

class ZUVListTopView : public UIView {
public:
    static constexpr double kHeight = 200;
    static constexpr uint32_t kBackgroundColor = 0x272729;
    static constexpr const char* kSearchTitleWithLive = "搜索视频/作者/直播";
    static constexpr const char* kSearchTitle = "搜索视频/作者";
    static constexpr double kSearchButtonAlpha = 0.4;
    static constexpr double kBlurHeight = 64;

    static std::shared_ptr<ZUVListTopView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The dark blur along the bottom 64 points, below the coin illustration.
    // Added once (from iOS 8 on) and kept.
    void addBlurveEffect();

    // The vertical layout's base: where the search button's top lies.
    static double layoutBaseHeight();

    const std::shared_ptr<UIVisualEffectView>& effectView() const { return effectView_; }
    const std::shared_ptr<UIImageView>& backgroundImageView() const { return backgroundImageView_; }
    const std::shared_ptr<UIImageView>& backIconView() const { return backIconView_; }
    const std::shared_ptr<UIButton>& searchButton() const { return searchButton_; }

private:
    void buildBackground();
    void buildCoin();
    void buildSearchButton();

    std::shared_ptr<UIVisualEffectView> effectView_;
    std::shared_ptr<UIImageView> backgroundImageView_;
    std::shared_ptr<UIImageView> backIconView_;
    std::shared_ptr<UIButton> searchButton_;
};
