/*
 * Runs the recharge page: one collection view with sections for the amount, the products, the ways
 * to pay, the price and the recharge button. The model made in viewDidLoad holds the product list,
 * the pay ways and both selections; a tap changes the selection there and reloads, and the cells,
 * row counts and price text are worked out from it again. The refresh header fetches the products
 * once the page has appeared. The button hands the chosen product to the shared payment, which
 * answers through rechargeSuccessAppleId or rechargeFailAppleId, and closing the result page takes
 * this page off the navigation stack.
 */
#include "UI/Wallet/ZUVRechargeController.h"

#include <algorithm>

#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Wallet/Views/ZUVChargeActionItemCell.h"
#include "UI/Wallet/Views/ZUVPayItemCell.h"
#include "UI/Wallet/Views/ZUVPriceListItemCell.h"
#include "UI/Wallet/Views/ZUVRechargeActionItemCell.h"
#include "UI/Wallet/Views/ZUVRechargeAmountCell.h"
#include "UI/Wallet/ZUVPayService.h"
#include "UI/Wallet/ZUVPayment.h"
#include "UI/Wallet/ZUVRechargeSuccessController.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace Refresh = UIScrollView_ZUVRefresh;

namespace {

constexpr uint32_t kRechargePageColor = 0xF5F5F5;

double rechargeScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

std::shared_ptr<ZUVRechargeController> ZUVRechargeController::sharedSelf() {
    return std::static_pointer_cast<ZUVRechargeController>(shared_from_this());
}

bool ZUVRechargeController::lookupAction(const std::string& name, ActionHandler* handler) {
    // The names must match the strings given to the refresh header in viewDidLoad and to the
    // recharge cell in cellForItemAtIndexPath. A name missing from the table is looked up in the
    // base class.
    static const ActionTable<ZUVRechargeController> actions{{"refreshHeader", &ZUVRechargeController::refreshHeader},
                                                            {"chargeAction:", &ZUVRechargeController::chargeAction}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

bool ZUVRechargeController::appStoreChosen() const {
    // Before viewDidLoad has made the model this answers false instead of dereferencing null.
    return modelController && modelController->selectedPayType() == PayWayModel::kAppStorePayType;
}

// --- Loading

void ZUVRechargeController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kRechargePageColor));
    // The collection view's callbacks use the model without a null check, so it has to exist
    // before the view is made.
    modelController = ZUVRechargeControllerModel::create();

    makeCollectionView(rechargeScreenWidth());
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->alwaysBounceVertical = true;
    // A cell class has to be registered under its identifier before it is dequeued;
    // UICollectionView raises an exception for an unknown identifier. A new kind of cell in
    // cellForItemAtIndexPath therefore needs its line here too.
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVRechargeAmountCell>(
        ZUVRechargeAmountCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVPayItemCell>(ZUVPayItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVPriceListItemCell>(
        ZUVPriceListItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVRechargeActionItemCell>(
        ZUVRechargeActionItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVChargeActionItemCell>(
        ZUVChargeActionItemCell::kReuseIdentifier);
    // The plain cell serves the default branch of cellForItemAtIndexPath.
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVBaseCollectionCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier());
    view()->addSubview(collectionView_);
    // Without App Store payment there is nothing to ask the server for.
    if (ZUVDataManager::sharedDataManager()->payFromAppstore())
        Refresh::configRefreshHeaderTarget(*collectionView_, shared_from_this(), "refreshHeader");

    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, kPageCode, JoinStatRoute(route, kPageCode),
                                               nullptr);
}

void ZUVRechargeController::viewDidAppear(bool animated) {
    ZUVBaseViewController::viewDidAppear(animated);
    // An empty list means that nothing has been loaded yet or that the last fetch brought nothing,
    // so each return to the page tries again, while a filled list is left alone. The
    // payFromAppstore test repeats the one in viewDidLoad, because the header started here is
    // added only under that condition.
    if (ZUVDataManager::sharedDataManager()->payFromAppstore() && modelController->listProduct.empty())
        Refresh::beginHeaderRefresh(*collectionView_);
}

void ZUVRechargeController::refreshHeader() {
    // The completion keeps the page until it has run.
    auto self = sharedSelf();
    // The pay types travel as a JSON array inside a string; 3 is the value ZUVPayment names
    // kAppStorePayType.
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kListApiKey, Json{{"payTypes", "[3]"}},
        [self](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            // Only a successful reply reaches the model; after a failure the products already
            // there stay.
            if (success && result && result->success) {
                std::vector<std::shared_ptr<ZUVRechargeListItem>> groups;
                // A reply that is not a list gives an empty set of groups, and elements of another
                // type are left out.
                if (result->data.isList())
                    for (const auto& element : result->data.list())
                        if (auto group = std::dynamic_pointer_cast<ZUVRechargeListItem>(element.object()))
                            groups.push_back(group);
                self->modelController->getProductListEndResultData(groups);
            }
            // Stopping the header is outside the success test, so the spinner also ends after a
            // failed fetch.
            Refresh::stopRefreshHeader(*self->collectionView_);
            // With products loaded the header goes away and the list is not fetched again by
            // pulling; while the list is empty the header stays, so the user can retry.
            if (!self->modelController->listProduct.empty()) Refresh::removeHeaderRefresh(*self->collectionView_);
            self->collectionView_->reloadData();
        });
}

// --- Sections

std::string ZUVRechargeController::priceText() const {
    // The shortfall, held at zero or above, is the price until an App Store product is selected. A
    // numberMoneyLess of -3 gives 0; a numberMoneyLess of 12 gives 12, but 30 once a product
    // costing 30 is selected.
    double money = std::max(0.0, numberMoneyLess);
    if (appStoreChosen() && modelController->infoProductSelected) money = modelController->infoProductSelected->money;
    return "售价: " + ZUVPriceListItemCell::moneyText(money) + "元";
}

int64_t ZUVRechargeController::numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>&) {
    return SectionCount;
}

