/*
 * Runs a collection view page with a balance, products, pay ways and a recharge button.
 * refreshHeader requests the products for the pay types switched on, and the reply fills
 * modelController, which the section methods read. The chosen pay way decides which products are
 * shown, and a tap only changes flags in the model and reloads. chargeAction hands the chosen
 * product to the payment; rechargeSuccessAppleId and rechargeFailAppleId deal with the outcome,
 * report it and tell the delegate.
 */
#include "UI/Wallet/ZUVCoinBanlaceController.h"

#include <algorithm>

#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Wallet/Views/ZUVBanlaceItemCell.h"
#include "UI/Wallet/Views/ZUVChargeActionItemCell.h"
#include "UI/Wallet/Views/ZUVPayItemCell.h"
#include "UI/Wallet/Views/ZUVPriceListItemCell.h"
#include "UI/Wallet/ZUVChargeRecordController.h"
#include "UI/Wallet/ZUVPayService.h"
#include "UI/Wallet/ZUVPayment.h"
#include "UI/Wallet/ZUVRechargeSuccessController.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace Refresh = UIScrollView_ZUVRefresh;

namespace {

double balanceScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

std::shared_ptr<ZUVCoinBanlaceController> ZUVCoinBanlaceController::sharedSelf() {
    // Needs a page already owned by a shared_ptr, so it cannot be used from a constructor.
    return std::static_pointer_cast<ZUVCoinBanlaceController>(shared_from_this());
}

// Maps the names given to the refresh header, the recharge cell and the right title to methods.
// The names ending in a colon belong to handlers that take the sender. A name changed in one place
// but not the other is no longer found here.
bool ZUVCoinBanlaceController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVCoinBanlaceController> actions{
        {"refreshHeader", &ZUVCoinBanlaceController::refreshHeader},
        {"chargeAction:", &ZUVCoinBanlaceController::chargeAction},
        {"rechargeRecord:", &ZUVCoinBanlaceController::rechargeRecord}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

// --- Loading

void ZUVCoinBanlaceController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    addRightTitle(kRecordsTitle, "rechargeRecord:");
    // Made before the collection view because viewDidAppear and the pay-way count read it without
    // a null check.
    modelController = ZUVCoinBanlaceControllerModel::create();

    makeCollectionView(balanceScreenWidth() + 0.5);
    collectionView_->showsVerticalScrollIndicator = false;
    // A cell class must be registered under its identifier before cellForItemAtIndexPath dequeues
    // it. The plain UICollectionViewCell at the end serves that method's default case.
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVBanlaceItemCell>(ZUVBanlaceItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVPriceListItemCell>(
        ZUVPriceListItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVPayItemCell>(ZUVPayItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVChargeActionItemCell>(
        ZUVChargeActionItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<UICollectionViewCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier());
    view()->addSubview(collectionView_);
    Refresh::configRefreshHeaderTarget(*collectionView_, shared_from_this(), "refreshHeader");

    // Sent from viewDidLoad, so the event counts once per loaded page and not each time the page
    // comes back into view.
    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, kPageCode, JoinStatRoute(route, kPageCode),
                                               nullptr);
}

void ZUVCoinBanlaceController::viewDidAppear(bool animated) {
    ZUVBaseViewController::viewDidAppear(animated);
    // With pay ways loaded, coming back only redraws, which picks up a changed balance. Without
    // them it starts a load, so a page whose first load brought nothing tries again on its next
    // appearance.
    if (!modelController->payWaysData.empty()) {
        collectionView_->reloadData();
    } else {
        Refresh::beginHeaderRefresh(*collectionView_);
    }
}

std::vector<int64_t> ZUVCoinBanlaceController::openPayTypes() {
    auto manager = ZUVDataManager::sharedDataManager();
    // Holds the codes of the pay types switched on, in ascending order. It may be empty, and its
    // size is what requestProductListSuccess compares the loaded pay ways with.
    std::vector<int64_t> types;
    if (manager->payFromZhifubao()) types.push_back(1);
    if (manager->payFromWeixin()) types.push_back(2);
    if (manager->payFromAppstore()) types.push_back(3);
    return types;
}

void ZUVCoinBanlaceController::refreshHeader() {
    std::string payTypes;
    // The comma goes in front of every code but the first: types 1 and 3 give "1,3", sent as the
    // string "[1,3]". With nothing switched on the string is "[]".
    for (int64_t type : openPayTypes()) payTypes += (payTypes.empty() ? "" : ",") + std::to_string(type);
    // Held weakly, so a page that has been closed is not kept alive by the request and its late
    // reply is dropped.
    std::weak_ptr<ZUVCoinBanlaceController> weakSelf = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kListApiKey, Json{{"payTypes", "[" + payTypes + "]"}},
        [weakSelf](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (auto self = weakSelf.lock()) self->requestProductListSuccess(success, result);
        });
}

void ZUVCoinBanlaceController::requestProductListSuccess(bool, const std::shared_ptr<ZUVResult>& result) {
    // The success flag is ignored and only the data counts. A failed exchange without a list gives
    // no groups, and the steps below still run, so the refresh header always stops.
    std::vector<std::shared_ptr<ZUVRechargeListItem>> groups;
    if (result && result->data.isList())
        for (const auto& element : result->data.list())
            if (auto group = std::dynamic_pointer_cast<ZUVRechargeListItem>(element.object()))
                groups.push_back(group);
    // Must come before the header check and the reload, since both read what the model makes of
    // the groups.
    modelController->requestProductListData(groups, needBiAmount);
    Refresh::stopRefreshHeader(*collectionView_);
    // Once every pay type switched on has its pay way there is nothing more
    // to load: the header goes for good.
    if (!modelController->payWaysData.empty() && modelController->payWaysData.size() == openPayTypes().size())
        Refresh::removeHeaderRefresh(*collectionView_);
    collectionView_->reloadData();
}

// --- Sections

const ZUVCoinBanlaceControllerModel::Products& ZUVCoinBanlaceController::shownProducts() const {
    // A static empty list, so that a reference can be returned when no pay way is chosen or it has
    // no products. Otherwise the reference points into the model's map and must not be kept across
    // a new load.
    static const ZUVCoinBanlaceControllerModel::Products none;
    if (!modelController || !modelController->infoPayWaySelected) return none;
    auto found = modelController->infoProducts.find(modelController->infoPayWaySelected->paytype);
    return found == modelController->infoProducts.end() ? none : found->second;
}

int64_t ZUVCoinBanlaceController::numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>&) {
    // No sections at all until a pay way is there, so the page stays blank instead of showing a
    // button with nothing to buy.
    return modelController && !modelController->payWaysData.empty() ? int64_t{SectionCount} : 0;
}

int64_t ZUVCoinBanlaceController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t section) {
    switch (section) {
        case SectionAccount:
        case SectionRecharge:
            return 1;
        case SectionProducts:
            return static_cast<int64_t>(shownProducts().size());
        case SectionPayWays:
            return ZUVPayItemCell::numberOfPayWayRows(modelController->payWaysData);
        default:
            return 0;
    }
}

