/*
 * Runs a page on which the user picks a person, a gift and a number of copies, and sends the gift
 * for coins. viewDidLoad builds the views and starts a header refresh, whose reply fills
 * rewardObjects and preselects the first person. The chosen person and gift are held by the gift
 * panel, which the grid reads to place its mark. Giving checks the login, the choices and the
 * balance, then either offers a recharge or sends a request, with inFlight_ allowing one at a
 * time.
 */
#include "UI/SnatchTreasure/ZUVSelectRewardObjectController.h"

#include <algorithm>
#include <limits>

#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NotificationWrappers.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "Log.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Reward/UIViewController+Reward.h"
#include "UI/Reward/ZUVRewardPopView.h"
#include "UI/SnatchTreasure/ZUVRewardObjectCell.h"
#include "UI/Wallet/ZUVCoinBanlaceController.h"
#include "UICollectionViewFlowLayout.h"
#include "UIImage.h"
#include "UILabel.h"
#include "UINavigationController.h"
#include "UIScreen.h"
#include "UIGestureRecognizer.h"
#include "UITapGestureRecognizer.h"
#include "UTF16.h"

namespace {

namespace Refresh = UIScrollView_ZUVRefresh;
namespace Reward = UIViewController_Reward;

constexpr uint32_t kTextColour = 0x333333;

// Having no own record counts as a balance of 0, so any gift with a positive price then comes out
// as too expensive.
int64_t heldBalance() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself ? myself->biAmount : 0;
}

UIViewPtr lineView() {
    auto line = UIView::create();
    line->setBackgroundColor(UIColor_Extend::colorWithRGBHex(ZUVSelectRewardObjectController::kLineColour));
    return line;
}

// Empty text passes, because all_of is true for an empty range. The text field relies on this to
// accept deletions; copiesOfText tests for empty text itself.
bool isDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// Covers a page that closes before any sign-in; after a sign-in, loginSuccess has already removed
// the observer.
ZUVSelectRewardObjectController::~ZUVSelectRewardObjectController() {
    RemoveNotificationObserver(this, ZUVLoginService::kLoginSuccessNotification);
}

// Works only while a shared_ptr owns the page, so it must not be called from the constructor or
// the destructor.
std::shared_ptr<ZUVSelectRewardObjectController> ZUVSelectRewardObjectController::sharedSelf() {
    return std::static_pointer_cast<ZUVSelectRewardObjectController>(shared_from_this());
}

// Turns the field's text into a count that is at least 1: empty, overlong or non-digit text gives
// 1, "0" gives 1 and "5" gives 5. The length is tested before std::stoll, which throws when a
// number does not fit.
int64_t ZUVSelectRewardObjectController::copiesOfText(const std::string& text) {
    if (text.empty() || text.size() > static_cast<std::size_t>(kMostCopyDigits) || !isDigits(text)) return 1;
    const int64_t copies = std::stoll(text);
    return copies < 1 ? 1 : copies;
}

std::vector<std::shared_ptr<ZUVPersonInfo>> ZUVSelectRewardObjectController::rewardPeopleOfList(const Json& list) {
    std::vector<std::shared_ptr<ZUVPersonInfo>> people;
    // The list is cut to a page's worth first and filtered afterwards, so elements dropped below
    // are not replaced by later ones.
    for (const Json& element : ZUVReplyList::leading(list, ZUVReplyList::kMostPerPage)) {
        if (!element.is_object() || !element.contains("uid")) continue;
        // A person without a usable uid is left out, since the reward request names its receiver
        // by uid alone.
        if (auto person = ZUVPersonInfo::recordFromDictionary(element); person && person->uid != 0)
            people.push_back(person);
    }
    return people;
}

void ZUVSelectRewardObjectController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(UIColor::whiteColor());
    // Only a page opened while signed out waits for the login notice, which then brings the user's
    // balance into the gift panel.
    if (!ZUVLoginToken::getLoginState()) {
        AddNotificationObserver(shared_from_this(), "loginSuccess", ZUVLoginService::kLoginSuccessNotification);
        observesLogin_ = true;
    }
    setupUI();
}

