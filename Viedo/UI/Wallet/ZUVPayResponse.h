#pragma once
// The outcome of a purchase the server credited: the purchase record, the
// money paid and the coins added, as the verification reply told them.
#include <cstdint>
#include <memory>

#include "NSObject.h"
#include "UI/Wallet/ZUVProduct.h"

class ZUVPayResponse : public NSObject {
public:
    static std::shared_ptr<ZUVPayResponse> create() { return createObject<ZUVPayResponse>(); }

    std::shared_ptr<ZUVProduct> product;
    double rechargeMoney = 0;  // yuan
    int64_t addCoins = 0;
};
