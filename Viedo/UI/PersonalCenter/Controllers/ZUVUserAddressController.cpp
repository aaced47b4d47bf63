/*
 * Shows the user's delivery address on a single card that has two states: a button for adding an
 * address, or the name, phone number and address with an edit button. The views for both states
 * are built once, and a separate refresh step reads the current user and decides which state is
 * visible. Both buttons open the same form, with this page as its delegate. When the form reports
 * success, the refresh runs again, so the user record is the only source of what is shown.
 */
#include "UI/PersonalCenter/Controllers/ZUVUserAddressController.h"

#include "App/Router/ZUVJumpTool.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "UI/PersonalCenter/Controllers/ZUVAddAddressController.h"
#include "UI/PersonalCenter/Model/ZUVDeliveryAddress.h"
#include "UIImage.h"

namespace {

constexpr uint32_t kDarkText = 0x333333;
constexpr uint32_t kGreyText = 0x666666;
constexpr double kFontSize = 14;
constexpr double kLineInset = 23;
constexpr double kLeftInset = 15.5;
constexpr double kLineHeight = 14;
constexpr double kNameWidth = 120;

// Adds the label to its parent before returning it, because constraints that refer to the parent
// need both views in one hierarchy. The caller still has to set the constraints.
std::shared_ptr<UILabel> makeLabel(const UIViewPtr& parent, uint32_t colour) {
    auto label = UILabel::create();
    label->setTextColor(UIColor_Extend::colorWithRGBHex(colour));
    label->setFont(MakeSystemFont(kFontSize));
    parent->addSubview(label);
    return label;
}

}  // namespace

bool ZUVUserAddressController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVUserAddressController> actions{
        {"buttonClicked:", &ZUVUserAddressController::buttonClicked},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVUserAddressController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xF5F5F5));
    // Must come before updateUI, which uses the views created here without testing them.
    buildUI();
    updateUI();
}

void ZUVUserAddressController::buildUI() {
    const auto& page = view();
    auto self = shared_from_this();

    auto card = UIView::create();
    card->setBackgroundColor(UIColor::whiteColor());
    page->addSubview(card);
    card->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(page);
        make.height.equalTo(kCardHeight);
    });

    addArressButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    addArressButton_->setTitle(kAddTitle, UIControlStateNormal);
    addArressButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(kDarkText), UIControlStateNormal);
    addArressButton_->setImage(UIImage::imageNamed("add_address"), UIControlStateNormal);
    // Equal and opposite insets move the title 10 points to the right, away from the icon, without
    // narrowing it.
    addArressButton_->setTitleEdgeInsets(UIEdgeInsetsMake(0, 10, 0, -10));
    addArressButton_->titleLabel()->sizeToFit();
    addArressButton_->addTarget(self, "buttonClicked:", UIControlEventTouchUpInside);
    card->addSubview(addArressButton_);
    addArressButton_->mas_makeConstraints([&](ConstraintMaker& make) { make.center.equalTo(card); });

    addreeInfoContianer_ = UIView::create();
    addreeInfoContianer_->setBackgroundColor(UIColor::whiteColor());
    card->addSubview(addreeInfoContianer_);
    // Fills the whole card and lies above the add button, as it was added later. With its white
    // background it would cover the button, so updateUI shows one and hides the other.
    addreeInfoContianer_->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(card); });
    const auto& info = addreeInfoContianer_;

    nickLabel_ = makeLabel(info, kDarkText);
    nickLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(info).offset(kLeftInset);
        make.top.equalTo(info).offset(kLineInset);
        make.height.equalTo(kLineHeight);
        // A short name takes only the width it needs and the phone number follows 10 points after
        // it. A long name stops at 120, so the number starts no further than 15.5 + 120 + 10 =
        // 145.5 points from the left.
        make.width.lessThanOrEqualTo(kNameWidth);
    });
    phoneNumLabel_ = makeLabel(info, kDarkText);
    phoneNumLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(nickLabel_->mas_right()).offset(10);
        make.top.equalTo(nickLabel_);
        make.height.equalTo(kLineHeight);
    });
    addressLabel_ = makeLabel(info, kGreyText);
    addressLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(info).offset(kLeftInset);
        // Offsets from a right edge are negative to go inwards. The text ends 35 points before the
        // edge and the edit button 10, which leaves 25 points for the icon.
        make.right.equalTo(info).offset(-35);
        make.bottom.equalTo(info).offset(-kLineInset);
        make.height.equalTo(kLineHeight);
    });

    editButton_ = UIButton::buttonWithType(UIButtonTypeCustom);
    auto editImage = UIImage::imageNamed("db_edit");
    editButton_->setImage(editImage, UIControlStateNormal);
    editButton_->addTarget(self, "buttonClicked:", UIControlEventTouchUpInside);
    info->addSubview(editButton_);
    // If the image can't be loaded the button gets a zero size instead of a null pointer being
    // dereferenced.
    const CGSize editSize = editImage ? editImage->size() : CGSizeZero;
    editButton_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerY.equalTo(info);
        make.right.equalTo(info).offset(-10);
        make.size.equalTo(editSize);
    });
}

// Fetches the user anew on each call, so it can be repeated after a change. The address alone
// decides the state: with an address present, an empty name or phone number is simply shown empty.
void ZUVUserAddressController::updateUI() {
    const auto me = ZUVPersonInfo::getMyself();
    if (!me || me->address.empty()) {
        addreeInfoContianer_->setHidden(true);
        addArressButton_->setHidden(false);
        return;
    }
    addreeInfoContianer_->setHidden(false);
    addArressButton_->setHidden(true);
    addressLabel_->setText(ZUVDeliveryAddress::display(me->address));
    nickLabel_->setText(me->linkMan);
    phoneNumLabel_->setText(me->linkPhone);
}

void ZUVUserAddressController::buttonClicked(const NSObjectPtr& sender) {
    auto form = ZUVAddAddressController::create();
    // Casts down to this class first, because the pointer from shared_from_this has a base type
    // unrelated to the delegate interface.
    form->delegate = std::static_pointer_cast<ZUVAddAddressControllerDelegate>(
        std::static_pointer_cast<ZUVUserAddressController>(shared_from_this()));
    // Tells the two buttons apart by identity; any other sender, null included, opens the form for
    // adding.
    form->isEdit = sender && sender == editButton_;
    ZUVJumpTool::shareInstance()->jumpToNextController(form, true);
}

// Gets no address passed in, so the new one must already be in ZUVPersonInfo::getMyself() when
// this is called.
void ZUVUserAddressController::addressVcChangeAddressSuccess() { updateUI(); }