void ZUVSelectRewardObjectController::setupUI() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto self = sharedSelf();
    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionVertical);
    // A third of the screen with no spacing between items gives three columns, for example 125
    // points each on a screen 375 wide.
    layout->setItemSize(CGSizeMake(screen.width / 3, kItemHeight));
    layout->setMinimumLineSpacing(0);
    layout->setMinimumInteritemSpacing(0);
    collectionView_ = UICollectionView::create(CGRectZero, layout);
    collectionView_->setBackgroundColor(UIColor::whiteColor());
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVRewardObjectCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRewardObjectCell>());
    // The page owns the grid, so the grid gets weak references back; strong ones would keep both
    // alive.
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(
        std::weak_ptr<UICollectionViewDelegate>(std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self)));
    view()->addSubview(collectionView_);

    bottomView_ = UIView::create();
    bottomView_->setBackgroundColor(UIColor::whiteColor());
    view()->addSubview(bottomView_);

    // The panel fills the lower end of the bottom area, and the copies row takes the top from 0.
    giftView_ = ZUVGiftView::create(CGRectMake(0, kBottomHeight - Reward::kGiftViewHeight, screen.width,
                                               Reward::kGiftViewHeight));
    // The goods id is read here once, so it has to be set before the view loads.
    giftView_->setGoodsId(goodsId);
    giftView_->setIsNeedDefaultSelect(true);
    // The panel belongs to the page and stores this callback, so a strong capture would form a
    // cycle that never frees either.
    std::weak_ptr<ZUVSelectRewardObjectController> weak = self;
    giftView_->setGiftViewEvent([weak](int64_t type) {
        if (auto page = weak.lock()) page->handleGiftViewEvent(type);
    });
    bottomView_->addSubview(giftView_);
    buildCopiesRow();
    // The grid was created with an empty frame and gets its real one here. The call must follow
    // buildCopiesRow, because the layout also uses copiesRow_ and giftView_.
    viewDidLayoutSubviews();

    // The refresh target is registered before the refresh begins, as the page's first load of
    // people runs through refreshHeader.
    Refresh::configRefreshHeaderTarget(*collectionView_, self, "refreshHeader");
    Refresh::beginHeaderRefresh(*collectionView_);
    addKeyboard();
}

