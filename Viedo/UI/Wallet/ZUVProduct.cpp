/*
 * Copies a purchase value by value, so later changes to either record leave the other as it was.
 */
#include "UI/Wallet/ZUVProduct.h"

std::shared_ptr<ZUVProduct> ZUVProduct::copy() const {
    auto record = create();
    record->transaction_id_apple = transaction_id_apple;
    record->transaction_id_server = transaction_id_server;
    record->product_id = product_id;
    record->money = money;
    record->uid = uid;
    record->receiptString = receiptString;
    return record;
}