UICollectionViewCellPtr ZUVCoinBanlaceController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collection, NSIndexPath indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    switch (indexPath.section) {
        case SectionAccount: {
            auto cell = std::dynamic_pointer_cast<ZUVBanlaceItemCell>(
                collection->dequeueReusableCellWithReuseIdentifier(ZUVBanlaceItemCell::kReuseIdentifier, indexPath));
            auto me = ZUVPersonInfo::getMyself();
            if (cell) {
                // Read from the current person each time the cell is filled, which is why a reload
                // is enough to show a new balance; without a person it is 0.
                cell->setBalance(me ? me->biAmount : 0);
                cell->setShowVip(true);
            }
            return cell;
        }
        case SectionProducts: {
            auto cell = std::dynamic_pointer_cast<ZUVPriceListItemCell>(
                collection->dequeueReusableCellWithReuseIdentifier(ZUVPriceListItemCell::kReuseIdentifier, indexPath));
            const auto& products = shownProducts();
            // Checks the item against the list as it is now, since a change of pay way can make it
            // shorter.
            if (cell && item < products.size()) {
                cell->setInfoProduct(products[item]);
                // Set on every pass, because a reused cell still carries the colours of the
                // product it showed before.
                cell->setIsSelectedItem(products[item]->isSelectedInfo);
            }
            return cell;
        }
        case SectionPayWays:
            return ZUVPayItemCell::cellForPayWay(*collection, indexPath, modelController->payWaysData);
        case SectionRecharge: {
            auto cell = std::dynamic_pointer_cast<ZUVChargeActionItemCell>(
                collection->dequeueReusableCellWithReuseIdentifier(ZUVChargeActionItemCell::kReuseIdentifier,
                                                                   indexPath));
            if (cell) {
                cell->setShowVip(true);
                cell->refreshVipBalanceText();
                // The name is resolved through lookupAction, so it must stay equal to the key
                // there.
                cell->cellAddTarget(shared_from_this(), "chargeAction:");
            }
            return cell;
        }
        default:
            return collection->dequeueReusableCellWithReuseIdentifier(ZUVBaseCollectionCell::cellBaseIdentifier(),
                                                                      indexPath);
    }
}

std::optional<CGSize> ZUVCoinBanlaceController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                       NSIndexPath indexPath) {
    const double width = balanceScreenWidth();
    switch (indexPath.section) {
        case SectionAccount:
            return CGSizeMake(width, 139);
        case SectionProducts:
            // Three tiles take the width less 1: at 375 each is about 124.67 and together 374,
            // against the 375.5 given to makeCollectionView. Wider tiles could push the third onto
            // the next row.
            return CGSizeMake((width - 1) / 3, ZUVPriceListItemCell::heightCell());
        case SectionPayWays:
            return CGSizeMake(width, 48);
        case SectionRecharge:
            // The scaled part never drops below 110, so the row is at least 150 high; a scaled
            // height of 150 gives 190.
            return CGSizeMake(width, std::max(ZUVCommonDefine::changeHeight(150), 110.0) + 40);
        default:
            return CGSizeZero;
    }
}