int64_t ZUVRechargeController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t section) {
    switch (section) {
        case SectionAmount:
        case SectionPrice:
        case SectionRecharge:
            return 1;
        case SectionProducts:
            // The products need both the model's permission and the App Store as the chosen way;
            // choosing another way empties this section at the next reload.
            return modelController->payFromAppstore && appStoreChosen()
                       ? static_cast<int64_t>(modelController->listProduct.size())
                       : 0;
        case SectionPayWays:
            // ZUVPayItemCell both counts these rows and builds them in cellForItemAtIndexPath,
            // from the same payWaysData, so the two must agree.
            return ZUVPayItemCell::numberOfPayWayRows(modelController->payWaysData);
        default:
            return 0;
    }
}

UICollectionViewCellPtr ZUVRechargeController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collection, NSIndexPath indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    const int64_t lacking = std::max<int64_t>(0, numberChargeLess);
    switch (indexPath.section) {
        case SectionAmount: {
            auto cell = std::dynamic_pointer_cast<ZUVRechargeAmountCell>(
                collection->dequeueReusableCellWithReuseIdentifier(ZUVRechargeAmountCell::kReuseIdentifier,
                                                                   indexPath));
            if (cell) {
                const auto& chosen = modelController->infoProductSelected;
                // With a lacking amount of 50 and a selected product of 300 coins, the cell gets
                // 300 to recharge and 50 lacking; with no product selected it gets 50 for both.
                cell->setNumberRecharge(appStoreChosen() && chosen ? chosen->biAmount : lacking);
                cell->setNumberRechargeLess(lacking);
            }
            return cell;
        }
        case SectionProducts: {
            auto cell = std::dynamic_pointer_cast<ZUVPriceListItemCell>(
                collection->dequeueReusableCellWithReuseIdentifier(ZUVPriceListItemCell::kReuseIdentifier, indexPath));
            const auto& products = modelController->listProduct;
            // An index past the end of the list returns the cell unfilled rather than reading
            // outside the vector.
            if (cell && item < products.size()) {
                cell->setInfoProduct(products[item]);
                // Compared by pointer, not by product id: the mark shows only while
                // infoProductSelected is the very object held in listProduct.
                cell->setIsSelectedItem(products[item] == modelController->infoProductSelected);
            }
            return cell;
        }
        case SectionPayWays:
            return ZUVPayItemCell::cellForPayWay(*collection, indexPath, modelController->payWaysData);
        case SectionPrice: {
            auto cell = std::dynamic_pointer_cast<ZUVRechargeActionItemCell>(
                collection->dequeueReusableCellWithReuseIdentifier(ZUVRechargeActionItemCell::kReuseIdentifier,
                                                                   indexPath));
            if (cell) cell->setPrice(priceText());
            return cell;
        }
        case SectionRecharge: {
            auto cell = std::dynamic_pointer_cast<ZUVChargeActionItemCell>(
                collection->dequeueReusableCellWithReuseIdentifier(ZUVChargeActionItemCell::kReuseIdentifier,
                                                                   indexPath));
            if (cell) cell->cellAddTarget(shared_from_this(), "chargeAction:");
            return cell;
        }
        default:
            return collection->dequeueReusableCellWithReuseIdentifier(ZUVBaseCollectionCell::cellBaseIdentifier(),
                                                                      indexPath);
    }
}

std::optional<CGSize> ZUVRechargeController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                    NSIndexPath indexPath) {
    const double width = rechargeScreenWidth();
    switch (indexPath.section) {
        case SectionAmount:
            return CGSizeMake(width, 125);
        case SectionProducts:
            // Three products fit across with one point of the row left over: a width of 375 gives
            // cells of about 124.67, together 374.
            return CGSizeMake((width - 1) / 3, ZUVPriceListItemCell::heightCell());
        case SectionPayWays:
            // The scaled height is held between 44 and 55, so 40 becomes 44 and 60 becomes 55.
            return CGSizeMake(width, std::clamp(ZUVCommonDefine::changeHeight(48), 44.0, 55.0));
        case SectionPrice:
            // Here and for the recharge row there is only a lower limit: 40 becomes 44, while 60
            // stays 60.
            return CGSizeMake(width, std::max(ZUVCommonDefine::changeHeight(50), 44.0));
        case SectionRecharge:
            return CGSizeMake(width, std::max(ZUVCommonDefine::changeHeight(150), 110.0));
        default:
            return CGSizeZero;
    }
}

