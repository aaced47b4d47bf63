#include "UI/PersonalCenter/Controllers/ZUVAboutOurController.h"

#include "App/Web/ZUVWebViewController.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DispatchQueue.h"
#include "PercentEscaping.h"
#include "Settings.h"
#include "UI/PersonalCenter/Views/ZUVAboutDirectionCell.h"
#include "UI/PersonalCenter/Views/ZUVBaseAccessoryDescCell.h"
#include "UIApplication.h"
#include "UIButton.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UILongPressGestureRecognizer.h"
#include "UINavigationController.h"
#include "UIPasteboard.h"
#include "UIScreen.h"

namespace {

constexpr uint32_t kAboutBackground = 0xF5F5F5;
constexpr uint32_t kAboutRed = 0xE6453C;
constexpr double kTintSeconds = 0.3;

std::string aboutSetting(const char* key) { return Settings::sharedSettings()->stringForKey(key); }

}  // namespace

bool ZUVAboutOurController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVAboutOurController> actions{
        {"gestureLongPress:", &ZUVAboutOurController::gestureLongPress},
        {"gotoWebOfficial", &ZUVAboutOurController::gotoWebOfficial},
        {"gotoWebUserPrococal", &ZUVAboutOurController::gotoWebUserPrococal},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

void ZUVAboutOurController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kAboutBackground));
    configViews();
    addZUVNavigationBar();
    addZUVNavigationBar_Back();
    bar()->setTitle(kTitle);
}

void ZUVAboutOurController::configViews() {
    const auto& page = view();
    footView_ = UIView::create();
    page->addSubview(footView_);
    footView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(page);
        make.height.equalTo(kFooterHeight);
    });
    configFootView(footView_);

    tableView_ = UITableView::create(CGRectZero, UITableViewStylePlain);
    tableView_->showsVerticalScrollIndicator = false;
    tableView_->setBackgroundColor(UIColor::clearColor());
    tableView_->setSeparatorStyle(UITableViewCellSeparatorStyleNone);
    tableView_->registerClassForCellReuseIdentifier<ZUVAboutDirectionCell>(kDirectionCellIdentifier);
    auto self = std::static_pointer_cast<ZUVAboutOurController>(shared_from_this());
    tableView_->setDataSource(std::static_pointer_cast<UITableViewDataSource>(self));
    tableView_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(self));
    tableView_->addGestureRecognizer(UILongPressGestureRecognizer::create(self, "gestureLongPress:"));
    page->addSubview(tableView_);
    tableView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(page).offset(ZUVNavigationBar::kHeight);
        (make.left | make.right).equalTo(page);
        make.bottom.equalTo(footView_->mas_top());
    });
    tableView_->setTableHeaderView(makeHeader());
}

UIViewPtr ZUVAboutOurController::makeHeader() const {
    const double width = UIScreen::mainScreen()->bounds().size.width;
    auto header = UIView::create(CGRectMake(0, 0, width, ZUVCommonDefine::changeHeight(135) + 65));
    header->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kAboutBackground));

    auto logo = UIImageView::create();
    logo->setImage(UIImage::imageNamed("aboutour-logo"));
    logo->setContentMode(UIViewContentModeScaleAspectFill);
    header->addSubview(logo);
    logo->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(header);
        make.top.equalTo(header).offset(ZUVCommonDefine::changeHeight(68));
        make.size.equalTo(CGSizeMake(80, 38));
    });

    auto version = UILabel::create();
    version->setFont(MakeSystemFont(14));
    version->setTextColor(UIColor_Extend::colorWithRGBHex(0x4D4D4D));
    version->setTextAlignment(NSTextAlignmentCenter);
    version->setText("版本" + NSString_Extension::appVersion());
    header->addSubview(version);
    version->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(header);
        make.top.equalTo(logo->mas_bottom()).offset(10);
    });

    auto line = UIView::create();
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    header->addSubview(line);
    line->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.bottom).equalTo(header);
        make.height.equalTo(0.5);
    });
    return header;
}

