#pragma once
// The ad banner: the ad's picture with a caption strip and a small
// promoted badge. It also owns the one click route of feed ads: every
// screen that shows an ad ends a tap in gotoAdInfo, which opens the ad's
// target (the in-app web page, the store's product sheet, or another app
// through a URL) and records the click. The shared player's overlay holds
// the banner every feed routes through (gotoAdInfoShared); it lives as
// long as the process and keeps the last clicked ad.
//
// Main thread only.
#include <memory>
#include <optional>
#include <string>

#include "SKStoreProductViewController.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"
#include "UIViewController.h"

class ZUVAdInfo;

class ZUVAdThemeView : public UIView, public SKStoreProductViewControllerDelegate {
public:
    static constexpr double kMaskHeight = 38;
    static constexpr double kCornerRadius = 2.5;

    static std::shared_ptr<ZUVAdThemeView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The banner's height at `width`: it keeps the proportion 363 : 130.
    static double heightLimitWidth(double width);

    // The route every feed uses: the same as gotoAdInfo on the banner of
    // the shared player's overlay.
    static void gotoAdInfoShared(const std::shared_ptr<NSObject>& ad, const std::shared_ptr<UIViewController>& controller,
                                 bool stopPlay);
    // Opens the ad's target from `controller` (the window's root one when
    // null) and records the click. Anything but an ad with a target does
    // nothing. A web target is pushed on the controller's navigation
    // controller, stopping the shared player first when `stopPlay` says so.
    void gotoAdInfo(const std::shared_ptr<NSObject>& ad, const std::shared_ptr<UIViewController>& controller,
                    bool stopPlay);
    // Opens the URL outside the app when the system can; else nothing.
    void gotoUrl(const std::string& url);
    // The store's sheet of the item `appleId`, presented from `controller`
    // once it loaded; an empty id opens `url` outside instead.
    void gotoAppleId(const std::string& appleId, const std::string& url,
                     const std::shared_ptr<UIViewController>& controller);
    void productViewControllerDidFinish(SKStoreProductViewController& viewController) override;

    // The store item id an ad's target names by "/id" and digits, if any.
    static std::optional<std::string> appleIdInUrl(const std::string& url);

    // The ad of the last click that had a target.
    const std::shared_ptr<ZUVAdInfo>& adinfo() const { return adinfo_; }

    std::shared_ptr<UIImageView> imageViewContent;
    std::shared_ptr<UIImageView> maskDescView;
    std::shared_ptr<UILabel> labelDesc;
    std::shared_ptr<UIImageView> imageViewTuiGuang;

    void layoutSubviews() override;

private:
    std::shared_ptr<ZUVAdInfo> adinfo_;
};
