#include "UI/Wallet/ZUVDbPayProductItem.h"

#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"

namespace {

int64_t paySignedInUid() { return static_cast<int64_t>(ZUVDataManager::sharedDataManager()->userId()); }

}  // namespace

void ZUVDbPayProductItem::insertProduct(const std::shared_ptr<ZUVProduct>& product) {
    if (!product) return;
    executeInTransaction(preparedQueue<ZUVDbPayProductItem>(),
                         "insert or replace into ZUVDbPayProductItem "
                         "(transaction_id_apple,transaction_id_server,money,product_id,uid,receiptString) "
                         "VALUES (?,?,?,?,?,?)",
                         {NSNull_m::replaceNull(product->transaction_id_apple, ""), NSNull_m::replaceNull(product->transaction_id_server, ""),
                          product->money, NSNull_m::replaceNull(product->product_id, ""), paySignedInUid(),
                          NSNull_m::replaceNull(product->receiptString, "")});
}

bool ZUVDbPayProductItem::deleteProduct(const std::shared_ptr<ZUVProduct>& product) {
    if (!product) return true;
    auto queue = preparedQueue<ZUVDbPayProductItem>();
    if (!queue) return false;
    bool executed = false;
    queue->inTransaction([&](SQLiteDatabase& database, bool&) {
        executed = database.executeUpdate("delete from ZUVDbPayProductItem WHERE transaction_id_server = ?",
                                          {product->transaction_id_server});
        if (!executed)
            executed = database.executeUpdate("delete from ZUVDbPayProductItem WHERE transaction_id_apple = ?",
                                              {product->transaction_id_apple});
    });
    return executed;
}

std::vector<std::shared_ptr<ZUVProduct>> ZUVDbPayProductItem::itemFailedForRepeat() {
    std::vector<std::shared_ptr<ZUVProduct>> products;
    auto queue = preparedQueue<ZUVDbPayProductItem>();
    if (!queue) return products;
    int64_t uid = paySignedInUid();
    queue->inDatabase([&](SQLiteDatabase& database) {
        auto rows = database.executeQuery("select * from ZUVDbPayProductItem where uid = ?", {uid});
        while (rows && rows->next()) {
            auto product = ZUVProduct::create();
            product->transaction_id_apple = rows->textForColumn("transaction_id_apple").value_or("");
            product->transaction_id_server = rows->textForColumn("transaction_id_server").value_or("");
            product->product_id = rows->textForColumn("product_id").value_or("");
            product->receiptString = rows->textForColumn("receiptString").value_or("");
            product->uid = rows->int64ForColumn("uid").value_or(0);
            product->money = rows->doubleForColumn("money").value_or(0);
            products.push_back(product);
        }
    });
    return products;
}