// The row is built at the screen's width and follows the page's width in
// viewDidLayoutSubviews: its lines stretch with it and the stepper keeps to
// its right edge. (Built at the bottom area's width, it would stay 0 wide
// until laid out, and a row without width takes no touches.)
void ZUVSelectRewardObjectController::buildCopiesRow() {
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    copiesRow_ = UIView::create(CGRectMake(0, 0, screen.width, kCopiesRowHeight));
    copiesRow_->setBackgroundColor(UIColor::whiteColor());
    bottomView_->addSubview(copiesRow_);
    auto top = lineView();
    top->setFrame(CGRectMake(0, 0, screen.width, 0.5));
    top->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    copiesRow_->addSubview(top);
    auto bottom = lineView();
    bottom->setFrame(CGRectMake(0, kCopiesRowHeight - 0.5, screen.width, 0.5));
    bottom->setAutoresizingMask(UIViewAutoresizingFlexibleWidth);
    copiesRow_->addSubview(bottom);

    auto label = UILabel::create();
    label->setText(kCopiesTitle);
    label->setFont(MakeSystemFont(14));
    label->setTextColor(UIColor_Extend::colorWithRGBHex(kTextColour));
    const CGSize labelSize = label->sizeThatFits(CGSizeMake(1000, 1000));
    label->setFrame(CGRectMake(15, (kCopiesRowHeight - labelSize.height) / 2, labelSize.width, labelSize.height));
    copiesRow_->addSubview(label);

    // The box ends 10 points from the right edge, and the flexible left margin keeps that distance
    // when the row changes width.
    stepperBox_ = UIView::create(CGRectMake(screen.width - 10 - kStepperWidth, (kCopiesRowHeight - kStepperHeight) / 2,
                                            kStepperWidth, kStepperHeight));
    stepperBox_->layer()->setCornerRadius(3);
    stepperBox_->setClipsToBounds(true);
    stepperBox_->layer()->setBorderWidth(0.5);
    stepperBox_->layer()->setBorderColor(UIColor_Extend::colorWithRGBHex(kLineColour));
    stepperBox_->setAutoresizingMask(UIViewAutoresizingFlexibleLeftMargin);
    copiesRow_->addSubview(stepperBox_);

    auto self = sharedSelf();
    const double buttonTop = (kStepperHeight - kStepButtonSide) / 2;
    minusButton_ = UIButton::create(CGRectMake(0, buttonTop, kStepButtonSide, kStepButtonSide));
    minusButton_->setImage(UIImage::imageNamed("minus"), UIControlStateNormal);
    // The action names here and on the plus button must match the keys in lookupAction, which is
    // where they are resolved.
    minusButton_->addTarget(self, "copiesMinus", UIControlEventTouchUpInside);
    stepperBox_->addSubview(minusButton_);
    plusButton_ = UIButton::create(CGRectMake(kStepperWidth - kStepButtonSide, buttonTop, kStepButtonSide, kStepButtonSide));
    plusButton_->setImage(UIImage::imageNamed("plus"), UIControlStateNormal);
    plusButton_->addTarget(self, "copiesAdd", UIControlEventTouchUpInside);
    stepperBox_->addSubview(plusButton_);
    auto leftSeparator = lineView();
    leftSeparator->setFrame(CGRectMake(kStepButtonSide, 0, 0.5, kStepperHeight));
    stepperBox_->addSubview(leftSeparator);
    auto rightSeparator = lineView();
    rightSeparator->setFrame(CGRectMake(kStepperWidth - kStepButtonSide - 0.5, 0, 0.5, kStepperHeight));
    stepperBox_->addSubview(rightSeparator);

    // The field lies between the two half-point separators, so a button's side plus 0.5 is taken
    // off at both ends.
    const double fieldLeft = kStepButtonSide + 0.5;
    countTextFiled_ = UITextField::create(
        CGRectMake(fieldLeft, 0, kStepperWidth - 2 * fieldLeft, kStepperHeight));
    countTextFiled_->setFont(MakeSystemFont(14));
    countTextFiled_->setTextColor(UIColor_Extend::colorWithRGBHex(kTextColour));
    countTextFiled_->setTextAlignment(NSTextAlignmentCenter);
    countTextFiled_->setKeyboardType(UIKeyboardTypeNumberPad);
    countTextFiled_->setDelegate(std::weak_ptr<UITextFieldDelegate>(std::static_pointer_cast<UITextFieldDelegate>(self)));
    countTextFiled_->setText("1");
    stepperBox_->addSubview(countTextFiled_);
}

void ZUVSelectRewardObjectController::viewDidLayoutSubviews() {
    // Layout can be requested before setupUI has run. The grid is the first view built there, so
    // its absence means that the others are missing too.
    if (!collectionView_) return;
    const CGSize size = view()->bounds().size;
    const double screenHeight = UIScreen::mainScreen()->bounds().size.height;
    // On a short screen the grid gives up height so that kGridRoomBelow stays free; on a taller
    // one it stops at kGridHeight.
    collectionView_->setFrame(CGRectMake(0, 0, size.width, std::min(kGridHeight, screenHeight - kGridRoomBelow)));
    bottomView_->setFrame(CGRectMake(0, size.height - kBottomHeight, size.width, kBottomHeight));
    copiesRow_->setFrame(CGRectMake(0, 0, size.width, kCopiesRowHeight));
    giftView_->setFrame(CGRectMake(0, kBottomHeight - Reward::kGiftViewHeight, size.width, Reward::kGiftViewHeight));
}