std::optional<CGSize> ZUVRechargeController::referenceSizeForFooterInSection(const Collection&, const Layout&,
                                                                             int64_t section) {
    double height = 0;
    switch (section) {
        case SectionAmount:
        case SectionPayWays:
        case SectionRecharge:
            height = 15;
            break;
        case SectionProducts:
            // The gap below the products closes together with the section when another way to pay
            // is chosen. The price section takes the default of 0 and has no gap below it.
            height = appStoreChosen() ? 15 : 0;
            break;
        default:
            break;
    }
    return CGSizeMake(rechargeScreenWidth(), height);
}

void ZUVRechargeController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collection,
                                                     NSIndexPath indexPath) {
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (indexPath.section == SectionProducts) {
        if (item >= modelController->listProduct.size()) return;
        modelController->infoProductSelected = modelController->listProduct[item];
        // The choice shows in the amount, the price and the product marks, so everything is
        // reloaded rather than the tapped cell alone.
        collection->reloadData();
    } else if (indexPath.section == SectionPayWays) {
        auto& ways = modelController->payWaysData;
        if (item >= ways.size()) return;
        // Clearing all the flags first leaves just the tapped way marked. The flag and
        // infoPayWaySelected describe the same choice and have to change together.
        for (const auto& way : ways) way->isSelectPayWay = false;
        ways[item]->isSelectPayWay = true;
        modelController->infoPayWaySelected = ways[item];
        collection->reloadData();
    }
}

// --- Recharge

void ZUVRechargeController::chargeAction(const NSObjectPtr& sender) {
    const int64_t payType = modelController->selectedPayType();
    ZUVPayService::rechargeButtonTapped(sender, kButtonPause, kButtonPosition, route, payType);
    // This has to come before the purchase starts, since checkVIPLevelChanged asks the same
    // service afterwards whether the level was raised. Like the call above, it runs even for a tap
    // that the next check turns away.
    ZUVPayService::defaultPayService()->keepVipLevelBeforePurchase();
    auto product = modelController->infoProductSelected;
    if (payType != PayWayModel::kAppStorePayType || !product) return;
    // The payment holds this page only weakly: leaving the page meanwhile does not stop the
    // purchase, but its outcome is then not delivered here.
    ZUVPayment::sharedPayment()->payInPurchaseForPage(product, sharedSelf());
}

void ZUVRechargeController::rechargeSuccessAppleId(const std::shared_ptr<ZUVPayResponse>& response) {
    // Worked out once, so the result page and the appStoreResult call use the same amount.
    const auto paid = ZUVPayService::paidAmount(response, modelController->infoProductSelected);
    rechargeSuccessMoney(paid.money, paid.coins);
    ZUVPayService::defaultPayService()->appStoreResult(kButtonPosition, true, paid.money, route);
}

void ZUVRechargeController::rechargeFailAppleId() {
    // A failure opens no result page and is passed on with an amount of 0.
    ZUVPayService::defaultPayService()->appStoreResult(kButtonPosition, false, 0, route);
}

void ZUVRechargeController::rechargeSuccessMoney(double money, int64_t numberAdd) {
    // The result page's closing handler must not keep this page alive; if it is gone by then,
    // there is nothing left to close.
    std::weak_ptr<ZUVRechargeController> weakSelf = sharedSelf();
    ZUVRechargeSuccessController::presentRechargeResult(*this, money, numberAdd, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        // Closing the result page returns to the screen that opened this one;
        // a page already off the stack is not popped again.
        if (auto stack = self->navigationController()) {
            const auto screens = stack->viewControllers();
            if (std::find(screens.begin(), screens.end(), self) != screens.end()) {
                // A pop removes whatever is on top, so it is right only while this page is the top
                // one. Otherwise the stack is rebuilt without it: screens A, this page, B become
                // A, B, with no animation because B stays in front.
                if (stack->topViewController() == self) {
                    stack->popViewControllerAnimated(true);
                } else {
                    std::vector<UIViewControllerPtr> kept;
                    for (const auto& screen : screens)
                        if (screen != self) kept.push_back(screen);
                    stack->setViewControllers(kept, false);
                }
            }
        }
        // Runs after the stack has been changed, and also when there was no stack or the page had
        // already left it.
        self->checkVIPLevelChanged();
    });
}

void ZUVRechargeController::checkVIPLevelChanged() {
    ZUVPayService::defaultPayService()->showVipLevelUpWhenRaised();
}
