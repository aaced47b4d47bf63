#pragma once
// The play screen's header where the video will play: the cover and over
// it either the play layer (play button and image, duration badge, the
// bought label, a loading indicator) or, for a priced video this user has
// not paid for, the pay view. It runs the viewer's side of paid viewing:
// the sign-in gate, the price check, the confirm step, the balance-low
// path to recharging and the overlay shown while the play screen buys.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Json.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"
#include "UI/Player/ZUVPlayViedoMaskViewDelegate.h"

class ZUVPlayImageLoadingView;
class ZUVPlayPayView;
class ZUVPlayPayingView;
class ZUVResult;
class ZUVViedoInfo;

class ZUVPlayViedoMaskView : public UIView {
public:
    using PayedBlock = std::function<void()>;

    static constexpr const char* kBoughtText = "已购买视频";
    static constexpr const char* kLoadingText = "加载中...";
    static constexpr const char* kPaySuccessText = "支付成功";
    static constexpr const char* kHasPayedText = "该视频已购买";
    static constexpr const char* kHasFreeText = "该视频已免费";
    static constexpr const char* kPayFailedText = "购买失败";
    // How long a happy ending's words stay before the overlay fades.
    static constexpr double kEndingPause = 1.0;
    static constexpr double kEndingFade = 0.2;
    static constexpr double kOverlayAnimation = 0.25;

    static std::shared_ptr<ZUVPlayViedoMaskView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;
    // The paying overlay lies in the key window: it goes when this view
    // leaves the window (its screen popped or covered) or is destroyed.
    ~ZUVPlayViedoMaskView() override;
    void didMoveToWindow() override;

    std::shared_ptr<ZUVPlayViedoMaskViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZUVPlayViedoMaskViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // Shows a video; anything but a video record (or null) is ignored.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVViedoInfo>& item() const { return item_; }

    // While the play screen loads the video's information.
    void startAnimate();
    void stopAnimate();

    // The purchase's outcome, from the play screen. The block does the
    // record's bookkeeping and runs last.
    void payingViewEventSuccess(PayedBlock block);
    void payingViewEventHasPayed(PayedBlock block);
    void payingViewEventHasFree(PayedBlock block);
    void payingViewEventFailedBalanceLess(bool balanceLess, int64_t price, double money, const std::string& errorMsg);
    // A failure that ends the paying overlay and says nothing (another
    // screen covers the play screen).
    void endPayingQuietly();
    // The balance-low event, recorded with each balance-low answer.
    void trackEventShowBalanceUnenough();

    // The pay view's buttons.
    void clickGoPlay();
    void buttonSurePlayClick();
    void buttonSureClickedError();

    void layoutSubviews() override;

    const std::shared_ptr<UIImageView>& imageViewViedo() const { return imageViewViedo_; }
    const std::shared_ptr<UIView>& viewBaseHolder() const { return viewBaseHolder_; }
    const std::shared_ptr<UIButton>& buttonPlay() const { return buttonPlay_; }
    const std::shared_ptr<UILabel>& labelViedoDuration() const { return labelViedoDuration_; }
    const std::shared_ptr<ZUVPlayImageLoadingView>& imageViewLoading() const { return imageViewLoading_; }
    // The price panel, made on first use.
    const std::shared_ptr<ZUVPlayPayView>& viewBasePay();
    const std::shared_ptr<ZUVPlayPayingView>& viewPaying() const { return viewPaying_; }
    const std::shared_ptr<UIImageView>& imageViewPlay() const { return imageViewPlay_; }
    const std::shared_ptr<UILabel>& labelHasPayed() const { return labelHasPayed_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void buildViews();
    void payingViewEventRequestSuccess(bool success, const std::shared_ptr<ZUVResult>& result);
    void showPayingView(bool show, bool animated, std::function<void()> completion);
    void payingViewEventHasPayedDesc(PayedBlock block, const std::string& desc);
    void gotoToRechargePrice(int64_t price, double money);
    void removePayingView();
    void setPayViewLeft(double left);

    std::weak_ptr<ZUVPlayViedoMaskViewDelegate> delegate_;
    std::shared_ptr<ZUVViedoInfo> item_;
    std::shared_ptr<UIImageView> imageViewViedo_;
    std::shared_ptr<UIView> viewBaseHolder_;
    std::shared_ptr<UIButton> buttonPlay_;
    std::shared_ptr<UIImageView> imageViewPlay_;
    std::shared_ptr<UILabel> labelHasPayed_;
    std::shared_ptr<UILabel> labelViedoDuration_;
    std::shared_ptr<ZUVPlayImageLoadingView> imageViewLoading_;
    std::shared_ptr<ZUVPlayPayView> viewBasePay_;
    std::shared_ptr<ZUVPlayPayingView> viewPaying_;
};