void ZUVAboutOurController::configFootView(const UIViewPtr& footView) {
    auto notice = UILabel::create();
    notice->setFont(MakeSystemFont(12));
    notice->setTextColor(UIColor_Extend::colorWithRGBHex(0x999999));
    notice->setTextAlignment(NSTextAlignmentCenter);
    notice->setText(aboutSetting("makerNotice"));
    footView->addSubview(notice);
    notice->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right).equalTo(footView);
        make.bottom.equalTo(footView).offset(-20);
    });

    auto separator = UIView::create();
    separator->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kAboutRed));
    footView->addSubview(separator);
    separator->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(footView);
        make.bottom.equalTo(notice->mas_top()).offset(-15);
        make.size.equalTo(CGSizeMake(1, 14));
    });

    auto makeLink = [&](const char* title, const char* action) {
        auto button = UIButton::buttonWithType(UIButtonTypeCustom);
        button->titleLabel()->setFont(MakeSystemFont(14));
        button->setTitle(title, UIControlStateNormal);
        button->setTitleColor(UIColor_Extend::colorWithRGBHex(kAboutRed), UIControlStateNormal);
        button->setBackgroundColor(UIColor::clearColor());
        button->addTarget(shared_from_this(), action, UIControlEventTouchUpInside);
        footView->addSubview(button);
        return button;
    };
    auto official = makeLink("官网", "gotoWebOfficial");
    official->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentRight);
    official->setTitleEdgeInsets(UIEdgeInsetsMake(0, 0, 0, 10));
    official->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(separator->mas_left());
        make.centerY.equalTo(separator);
        make.size.equalTo(CGSizeMake(50, 40));
    });
    auto terms = makeLink("服务条例", "gotoWebUserPrococal");
    terms->setContentHorizontalAlignment(UIControlContentHorizontalAlignmentLeft);
    terms->setTitleEdgeInsets(UIEdgeInsetsMake(0, 10, 0, 0));
    terms->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(separator->mas_right());
        make.centerY.equalTo(separator);
        make.size.equalTo(CGSizeMake(80, 40));
    });
}

int64_t ZUVAboutOurController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t) { return 3; }

double ZUVAboutOurController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>&, NSIndexPath) {
    return kRowHeight;
}

UITableViewCellPtr ZUVAboutOurController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                                NSIndexPath indexPath) {
    if (indexPath.row == 0) {
        auto cell = ZUVBaseCell::cellFromTableView<ZUVBaseAccessoryDescCell>(tableView);
        cell->lineTop()->setHidden(false);
        cell->labelTitle()->setText("新浪微博");
        cell->labelDesc()->setText(aboutSetting("weiboAccountName"));
        return cell;
    }
    auto cell = std::dynamic_pointer_cast<ZUVAboutDirectionCell>(
        tableView->dequeueReusableCellWithIdentifierForIndexPath(kDirectionCellIdentifier, indexPath));
    if (!cell) return UITableViewCell::create();
    if (indexPath.row == 1) {
        cell->labelLeft()->setText("微信公众号");
        cell->labelRight()->setText(kWeChatName);
    } else {
        cell->labelLeft()->setText("QQ群");
        cell->labelRight()->setText(aboutSetting("qqGroupNumber"));
    }
    return cell;
}

void ZUVAboutOurController::didSelectRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                    NSIndexPath indexPath) {
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row != 0) return;
    const std::string uid = aboutSetting("weiboAccountId");
    auto app = NSURL::URLWithString("sinaweibo://userinfo?uid=" + PercentEscaping::escapeQueryComponent(uid));
    auto application = UIApplication::sharedApplication();
    if (!uid.empty() && app && application->canOpenURL(*app)) {
        application->openURL(*app);
        return;
    }
    pushWebPage(aboutSetting("weiboAccountName"), aboutSetting("weiboAccountWebPage"));
}

void ZUVAboutOurController::gestureLongPress(const NSObjectPtr& gesture) {
    auto press = std::dynamic_pointer_cast<UIGestureRecognizer>(gesture);
    if (!press || press->state() != UIGestureRecognizerStateBegan) return;
    auto indexPath = tableView_->indexPathForRowAtPoint(press->locationInView(tableView_));
    if (!indexPath || (indexPath->row != 1 && indexPath->row != 2)) return;
    auto cell = std::dynamic_pointer_cast<ZUVAboutDirectionCell>(tableView_->cellForRowAtIndexPath(*indexPath));
    if (!cell) return;
    const std::string text = indexPath->row == 1 ? std::string(kWeChatCopied) : aboutSetting("qqContactNumber");
    if (text.empty()) return;
    auto content = cell->contentView();
    content->setBackgroundColor(UIColor_Extend::colorWithRGBHex(0xFAFAFA));
    UIPasteboard::generalPasteboard()->setString(text);
    ZUVProgressHUD::showSuccessMessageWithStatus(kCopiedToast);
    std::weak_ptr<UIView> weakContent = content;
    DispatchQueue::main()->after(kTintSeconds, [weakContent] {
        if (auto held = weakContent.lock()) held->setBackgroundColor(UIColor::clearColor());
    });
}

void ZUVAboutOurController::pushWebPage(const std::string& title, const std::string& address) {
    auto url = NSURL_Encode::URLWithEncodeString(address);
    auto navigation = navigationController();
    if (address.empty() || !url || !navigation) return;
    auto page = ZUVWebViewController::create();
    page->setTitle(title);
    page->loadUrl(url);
    navigation->pushViewController(page, true);
}

void ZUVAboutOurController::gotoWebOfficial() { pushWebPage("Quavel", aboutSetting("officialSiteUrl")); }

void ZUVAboutOurController::gotoWebUserPrococal() {
    const std::string site = aboutSetting("officialSiteUrl");
    if (site.empty()) return;
    pushWebPage("服务条例", site + kTermsPath);
}