// --- The people

void ZUVSelectRewardObjectController::refreshHeader() {
    // The load is asynchronous, and the header is dealt with right after it starts. The reply
    // handler therefore does not touch the header, whether the load succeeds or fails.
    loadRewardedData();
    Refresh::removeHeaderRefresh(*collectionView_);
}

void ZUVSelectRewardObjectController::loadRewardedData() {
    Json parameters = Json::object();
    AddLoginToken(parameters);
    // A page closed before the reply arrives is not kept alive for it; the list is then simply
    // dropped.
    std::weak_ptr<ZUVSelectRewardObjectController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kPeopleApiKey, parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto page = weak.lock();
            if (!page) return;
            // A failed transfer, a missing result and a refusal by the server share one message,
            // and the people already shown stay in place.
            if (!success || !result || !result->success) {
                ZUVProgressHUD::showErrorMessageWithStatus(kPeopleFailedMessage);
                return;
            }
            const Json& data = result->dataOriginal();
            // The shape is checked before the key is indexed, as the reply may be any kind of JSON
            // and a const value cannot add a missing key.
            if (!data.is_object() || !data.contains("list") || !data["list"].is_array()) {
                ZUVProgressHUD::showErrorMessageWithStatus(kPeopleEmptyMessage);
                return;
            }
            page->congfigRewardedObjectInfo(data["list"]);
        });
}

void ZUVSelectRewardObjectController::congfigRewardedObjectInfo(const Json& list) {
    Log::debug("reward people: {}", list.size());
    auto people = rewardPeopleOfList(list);
    // A list without a usable person changes nothing, so earlier people and the current choice
    // remain.
    if (people.empty()) return;
    rewardObjects = std::move(people);
    // Each load makes new records, and cells compare records by pointer, so the choice must move
    // to one from the new list. This also means that a refresh returns the choice to the first
    // person.
    giftView_->setRewardedObject(rewardObjects.front());
    collectionView_->reloadData();
}

int64_t ZUVSelectRewardObjectController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    return static_cast<int64_t>(rewardObjects.size());
}

UICollectionViewCellPtr ZUVSelectRewardObjectController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ZUVRewardObjectCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVRewardObjectCell>(), indexPath));
    const int64_t item = indexPath.item();
    // An index outside the current list gets the cell back without new content instead of reading
    // past the vector.
    if (!cell || item < 0 || item >= static_cast<int64_t>(rewardObjects.size())) return cell;
    const auto& person = rewardObjects[static_cast<std::size_t>(item)];
    cell->setUserInfo(person);
    // The mark goes by the identity of the record and not by uid: it shows only where the panel
    // holds this very object.
    cell->setCancelSelect(giftView_->rewardedObject() != person);
    return cell;
}

void ZUVSelectRewardObjectController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                               NSIndexPath indexPath) {
    const int64_t item = indexPath.item();
    if (item < 0 || item >= static_cast<int64_t>(rewardObjects.size())) return;
    giftView_->setRewardedObject(rewardObjects[static_cast<std::size_t>(item)]);
    // Reloading redraws the previously marked cell as well as the new one, so the old mark
    // disappears.
    collectionView->reloadData();
}

// --- Copies

void ZUVSelectRewardObjectController::copiesAdd(const NSObjectPtr&) {
    // An empty field counts as 0 here, so that plus leads to 1; copiesOfText would read it as 1
    // and the result would be 2. The sum is capped at kMostCopies.
    const int64_t copies = countTextFiled_->text().empty() ? 0 : copiesOfText(countTextFiled_->text());
    countTextFiled_->setText(std::to_string(std::min(copies + 1, kMostCopies)));
}

void ZUVSelectRewardObjectController::copiesMinus(const NSObjectPtr&) {
    // The count stops at 1: "5" becomes 4, while "1" and an empty field both give 1.
    countTextFiled_->setText(std::to_string(std::max<int64_t>(copiesOfText(countTextFiled_->text()) - 1, 1)));
}

