/*
 * Lays out a picture with a thank-you line under it and closes itself on the right-hand title
 * button. The line is chosen from hasReported_ once, in viewDidLoad, so a later change of the flag
 * does not alter the text.
 */
#include "UI/PersonalCenter/Controllers/ZUVReportSuccessController.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIImage.h"
#include "UINavigationController.h"

bool ZUVReportSuccessController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The name must equal the string viewDidLoad passes to addRightTitle, which is how the tap
    // finds doneClick.
    static const ActionTable<ZUVReportSuccessController> actions{{"doneClick", &ZUVReportSuccessController::doneClick}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVReportSuccessController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    addRightTitle("完成", "doneClick");
    const auto& page = view();

    imageView_ = UIImageView::createWithImage(UIImage::imageNamed("report_success"));
    page->addSubview(imageView_);
    imageView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.size.equalTo(CGSizeMake(255, 220));
        make.centerX.equalTo(page);
        make.top.equalTo(page).offset(48);
    });

    labelThanks_ = UILabel::create();
    labelThanks_->setFont(MakeSystemFont(17));
    labelThanks_->setTextAlignment(NSTextAlignmentCenter);
    labelThanks_->setTextColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D));
    labelThanks_->setText(hasReported_ ? kReportedBeforeText : kFirstReportText);
    page->addSubview(labelThanks_);
    labelThanks_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(page);
        make.top.equalTo(imageView_->mas_bottom()).offset(11);
    });
}

void ZUVReportSuccessController::doneClick() {
    // Inside a navigation controller the dismissal goes through that controller, which takes the
    // whole presented stack away; a page presented without one dismisses itself.
    if (auto navigation = navigationController())
        navigation->dismissViewControllerAnimated(true);
    else
        dismissViewControllerAnimated(true);
}
