/*
 * Builds the report page's controls and sends the chosen reason to the server. viewDidLoad fills
 * arrayItems_ before configView creates the grid that shows it, and the selected flags on those
 * items are the page's one record of the choice. A tap on a reason rewrites the flags, redraws the
 * grid and re-evaluates the button; the button's tap reads the flags again to build the request. A
 * successful reply leads on to the thank-you page, while a failure only shows a message and leaves
 * the choice in place for another try.
 */
#include "UI/PersonalCenter/Controllers/ZUVReportController.h"

#include "Common/Helpers/UIImage+m.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSMutableAttributedString+Extention.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "JsonValue.h"
#include "Settings.h"
#include "UI/PersonalCenter/Controllers/ZUVReportSuccessController.h"
#include "UI/PersonalCenter/Model/ZUVReportItem.h"
#include "UI/PersonalCenter/Views/ZUVReportCell.h"
#include "UICollectionReusableView.h"
#include "UICollectionViewFlowLayout.h"
#include "UINavigationController.h"
#include "UIPasteboard.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"
#include "UTF16.h"

namespace {

constexpr uint32_t kReportBackground = 0xF5F5F5;
constexpr uint32_t kReportRed = 0xE6453C;
constexpr uint32_t kReportGrey = 0x999999;

// Sizes come from the screen rather than from the grid, which is created with a zero frame and
// gets its real one only at layout.
double reportScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

// The strings given to addTarget and to the tap recognizer in configView must match the names in
// this table; other names go to the base class.
bool ZUVReportController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVReportController> actions{
        {"reportClick", &ZUVReportController::reportClick},
        {"clickLabelDescGesture", &ZUVReportController::clickLabelDescGesture},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

// Read from the settings at each call, so the copied number comes from the same place as the shown
// one.
std::string ZUVReportController::supportAccount() {
    return NSNull_m::replaceNull(Settings::sharedSettings()->stringForKey(kSupportSetting), "");
}

void ZUVReportController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kReportBackground));
    // Must come before configView, which ends by looking for a selected item in this list.
    arrayItems_ = ZUVReportItem::allReportItems();
    configView();
}

// The views are built in the order their constraints need: the button hangs from the grid's bottom
// edge and the hint sits on labelDesc_'s top edge, so each anchor has to exist first.
void ZUVReportController::configView() {
    const auto& page = view();
    auto self = std::static_pointer_cast<ZUVReportController>(shared_from_this());

    auto layout = UICollectionViewFlowLayout::create();
    // Both spacings are zero because each cell takes exactly half the screen: at a width of 320,
    // 160 + 160 fills the row, and any gap between them would push the second cell to the next
    // row.
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectView_ = UICollectionView::create(CGRectZero, layout);
    collectView_->setBackgroundColor(UIColor::whiteColor());
    collectView_->layer()->setBorderWidth(0.5);
    collectView_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(0xE6E6E6));
    collectView_->registerClassForCellWithReuseIdentifier<ZUVReportCell>(kCellIdentifier);
    collectView_->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(UICollectionElementKindSectionHeader,
                                                                                    kHeaderIdentifier);
    // Weak, because the page owns the grid through collectView_ and a strong reference back would
    // keep both alive.
    collectView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(self));
    page->addSubview(collectView_);
    collectView_->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.right | make.top).equalTo(page);
        // Room for the header and three rows of two: 10 + 3 * 55 = 175 of the 200 points.
        make.height.equalTo(kGridHeight);
    });

    buttonReport_ = UIButton::buttonWithType(UIButtonTypeCustom);
    buttonReport_->setTitle("举 报", UIControlStateNormal);
    buttonReport_->titleLabel()->setFont(MakeSystemFont(17));
    buttonReport_->layer()->setCornerRadius(5);
    // The corner radius alone does not cut the background image, so the button must also clip.
    buttonReport_->setClipsToBounds(true);
    buttonReport_->setTitleColor(UIColor::whiteColor(), UIControlStateNormal);
    // One-colour images stand in for a background colour because a button takes images per state,
    // which lets the disabled look switch by itself.
    buttonReport_->setBackgroundImage(UIImage_m::imageWithColor(UIColor_Extend::colorWithRGBHex(kReportRed)),
                                      UIControlStateNormal);
    buttonReport_->setTitleColor(UIColor_Extend::colorWithRGBHex(kReportGrey), UIControlStateDisabled);
    buttonReport_->setBackgroundImage(UIImage_m::imageWithColor(UIColor_Extend::colorWithRGBHex(0xD9D9D9)),
                                      UIControlStateDisabled);
    buttonReport_->addTarget(self, "reportClick", UIControlEventTouchUpInside);
    page->addSubview(buttonReport_);
    buttonReport_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(page).offset(15);
        make.right.equalTo(page).offset(-15);
        make.top.equalTo(collectView_->mas_bottom()).offset(35);
        make.height.equalTo(49);
    });

    // The number alone stands out, and a tap copies only the number.
    const std::string account = supportAccount();
    labelDesc_ = UILabel::create();
    labelDesc_->setTextAlignment(NSTextAlignmentCenter);
    // The range counts UTF-16 units, as attributed strings do, not the bytes of the std::string.
    // The prefix has 13 units but 19 bytes in UTF-8, its three Chinese characters taking three
    // bytes each, so the red part starts at 13.
    labelDesc_->setAttributedText(NSMutableAttributedString_Extention::attributeString(
        std::string(kContactPrefix) + account, MakeSystemFont(12),
        NSRange{UTF16::length(kContactPrefix), UTF16::length(account)}, kReportRed, kReportGrey));
    // Labels ignore touches by default; without this the recognizer would not fire.
    labelDesc_->setUserInteractionEnabled(true);
    labelDesc_->addGestureRecognizer(UITapGestureRecognizer::create(self, "clickLabelDescGesture"));
    page->addSubview(labelDesc_);
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(page);
        make.bottom.equalTo(page).offset(-20);
    });

    auto hint = UILabel::create();
    hint->setText("如果你有问题,也可以联系我们的小秘书");
    hint->setFont(MakeSystemFont(12));
    hint->setTextColor(UIColor_Extend::colorWithRGBHex(kReportGrey));
    page->addSubview(hint);
    hint->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(page);
        make.bottom.equalTo(labelDesc_->mas_top()).offset(-8);
    });

    // A new button starts enabled, so its state has to be derived from the items once before the
    // first tap.
    compareSelectType();
}