// Decides on an edit by the length it would leave: the text without the replaced range, plus the
// new text. Replacing one character of "12" with "34" keeps 1 and adds 2, so 3 is compared with
// the limit. Lengths are in UTF-16 units, the units NSRange uses.
bool ZUVSelectRewardObjectController::shouldChangeCharactersInRange(const std::shared_ptr<UITextField>& textField,
                                                                    NSRange range, const std::string& replacementString) {
    if (!isDigits(replacementString)) return false;
    const int64_t length = UTF16::length(textField->text());
    // Limiting the range to the text's length keeps the remainder from going negative.
    const int64_t kept = length - std::min<int64_t>(static_cast<int64_t>(range.length), length);
    return kept + UTF16::length(replacementString) <= kMostCopyDigits;
}

bool ZUVSelectRewardObjectController::textFieldShouldReturn(const std::shared_ptr<UITextField>& textField) {
    textField->resignFirstResponder();
    return true;
}

void ZUVSelectRewardObjectController::touchesBegan(const UITouchSet&, const std::shared_ptr<UIEvent>&) {
    view()->endEditing(true);
}

// --- Giving

void ZUVSelectRewardObjectController::handleGiftViewEvent(int64_t type) {
    // Every event type other than giving leads to the recharge page.
    if (type == ZUVGiftViewEventGive) giveGift();
    else chargePivrabi();
}

void ZUVSelectRewardObjectController::giveGift() {
    // Tested before the login, so taps during a running request have no effect at all.
    if (inFlight_) return;
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    rewardVideoOperation();
}

// Checks gift, person, price and balance in that order; the first that fails ends the attempt
// before a request is built.
void ZUVSelectRewardObjectController::rewardVideoOperation() {
    const int64_t balance = heldBalance();
    auto gift = giftView_->selectedGift;
    // A chosen object of another type becomes null here and is treated as no person chosen.
    auto person = std::dynamic_pointer_cast<ZUVPersonInfo>(giftView_->rewardedObject());
    if (!gift) {
        ZUVProgressHUD::showErrorMessageWithStatus(Reward::kNoGiftMessage);
        return;
    }
    if (!person) {
        ZUVProgressHUD::showErrorMessageWithStatus(kNoPersonMessage);
        return;
    }
    // A gift the server priced at nothing or less is not offered for coins.
    if (gift->price <= 0) {
        ZUVProgressHUD::showErrorMessageWithStatus(Reward::kRefusedMessage);
        return;
    }
    // Kept in a member because the success popup shows it after the reply, when the text field may
    // already hold another number.
    rewardCount_ = copiesOfText(countTextFiled_->text());
    int64_t total = 0;
    // With a price of 10 and 3 copies the total is 30, so a balance of 12 is 18 short. A product
    // too large for 64 bits counts as unaffordable, and the largest value stands for the
    // shortfall.
    const bool overflow = __builtin_mul_overflow(gift->price, rewardCount_, &total);
    if (overflow || balance < total) {
        const int64_t missing = overflow ? std::numeric_limits<int64_t>::max() : total - balance;
        std::weak_ptr<ZUVSelectRewardObjectController> weak = sharedSelf();
        auto alert = ZUVAlert::create(std::string(Reward::kShortAlertTitle), std::string(Reward::kShortAlertMessage), {},
                                      {Reward::kShortAlertCancel, Reward::kShortAlertRecharge});
        alert->show([weak, missing](int64_t index) {
            auto page = weak.lock();
            // Buttons are numbered in the order listed above, so 1 is the recharge button and any
            // other index does nothing.
            if (!page || index != 1) return;
            page->chargePivrabiWithMinMargin(missing, false);
            ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, kAlertRechargePosition,
                                                       page->statRoute(kAlertRechargePosition), nullptr);
        });
        return;
    }
    Json parameters = Json::object();
    AddLoginToken(parameters);
    parameters["giftid"] = gift->giftid;
    parameters["uid"] = person->uid;
    // The cast to unsigned cannot wrap, because copiesOfText does not return less than 1.
    parameters["count"] = static_cast<uint64_t>(rewardCount_);
    rewardObjectWithParameters(parameters, kRewardApiKey);
}

