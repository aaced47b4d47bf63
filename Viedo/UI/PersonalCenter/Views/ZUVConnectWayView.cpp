/*
 * Shows an icon with two texts beside it and lets the lower text be copied through the system edit
 * menu. Showing the menu makes this view the first responder; the menu then asks it whether it can
 * perform the copy action, and a tap on the item comes back by name through the action table. The
 * copy reads the label itself, so the text on screen is the only state involved.
 */
#include "UI/PersonalCenter/Views/ZUVConnectWayView.h"

#include "Common/HUD/ZUVProgressHUD.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "Settings.h"
#include "UIMenuController.h"
#include "UIPasteboard.h"

std::shared_ptr<ZUVConnectWayView> ZUVConnectWayView::create(CGRect frame) {
    return createObject<ZUVConnectWayView>([&](ZUVConnectWayView& view) { return view.initWithFrame(frame); });
}

// Turns the name carried by the menu item into the method to call. Names the table lacks go on to
// UIView, so inherited actions keep working.
bool ZUVConnectWayView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVConnectWayView> actions{{kCopyAction, &ZUVConnectWayView::menuItemCopy}};
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

bool ZUVConnectWayView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    // Needs the view to be owned by a shared pointer already, so build it through create() and not
    // on the stack.
    auto self = std::static_pointer_cast<UIView>(shared_from_this());
    iconView_ = UIImageView::create();
    addSubview(iconView_);
    iconView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top).equalTo(self);
        make.size.equalTo(CGSizeMake(20, 20));
    });

    titleLabel_ = UILabel::create();
    titleLabel_->setFont(MakeSystemFont(14));
    titleLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    addSubview(titleLabel_);
    titleLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(iconView_->mas_right()).offset(15);
        make.top.equalTo(self);
    });

    contentLabel_ = UILabel::create();
    contentLabel_->setFont(MakeSystemFont(12));
    contentLabel_->setTextColor(UIColor_Extend::colorWithRGBHex(0x6393C8));
    // Labels ignore touches by default; without this a gesture put on the contact would not fire.
    contentLabel_->setUserInteractionEnabled(true);
    addSubview(contentLabel_);
    contentLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(titleLabel_);
        make.top.equalTo(titleLabel_->mas_bottom()).offset(5);
        // An upper limit and not an equality, so a view taller than its texts does not stretch the
        // label.
        make.bottom.lessThanOrEqualTo(self);
    });
    return true;
}

bool ZUVConnectWayView::canPerformAction(const std::string& action, const NSObjectPtr& sender) {
    // Says yes even for an empty contact; the empty checks sit in showMenuCopyItem and
    // menuItemCopy.
    if (action == kCopyAction) return true;
    return UIView::canPerformAction(action, sender);
}

void ZUVConnectWayView::showMenuCopyItem() {
    if (contentLabel_->text().empty()) return;
    auto menu = UIMenuController::sharedMenuController();
    menu->menuItems = {UIMenuItem::create(kCopyTitle, kCopyAction)};
    // Brings the label's frame up to date first, since the menu is aimed at it. The label is a
    // direct subview, so its frame is already in this view's coordinates.
    layoutIfNeeded();
    menu->setTargetRectInView(contentLabel_->frame(), std::static_pointer_cast<UIView>(shared_from_this()));
    // The menu takes its items' targets from the responder chain, so this has to come before it is
    // made visible.
    becomeFirstResponder();
    menu->setMenuVisibleAnimated(true, true);
}

void ZUVConnectWayView::menuItemCopy() {
    const std::string text = NSNull_m::replaceNull(contentLabel_->text(), "");
    // An unset contact offers nothing to copy.
    if (text.empty()) return;
    UIPasteboard::generalPasteboard()->setString(text);
    const auto settings = Settings::sharedSettings();
    const char* toast = kCopiedText;
    // The text is not empty here, so an empty setting cannot match. If both settings hold the same
    // text, the e-mail message wins.
    if (text == settings->stringForKey("feedbackEmail"))
        toast = kCopiedEmailText;
    else if (text == settings->stringForKey("feedbackQQGroup"))
        toast = kCopiedQQText;
    ZUVProgressHUD::showSuccessMessageWithStatus(toast);
}
