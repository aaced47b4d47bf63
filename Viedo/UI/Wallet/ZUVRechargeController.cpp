#include "UI/Wallet/ZUVRechargeController.h"

#include <algorithm>

#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "UI/Wallet/Views/ZUVChargeActionItemCell.h"
#include "UI/Wallet/Views/ZUVPayItemCell.h"
#include "UI/Wallet/Views/ZUVPriceListItemCell.h"
#include "UI/Wallet/Views/ZUVRechargeActionItemCell.h"
#include "UI/Wallet/Views/ZUVRechargeAmountCell.h"
#include "UI/Wallet/Views/ZUVVIPLevelUpView.h"
#include "UI/Wallet/ZUVPayService.h"
#include "UI/Wallet/ZUVPayment.h"
#include "UI/Wallet/ZUVRechargeSuccessController.h"
#include "UIButton.h"
#include "UICollectionReusableView.h"
#include "UICollectionViewFlowLayout.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace Refresh = UIScrollView_ZUVRefresh;

namespace {

constexpr const char* kRechargeFooterIdentifier = "ZUVRechargeFooter";
constexpr uint32_t kRechargePageColor = 0xF5F5F5;

double rechargeScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

}  // namespace

std::shared_ptr<ZUVRechargeController> ZUVRechargeController::sharedSelf() {
    return std::static_pointer_cast<ZUVRechargeController>(shared_from_this());
}

bool ZUVRechargeController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVRechargeController> actions{{"refreshHeader", &ZUVRechargeController::refreshHeader},
                                                            {"chargeAction:", &ZUVRechargeController::chargeAction}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

bool ZUVRechargeController::appStoreChosen() const {
    return modelController && modelController->selectedPayType() == PayWayModel::kAppStorePayType;
}

// --- Loading

void ZUVRechargeController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    view()->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kRechargePageColor));
    modelController = ZUVRechargeControllerModel::create();

    auto layout = UICollectionViewFlowLayout::create();
    layout->setScrollDirection(UICollectionViewScrollDirectionVertical);
    layout->setMinimumLineSpacing(0.5);
    layout->setMinimumInteritemSpacing(0.5);
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    collectionView_ = UICollectionView::create(CGRectMake(0, 0, screen.width, screen.height - 64), layout);
    collectionView_->setBackgroundColor(UIColor_Extend::colorWithRGBHex(kRechargePageColor));
    collectionView_->showsHorizontalScrollIndicator = false;
    collectionView_->alwaysBounceVertical = true;
    auto self = sharedSelf();
    collectionView_->setDataSource(std::weak_ptr<UICollectionViewDataSource>(self));
    collectionView_->setDelegate(std::weak_ptr<UICollectionViewDelegate>(
        std::static_pointer_cast<UICollectionViewDelegateFlowLayout>(self)));
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVRechargeAmountCell>(
        ZUVRechargeAmountCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVPayItemCell>(ZUVPayItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVPriceListItemCell>(
        ZUVPriceListItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVRechargeActionItemCell>(
        ZUVRechargeActionItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVChargeActionItemCell>(
        ZUVChargeActionItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVBaseCollectionCell>(
        ZUVBaseCollectionCell::cellBaseIdentifier());
    collectionView_->registerClassForSupplementaryViewOfKind<UICollectionReusableView>(
        UICollectionElementKindSectionFooter, kRechargeFooterIdentifier);
    view()->addSubview(collectionView_);
    // Without App Store payment there is nothing to ask the server for.
    if (ZUVDataManager::sharedDataManager()->payFromAppstore())
        Refresh::configRefreshHeaderTarget(*collectionView_, self, "refreshHeader");

    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, kPageCode, JoinStatRoute(route, kPageCode),
                                               nullptr);
}

void ZUVRechargeController::viewDidAppear(bool animated) {
    ZUVBaseViewController::viewDidAppear(animated);
    if (ZUVDataManager::sharedDataManager()->payFromAppstore() && modelController->listProduct.empty())
        Refresh::beginHeaderRefresh(*collectionView_);
}

void ZUVRechargeController::refreshHeader() {
    // The completion keeps the page until it has run.
    auto self = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kListApiKey, Json{{"payTypes", "[3]"}},
        [self](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (success && result && result->success) {
                std::vector<std::shared_ptr<ZUVRechargeListItem>> groups;
                if (result->data.isList())
                    for (const auto& element : result->data.list())
                        if (auto group = std::dynamic_pointer_cast<ZUVRechargeListItem>(element.object()))
                            groups.push_back(group);
                self->modelController->getProductListEndResultData(groups);
            }
            Refresh::stopRefreshHeader(*self->collectionView_);
            if (!self->modelController->listProduct.empty()) Refresh::removeHeaderRefresh(*self->collectionView_);
            self->collectionView_->reloadData();
        });
}

// --- Sections

std::string ZUVRechargeController::priceText() const {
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
            return modelController->payFromAppstore && appStoreChosen()
                       ? static_cast<int64_t>(modelController->listProduct.size())
                       : 0;
        case SectionPayWays: {
            const auto& ways = modelController->payWaysData;
            const bool onlyAppStore = ways.size() == 1 && ways.front()->paytype == PayWayModel::kAppStorePayType;
            return onlyAppStore ? 0 : static_cast<int64_t>(ways.size());
        }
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
                cell->setNumberRecharge(appStoreChosen() && chosen ? chosen->biAmount : lacking);
                cell->setNumberRechargeLess(lacking);
            }
            return cell;
        }
        case SectionProducts: {
            auto cell = std::dynamic_pointer_cast<ZUVPriceListItemCell>(
                collection->dequeueReusableCellWithReuseIdentifier(ZUVPriceListItemCell::kReuseIdentifier, indexPath));
            const auto& products = modelController->listProduct;
            if (cell && item < products.size()) {
                cell->setInfoProduct(products[item]);
                cell->setIsSelectedItem(products[item] == modelController->infoProductSelected);
            }
            return cell;
        }
        case SectionPayWays: {
            auto cell = std::dynamic_pointer_cast<ZUVPayItemCell>(
                collection->dequeueReusableCellWithReuseIdentifier(ZUVPayItemCell::kReuseIdentifier, indexPath));
            const auto& ways = modelController->payWaysData;
            if (cell && item < ways.size()) {
                cell->lineViewTop()->setHidden(item == 0);
                cell->setPayWay(ways[item]);
            }
            return cell;
        }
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

std::shared_ptr<UICollectionReusableView> ZUVRechargeController::viewForSupplementaryElementOfKind(
    const std::shared_ptr<UICollectionView>& collection, const std::string& kind, NSIndexPath indexPath) {
    auto gap = collection->dequeueReusableSupplementaryViewOfKind(kind, kRechargeFooterIdentifier, indexPath);
    if (gap) gap->setBackgroundColor(UIColor::clearColor());
    return gap;
}

std::optional<CGSize> ZUVRechargeController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                    NSIndexPath indexPath) {
    const double width = rechargeScreenWidth();
    switch (indexPath.section) {
        case SectionAmount:
            return CGSizeMake(width, 125);
        case SectionProducts:
            return CGSizeMake((width - 1) / 3, ZUVPriceListItemCell::heightCell());
        case SectionPayWays:
            return CGSizeMake(width, std::clamp(ZUVCommonDefine::changeHeight(48), 44.0, 55.0));
        case SectionPrice:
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
        collection->reloadData();
    } else if (indexPath.section == SectionPayWays) {
        auto& ways = modelController->payWaysData;
        if (item >= ways.size()) return;
        for (const auto& way : ways) way->isSelectPayWay = false;
        ways[item]->isSelectPayWay = true;
        modelController->infoPayWaySelected = ways[item];
        collection->reloadData();
    }
}

