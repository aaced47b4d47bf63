#pragma once
// The coin balance page "Pivra币": the balance with the way to the VIP page,
// the App Store coin products (the one covering the coins lacking chosen),
// the pay ways when there is a choice, and the recharge button. A purchase
// presents the result page, shows the new balance under it and the VIP
// level-up when the level rose, and tells the delegate how it ended. "充值记录"
// opens the charge records. Openers set the route, `needBiAmount` and (the
// web page) the delegate before the push.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "DataCenter/Network/ZUVResult.h"
#include "UI/Wallet/Model/ZUVCoinBanlaceControllerModel.h"
#include "UI/Wallet/ZUVCoinBanlaceControllerDelegate.h"
#include "UI/Wallet/ZUVCoinPageController.h"
#include "UI/Wallet/ZUVPayResponse.h"

class ZUVCoinBanlaceController : public ZUVCoinPageController {
public:
    static constexpr const char* kTitle = "Pivra币";
    static constexpr const char* kRecordsTitle = "充值记录";
    static constexpr const char* kNoProductText = "未选择任何产品";
    static constexpr const char* kListApiKey = "GetRechargeRankList";
    static constexpr const char* kPageCode = "A35";
    static constexpr const char* kButtonPosition = "A35:102";
    static constexpr double kButtonPause = 1;

    enum Section : int64_t { SectionAccount = 0, SectionProducts, SectionPayWays, SectionRecharge, SectionCount };

    static std::shared_ptr<ZUVCoinBanlaceController> create() { return createObject<ZUVCoinBanlaceController>(); }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

    // The coins the user lacks (0 when nothing is lacking).
    int64_t needBiAmount = 0;
    std::shared_ptr<ZUVCoinBanlaceControllerModel> modelController;

    std::shared_ptr<ZUVCoinBanlaceControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZUVCoinBanlaceControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Loads the products (the refresh header's target).
    void refreshHeader();
    void requestProductListSuccess(bool success, const std::shared_ptr<ZUVResult>& result);
    // The recharge button's action (the sender is the button).
    void chargeAction(const NSObjectPtr& sender);
    // The chosen product of the chosen pay way, or null.
    std::shared_ptr<ZUVRechargeListInfo> infoSelected() const;
    void rechargeSuccessAppleId(const std::shared_ptr<ZUVPayResponse>& response);
    void rechargeFailAppleId();
    void rechargeSuccessMoney(double money, int64_t numberAdd);
    void checkVIPLevelChanged();
    // "充值记录".
    void rechargeRecord(const NSObjectPtr& sender);
    // The products the page shows: those of the chosen pay way.
    const ZUVCoinBanlaceControllerModel::Products& shownProducts() const;
    // The pay types switched on, in the order 1, 2, 3.
    static std::vector<int64_t> openPayTypes();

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
    std::shared_ptr<ZUVCoinBanlaceController> sharedSelf();
    void tellDelegate(bool success);

    std::weak_ptr<ZUVCoinBanlaceControllerDelegate> delegate_;
};
