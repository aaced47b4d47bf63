#pragma once
// The short pop-up that confirms a reward: the gift's picture over a dark
// rounded caption with its name and, for a joining reward, "x<count>" to the
// right. It pops in over a dimmed background, stays 1.5 s, fades out,
// removes itself and then runs its completion (called as the fade-out
// starts). While up it covers the view it is shown in.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVRewardPopView : public UIView {
public:
    using Completion = std::function<void()>;

    static constexpr double kContentTop = 207.5;
    static constexpr double kContentWidth = 165;
    static constexpr double kContentHeight = 95;
    static constexpr double kImageHeight = 75;
    static constexpr double kTitleFontSize = 14;
    static constexpr double kTitlePadding = 20;
    static constexpr double kTitleCornerRadius = 10;
    static constexpr double kCountGap = 5;
    static constexpr double kCountMarkFontSize = 13;
    static constexpr double kCountFontSize = 20;
    static constexpr uint32_t kCountColour = 0xE6453C;
    static constexpr double kDimmedAlpha = 0.4;
    static constexpr double kPopInDuration = 0.2;
    static constexpr double kSettleDuration = 0.1;
    static constexpr double kFadeOutDuration = 0.2;
    static constexpr double kShownSeconds = 1.5;

    static std::shared_ptr<ZUVRewardPopView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVRewardPopView>([&](ZUVRewardPopView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;

    void setImage(const UIImagePtr& image);
    const UIImagePtr& image() const { return image_; }
    // The caption, sized to the text plus 20.
    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    // "x<count>": a small "x" and the number large and bold.
    void setCount(int64_t count);
    int64_t count() const { return count_; }

    // Pins the pop-up over `view` and pops it in; after 1.5 s fades it out
    // and runs `completion`. A null view shows nothing and never runs it.
    void showInView(const UIViewPtr& view, Completion completion);
    // Fades out, then leaves its superview.
    void dismiss();

    const UIViewPtr& bgView() const { return bgView_; }
    const UIViewPtr& contentView() const { return contentView_; }
    const std::shared_ptr<UIImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& countLabel() const { return countLabel_; }

private:
    UIImagePtr image_;
    std::string title_;
    int64_t count_ = 0;
    Completion blockCompletion_;
    UIViewPtr bgView_;
    UIViewPtr contentView_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> countLabel_;
};
