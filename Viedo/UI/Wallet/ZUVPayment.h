#pragma once
// The coin purchase through the platform store: a signed order from the
// server ("GetSignedOrderInfo"), the store's product (priced in yuan only),
// the store payment, and the server's verification of the application
// receipt ("VerifyPayReceiptOfIAP"), whose verdict ends the purchase. The
// page that started it hears the outcome through its completion.
//
// No paid purchase is lost: a purchased transaction's receipt is saved as
// a pending row (ZUVDbPayProductItem) before the transaction is finished
// and before anything is sent, and only a final verdict removes the row;
// the re-sender (ZUVPaymentFailedRepeat) sends what is left. The payment
// queue is observed once, from the re-sender's creation at launch on, so a
// transaction a killed run left unfinished arrives at the next start; a
// purchased transaction that is not the purchase in progress is saved
// with the order id "" and left to the re-sender. Every transaction of an
// update is handled, in order. Receipts, order ids and tokens never reach
// the logs.
//
// One per process, never released. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Json.h"
#include "NSObject.h"
#include "SKPaymentQueue.h"
#include "SKProductsRequest.h"
#include "UI/Wallet/Model/ZUVRechargeListInfo.h"
#include "UI/Wallet/ZUVPayResponse.h"
#include "UI/Wallet/ZUVProduct.h"

class ZUVPayment : public NSObject, public SKProductsRequestDelegate, public SKPaymentTransactionObserver {
public:
    using Completion = std::function<void(bool success, const std::shared_ptr<ZUVPayResponse>& response)>;

    static constexpr const char* kOrderApiKey = "GetSignedOrderInfo";
    static constexpr const char* kVerifyApiKey = "VerifyPayReceiptOfIAP";
    static constexpr int64_t kAppStorePayType = 3;
    static constexpr const char* kOrderingText = " 订单生成中 ";
    static constexpr const char* kLookingUpText = " 产品信息获取中 ";
    static constexpr const char* kPayingText = "购买中";
    static constexpr const char* kDelayText =
        "充值成功后，Pivra币可能需要过几分钟到账，请稍后查询Pivra币余额。如有问题，请与我们联系。";
    static constexpr const char* kRefusedText = "支付失败！如有问题，请联系我们。";
    static constexpr const char* kNetworkText = "网络连接出错";

    static std::shared_ptr<ZUVPayment> sharedPayment();
    static std::shared_ptr<ZUVPayment> create() { return createObject<ZUVPayment>(); }

    // Starts a purchase of `product`; `completion` runs later on the main
    // thread, (true, response) once credited, (false, null) on any failure.
    void payInPurchase(const std::shared_ptr<ZUVRechargeListInfo>& product, Completion completion);
    // payInPurchase for a recharge page: the outcome goes to its
    // rechargeSuccessAppleId or rechargeFailAppleId while it is still there.
    template <class Page>
    void payInPurchaseForPage(const std::shared_ptr<ZUVRechargeListInfo>& product, const std::shared_ptr<Page>& page) {
        std::weak_ptr<Page> weakPage = page;
        payInPurchase(product, [weakPage](bool success, const std::shared_ptr<ZUVPayResponse>& response) {
            auto held = weakPage.lock();
            if (!held) return;
            if (success) {
                held->rechargeSuccessAppleId(response);
            } else {
                held->rechargeFailAppleId();
            }
        });
    }
    // Observes the payment queue from now on (once; the re-sender calls it
    // at launch).
    void startObservingPayments();

    // The application receipt in Base64 on one line; none when the file
    // cannot be read or is larger than any receipt.
    static std::optional<std::string> applicationReceipt();

    // The purchase in progress: made when the order arrives, cleared when
    // a verdict has been handled.
    std::shared_ptr<ZUVProduct> infoPurchaseProduct;
    // The completion of the latest payInPurchase; kept after it ran.
    Completion requestBlockEvent;

    // The steps, by name.
    void requestProductData(const std::string& productIdentifier);
    void stopObserverPayment();
    void completeTransaction(const std::shared_ptr<SKPaymentTransaction>& transaction);
    void restoreTransaction(const std::shared_ptr<SKPaymentTransaction>& transaction);
    void failedTransaction(const std::shared_ptr<SKPaymentTransaction>& transaction);
    void verifyPurchaseWithPaymentTransaction(const std::shared_ptr<SKPaymentTransaction>& transaction);
    void valifyPurchaseSuccess(const Json& data);
    void valifyPurchaseFailed(const std::optional<std::string>& message);
    void paymentfailed();
    static void showErrorMsg(const std::string& message);

    // The store's callbacks.
    void didReceiveResponse(SKProductsRequest& request, const std::shared_ptr<SKProductsResponse>& response) override;
    void requestDidFinish(SKProductsRequest& request) override;
    void didFailWithError(SKProductsRequest& request, const std::shared_ptr<NSError>& error) override;
    void updatedTransactions(SKPaymentQueue& queue,
                             const std::vector<std::shared_ptr<SKPaymentTransaction>>& transactions) override;

private:
    // Whether a transaction is the purchase in progress: same product, its
    // receipt not taken yet.
    bool isPurchaseInProgress(const SKPaymentTransaction& transaction) const;
    // A purchased transaction of no purchase in progress: saved with the
    // order id "", finished, and sent by the re-sender.
    void keepForResending(const std::shared_ptr<SKPaymentTransaction>& transaction);
    std::shared_ptr<ZUVPayment> self();

    bool observingSinceLaunch_ = false;
};
