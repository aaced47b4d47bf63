/*
 * Takes an App Store purchase from the server's order through the product lookup and the payment
 * to the verification of the receipt. infoPurchaseProduct carries the purchase between these
 * asynchronous steps and requestBlockEvent holds the caller's callback; each has room for one
 * purchase. Paid transactions that do not match the running purchase go to the pending table for
 * the re-sender. Either way the record is saved before the transaction is finished.
 */
#include "UI/Wallet/ZUVPayment.h"

#include <fmt/format.h>

#include "Base64.h"
#include "Common/Alert/ZUVAlert.h"
#include "Common/HUD/ZUVProgressHUD.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonValue.h"
#include "NSFileManager.h"
#include "SingletonRegistry.h"
#include "StoreReceipt.h"
#include "UI/Wallet/ZUVDbPayProductItem.h"
#include "UI/Wallet/ZUVPayVerdict.h"
#include "UI/Wallet/ZUVPaymentFailedRepeat.h"

namespace {

// Read afresh at each use, so it follows the current user; 0 when nobody is signed in.
int64_t paymentUid() {
    auto myself = ZUVPersonInfo::getMyself();
    return myself ? myself->uid : 0;
}

}  // namespace

std::shared_ptr<ZUVPayment> ZUVPayment::sharedPayment() { return SingletonRegistry::shared<ZUVPayment>(); }

std::shared_ptr<ZUVPayment> ZUVPayment::self() { return std::static_pointer_cast<ZUVPayment>(shared_from_this()); }

std::optional<std::string> ZUVPayment::applicationReceipt() {
    std::string file = StoreReceipt::path();
    auto attributes = NSFileManager::attributesOfItemAtPath(file);
    // The size is taken from the file's attributes, so an oversized receipt is turned down before
    // it is loaded into memory.
    if (!attributes || attributes->size > static_cast<int64_t>(StoreReceipt::kLargestReceipt)) return std::nullopt;
    auto bytes = NSFileManager::contentsAtPath(file);
    if (!bytes) return std::nullopt;
    return Base64::encode(*bytes);
}

void ZUVPayment::startObservingPayments() {
    // This flag makes stopObserverPayment leave the observer in place after a purchase ends.
    observingSinceLaunch_ = true;
    SKPaymentQueue::defaultQueue()->addTransactionObserver(self());
}

void ZUVPayment::payInPurchase(const std::shared_ptr<ZUVRechargeListInfo>& product, Completion completion) {
    // Stored before the checks, since each early exit reports through paymentfailed, which calls
    // it.
    requestBlockEvent = std::move(completion);
    if (!product || NSNull_m::isNull(product->productIdentifier)) {
        ZUVProgressHUD::dismissProgress();
        ZUVProgressHUD::showErrorMessageWithStatus("数据异常");
        paymentfailed();
        return;
    }
    // Asked before the order request, so a device that may not pay creates no order on the server.
    if (!SKPaymentQueue::canMakePayments()) {
        ZUVProgressHUD::dismissProgress();
        ZUVProgressHUD::showErrorMessageWithStatus("购买功能不支持");
        paymentfailed();
        return;
    }
    ZUVProgressHUD::showProgressWithStatus(kOrderingText);
    // The amounts travel as text: biAmount 60 and money 6 give the subject "60Pivra币" and the
    // total "6.00".
    Json parameters = {{"payType", kAppStorePayType},
                       {"myuid", paymentUid()},
                       {"subject", fmt::format("{}Pivra币", product->biAmount)},
                       {"total_amount", fmt::format("{:.2f}", product->money)}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVPayment> weakSelf = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kOrderApiKey, parameters,
        [weakSelf, product](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto payment = weakSelf.lock();
            if (!payment) return;
            const Json& data = result ? result->dataOriginal() : Json();
            const Json& order = JsonValue::member(data, "out_trade_no");
            // A completed exchange is not enough: the server must also report success and give an
            // order id, because the verification sends that id back as out_trade_no.
            if (!exchanged || !result || !result->success || !data.is_object() || NSNull_m::isNull(order)) {
                ZUVProgressHUD::dismissProgress();
                ZUVProgressHUD::showErrorMessageWithStatus("订单生成失败");
                payment->paymentfailed();
                return;
            }
            auto purchase = ZUVProduct::create();
            purchase->transaction_id_server = JsonValue::stringValue(order);
            purchase->uid = paymentUid();
            purchase->money = product->money;
            purchase->product_id = product->productIdentifier;
            // The record's receipt is still empty here, which isPurchaseInProgress reads as a
            // purchase not yet paid.
            payment->infoPurchaseProduct = purchase;
            payment->requestProductData(product->productIdentifier);
        });
}

void ZUVPayment::requestProductData(const std::string& productIdentifier) {
    ZUVProgressHUD::dismissProgress();
    ZUVProgressHUD::showProgressWithStatus(kLookingUpText);
    // The observer is in place before the payment is added, so the updates for it have a receiver.
    SKPaymentQueue::defaultQueue()->addTransactionObserver(self());
    auto request = SKProductsRequest::create({NSNull_m::replaceNull(productIdentifier, "")});
    request->setDelegate(self());
    request->start();
}

