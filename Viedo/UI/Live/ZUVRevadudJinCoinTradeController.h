#pragma once
// "兑换金币": the user's coins (Pivra币) turned into the live partner's gold
// coins. Shows the gold balance, the exchange items of the own server, the
// rules and the exchange button over the coin balance; the exchange is made
// with the partner's kit and its result reported to the own server. Made
// with `create()` and pushed (the live page pushes it on the kit's
// navigation controller); nothing else is set.
//
// Coins are never spent twice or lost: an exchange needs a selected item;
// each partner order is reported once ("YzbExchangeCoinOrder"), never
// again; whatever the report's outcome the balances are read again from
// the server. The "正在兑换" indicator ends on the kit's result, its cancel,
// or after kExchangeWaitSeconds ("兑换超时"); a result that comes later is
// still reported.
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "App/ZUVNavigationPopProtocol.h"
#include "DataCenter/Network/ZUVResult.h"
#include "Json.h"
#include "UI/Wallet/ZUVCoinPageController.h"

class ZUVRevadudCoinTradeInfo;

class ZUVRevadudJinCoinTradeController : public ZUVCoinPageController, public ZUVNavigationPopProtocol {
public:
    static constexpr const char* kTitle = "兑换金币";
    static constexpr const char* kListApiKey = "YzbExchangeCoinList";
    static constexpr const char* kOrderApiKey = "YzbExchangeCoinOrder";
    static constexpr const char* kCoinsApiKey = "GetUserCoins";
    static constexpr const char* kPageCode = "A38";
    static constexpr int64_t kButtonCode = 102;
    static constexpr const char* kExchanging = "正在兑换";
    static constexpr const char* kNoSelection = "请选择兑换项";
    static constexpr const char* kExchangeTimedOut = "兑换超时";
    static constexpr const char* kListUnreachable = "网络连接失败";
    static constexpr const char* kListRefused = "请求失败";
    static constexpr const char* kOrderUnreachable = "网络连接中断";
    static constexpr const char* kOrderRefused = "请求错误";
    static constexpr const char* kExchangeFailed = "兑换失败";
    static constexpr const char* kRechargeTitle = "充值提示";
    static constexpr const char* kRechargeMessage = "您的Pivra币余额不足，无法兑换金币。建议立即前往Pivra币充值！";
    static constexpr const char* kRechargeCancel = "取消";
    static constexpr const char* kRechargeGo = "我要充值Pivra币";
    static constexpr const char* kGoldUnits = "金币";
    static constexpr double kExchangeWaitSeconds = 60;

    enum Section : int64_t { SectionBalance = 0, SectionItems, SectionRules, SectionAction, SectionCount };

    static std::shared_ptr<ZUVRevadudJinCoinTradeController> create() {
        return createObject<ZUVRevadudJinCoinTradeController>();
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    bool implementsShouldPopEnabledGestureInNavigationController() const override { return true; }
    bool shouldPopEnabledGestureInNavigationController(ZUVBaseNavigationController&) override { return false; }

    std::vector<std::shared_ptr<ZUVRevadudCoinTradeInfo>> tradeGoldCoinLists;
    // The first selected item, or null.
    std::shared_ptr<ZUVRevadudCoinTradeInfo> infoSelected() const;
    // "A38:102".
    static std::string buttonPosition();

    void refreshHeader();
    void requestProductListSuccess(bool success, const std::shared_ptr<ZUVResult>& result);
    void checkUserPivraCoinBalance();
    void tradeAction(const NSObjectPtr& sender);
    void gotoRechargePivraCoin();
    // The partner's exchange result, reported to the own server once per order.
    void sendREvadudDataToserve(const Json& result);
    void gotoTradeGoldIconSuccess();
    bool isExchanging() const { return exchangeSerial_.has_value(); }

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
    std::shared_ptr<ZUVRevadudJinCoinTradeController> sharedSelf();
    void startExchange(const ZUVRevadudCoinTradeInfo& item);
    // Ends the indicator of the running exchange (when it is still `serial`).
    bool endExchange(uint64_t serial);
    void applyOrderReply(bool success, const std::shared_ptr<ZUVResult>& result);
    void trackButton(const char* event, const std::optional<std::string>& value, const Json& customDim);

    std::optional<uint64_t> exchangeSerial_;
    uint64_t nextExchangeSerial_ = 1;
    std::set<std::string> reportedOrders_;
};
