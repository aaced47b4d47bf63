/*
 * Drives a four-section grid in which one item is picked and paid for through the partner's kit,
 * then reported to the own server. A button tap passes through tradeAction, startExchange,
 * sendREvadudDataToserve and applyOrderReply, and a booked order ends on the success page.
 * Balances live in the shared ZUVPersonInfo object, so the code changes them there and reloads the
 * grid to show them. The selection lives in the list items themselves. The running exchange is
 * known by a serial number, which lets the kit's callback, the server's reply and the timer each
 * tell whether it is still theirs to end.
 */
#include "UI/Live/ZUVRevadudJinCoinTradeController.h"

#include <algorithm>

#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "Common/Refresh/UIScrollView+ZUVRefresh.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "DispatchQueue.h"
#include "JsonValue.h"
#include "LivePartnerExchange.h"
#include "LivePartnerKit.h"
#include "Log.h"
#include "UI/Live/Model/ZUVGoldCoinOrderReply.h"
#include "UI/Live/Model/ZUVRevadudCoinTradeInfo.h"
#include "UI/Live/Views/ZUVCoinTradeActionCell.h"
#include "UI/Live/Views/ZUVCoinTradeItemCell.h"
#include "UI/Live/Views/ZUVCoinTradeRuleCell.h"
#include "UI/Wallet/Views/ZUVBanlaceItemCell.h"
#include "UI/Wallet/ZUVCoinBanlaceController.h"
#include "UI/Wallet/ZUVRechargeSuccessController.h"
#include "UIApplication.h"
#include "UINavigationController.h"
#include "UIScreen.h"

namespace Refresh = UIScrollView_ZUVRefresh;

namespace {

double tradeScreenWidth() { return UIScreen::mainScreen()->bounds().size.width; }

// Gives 0 when there is no current user, so the balance check in tradeAction then sends any item
// with a price above 0 to the recharge prompt.
int64_t myCoins() {
    auto me = ZUVPersonInfo::getMyself();
    return me ? me->biAmount : 0;
}

// The text form of a partner value, "" for a null-like one.
std::string partnerText(const Json& value) {
    // Strings are returned as they are because dump() would put quotes around them. The number 12
    // becomes "12" and true becomes "true", while null, objects and arrays fall through to the
    // empty string.
    if (value.is_string()) return value.get<std::string>();
    if (value.is_number() || value.is_boolean()) return value.dump();
    return "";
}

}  // namespace

std::shared_ptr<ZUVRevadudJinCoinTradeController> ZUVRevadudJinCoinTradeController::sharedSelf() {
    return std::static_pointer_cast<ZUVRevadudJinCoinTradeController>(shared_from_this());
}

// Maps the action names handed to the refresh header and the button cell onto methods. The names
// must match those strings exactly, including the colon of "tradeAction:". A name not in this
// table is passed on to the base class.
bool ZUVRevadudJinCoinTradeController::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVRevadudJinCoinTradeController> actions{
        {"refreshHeader", &ZUVRevadudJinCoinTradeController::refreshHeader},
        {"tradeAction:", &ZUVRevadudJinCoinTradeController::tradeAction}};
    return actions.find(this, name, handler) || ZUVBaseViewController::lookupAction(name, handler);
}

std::string ZUVRevadudJinCoinTradeController::buttonPosition() {
    return std::string(kPageCode) + ":" + std::to_string(kButtonCode);
}

// --- Loading