void ZUVPayment::stopObserverPayment() {
    // Observed since launch: the queue's later updates (a purchase a killed
    // run left behind) must still arrive.
    if (observingSinceLaunch_) return;
    SKPaymentQueue::defaultQueue()->removeTransactionObserver(self());
}

void ZUVPayment::didReceiveResponse(SKProductsRequest&, const std::shared_ptr<SKProductsResponse>& response) {
    ZUVProgressHUD::dismissProgress();
    // Only one identifier was requested, so the first product is the answer; an empty list means
    // the store offered none for it.
    std::shared_ptr<SKProduct> product =
        response && !response->products.empty() ? response->products.front() : nullptr;
    // A price in another currency, such as USD, ends here like a missing product, before any
    // payment is queued.
    if (!product || product->priceLocale().currencyCode() != "CNY") {
        ZUVProgressHUD::showErrorMessageWithStatus("产品信息获取失败,稍后重试");
        paymentfailed();
        stopObserverPayment();
        return;
    }
    ZUVProgressHUD::showProgressWithStatus(kPayingText);
    SKPaymentQueue::defaultQueue()->addPayment(SKPayment::paymentWithProduct(*product));
}

void ZUVPayment::requestDidFinish(SKProductsRequest&) {}

void ZUVPayment::didFailWithError(SKProductsRequest&, const std::shared_ptr<NSError>& error) {
    ZUVProgressHUD::dismissProgress();
    // A cancellation differs only in its text; the callback hears a failure in both cases.
    ZUVProgressHUD::showErrorMessageWithStatus(error && error->code() == SKErrorPaymentCancelled ? "购买取消" : "购买失败");
    paymentfailed();
    stopObserverPayment();
}

// Tells the running purchase from others by its product id, as a store transaction does not carry
// the server's order id here. With "a" running, a transaction for "b" does not match. Once receipt
// text is filled in, a further transaction for "a" does not match either and is kept for
// resending.
bool ZUVPayment::isPurchaseInProgress(const SKPaymentTransaction& transaction) const {
    return infoPurchaseProduct && infoPurchaseProduct->receiptString.empty() &&
           infoPurchaseProduct->product_id == transaction.payment()->productIdentifier();
}

void ZUVPayment::updatedTransactions(SKPaymentQueue&,
                                     const std::vector<std::shared_ptr<SKPaymentTransaction>>& transactions) {
    if (transactions.empty()) {
        ZUVProgressHUD::dismissProgress();
        paymentfailed();
        return;
    }
    for (const auto& transaction : transactions) {
        // Worked out anew for each transaction, since completing one can fill in the receipt and
        // change the answer for the next.
        const bool ours = isPurchaseInProgress(*transaction);
        switch (transaction->transactionState()) {
            // StoreKit does not allow a transaction in this state to be finished; a later update
            // brings its outcome.
            case SKPaymentTransactionStatePurchasing: break;
            case SKPaymentTransactionStatePurchased: completeTransaction(transaction); break;
            case SKPaymentTransactionStateFailed:
                // One of an earlier run's: finished without a word.
                if (ours) {
                    ZUVProgressHUD::dismissProgress();
                    ZUVProgressHUD::showErrorMessageWithStatus("购买失败");
                    paymentfailed();
                }
                // Finished whether ours or not, because the store keeps delivering a transaction
                // until it is finished.
                failedTransaction(transaction);
                break;
            case SKPaymentTransactionStateRestored:
                if (ours) {
                    ZUVProgressHUD::dismissProgress();
                    ZUVProgressHUD::showErrorMessageWithStatus("该商品已经购买");
                }
                restoreTransaction(transaction);
                break;
            // Other states, such as deferred, stay unfinished so that a later update can still
            // settle them.
            default:
                if (ours) {
                    ZUVProgressHUD::dismissProgress();
                    ZUVProgressHUD::showErrorMessageWithStatus("购买异常,稍后重试");
                }
                break;
        }
    }
}

void ZUVPayment::completeTransaction(const std::shared_ptr<SKPaymentTransaction>& transaction) {
    // The running purchase has an order id and is verified at once; any other paid transaction is
    // saved first and left to the re-sender.
    if (isPurchaseInProgress(*transaction)) verifyPurchaseWithPaymentTransaction(transaction);
    else keepForResending(transaction);
}

void ZUVPayment::restoreTransaction(const std::shared_ptr<SKPaymentTransaction>& transaction) {
    SKPaymentQueue::defaultQueue()->finishTransaction(transaction);
}

void ZUVPayment::failedTransaction(const std::shared_ptr<SKPaymentTransaction>& transaction) {
    SKPaymentQueue::defaultQueue()->finishTransaction(transaction);
}

