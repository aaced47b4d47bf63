#pragma once
// The pay step inside the play mask: a go-play button ("我要观看") and a
// confirm step ("确定" / "取消") for a priced video. Only what the mask
// relies on is here yet: the video id, the price, which step shows and the
// three buttons the mask wires to its own actions, as plain titled buttons
// in the middle. The drawn view comes with the paid-viewing views.
#include <cstdint>
#include <memory>

#include "UIButton.h"
#include "UIView.h"

class ZUVPlayPayView : public UIView {
public:
    static std::shared_ptr<ZUVPlayPayView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    void layoutSubviews() override;

    void setVid(int64_t vid) { vid_ = vid; }
    int64_t vid() const { return vid_; }
    // The price written into the go-play and confirm texts.
    void configShowMoneyCount(int64_t price) { price_ = price; }
    int64_t price() const { return price_; }
    // YES: the confirm step; NO: the go-play step.
    void showConfirmView(bool confirm, bool animated);
    bool isConfirmShown() const { return confirmShown_; }

    const std::shared_ptr<UIButton>& buttonGoPlay() const { return buttonGoPlay_; }
    const std::shared_ptr<UIButton>& buttonSurePlay() const { return buttonSurePlay_; }
    const std::shared_ptr<UIButton>& buttonSureError() const { return buttonSureError_; }

private:
    int64_t vid_ = 0;
    int64_t price_ = 0;
    bool confirmShown_ = false;
    std::shared_ptr<UIButton> buttonGoPlay_;
    std::shared_ptr<UIButton> buttonSurePlay_;
    std::shared_ptr<UIButton> buttonSureError_;
};