void ZUVRevadudJinCoinTradeController::viewDidLoad() {
    ZUVBaseViewController::viewDidLoad();
    setTitle(kTitle);
    makeCollectionView(tradeScreenWidth() + 0.5);
    collectionView_->showsVerticalScrollIndicator = false;
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVBanlaceItemCell>(ZUVBanlaceItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVCoinTradeItemCell>(
        ZUVCoinTradeItemCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVCoinTradeRuleCell>(
        ZUVCoinTradeRuleCell::kReuseIdentifier);
    collectionView_->registerClassForCellWithReuseIdentifier<ZUVCoinTradeActionCell>(
        ZUVCoinTradeActionCell::kReuseIdentifier);
    view()->addSubview(collectionView_);
    // The header needs its target and action before the refresh is started on the next line. The
    // balance request below runs independently of the list request, so either answer may arrive
    // first.
    Refresh::configRefreshHeaderTarget(*collectionView_, shared_from_this(), "refreshHeader");
    Refresh::beginHeaderRefresh(*collectionView_);
    checkUserPivraCoinBalance();
    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, kPageCode, std::string(kPageCode), nullptr);
}

void ZUVRevadudJinCoinTradeController::viewWillAppear(bool animated) {
    ZUVBaseViewController::viewWillAppear(animated);
    UIApplication::sharedApplication()->setStatusBarStyle(UIStatusBarStyleLightContent, false);
}

void ZUVRevadudJinCoinTradeController::viewDidAppear(bool animated) {
    ZUVBaseViewController::viewDidAppear(animated);
    // Balances may have changed elsewhere (a recharge).
    collectionView_->reloadData();
}

// Asks for the exchange items. The callback holds the page weakly, so an answer that comes after
// the page is gone is dropped.
void ZUVRevadudJinCoinTradeController::refreshHeader() {
    auto me = ZUVPersonInfo::getMyself();
    Json parameters{{"myuid", me ? me->uid : 0}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVRevadudJinCoinTradeController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kListApiKey, parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weak.lock();
            if (!self) return;
            if (!success || !result) {
                // The header has to be stopped on this path too, since requestProductListSuccess,
                // which otherwise stops it, is not reached.
                Refresh::stopRefreshHeader(*self->collectionView_);
                ZUVProgressHUD::showErrorMessageWithStatus(kListUnreachable);
                return;
            }
            self->requestProductListSuccess(success, result);
        });
}

// Replaces the items only when the server accepted the request and sent a list; in every other
// case the old items stay on screen. Elements of another type are skipped, so the stored list gets
// no null entries, which the cell and selection code rely on when they dereference an item. An
// empty list is accepted and clears the section.
void ZUVRevadudJinCoinTradeController::requestProductListSuccess(bool, const std::shared_ptr<ZUVResult>& result) {
    Refresh::stopRefreshHeader(*collectionView_);
    if (!result || !result->success) {
        ZUVProgressHUD::showErrorMessageWithStatus(kListRefused);
        return;
    }
    if (!result->data.isList()) return;
    std::vector<std::shared_ptr<ZUVRevadudCoinTradeInfo>> items;
    for (const auto& element : result->data.list())
        if (auto item = std::dynamic_pointer_cast<ZUVRevadudCoinTradeInfo>(element.object())) items.push_back(item);
    tradeGoldCoinLists = std::move(items);
    collectionView_->reloadData();
}

// Reads the balances again and fails silently, leaving the last known values in place. The
// callback updates the shared user record first, even if the page is gone by then, and only the
// reload depends on the page still being alive.
void ZUVRevadudJinCoinTradeController::checkUserPivraCoinBalance() {
    Json parameters{{"myuid", ZUVDataManager::sharedDataManager()->userId()}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVRevadudJinCoinTradeController> weak = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kCoinsApiKey, parameters,
        [weak](bool success, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            if (!success || !result || !result->success || !result->dataOriginal().is_object()) return;
            ZUVPersonInfo::refreshMyselfInfo(result->dataOriginal());
            if (auto self = weak.lock()) self->collectionView_->reloadData();
        });
}

std::shared_ptr<ZUVRevadudCoinTradeInfo> ZUVRevadudJinCoinTradeController::infoSelected() const {
    auto found = std::find_if(tradeGoldCoinLists.begin(), tradeGoldCoinLists.end(),
                              [](const auto& item) { return item && item->isSelectedInfo; });
    return found == tradeGoldCoinLists.end() ? nullptr : *found;
}

// --- Exchanging

void ZUVRevadudJinCoinTradeController::trackButton(const char* event, const std::optional<std::string>& value,
                                                   const Json& customDim) {
    ZUVStatisticData::defaltStat()->trackEvent(event, value, buttonPosition(), buttonPosition(), customDim);
}