// Returns the first selected item, or null when none is. didSelectItemAtIndexPath keeps at most
// one selected.
std::shared_ptr<ZUVReportItem> ZUVReportController::selectedItem() const {
    for (const auto& item : arrayItems_)
        if (item->selected) return item;
    return nullptr;
}

// Public, so it may be called before configView has made the button; then it does nothing.
void ZUVReportController::compareSelectType() {
    if (buttonReport_) buttonReport_->setEnabled(selectedItem() != nullptr);
}

int64_t ZUVReportController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(arrayItems_.size());
}

UICollectionViewCellPtr ZUVReportController::cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                                    NSIndexPath indexPath) {
    auto cell = collectionView->dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath);
    auto reportCell = std::dynamic_pointer_cast<ZUVReportCell>(cell);
    const auto row = static_cast<std::size_t>(indexPath.item());
    // A reused cell still holds its former item, so it is filled at each request. An index past
    // the list leaves the cell unfilled, but it is still returned.
    if (reportCell && row < arrayItems_.size()) reportCell->showItem(*arrayItems_[row]);
    return cell;
}

std::shared_ptr<UICollectionReusableView> ZUVReportController::viewForSupplementaryElementOfKind(
    const std::shared_ptr<UICollectionView>& collectionView, const std::string& kind, NSIndexPath indexPath) {
    auto header = collectionView->dequeueReusableSupplementaryViewOfKind(kind, kHeaderIdentifier, indexPath);
    // Clear, so the grid's white background shows through the strip above the first row.
    if (header) header->setBackgroundColor(UIColor::clearColor());
    return header;
}

void ZUVReportController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) {
    const auto row = static_cast<std::size_t>(indexPath.item());
    // A tap on the chosen reason changes nothing, so a choice can be moved but not withdrawn.
    if (row >= arrayItems_.size() || arrayItems_[row]->selected) return;
    // One pass both sets the tapped item and clears the others: with item 0 chosen, a tap on item
    // 3 leaves only item 3 selected.
    for (std::size_t index = 0; index < arrayItems_.size(); ++index) arrayItems_[index]->selected = index == row;
    collectionView->reloadData();
    compareSelectType();
}

std::optional<CGSize> ZUVReportController::sizeForItemAtIndexPath(const Collection&, const Layout&, NSIndexPath) {
    return CGSizeMake(reportScreenWidth() / 2, kItemHeight);
}

std::optional<CGSize> ZUVReportController::referenceSizeForHeaderInSection(const Collection&, const Layout&, int64_t) {
    return CGSizeMake(reportScreenWidth(), kHeaderHeight);
}

void ZUVReportController::clickLabelDescGesture() {
    // Copies the setting rather than the label's text, which also holds the prefix.
    UIPasteboard::generalPasteboard()->setString(supportAccount());
    ZUVProgressHUD::showSuccessMessageWithStatus(kCopiedText);
}

void ZUVReportController::reportClick() {
    auto item = selectedItem();
    if (!item) return;
    Json parameters = {{"type", item->type}, {"vid", vidReport_}};
    AddLoginToken(parameters);
    ZUVProgressHUD::showProgressWithStatus(kSendingText);
    // Weak, so a slow request does not keep a closed page alive.
    std::weak_ptr<ZUVReportController> weak = std::static_pointer_cast<ZUVReportController>(shared_from_this());
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kReportKey, parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // Comes before the page is looked at, so the progress display closes even when the
            // page is gone.
            ZUVProgressHUD::dismissProgress();
            auto self = weak.lock();
            if (success && result && result->success) {
                const Json& data = result->dataOriginal();
                // Only a flag of 1 in an object means an earlier report; a reply of another shape
                // counts as the first one.
                const bool reportedBefore =
                    data.is_object() && JsonValue::integerValue(JsonValue::member(data, "flag")) == 1;
                if (self) self->reportSuccessHasReported(reportedBefore);
                return;
            }
            // Reached by a failed request, a missing result and a refusal by the server. The
            // server's own message is offered first, with kFailedText as the substitute.
            ZUVProgressHUD::showErrorMessageWithStatus(
                NSNull_m::replaceNullText(result ? result->errmsg : Json(), kFailedText));
        });
}

void ZUVReportController::reportSuccessHasReported(bool hasReported) {
    auto thanks = ZUVReportSuccessController::create();
    // Set before presenting, because the thank-you page picks its text when its view loads.
    thanks->setHasReported(hasReported);
    auto navigation = UINavigationController::createWithRootViewController(thanks);
    std::weak_ptr<ZUVReportController> weak = std::static_pointer_cast<ZUVReportController>(shared_from_this());
    // The pop waits until the presentation has completed, so this page leaves the stack while it
    // is covered.
    presentViewController(navigation, true, [weak] {
        auto self = weak.lock();
        if (!self) return;
        if (auto stack = self->navigationController()) stack->popViewControllerAnimated(true);
    });
}
