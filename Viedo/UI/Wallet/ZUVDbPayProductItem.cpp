/*
 * Saves, deletes and reads purchase records in one SQLite table through the shared prepared queue.
 * Insert and delete pass the ids through the same storedText, so a record finds its own row again.
 * Rows are written and read under the signed-in user's uid, while deletion goes by the two ids
 * alone.
 */
#include "UI/Wallet/ZUVDbPayProductItem.h"

#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "SQLiteDatabase.h"
#include "SQLiteDatabaseQueue.h"
#include "SQLiteResultSet.h"

namespace {

// Insert and select both take the uid from here; if they took it from different sources, saved
// rows would not be found again.
int64_t paySignedInUid() { return static_cast<int64_t>(ZUVDataManager::sharedDataManager()->userId()); }

// A text as the table keeps it: blank ones as "".
std::string storedText(const std::string& text) { return NSNull_m::replaceNull(text, ""); }

}  // namespace

void ZUVDbPayProductItem::insertProduct(const std::shared_ptr<ZUVProduct>& product) {
    if (!product) return;
    // The values are bound by position, so their order has to follow the column list.
    executeInTransaction(preparedQueue<ZUVDbPayProductItem>(),
                         "insert or replace into ZUVDbPayProductItem "
                         "(transaction_id_apple,transaction_id_server,money,product_id,uid,receiptString) "
                         "VALUES (?,?,?,?,?,?)",
                         {storedText(product->transaction_id_apple), storedText(product->transaction_id_server),
                          product->money, storedText(product->product_id), paySignedInUid(),
                          storedText(product->receiptString)});
}

bool ZUVDbPayProductItem::deleteProduct(const std::shared_ptr<ZUVProduct>& product) {
    if (!product) return true;
    // The row's whole key, written as insertProduct writes it: purchases
    // that reached the app outside a running purchase all have the order
    // id "", so the order id alone would take every one of them.
    return executeInTransaction(preparedQueue<ZUVDbPayProductItem>(),
                                "delete from ZUVDbPayProductItem WHERE transaction_id_apple = ? AND "
                                "transaction_id_server = ?",
                                {storedText(product->transaction_id_apple), storedText(product->transaction_id_server)});
}

std::vector<std::shared_ptr<ZUVProduct>> ZUVDbPayProductItem::itemFailedForRepeat() {
    std::vector<std::shared_ptr<ZUVProduct>> products;
    auto queue = preparedQueue<ZUVDbPayProductItem>();
    // No queue gives an empty list, which the caller cannot tell from having no pending rows.
    if (!queue) return products;
    int64_t uid = paySignedInUid();
    // Capturing by reference works because the block has finished before inDatabase returns.
    queue->inDatabase([&](SQLiteDatabase& database) {
        auto rows = database.executeQuery("select * from ZUVDbPayProductItem where uid = ?", {uid});
        // A query that gives no result set ends the loop at once.
        while (rows && rows->next()) {
            auto product = ZUVProduct::create();
            // A NULL column becomes "" or 0, so a row with gaps still yields a record.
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