// Checks run in a fixed order: no exchange already running, an item selected, enough coins. Only
// one serial is kept at a time, so the first check must come before anything that could start a
// second exchange.
void ZUVRevadudJinCoinTradeController::tradeAction(const NSObjectPtr&) {
    if (isExchanging()) return;
    auto selected = infoSelected();
    // Never an exchange of nothing: an empty list has no item to pay for.
    if (!selected) {
        ZUVProgressHUD::showErrorMessageWithStatus(kNoSelection);
        return;
    }
    // A balance equal to the price is enough: 50 coins buy an item of 50, while 49 lead to the
    // recharge prompt. The tracked s0020 value is 0 on this path and 1 when the exchange goes
    // ahead.
    if (myCoins() < selected->biAmount) {
        trackButton("e3001", std::nullopt, Json{{"s0020", 0}});
        std::weak_ptr<ZUVRevadudJinCoinTradeController> weak = sharedSelf();
        ZUVAlert::create(std::string(kRechargeTitle), std::string(kRechargeMessage), {},
                         {kRechargeCancel, kRechargeGo})
            ->show([weak](int64_t index) {
                auto self = weak.lock();
                // The index follows the order of the button titles above, so 1 is the recharge
                // button. Changing that order means changing this test.
                if (self && index == 1) self->gotoRechargePivraCoin();
            });
        return;
    }
    trackButton("e3001", std::nullopt, Json{{"s0020", 1}});
    startExchange(*selected);
}

// Starts the kit's exchange and a timeout under one fresh serial. The serial is stored before the
// kit is called, so the callback finds it in place even if it is run at once.
void ZUVRevadudJinCoinTradeController::startExchange(const ZUVRevadudCoinTradeInfo& item) {
    const uint64_t serial = nextExchangeSerial_++;
    exchangeSerial_ = serial;
    ZUVProgressHUD::showProgressWithStatus(kExchanging);
    // The page stays until the partner's result is reported, so a result
    // that comes after the page was left is not lost.
    auto self = sharedSelf();
    LivePartnerKit::shared()->exchange({item.yzbcoin, item.biAmount}, [self, serial](const std::optional<Json>& result) {
        // An empty result ends the indicator without a report or an error message, because there
        // is no order to tell the server about.
        if (!result) {
            self->endExchange(serial);
            return;
        }
        self->sendREvadudDataToserve(*result);
    });
    // The timer holds the page weakly, unlike the kit's callback, so it does not itself keep a
    // closed page alive for the whole wait.
    std::weak_ptr<ZUVRevadudJinCoinTradeController> weak = self;
    DispatchQueue::main()->after(kExchangeWaitSeconds, [weak, serial] {
        auto page = weak.lock();
        if (page && page->endExchange(serial)) ZUVProgressHUD::showErrorMessageWithStatus(kExchangeTimedOut);
    });
}

// Returns true only to the caller that really ended the exchange, which is how the timer knows
// whether to show its message. If exchange 1 is cancelled and exchange 2 starts, the timer of 1
// finds serial 2, gets false and leaves the indicator of 2 alone.
bool ZUVRevadudJinCoinTradeController::endExchange(uint64_t serial) {
    if (exchangeSerial_ != serial) return false;
    exchangeSerial_.reset();
    ZUVProgressHUD::dismissProgress();
    return true;
}

void ZUVRevadudJinCoinTradeController::gotoRechargePivraCoin() {
    ZUVStatisticData::defaltStat()->trackEvent("e3034", std::nullopt);
    auto selected = infoSelected();
    auto page = ZUVCoinBanlaceController::create();
    // Passes on the shortfall: an item of 100 coins with a balance of 30 gives 70.
    page->needBiAmount = (selected ? selected->biAmount : 0) - myCoins();
    page->route = buttonPosition();
    if (auto navigation = navigationController()) navigation->pushViewController(page, true);
}

