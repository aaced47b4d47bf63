#pragma once
// The coin purchase through the platform store. The purchase flow comes
// with the wallet screens; for now only what the receipt re-sender reads is
// here: the purchase in progress, which stays empty until purchases can be
// made. Main thread only.
#include <memory>

#include "NSObject.h"
#include "UI/Wallet/ZUVProduct.h"

class ZUVPayment : public NSObject {
public:
    static std::shared_ptr<ZUVPayment> sharedPayment();
    static std::shared_ptr<ZUVPayment> create() { return createObject<ZUVPayment>(); }

    // The purchase whose receipt is being verified by the purchase itself.
    std::shared_ptr<ZUVProduct> infoPurchaseProduct;
};