// --- Recharge

void ZUVRechargeController::chargeAction(const NSObjectPtr& sender) {
    if (auto button = std::dynamic_pointer_cast<UIButton>(sender)) {
        button->setEnabled(false);
        DispatchQueue::main()->after(kButtonPause, [button] { button->setEnabled(true); });
    }
    const int64_t payType = modelController->selectedPayType();
    ZUVStatisticData::defaltStat()->trackEvent("e3001", std::nullopt, kButtonPosition,
                                               JoinStatRoute(route, kButtonPosition), Json{{"s0015", payType}});
    auto me = ZUVPersonInfo::getMyself();
    ZUVPayService::defaultPayService()->vipLevelOrginal = me ? me->vipLevelInfo() : ZUVBaseModel::getUserVipLevel(0);
    auto product = modelController->infoProductSelected;
    if (payType != PayWayModel::kAppStorePayType || !product) return;
    std::weak_ptr<ZUVRechargeController> weakSelf = sharedSelf();
    ZUVPayment::sharedPayment()->payInPurchase(
        product, [weakSelf](bool success, const std::shared_ptr<ZUVPayResponse>& response) {
            auto self = weakSelf.lock();
            if (!self) return;
            if (success) {
                self->rechargeSuccessAppleId(response);
            } else {
                self->rechargeFailAppleId();
            }
        });
}

void ZUVRechargeController::rechargeSuccessAppleId(const std::shared_ptr<ZUVPayResponse>& response) {
    double money = 0;
    int64_t coins = 0;
    if (response) {
        money = response->rechargeMoney;
        coins = response->addCoins;
    } else if (auto product = modelController->infoProductSelected) {
        money = product->money;
        coins = product->biAmount;
    }
    rechargeSuccessMoney(money, coins);
    auto service = ZUVPayService::defaultPayService();
    service->position = kButtonPosition;
    service->rechargeResult("1", money, PayWayModel::kAppStorePayType, route);
}

void ZUVRechargeController::rechargeFailAppleId() {
    auto service = ZUVPayService::defaultPayService();
    service->position = kButtonPosition;
    service->rechargeResult("0", 0, PayWayModel::kAppStorePayType, route);
}

void ZUVRechargeController::rechargeSuccessMoney(double money, int64_t numberAdd) {
    auto result = ZUVRechargeSuccessController::create();
    result->rechargeMoney = money;
    result->newAddPivraCoin = numberAdd;
    auto navigation = UINavigationController::createWithRootViewController(result);
    std::weak_ptr<ZUVRechargeController> weakSelf = sharedSelf();
    presentViewController(navigation, true, [weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        // Closing the result page returns to the screen that opened this one;
        // a page already off the stack is not popped again.
        if (auto stack = self->navigationController()) {
            const auto screens = stack->viewControllers();
            if (std::find(screens.begin(), screens.end(), self) != screens.end()) {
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
        self->checkVIPLevelChanged();
    });
}

void ZUVRechargeController::checkVIPLevelChanged() {
    auto me = ZUVPersonInfo::getMyself();
    if (!me) return;
    const ZUVVipLevelInfo now = me->vipLevelInfo();
    if (now.level > ZUVPayService::defaultPayService()->vipLevelOrginal.level) ZUVVIPLevelUpView::showWithLevel(now);
}
