#pragma once
// The recharge page "充值" of paid viewing, opened when a video costs more
// than the balance: the amount to buy and the least the purchase needs, the
// App Store coin products (cheapest chosen), the price of the chosen one
// (the money lacking while none is), and the recharge button. A purchase
// presents the result page, then takes this page off the stack so closing
// the result returns to the video, and shows the VIP level-up when the
// level rose. Openers set the route, `numberChargeLess` and
// `numberMoneyLess` before the push.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "DataCenter/Network/ZUVResult.h"
#include "UI/Wallet/Model/ZUVRechargeControllerModel.h"
#include "UI/Wallet/ZUVCoinPageController.h"
#include "UI/Wallet/ZUVPayResponse.h"

class ZUVRechargeController : public ZUVCoinPageController {
public:
    static constexpr const char* kTitle = "充值";
    static constexpr const char* kListApiKey = "GetRechargeRankList";
    static constexpr const char* kPageCode = "A34";
    static constexpr const char* kButtonPosition = "A34:102";
    static constexpr double kButtonPause = 1;

    enum Section : int64_t {
        SectionAmount = 0,
        SectionProducts,
        SectionPayWays,
        SectionPrice,
        SectionRecharge,
        SectionCount
    };

    static std::shared_ptr<ZUVRechargeController> create() { return createObject<ZUVRechargeController>(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // Shown as the least the user must buy.
    int64_t numberChargeLess = 0;
    // The money missing, in yuan.
    double numberMoneyLess = 0;
    std::shared_ptr<ZUVRechargeControllerModel> modelController;

    void refreshHeader();
    void chargeAction(const NSObjectPtr& sender);
    void rechargeSuccessAppleId(const std::shared_ptr<ZUVPayResponse>& response);
    void rechargeFailAppleId();
    void rechargeSuccessMoney(double money, int64_t numberAdd);
    void checkVIPLevelChanged();
    // "售价: <money>元" of the chosen product, or of the money lacking.
    std::string priceText() const;

    // --- Collection
    int64_t numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>& collectionView) override;
    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    std::optional<CGSize> sizeForItemAtIndexPath(const Collection& collectionView, const Layout& layout,
                                                 NSIndexPath indexPath) override;
    std::optional<CGSize> referenceSizeForFooterInSection(const Collection& collectionView, const Layout& layout,
                                                          int64_t section) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVRechargeController> sharedSelf();
    bool appStoreChosen() const;
};
