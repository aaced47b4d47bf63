#pragma once
// The prize-won notice: a card over the whole window with the prize's
// picture and name, animated rays behind it, a button that leads to the
// delivery address and a close button. It tells its owner once how it was
// closed, then removes itself; nothing else closes it.
#include <cstdint>
#include <functional>
#include <memory>

#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

enum ZUVWinningNoticeEvent : int64_t {
    ZUVWinningNoticeEventFillInAddress = 0,   // the address button read "填写收货地址"
    ZUVWinningNoticeEventConfirmAddress = 1,  // it read "确认收货地址"
    ZUVWinningNoticeEventClosed = 2,          // the close button
};

class ZUVWinningNoticeView : public UIView {
public:
    using EventBlock = std::function<void(int64_t event)>;

    static constexpr double kShowDuration = 0.5;
    static constexpr double kDismissDuration = 0.25;

    static std::shared_ptr<ZUVWinningNoticeView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Makes a notice and shows it over the application's window.
    static void showWithPrizeInfo(const std::shared_ptr<ZUVTreasureModel>& prize, EventBlock eventBlock);
    void showPrizeInfo(const std::shared_ptr<ZUVTreasureModel>& prize, EventBlock eventBlock);

    // The address button dismisses with 1 when selected, else 0; the close
    // button with 2.
    void closeView(const NSObjectPtr& sender);
    // Fades out and tells the event block as the fade starts; removes the
    // notice when the fade ends. Only the first call counts.
    void dismissWithEvent(int64_t event);

    std::shared_ptr<UIView> bgView;
    std::shared_ptr<UIImageView> imageViewBgAnimate;
    std::shared_ptr<UIImageView> imageViewBg;
    std::shared_ptr<UILabel> labelTitle;
    std::shared_ptr<UIImageView> giftImageView;
    std::shared_ptr<UIButton> closeButton;
    std::shared_ptr<UIButton> writeAddressBtn;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    EventBlock eventBlock_;
    bool dismissing_ = false;
};
