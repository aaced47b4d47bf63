#pragma once
// The receipt re-sender: every 120 s, and once at its creation, it sends
// the signed-in user's pending receipts (ZUVDbPayProductItem) to the server
// again, silently, so a purchase paid to the store is credited even when
// its own verification was cut off. A final verdict removes the row; a
// failed exchange keeps it for the next walk, without limit.
//
// One per process, created by the main tab bar; its timer never stops and
// sign-in is checked at every walk. Main thread only.
#include <memory>

#include "Json.h"
#include "NSObject.h"
#include "NSTimer.h"
#include "UI/Wallet/ZUVProduct.h"

class ZUVPaymentFailedRepeat : public NSObject {
public:
    static constexpr double kRepeatInterval = 120;
    static constexpr const char* kVerifyApiKey = "VerifyPayReceiptOfIAP";

    // Made on first use, which starts observing the payment queue, the timer
    // and the first walk.
    static std::shared_ptr<ZUVPaymentFailedRepeat> sharedFailedRepeat();
    static std::shared_ptr<ZUVPaymentFailedRepeat> create() { return createObject<ZUVPaymentFailedRepeat>(); }
    ~ZUVPaymentFailedRepeat() override;

    // A new repeating timer in place of any earlier one, fired at once.
    void addTimer();
    void removerTimer();
    // One walk over the pending rows: each is sent in turn until a row that
    // is being verified by the running purchase ends the walk. A row
    // without receipt takes the application receipt now (and waits when
    // there is none); one without order id goes with "" (the server then
    // credits the receipt's purchase of the product itself).
    void beginOneFailedRepeatRequest();
    // The server's verdict on a re-sent receipt (ZUVPayVerdict): credited
    // refreshes the user and removes the row, refused removes it, anything
    // else keeps it.
    void valifyPurchaseSuccess(const Json& data, const std::shared_ptr<ZUVProduct>& product);

    const std::shared_ptr<NSTimer>& timer() const { return timer_; }

private:
    void resend(const std::shared_ptr<ZUVProduct>& product);

    std::shared_ptr<NSTimer> timer_;
};