void ZUVSelectRewardObjectController::rewardObjectWithParameters(const Json& parameters, const std::string& api) {
    if (inFlight_) return;
    // Set before the request goes out, together with the panel's own state, so a second call
    // returns at the test above.
    inFlight_ = true;
    giftView_->setRewardInFlight(true);
    ZUVProgressHUD::showProgressWithStatus(Reward::kRewardingStatus);
    // The reply keeps the page alive: its outcome must be shown and its
    // coins accounted for.
    auto page = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        api, parameters,
        [page](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            ZUVProgressHUD::dismissProgress();
            // Both states are cleared before the outcome is examined, so every branch, including
            // the early return on success, permits another gift.
            page->inFlight_ = false;
            page->giftView_->setRewardInFlight(false);
            if (success && result && result->success) {
                // A balance carried by the reply goes straight into the user's own record; without
                // one it has to be read again. Either step comes before the success popup.
                if (auto balance = Reward::replyBalance(result->dataOriginal()))
                    ZUVPersonInfo::refreshMyselfInfo(Json{{"biAmount", *balance}});
                else
                    Reward::rereadBalance();
                page->rewardSuccessHandle();
                return;
            }
            // Reaching this branch means that the server answered and refused, while the other one
            // covers having no usable answer.
            if (success && result) {
                ZUVProgressHUD::showErrorMessageWithStatus(Reward::kRefusedMessage);
                page->rewWardFailReportToServe(result->errcode);
            } else {
                ZUVProgressHUD::showErrorMessageWithStatus(Reward::kNetworkMessage);
            }
            // A refusal may follow a booking, and a lost reply may hide one.
            Reward::rereadBalance();
        });
}

void ZUVSelectRewardObjectController::rewardSuccessHandle() {
    rewardSuccessReportToServe();
    auto gift = giftView_->selectedGift;
    auto pop = ZUVRewardPopView::create(view()->bounds());
    // Without a selected gift the popup still appears with its count, only without picture and
    // name.
    if (gift) {
        pop->setImage(gift->giftIcon);
        pop->setTitle(gift->name);
    }
    pop->setCount(rewardCount_);
    std::weak_ptr<ZUVSelectRewardObjectController> weak = sharedSelf();
    // The panel's balance is refreshed from the popup's callback and not here. The weak capture
    // lets the page close while the popup is still showing.
    pop->showInView(view(), [weak] {
        if (auto page = weak.lock()) page->giftView_->setUserBiAmmount(heldBalance());
    });
    PostNotification(kRewardSuccessJoinDuobaoNotification);
}

void ZUVSelectRewardObjectController::rewardSuccessReportToServe() {
    auto stat = ZUVStatisticData::defaltStat();
    // The person and gift events are independent: a missing person skips only the first one. The
    // last event also needs a goods id above 0 and the lottery button not to be hidden.
    auto person = std::dynamic_pointer_cast<ZUVPersonInfo>(giftView_->rewardedObject());
    if (person) stat->trackEvent("e3043", "1", Json{{"s0022", person->uid}, {"s0023", person->nick}});
    auto gift = giftView_->selectedGift;
    if (!gift) return;
    stat->trackEvent("e3045", std::to_string(gift->giftid), nullptr);
    if (!ZUVDataManager::sharedDataManager()->hideDuobaoBtn() && gift->goodsid > 0)
        stat->trackEvent("e3046", std::to_string(gift->goodsid), nullptr);
}

void ZUVSelectRewardObjectController::rewWardFailReportToServe(int64_t) {}

// --- Recharging