void ZUVRevadudJinCoinTradeController::sendREvadudDataToserve(const Json& result) {
    // Falls back to 0 when the timeout has already cleared the serial. Serials start at 1, so 0
    // matches no exchange and endExchange does nothing, yet the late result is still reported.
    const uint64_t serial = exchangeSerial_.value_or(0);
    auto exchange = LivePartnerExchangeResult::read(result);
    // A result that cannot be read gives no order to report, but coins may have moved all the
    // same, so the balances are read again from the server.
    if (!exchange) {
        Log::error("gold-coin exchange: a partner result that cannot be read");
        endExchange(serial);
        ZUVProgressHUD::showErrorMessageWithStatus(kExchangeFailed);
        checkUserPivraCoinBalance();
        return;
    }
    // One report per partner order: a second one could book it twice.
    if (!reportedOrders_.insert(exchange->orderid).second) {
        Log::warning("gold-coin exchange: order {} was reported already", exchange->orderid);
        return;
    }
    const Json& data = JsonValue::member(result, "data");
    auto me = ZUVPersonInfo::getMyself();
    // The order id and money come from the nested "data" object, while goldCoin and status sit at
    // the top level of the partner's result. All four are sent as text, with an empty string for a
    // value that is missing or null.
    Json parameters{{"myuid", me ? me->uid : 0},
                    {"yzborderid", partnerText(JsonValue::member(data, "orderid"))},
                    {"virtualcoin", partnerText(JsonValue::member(data, "money"))},
                    {"goldcoin", partnerText(JsonValue::member(result, "goldCoin"))},
                    {"status", partnerText(JsonValue::member(result, "status"))}};
    AddLoginToken(parameters);
    auto self = sharedSelf();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kOrderApiKey, parameters,
        [self, serial](bool success, const std::shared_ptr<ZUVResult>& reply, const std::shared_ptr<NSError>&) {
            // The indicator is dismissed before the reply is handled, because applyOrderReply may
            // show an error through the same HUD.
            self->endExchange(serial);
            self->applyOrderReply(success, reply);
        });
}

// Separates three layers of failure: no answer from the server, an answer that refuses the
// request, and an accepted request whose reply carries its own verdict. Only a booked verdict
// changes the gold balance and opens the success page.
void ZUVRevadudJinCoinTradeController::applyOrderReply(bool success, const std::shared_ptr<ZUVResult>& result) {
    // Whatever the outcome, the shown balances follow the server.
    checkUserPivraCoinBalance();
    if (!success || !result) {
        ZUVProgressHUD::showErrorMessageWithStatus(kOrderUnreachable);
        return;
    }
    if (!result->success) {
        ZUVProgressHUD::showErrorMessageWithStatus(kOrderRefused);
        return;
    }
    const ZUVGoldCoinOrderReply reply = ZUVGoldCoinOrderReply::read(result->dataOriginal());
    switch (reply.verdict) {
        case ZUVGoldCoinOrderReply::Verdict::Booked:
            // Takes the new gold balance straight from the reply, so the grid is right at once and
            // need not wait for the balance request started above.
            if (auto me = ZUVPersonInfo::getMyself()) me->goldCoinAmount = reply.goldcoin;
            collectionView_->reloadData();
            gotoTradeGoldIconSuccess();
            return;
        case ZUVGoldCoinOrderReply::Verdict::Refused:
            ZUVProgressHUD::showErrorMessageWithStatus(kExchangeFailed);
            return;
        case ZUVGoldCoinOrderReply::Verdict::Unreadable:
            ZUVProgressHUD::showErrorMessageWithStatus(kOrderRefused);
            return;
    }
}

// Both amounts come from the selected item and are 0 when nothing is selected. The page is
// presented inside its own navigation controller and not pushed onto the current one.
void ZUVRevadudJinCoinTradeController::gotoTradeGoldIconSuccess() {
    auto selected = infoSelected();
    const int64_t coins = selected ? selected->biAmount : 0;
    const int64_t gold = selected ? selected->yzbcoin : 0;
    auto page = ZUVRechargeSuccessController::create();
    page->isTradeGoldCoin = true;
    page->pivraCoinAmount = coins;
    page->goldCoinAmount = gold;
    presentViewController(UINavigationController::createWithRootViewController(page), true);
    ZUVStatisticData::defaltStat()->trackEvent("e3035", NSString_Extension::stringByInt(gold),
                                               Json{{"s0014", coins}});
}

// --- Sections

int64_t ZUVRevadudJinCoinTradeController::numberOfSectionsInCollectionView(const std::shared_ptr<UICollectionView>&) {
    return SectionCount;
}

// Apart from the item section, each valid section holds exactly one cell. A section number outside
// the range gives 0.
int64_t ZUVRevadudJinCoinTradeController::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&,
                                                                 int64_t section) {
    if (section == SectionItems) return static_cast<int64_t>(tradeGoldCoinLists.size());
    return section >= 0 && section < SectionCount ? 1 : 0;
}

