#pragma once
// One coin purchase paid to the store and not yet credited by the server:
// the store transaction, the server order, the product, its price, the
// buyer and the receipt that proves the payment. Kept in the table of
// pending receipts until the server gives its final verdict.
#include <cstdint>
#include <memory>
#include <string>

#include "NSObject.h"

class ZUVProduct : public NSObject {
public:
    static std::shared_ptr<ZUVProduct> create() { return createObject<ZUVProduct>(); }

    // A new record with the same six values.
    std::shared_ptr<ZUVProduct> copy() const;

    std::string transaction_id_apple;   // the store's transaction id
    std::string transaction_id_server;  // the server's order id ("out_trade_no")
    std::string product_id;             // the store's product id
    double money = 0;                   // price in yuan
    int64_t uid = 0;                    // who ordered
    std::string receiptString;          // the application receipt, Base64
};
