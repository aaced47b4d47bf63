/*
 * Lays out two picture-and-label buttons one above the other and keeps the pair showing a single
 * choice. Loading the view builds both through the same helper, which wires them to one action by
 * name. A tap comes back through the action table, repaints both choices, stores the gender and
 * then notifies the weakly held delegate.
 */
#include "App/Interest/ZUVCustomInterestGenderController.h"

#include "App/Interest/ZUVCustomInterestFailedCell.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "UIColor.h"
#include "UIImage.h"
#include "UIScreen.h"

namespace {

constexpr double kGenderChoiceSide = 74;      // design width of a choice
constexpr double kGenderLabelHeight = 26;     // below the picture
constexpr double kGenderLabelFontSize = 17;
constexpr uint32_t kGenderChosenColour = 0xE6453C;
constexpr uint32_t kGenderOtherColour = 0x666666;

}  // namespace

// The name in the table must match the string given to addTarget in makeChoice; names not found
// here go on to the base class.
bool ZUVCustomInterestGenderController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVCustomInterestGenderController> actions{
        {"clickButton:", &ZUVCustomInterestGenderController::clickButton},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVCustomInterestGenderController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor::whiteColor());
    // The choices are centred at one and two thirds of the page height: 156 and 312 for a height
    // of 468.
    double height = ZUVCustomInterestFailedCell::heightCell();
    buttonMan = makeChoice(height / 3, "customgender_man_unselected", "男性", imageViewMan, labelMan);
    buttonWoman = makeChoice(height * 2 / 3, "customgender_woman_unselected", "女性", imageViewWoman, labelWoman);
}

// Hands the new picture and label back through the two reference parameters, because clickButton
// repaints them later.
std::shared_ptr<UIButton> ZUVCustomInterestGenderController::makeChoice(double centreY, const std::string& imageName,
                                                                        const std::string& title,
                                                                        std::shared_ptr<UIImageView>& imageView,
                                                                        std::shared_ptr<UILabel>& label) {
    double side = ZUVCommonDefine::changeWidth(kGenderChoiceSide);
    double width = UIScreen::mainScreen()->bounds().size.width;
    // The picture side is scaled but the label height is not. With a side of 74 the button is 74
    // by 100, so a centre of 156 puts its top at 106.
    double height = side + kGenderLabelHeight;
    auto button = UIButton::create(CGRectMake((width - side) / 2, centreY - height / 2, side, height));
    button->addTarget(shared_from_this(), "clickButton:", UIControlEventTouchUpInside);
    imageView = UIImageView::create(CGRectMake(0, 0, side, side));
    imageView->setImage(UIImage::imageNamed(imageName));
    // The picture and the label cover the button, so both leave touches to it.
    imageView->setUserInteractionEnabled(false);
    button->addSubview(imageView);
    label = UILabel::create(CGRectMake(0, side, side, kGenderLabelHeight));
    label->setText(title);
    label->setFont(MakeSystemFont(kGenderLabelFontSize));
    label->setTextAlignment(NSTextAlignmentCenter);
    label->setTextColor(UIColor_Extend::colorWithRGBHex(kGenderOtherColour));
    label->setUserInteractionEnabled(false);
    button->addSubview(label);
    view()->addSubview(button);
    return button;
}

void ZUVCustomInterestGenderController::clickButton(const NSObjectPtr& sender) {
    bool male = sender == buttonMan;
    // A sender that is neither choice changes nothing and notifies nobody.
    if (!male && sender != buttonWoman) return;
    labelMan->setTextColor(UIColor_Extend::colorWithRGBHex(male ? kGenderChosenColour : kGenderOtherColour));
    imageViewMan->setImage(UIImage::imageNamed(male ? "customgender_man_selected" : "customgender_man_unselected"));
    labelWoman->setTextColor(UIColor_Extend::colorWithRGBHex(male ? kGenderOtherColour : kGenderChosenColour));
    imageViewWoman->setImage(
        UIImage::imageNamed(male ? "customgender_woman_unselected" : "customgender_woman_selected"));
    // Stored before the delegate is called, so a listener reading typeGender gets the new choice.
    // Tapping the current choice again notifies once more.
    typeGender = male ? kGenderMale : kGenderFemale;
    auto listener = delegate.lock();
    if (listener && listener->implementsCustomInterestGenderControllerChangeGender())
        listener->customInterestGenderControllerChangeGender();
}
