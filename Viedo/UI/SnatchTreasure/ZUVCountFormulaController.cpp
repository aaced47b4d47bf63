/*
 * Lays out a static page that explains a lucky number, with a link to published results. The draw
 * and the number must be set before the view loads: their setters only store, and setupSubViews()
 * reads both once to build the coloured texts. resultsUrl() decides whether the link is visible
 * and is asked again by openCheck() on a tap.
 */
#include "UI/SnatchTreasure/ZUVCountFormulaController.h"

#include <atomic>

#include "App/Web/ZUVWebViewController.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "Log.h"
#include "Settings.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UINavigationController.h"
#include "UINavigationItem.h"
#include "UTF16.h"

namespace {

namespace Attributed = NSMutableAttributedString_Extention;

// Adds the label to the host before returning, because the callers then constrain it against the
// host or its other subviews, which needs a common superview.
std::shared_ptr<UILabel> makeLabel(const UIViewPtr& host, double fontSize, uint32_t colour, const std::string& text) {
    auto label = UILabel::create();
    label->setFont(MakeSystemFont(fontSize));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(colour));
    label->setText(text);
    host->addSubview(label);
    return label;
}

}  // namespace

// Resolves the action name that setupSubViews() gives to the button; the two strings must stay
// equal.
bool ZUVCountFormulaController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVCountFormulaController> actions{{"openCheck", &ZUVCountFormulaController::openCheck}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

std::string ZUVCountFormulaController::waitingTextForDraw(const std::string& draw) {
    // Draw "076" gives "=等待开奖（第076）". The part before the draw must keep its length, since
    // setupSubViews() colours it by fixed positions.
    return "=等待开奖（第" + draw + "）";
}

std::string ZUVCountFormulaController::luckyTextForNumber(int64_t number) {
    // 0 stands for not drawn yet and gives "幸运号码：等待揭晓"; 10000012 gives "幸运号码：10000012".
    return std::string(kLuckyPrefix) + (number == 0 ? std::string(kNotDrawnText) : std::to_string(number));
}

std::optional<NSURL> ZUVCountFormulaController::resultsUrl() {
    static std::atomic<bool> logged{false};
    const std::string text = Settings::sharedSettings()->stringForKey(kResultsUrlSetting);
    auto url = text.empty() ? std::nullopt : NSURL::URLWithString(text);
    const bool usable = url && (url->scheme() == "https" || (url->scheme() == "http" && url->isLoopback()));
    if (usable) return url;
    // exchange() sets the flag and returns its old value in one step, so concurrent calls still
    // log once. The flag is never reset, so a different bad value later in the same run is not
    // logged.
    if (!logged.exchange(true))
        Log::error("the setting {} is {}; the lottery results link is hidden", kResultsUrlSetting,
                   text.empty() ? "absent" : "not an https address");
    return std::nullopt;
}

void ZUVCountFormulaController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    navigationItem()->setTitle(kTitle);
    setupSubViews();
}

// Views are made from top to bottom because each one's constraints hang on the one above it, so
// moving a block means rewiring its neighbours.
void ZUVCountFormulaController::setupSubViews() {
    auto root = view();
    auto title = makeLabel(root, 17, kTitleColour, kTitle);
    title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(root).offset(15);
        make.top.equalTo(root).offset(15);
    });
    auto formula = UIImageView::create();
    formula->setImage(UIImage::imageNamed(kFormulaImage));
    root->addSubview(formula);
    // Only left and top are fixed; the picture's own size gives the rest, and with it the position
    // of everything below.
    formula->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(title);
        make.top.equalTo(title->mas_bottom()).offset(15);
    });
    auto valueA = makeLabel(root, 17, kTitleColour, kValueATitle);
    valueA->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(title);
        make.top.equalTo(formula->mas_bottom()).offset(15);
    });
    auto valueAText = makeLabel(root, 14, kTextColour, kValueAText);
    valueAText->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(root).offset(15);
        make.top.equalTo(valueA->mas_bottom()).offset(10);
    });

    // "等待开奖" (characters 1 to 4) in red.
    waitingLabel_ = makeLabel(root, 14, kTextColour, "");
    waitingLabel_->setAttributedText(Attributed::attributeString(waitingTextForDraw(openNumSSC_), MakeSystemFont(14),
                                                                 NSMakeRange(1, 4), kRedColour, kTextColour));
    waitingLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(root).offset(15);
        make.top.equalTo(valueAText->mas_bottom()).offset(8);
    });

    checkButton_ = UIButton::create();
    checkButton_->setTitle(kCheckTitle, UIControlStateNormal);
    checkButton_->titleLabel()->setFont(MakeSystemFont(14));
    checkButton_->setTitleColor(UIColor_Extend::colorWithRGBHex(kLinkColour), UIControlStateNormal);
    checkButton_->addTarget(shared_from_this(), "openCheck", UIControlEventTouchUpInside);
    // Decided once, when the view loads; a setting that changes later does not show or hide the
    // button.
    checkButton_->setHidden(!resultsUrl());
    root->addSubview(checkButton_);
    auto waiting = waitingLabel_;
    checkButton_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(waiting->mas_right()).offset(3);
        make.centerY.equalTo(waiting);
    });

    auto result = makeLabel(root, 17, kTitleColour, kResultTitle);
    result->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(root).offset(15);
        make.top.equalTo(waiting->mas_bottom()).offset(50);
    });
    // Everything after "幸运号码：" in red.
    const std::string lucky = luckyTextForNumber(luckyNum_);
    // Ranges count UTF-16 units, not the bytes of std::string: the prefix is 5 units but 15 bytes
    // in UTF-8. With "等待揭晓" the whole text is 9 units, so the red range starts at 5 and is 4 long.
    const std::size_t prefix = UTF16::length(kLuckyPrefix);
    luckyLabel_ = makeLabel(root, 14, kTextColour, "");
    luckyLabel_->setAttributedText(Attributed::attributeString(
        lucky, MakeSystemFont(14), NSMakeRange(prefix, UTF16::length(lucky) - prefix), kRedColour, kTextColour));
    luckyLabel_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(root).offset(15);
        make.top.equalTo(result->mas_bottom()).offset(10);
    });
}

void ZUVCountFormulaController::openCheck() {
    // Read again instead of relying on the button being hidden, so a direct call without a usable
    // address does nothing.
    auto url = resultsUrl();
    if (!url) return;
    auto web = ZUVWebViewController::create();
    web->loadUrl(url);
    if (auto navigation = navigationController()) navigation->pushViewController(web, true);
}
