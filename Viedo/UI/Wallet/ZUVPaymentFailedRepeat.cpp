/*
 * Works through the pending receipt rows on a repeating timer and sends each for verification
 * until a verdict settles it. Making the shared instance starts the payment queue's observer and
 * then the timer, whose first firing makes the first walk. A walk passes rows to resend, and a
 * successful reply goes on to valifyPurchaseSuccess, which deletes the row or leaves it. No retry
 * state is kept besides the rows, so a failed exchange needs no handling of its own.
 */
#include "UI/Wallet/ZUVPaymentFailedRepeat.h"

#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/RequestFunctions.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "JsonValue.h"
#include "SingletonRegistry.h"
#include "UI/Wallet/ZUVDbPayProductItem.h"
#include "UI/Wallet/ZUVPayVerdict.h"
#include "UI/Wallet/ZUVPayment.h"

std::shared_ptr<ZUVPaymentFailedRepeat> ZUVPaymentFailedRepeat::sharedFailedRepeat() {
    bool made = false;
    auto repeat = SingletonRegistry::shared<ZUVPaymentFailedRepeat>([&made] {
        made = true;
        return create();
    });
    // Started once made, outside the registry's lock: the first walk reads
    // the database, whose own locks must not nest inside the registry's.
    if (made) {
        // From now on the payment queue's transactions reach the purchase,
        // those a killed run left unfinished first.
        ZUVPayment::sharedPayment()->startObservingPayments();
        repeat->addTimer();
    }
    return repeat;
}

ZUVPaymentFailedRepeat::~ZUVPaymentFailedRepeat() {
    if (timer_) timer_->invalidate();
}

void ZUVPaymentFailedRepeat::addTimer() {
    // Dropping the earlier timer first keeps a repeated call from leaving two timers walking the
    // same rows.
    removerTimer();
    // The re-sender owns the timer, so a strong capture in the timer's block would make a cycle
    // and the destructor would not run.
    std::weak_ptr<ZUVPaymentFailedRepeat> weakSelf =
        std::static_pointer_cast<ZUVPaymentFailedRepeat>(shared_from_this());
    timer_ = NSTimer::scheduledTimerWithTimeInterval(
        kRepeatInterval,
        [weakSelf](const std::shared_ptr<NSTimer>&) {
            if (auto self = weakSelf.lock()) self->beginOneFailedRepeatRequest();
        },
        true);
    // A repeating timer waits one full interval before it first fires; without this call the first
    // walk would come 120 s late.
    timer_->fire();
}

void ZUVPaymentFailedRepeat::removerTimer() {
    if (!timer_) return;
    timer_->invalidate();
    timer_ = nullptr;
}

void ZUVPaymentFailedRepeat::beginOneFailedRepeatRequest() {
    if (!ZUVLoginToken::getLoginState() || ZUVDataManager::sharedDataManager()->userId() == 0) return;
    auto purchasing = ZUVPayment::sharedPayment()->infoPurchaseProduct;
    for (const auto& product : ZUVDbPayProductItem::itemFailedForRepeat()) {
        // The running purchase verifies this receipt itself.
        if (purchasing && purchasing->transaction_id_server == product->transaction_id_server) return;
        // A row saved while the receipt could not be read takes it now; a
        // paid purchase is never dropped unsent.
        if (NSNull_m::isNull(product->receiptString)) {
            auto receipt = ZUVPayment::applicationReceipt();
            // A row still without a receipt is skipped rather than ending the walk, so it does not
            // hold up the rows after it.
            if (!receipt || receipt->empty()) continue;
            product->receiptString = *receipt;
        }
        resend(product);
    }
}

void ZUVPaymentFailedRepeat::resend(const std::shared_ptr<ZUVProduct>& product) {
    auto myself = ZUVPersonInfo::getMyself();
    Json parameters = {{"out_trade_no", NSNull_m::replaceNull(product->transaction_id_server, "")},
                       {"product_id", NSNull_m::replaceNull(product->product_id, "")},
                       {"receipt", product->receiptString},
                       {"myuid", myself ? myself->uid : 0}};
    AddLoginToken(parameters);
    std::weak_ptr<ZUVPaymentFailedRepeat> weakSelf =
        std::static_pointer_cast<ZUVPaymentFailedRepeat>(shared_from_this());
    // The completion keeps the product, so the verdict is applied to the very record that was
    // sent.
    ZUVDataManager::sharedDataManager()->getDataFromKey(
        kVerifyApiKey, parameters,
        [weakSelf, product](bool exchanged, const std::shared_ptr<ZUVResult>& result, const std::shared_ptr<NSError>&) {
            auto self = weakSelf.lock();
            // A failed exchange or an unsuccessful result is no verdict, so the row must not be
            // touched here.
            if (!self || !exchanged || !result || !result->success) return;
            self->valifyPurchaseSuccess(result->dataOriginal(), product);
        });
}

void ZUVPaymentFailedRepeat::valifyPurchaseSuccess(const Json& data, const std::shared_ptr<ZUVProduct>& product) {
    switch (ZUVPayVerdict::of(data)) {
        case ZUVPayVerdict::Kind::Credited:
            ZUVPersonInfo::refreshMyselfInfo(data);
            ZUVDbPayProductItem::deleteProduct(product);
            break;
        case ZUVPayVerdict::Kind::Refused: ZUVDbPayProductItem::deleteProduct(product); break;
        case ZUVPayVerdict::Kind::Open: break;
    }
}
