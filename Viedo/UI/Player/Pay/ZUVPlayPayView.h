#pragma once
// The price overlay over the play mask's video area for a priced video.
// Two pages slide sideways inside it: the first shows the price with
// "我要观看", the confirm page asks "确定消耗…" with "取消" and "确定".
// The view clips to its bounds, so the page off to the side stays hidden.
// The owner wires the three buttons to its own actions.
#include <cstdint>
#include <memory>
#include <string>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class UIColor;

class ZUVPlayPayView : public UIView {
public:
    static constexpr const char* kTipText = "观看本视频需要消耗";
    static constexpr const char* kGoPlayTitle = "我要观看";
    static constexpr const char* kSureTitle = "确定";
    static constexpr const char* kCancelTitle = "取消";
    static constexpr double kButtonWidth = 140;
    static constexpr double kRowHeight = 40;
    static constexpr double kSlideDuration = 0.3;

    static std::shared_ptr<ZUVPlayPayView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    void setVid(int64_t vid) { vid_ = vid; }
    int64_t vid() const { return vid_; }
    // Writes the price into the first page and the confirm question.
    void configShowMoneyCount(int64_t price);
    int64_t price() const { return price_; }
    // YES: the confirm page; NO: the first page. Animated, the pages slide
    // by one screen width in 0.3 s.
    void showConfirmView(bool confirm, bool animated);
    bool isConfirmShown() const { return confirmShown_; }

    // A rounded button with a white title on `bgColor`.
    static std::shared_ptr<UIButton> buttonText(const std::string& text, const std::shared_ptr<UIColor>& bgColor);

    static std::string moneyText(int64_t price);
    static std::string confirmText(int64_t price);

    const std::shared_ptr<UIButton>& buttonGoPlay() const { return buttonGoPlay_; }
    const std::shared_ptr<UIButton>& buttonSurePlay() const { return buttonSurePlay_; }
    const std::shared_ptr<UIButton>& buttonSureError() const { return buttonSureError_; }
    const std::shared_ptr<UIView>& viewGoPlay() const { return viewGoPlay_; }
    const std::shared_ptr<UIView>& viewSurePlay() const { return viewSurePlay_; }
    const std::shared_ptr<UILabel>& labelMoneyShow() const { return labelMoneyShow_; }
    const std::shared_ptr<UILabel>& labelTitleTip() const { return labelTitleTip_; }
    const std::shared_ptr<UILabel>& labelTitleTipSure() const { return labelTitleTipSure_; }
    const std::shared_ptr<UIImageView>& imageViewMoneyIcon() const { return imageViewMoneyIcon_; }
    const std::shared_ptr<UIView>& viewBgTip() const { return viewBgTip_; }

private:
    void buildTips(double width);
    void buildRows(double width);
    // Moves the tip strip and the two rows to the chosen page.
    void placePages(bool confirm);

    int64_t vid_ = 0;
    int64_t price_ = 0;
    bool confirmShown_ = false;
    std::shared_ptr<UILabel> labelMoneyShow_;
    std::shared_ptr<UIImageView> imageViewMoneyIcon_;
    std::shared_ptr<UIView> viewBgTip_;
    std::shared_ptr<UILabel> labelTitleTip_;
    std::shared_ptr<UILabel> labelTitleTipSure_;
    std::shared_ptr<UIView> viewGoPlay_;
    std::shared_ptr<UIButton> buttonGoPlay_;
    std::shared_ptr<UIView> viewSurePlay_;
    std::shared_ptr<UIButton> buttonSureError_;
    std::shared_ptr<UIButton> buttonSurePlay_;
};
