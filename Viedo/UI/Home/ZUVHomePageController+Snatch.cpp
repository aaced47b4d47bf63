// The home tab's floating snatch button and the pop-up it opens.
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Home/ZUVHomePageController.h"
#include "UI/SnatchTreasure/ZUVSnatchTreasureMainController.h"
#include "UIImage.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace {

constexpr double kDuobaoButtonSide = 52.5;
constexpr double kDuobaoButtonBottom = 60;
constexpr double kDuobaoButtonRight = 6;
// What the pop-up's page leaves free of the screen's height, besides the
// button below it.
constexpr double kSnatchPageHeightRoom = 138.5;
constexpr double kSnatchPageWidthRoom = 30;

}  // namespace

const std::shared_ptr<UIButton>& ZUVHomePageController::duobaoButton() {
    if (duobaoButton_) return duobaoButton_;
    duobaoButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    auto image = UIImage::imageNamed("db_snatch");
    duobaoButton_->setImage(image, UIControlStateNormal);
    duobaoButton_->setImage(image, UIControlStateSelected);
    // The action is found by this exact string in lookupAction's table, so a rename must be made
    // in both places.
    duobaoButton_->addTarget(shared_from_this(), "buttonClicked:", UIControlEventTouchUpInside);
    duobaoButton_->setHidden(ZUVDataManager::sharedDataManager()->hideDuobaoBtn());
    return duobaoButton_;
}

void ZUVHomePageController::configDuobaoButton() { placeDuobaoButtonOn(view()); }

void ZUVHomePageController::placeDuobaoButtonOn(const std::shared_ptr<UIView>& host) {
    if (!host) return;
    const auto& button = duobaoButton();
    // The button moves between this view and the navigation root's view, so it leaves its old
    // parent before joining the next.
    button->removeFromSuperview();
    host->addSubview(button);
    // Remaking drops the constraints tied to the previous host. The negative offsets pull the
    // button inward from the host's bottom and right edges.
    button->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.bottom.equalTo(host).offset(-kDuobaoButtonBottom);
        make.right.equalTo(host).offset(-kDuobaoButtonRight);
        make.size.equalTo(CGSizeMake(kDuobaoButtonSide, kDuobaoButtonSide));
    });
}

void ZUVHomePageController::buttonClicked(const NSObjectPtr&) {
    const auto& button = duobaoButton();
    // The selected state serves as the open flag. It is not changed here but in the did-show and
    // did-dismiss callbacks below, which also move the button.
    if (button->isSelected()) {
        if (snatureView_) snatureView_->dismiss();
        snatureView_ = nullptr;
        duoButttonClickedIsOpen(false);
        return;
    }
    auto popUp = ZUVSnatchTreasureView::snatchTreasureView();
    // Set before showFrom, so that the did-show callback can reach this controller.
    popUp->delegate = std::static_pointer_cast<ZUVHomePageController>(shared_from_this());
    auto page = ZUVSnatchTreasureMainController::create();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    CGRect frame = page->view()->frame();
    // On a 375 by 667 screen with the button laid out 52.5 high, the page is 345 wide and 667 -
    // 138.5 - 52.5 = 476 high.
    frame.size = CGSizeMake(screen.width - kSnatchPageWidthRoom,
                            screen.height - kSnatchPageHeightRoom - button->frame().size.height);
    page->view()->setFrame(frame);
    popUp->setContentController(page);
    popUp->showFrom(button);
    snatureView_ = popUp;
    duoButttonClickedIsOpen(true);
}

void ZUVHomePageController::duoButttonClickedIsOpen(bool open) {
    const std::string position = "A01:104";
    ZUVStatisticData::defaltStat()->trackEvent("e3001", NSString_Extension::stringByInt(open ? 1 : 0), position,
                                               position, Json{{"s0002", "A45"}});
}

void ZUVHomePageController::snatchTreasureViewDidShow(const std::shared_ptr<ZUVSnatchTreasureView>&) {
    // Above the pop-up's shade, which covers the tab bar controller's view.
    auto navigation = navigationController();
    // The front controller is the root of the navigation stack. Without one the button stays where
    // it is, but is still marked selected so that the next tap closes the pop-up.
    if (navigation && !navigation->viewControllers().empty())
        placeDuobaoButtonOn(navigation->viewControllers().front()->view());
    duobaoButton()->setSelected(true);
}

void ZUVHomePageController::snatchTreasureViewDidDismiss(const std::shared_ptr<ZUVSnatchTreasureView>&) {
    // Undoes the move made on showing; with the flag cleared, the next tap opens a new pop-up.
    placeDuobaoButtonOn(view());
    duobaoButton()->setSelected(false);
}