// Cells are reused, so balances and selection marks are set again on each call; this is why a
// plain reloadData is enough after any change to the user record or the items.
UICollectionViewCellPtr ZUVRevadudJinCoinTradeController::cellForItemAtIndexPath(
    const std::shared_ptr<UICollectionView>& collection, NSIndexPath indexPath) {
    auto me = ZUVPersonInfo::getMyself();
    switch (indexPath.section) {
        case SectionBalance: {
            auto cell = collection->dequeueReusableCellWithReuseIdentifier(ZUVBanlaceItemCell::kReuseIdentifier,
                                                                           indexPath);
            if (auto balance = std::dynamic_pointer_cast<ZUVBanlaceItemCell>(cell)) {
                balance->setBalance(me ? me->goldCoinAmount : 0);
                balance->setBalanceUnits(kGoldUnits);
            }
            return cell;
        }
        case SectionItems: {
            auto cell = collection->dequeueReusableCellWithReuseIdentifier(ZUVCoinTradeItemCell::kReuseIdentifier,
                                                                           indexPath);
            const auto item = static_cast<std::size_t>(indexPath.item());
            auto itemCell = std::dynamic_pointer_cast<ZUVCoinTradeItemCell>(cell);
            // The index is converted to an unsigned type, so a negative one becomes very large and
            // fails this bound check too.
            if (itemCell && item < tradeGoldCoinLists.size()) {
                itemCell->setGoldCoinTradeInfo(tradeGoldCoinLists[item]);
                itemCell->setIsSelectedItem(tradeGoldCoinLists[item]->isSelectedInfo);
            }
            return cell;
        }
        case SectionRules:
            return collection->dequeueReusableCellWithReuseIdentifier(ZUVCoinTradeRuleCell::kReuseIdentifier,
                                                                      indexPath);
        // Serves SectionAction, and as the default it also gives every path through the switch a
        // cell to return.
        default: {
            auto cell = collection->dequeueReusableCellWithReuseIdentifier(ZUVCoinTradeActionCell::kReuseIdentifier,
                                                                           indexPath);
            if (auto action = std::dynamic_pointer_cast<ZUVCoinTradeActionCell>(cell)) {
                action->cellAddTarget(shared_from_this(), "tradeAction:");
                action->setUserPivraBanlance(me ? me->biAmount : 0);
            }
            return cell;
        }
    }
}

std::optional<CGSize> ZUVRevadudJinCoinTradeController::sizeForItemAtIndexPath(const Collection&, const Layout&,
                                                                               NSIndexPath indexPath) {
    const double width = tradeScreenWidth();
    switch (indexPath.section) {
        case SectionBalance:
            return CGSizeMake(width, 139);
        case SectionItems:
            // Three cells to a row with one point left over for the gaps: a width of 376 gives
            // cells of 125, which add up to 375.
            return CGSizeMake((width - 1) / 3, ZUVCoinTradeItemCell::heightCell());
        case SectionRules:
            return CGSizeMake(width, ZUVCoinTradeRuleCell::heightForItemCell());
        case SectionAction:
            // Keeps at least 110 points of height: a button of 60 needs 95 and gets 110, while a
            // button of 90 gets 125.
            return CGSizeMake(width, std::max(110.0, ZUVCoinTradeActionCell::buttonHeight() + 35));
        default:
            return CGSizeZero;
    }
}

std::optional<CGSize> ZUVRevadudJinCoinTradeController::referenceSizeForFooterInSection(const Collection&,
                                                                                        const Layout&,
                                                                                        int64_t section) {
    return CGSizeMake(tradeScreenWidth(), section == SectionRules ? 35 : 15);
}

// Works like a set of radio buttons: the tapped item is marked and all others are cleared, so
// infoSelected then finds exactly one. Tapping the selected item again leaves it selected.
void ZUVRevadudJinCoinTradeController::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collection,
                                                                NSIndexPath indexPath) {
    if (indexPath.section != SectionItems) return;
    const auto item = static_cast<std::size_t>(indexPath.item());
    if (item >= tradeGoldCoinLists.size()) return;
    for (std::size_t index = 0; index < tradeGoldCoinLists.size(); ++index)
        tradeGoldCoinLists[index]->isSelectedInfo = index == item;
    collection->reloadData();
}