std::optional<CGSize> ZUVCoinBanlaceController::referenceSizeForFooterInSection(const Collection&, const Layout&,
                                                                                int64_t section) {
    // The footers are the spacing between sections: 20 under the pay ways, 15 under the others, 0
    // for a section number out of range.
    double height = 0;
    if (section == SectionPayWays) {
        height = 20;
    } else if (section >= 0 && section < SectionCount) {
        height = 15;
    }
    return CGSizeMake(balanceScreenWidth(), height);
}

void ZUVCoinBanlaceController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collection,
                                                        NSIndexPath indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (indexPath.section == SectionProducts) {
        const auto& products = shownProducts();
        if (item >= products.size()) return;
        // Sets one flag and clears the rest in a single pass, so exactly one product of the shown
        // list is chosen afterwards. Tapping the chosen product again keeps it chosen.
        for (std::size_t index = 0; index < products.size(); ++index) products[index]->isSelectedInfo = index == item;
        collection->reloadData();
    } else if (indexPath.section == SectionPayWays) {
        auto& ways = modelController->payWaysData;
        if (item >= ways.size()) return;
        // The old flag is cleared before the new one is set. When the tapped way is already the
        // chosen one both are the same object, and the reverse order would leave it unselected.
        if (modelController->infoPayWaySelected) modelController->infoPayWaySelected->isSelectPayWay = false;
        modelController->infoPayWaySelected = ways[item];
        ways[item]->isSelectPayWay = true;
        // Reloads everything, not just this section, because shownProducts now follows the new pay
        // way.
        collection->reloadData();
    }
}

// --- Recharge

std::shared_ptr<ZUVRechargeListInfo> ZUVCoinBanlaceController::infoSelected() const {
    // Looks only through the products of the chosen pay way; one flagged under another way does
    // not count. Null means nothing is chosen.
    for (const auto& product : shownProducts())
        if (product->isSelectedInfo) return product;
    return nullptr;
}

void ZUVCoinBanlaceController::chargeAction(const NSObjectPtr& sender) {
    // Falls back to 0 when no pay way is chosen.
    const int64_t payType = modelController->infoPayWaySelected ? modelController->infoPayWaySelected->paytype : 0;
    // Comes before the product check, so a tap is reported even when no product is chosen and only
    // the error message follows.
    ZUVPayService::rechargeButtonTapped(sender, kButtonPause, kButtonPosition, route, payType);
    auto product = infoSelected();
    if (!product) {
        ZUVProgressHUD::showErrorMessageWithStatus(kNoProductText);
        return;
    }
    // Must run before the payment starts: checkVIPLevelChanged later asks the same service whether
    // the level has risen, which needs the level from before.
    ZUVPayService::defaultPayService()->keepVipLevelBeforePurchase();
    if (payType != PayWayModel::kAppStorePayType) return;
    // The page passes itself along with the product, as the payment is made on its behalf.
    ZUVPayment::sharedPayment()->payInPurchaseForPage(product, sharedSelf());
}

void ZUVCoinBanlaceController::rechargeSuccessAppleId(const std::shared_ptr<ZUVPayResponse>& response) {
    // Worked out once and used for both the result page and the statistics, so the two report the
    // same money.
    const auto paid = ZUVPayService::paidAmount(response, infoSelected());
    rechargeSuccessMoney(paid.money, paid.coins);
    ZUVPayService::defaultPayService()->appStoreResult(kButtonPosition, true, paid.money, route);
    tellDelegate(true);
}

void ZUVCoinBanlaceController::rechargeFailAppleId() {
    // A failure is reported with an amount of 0, and no result page is presented from here.
    ZUVPayService::defaultPayService()->appStoreResult(kButtonPosition, false, 0, route);
    tellDelegate(false);
}

void ZUVCoinBanlaceController::tellDelegate(bool success) {
    // Without a delegate the outcome is simply not passed on.
    if (auto listener = delegate()) listener->rechargeSuccess(*this, success);
}

void ZUVCoinBanlaceController::rechargeSuccessMoney(double money, int64_t numberAdd) {
    // Weak, so the result page's callback does not keep this page alive; if the page is gone,
    // neither the reload nor the level check happens.
    std::weak_ptr<ZUVCoinBanlaceController> weakSelf = sharedSelf();
    ZUVRechargeSuccessController::presentRechargeResult(*this, money, numberAdd, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        // Redraws the balance first, so the page behind a level-up pop-up already shows the
        // current amount.
        self->collectionView_->reloadData();
        self->checkVIPLevelChanged();
    });
}

void ZUVCoinBanlaceController::checkVIPLevelChanged() {
    // Relies on chargeAction having stored the earlier level in the same shared service.
    ZUVPayService::defaultPayService()->showVipLevelUpWhenRaised();
}

void ZUVCoinBanlaceController::rechargeRecord(const NSObjectPtr&) {
    // Makes a new records page on each tap, so its list is loaded afresh; outside a navigation
    // controller the tap does nothing.
    if (auto navigation = navigationController())
        navigation->pushViewController(ZUVChargeRecordController::create(), true);
}
