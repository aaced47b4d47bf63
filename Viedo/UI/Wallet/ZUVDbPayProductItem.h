#pragma once
// The pending receipts: table ZUVDbPayProductItem of the app's database,
// one row per purchase paid to the store whose receipt the server has not
// given a final verdict on yet (primary key: store transaction id and
// server order id). Class operations only; each runs synchronously on the
// database queue and may be called from any thread. While the database
// cannot be opened nothing is stored and nothing is found.
#include <memory>
#include <vector>

#include "DataCenter/DB/ZUVBaseDAO.h"
#include "UI/Wallet/ZUVProduct.h"

class ZUVDbPayProductItem : public ZUVBaseDAO {
public:
    // Stores the record for the signed-in user (not the record's own uid);
    // a row with the same pair of ids is replaced. Blank texts are stored
    // as "". Null stores nothing.
    static void insertProduct(const std::shared_ptr<ZUVProduct>& product);
    // Deletes the record's own row: its store transaction id and server
    // order id together. Answers whether the statement ran (not whether a
    // row went); null answers true.
    static bool deleteProduct(const std::shared_ptr<ZUVProduct>& product);
    // The signed-in user's rows, in table order.
    static std::vector<std::shared_ptr<ZUVProduct>> itemFailedForRepeat();
};