// No order id is known here, so transaction_id_server is not set and the store's transaction id
// has to tell these rows apart. The row is inserted before the transaction is finished, as the
// store will not deliver it again afterwards.
void ZUVPayment::keepForResending(const std::shared_ptr<SKPaymentTransaction>& transaction) {
    auto product = ZUVProduct::create();
    product->transaction_id_apple = transaction->transactionIdentifier();
    product->product_id = transaction->payment()->productIdentifier();
    product->uid = paymentUid();
    // Empty when unreadable now: the re-sender reads it again when it sends.
    product->receiptString = applicationReceipt().value_or("");
    ZUVDbPayProductItem::insertProduct(product);
    SKPaymentQueue::defaultQueue()->finishTransaction(transaction);
    // Checking first avoids creating the re-sender from here; without one, the row simply waits in
    // the table.
    if (SingletonRegistry::exists<ZUVPaymentFailedRepeat>())
        ZUVPaymentFailedRepeat::sharedFailedRepeat()->beginOneFailedRepeatRequest();
}

void ZUVPayment::verifyPurchaseWithPaymentTransaction(const std::shared_ptr<SKPaymentTransaction>& transaction) {
    auto receipt = applicationReceipt();
    // Used without a null check because completeTransaction comes here only after
    // isPurchaseInProgress has found a record.
    auto purchase = infoPurchaseProduct;
    purchase->transaction_id_apple = transaction->transactionIdentifier();
    purchase->receiptString = receipt.value_or("");
    // Saved before the store forgets the transaction and before anything is sent.
    ZUVDbPayProductItem::insertProduct(purchase);
    SKPaymentQueue::defaultQueue()->finishTransaction(transaction);

    Json parameters = {{"out_trade_no", NSNull_m::replaceNull(purchase->transaction_id_server, "")},
                       {"product_id", NSNull_m::replaceNull(purchase->product_id, "")},
                       {"myuid", paymentUid()}};
    // An unreadable receipt is left out of the request and saved as "", but the verification is
    // still sent.
    if (receipt) parameters["receipt"] = *receipt;
    AddLoginToken(parameters);
    std::weak_ptr<ZUVPayment> weakSelf = self();
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kVerifyApiKey, parameters,
        [weakSelf](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto payment = weakSelf.lock();
            // If this object is gone, nobody is told and the row stays in the table.
            if (!payment) return;
            ZUVProgressHUD::dismissProgress();
            if (exchanged && result && result->success) {
                payment->valifyPurchaseSuccess(result->dataOriginal());
                return;
            }
            // No usable reply says nothing about the payment, so the row is kept while the page
            // hears a failure.
            payment->valifyPurchaseFailed(std::nullopt);
            payment->paymentfailed();
        });
}

void ZUVPayment::valifyPurchaseSuccess(const Json& data) {
    // The request's success only means that a reply came; this verdict decides about the purchase.
    // Credited and Refused are final and delete the row.
    switch (ZUVPayVerdict::of(data)) {
        case ZUVPayVerdict::Kind::Credited: {
            auto response = ZUVPayResponse::create();
            // A copy, or an empty record when none is held, so the receiver gets a product that
            // does not depend on infoPurchaseProduct.
            response->product = infoPurchaseProduct ? infoPurchaseProduct->copy() : ZUVProduct::create();
            response->addCoins = JsonValue::integerValue(JsonValue::member(data, "addCoins"));
            response->rechargeMoney = JsonValue::doubleValue(JsonValue::member(data, "rechargeMoney"));
            // The balance and growth are new before anybody is told.
            ZUVPersonInfo::refreshMyselfInfo(data);
            // The ids come from infoPurchaseProduct, so the row has to go before the pointer is
            // cleared. The callback runs last, when both are done.
            ZUVDbPayProductItem::deleteProduct(infoPurchaseProduct);
            infoPurchaseProduct = nullptr;
            if (requestBlockEvent) requestBlockEvent(true, response);
            return;
        }
        case ZUVPayVerdict::Kind::Refused:
            // Deleted before valifyPurchaseFailed, which clears the pointer; a null record would
            // delete nothing and the re-sender would find the row again.
            ZUVDbPayProductItem::deleteProduct(infoPurchaseProduct);
            infoPurchaseProduct = nullptr;
            valifyPurchaseFailed(kRefusedText);
            paymentfailed();
            return;
        case ZUVPayVerdict::Kind::Open:
            // The row stays for the re-sender.
            valifyPurchaseFailed(kDelayText);
            paymentfailed();
            return;
    }
}

void ZUVPayment::valifyPurchaseFailed(const std::optional<std::string>& message) {
    // Ends the running purchase, so a later transaction for the same product counts as a foreign
    // one and is kept for resending.
    infoPurchaseProduct = nullptr;
    showErrorMsg(message.value_or(kNetworkText));
}

void ZUVPayment::paymentfailed() {
    // The callback may be empty, so a purchase can be started without one.
    if (requestBlockEvent) requestBlockEvent(false, nullptr);
}

void ZUVPayment::showErrorMsg(const std::string& message) {
    // Takes no callback for the button, so the purchase flow does not wait for the alert to be
    // closed.
    ZUVAlert::create("提示", message, {}, {"我知道了"})->show();
}