void ZUVSelectRewardObjectController::chargePivrabi() {
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    auto gift = giftView_->selectedGift;
    const int64_t price = gift ? gift->price : 0;
    const int64_t balance = heldBalance();
    // The shortfall is worked out for a single copy: a price of 50 against a balance of 20 gives
    // 30. With enough coins, or no gift selected, it is 0 and the page opens all the same.
    chargePivrabiWithMinMargin(balance < price ? price - balance : 0, true);
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, kRechargeTapPosition,
                                               statRoute(kRechargeTapPosition), nullptr);
}

// isPlus affects only the statistics route, telling a recharge begun in the panel from one begun
// in the alert. The margin is passed on unchanged.
void ZUVSelectRewardObjectController::chargePivrabiWithMinMargin(int64_t margin, bool isPlus) {
    auto page = ZUVCoinBanlaceController::create();
    page->needBiAmount = margin;
    page->route = statRoute(isPlus ? Reward::kRechargeFromPanel : Reward::kRechargeFromAlert);
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

std::string ZUVSelectRewardObjectController::statRoute(const std::string& position) const {
    // A page opened without a route reports the position alone, so no empty leading part is joined
    // on.
    return route.empty() ? position : JoinStatRoute(route, position);
}

// --- Signing in, the keyboard

void ZUVSelectRewardObjectController::loginSuccess(const NSObjectPtr&) {
    // The panel was built while nobody was signed in, so it needs the new user's balance. The
    // observer is then removed, as one login is enough.
    giftView_->setUserBiAmmount(heldBalance());
    if (observesLogin_) RemoveNotificationObserver(this, ZUVLoginService::kLoginSuccessNotification);
    observesLogin_ = false;
}

void ZUVSelectRewardObjectController::keyboardWillShowHeight(double height, double) {
    // The keyboard can announce itself again while it is up, for instance with a new height, so
    // the earlier layer is removed before another is added.
    if (dimissKeyBoardView_) dimissKeyBoardView_->removeFromSuperview();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    // The clear layer covers the area above the keyboard and catches taps there. For a screen
    // height of 667 and a keyboard of 216 it is 387 high; the floor of 0 prevents a negative
    // height.
    dimissKeyBoardView_ = UIView::create(CGRectMake(0, 0, screen.width, std::max(0.0, screen.height - height - 64)));
    dimissKeyBoardView_->setBackgroundColor(UIColor::clearColor());
    dimissKeyBoardView_->addGestureRecognizer(UITapGestureRecognizer::create(shared_from_this(), "dimissKeyBaord:"));
    view()->addSubview(dimissKeyBoardView_);
}

void ZUVSelectRewardObjectController::dimissKeyBaord(const NSObjectPtr& gesture) {
    auto recogniser = std::dynamic_pointer_cast<UIGestureRecognizer>(gesture);
    // Only a tap on the layer now in place closes the keyboard; one from a replaced layer is
    // ignored.
    if (recogniser && dimissKeyBoardView_ && recogniser->view() == dimissKeyBoardView_) keyboardWillHidden();
}

void ZUVSelectRewardObjectController::keyboardWillHidden() {
    view()->endEditing(true);
    if (dimissKeyBoardView_) dimissKeyBoardView_->removeFromSuperview();
    // Clearing the pointer makes a repeated call harmless, since there is then no layer left to
    // remove.
    dimissKeyBoardView_ = nullptr;
}

bool ZUVSelectRewardObjectController::lookupAction(const std::string& name, ActionHandler* handler) {
    // Names are matched as whole strings, so the colon in the last key is part of it. Unknown
    // names fall through to the base controller.
    static const ActionTable<ZUVSelectRewardObjectController> actions{
        {"refreshHeader", &ZUVSelectRewardObjectController::refreshHeaderAction},
        {"copiesAdd", &ZUVSelectRewardObjectController::copiesAdd},
        {"copiesMinus", &ZUVSelectRewardObjectController::copiesMinus},
        {"loginSuccess", &ZUVSelectRewardObjectController::loginSuccess},
        {"dimissKeyBaord:", &ZUVSelectRewardObjectController::dimissKeyBaord},
    };
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}
