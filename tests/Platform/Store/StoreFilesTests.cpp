/*
 * Feeds sound and damaged text to the readers of the product catalogue, the signed receipt and the
 * queue file. They treat bad input differently: the catalogue drops the bad product and keeps the
 * others, the receipt gives a verdict on the whole text, and the queue file is refused entirely if
 * one transaction is wrong. The stored receipt is also damaged on disk, to see that later
 * purchases can still be added.
 */
#include <gtest/gtest.h>

#include "NSBundle.h"
#include "Sandbox.h"
#include "StoreCatalogue.h"
#include "StoreQueueFile.h"
#include "StoreReceipt.h"
#include "StoreTest.h"

namespace {

using StoreFilesTest = StoreTest;

TEST_F(StoreFilesTest, TheCatalogueKeepsOnlyUsableProducts) {
    auto products = StoreCatalogue::load();
    ASSERT_EQ(products.size(), 3u);
    EXPECT_EQ(products[1].productIdentifier, "test.coins.300");
    // The yuan products give no money of their own, so it is taken from the price: 30 for a price
    // of 30. The dollar product states 6, which is used in place of its price of 0.99.
    EXPECT_EQ(products[1].money, 30);
    EXPECT_EQ(products[2].currency, "USD");
    EXPECT_EQ(products[2].money, 6);

    // Ten items go in and two come out, the first "ok" and "usd". The others fall to a repeated
    // identifier, a space in the identifier, a price given as text, a negative price, a lower-case
    // currency, zero coins, or not being an object at all.
    auto parsed = StoreCatalogue::parse(R"({"products": [
        {"productIdentifier": "ok", "price": 1, "currency": "CNY", "coins": 10},
        {"productIdentifier": "ok", "price": 2, "currency": "CNY", "coins": 20},
        {"productIdentifier": "bad id", "price": 1, "currency": "CNY", "coins": 10},
        {"productIdentifier": "text.price", "price": "6", "currency": "CNY", "coins": 10},
        {"productIdentifier": "neg", "price": -1, "currency": "CNY", "coins": 10},
        {"productIdentifier": "cur", "price": 1, "currency": "cny", "coins": 10},
        {"productIdentifier": "nocoins", "price": 1, "currency": "CNY", "coins": 0},
        {"productIdentifier": "usd", "price": 1, "currency": "USD", "coins": 5}, 7, null]})");
    ASSERT_EQ(parsed.size(), 2u);
    // 10 and not 20 shows that the first product with a given identifier wins. Its title falls
    // back to the identifier because none was given.
    EXPECT_EQ(parsed[0].coins, 10);
    EXPECT_EQ(parsed[0].title, "ok");
    EXPECT_FALSE(parsed[1].money) << "a dollar product without money is not the server's";
    for (const char* damaged : {"", "{", "[]", R"({"products": {}})", R"({"products": [[[[[[]]]]]]})"})
        EXPECT_TRUE(StoreCatalogue::parse(damaged).empty()) << damaged;
    EXPECT_TRUE(StoreCatalogue::parse(std::string(StoreCatalogue::kLargestFile + 1, ' ')).empty());

    setSetting(SettingsKey::storeCatalogue, sandboxHome() + "/missing.json");
    // A catalogue file that does not exist reads as an empty list and not as a failure.
    EXPECT_TRUE(StoreCatalogue::load().empty());
}

TEST_F(StoreFilesTest, AReceiptReadsOnlyUnderItsKeyAndUntouched) {
    std::vector<StoreReceiptEntry> entries{{"1000000000000001", "test.coins.60", 1765000000000},
                                           {"1000000000000002", "test.coins.300", 1765000001000}};
    std::string text = StoreReceipt::signedText(entries, kReceiptKey);
    auto good = StoreReceipt::read(text, kReceiptKey);
    EXPECT_EQ(good.verdict, StoreReceipt::Verdict::Valid);
    EXPECT_EQ(good.entries, entries);

    EXPECT_EQ(StoreReceipt::read(text, "another key").verdict, StoreReceipt::Verdict::BadSignature);
    EXPECT_EQ(StoreReceipt::read(text, "").verdict, StoreReceipt::Verdict::BadSignature);
    EXPECT_TRUE(StoreReceipt::signedText(entries, "").empty());
    Json forged = Json::parse(text);
    // The first entry now names a dearer product under the old signature, which must no longer
    // match.
    forged["in_app"][0]["product_id"] = "test.coins.300";
    EXPECT_EQ(StoreReceipt::read(forged.dump(), kReceiptKey).verdict, StoreReceipt::Verdict::BadSignature);
    Json unsigned_ = Json::parse(text);
    unsigned_.erase("signature");
    // A missing signature makes the text malformed. BadSignature is kept for text of the right
    // shape whose signature does not fit.
    EXPECT_EQ(StoreReceipt::read(unsigned_.dump(), kReceiptKey).verdict, StoreReceipt::Verdict::Malformed);
    for (const char* malformed : {"", "null", "{\"in_app\": 5, \"signature\": \"\"}",
                                  "{\"in_app\": [{\"transaction_id\": 5}], \"signature\": \"ab\"}",
                                  "{\"in_app\": [[[[[[]]]]]], \"signature\": \"ab\"}"})
        EXPECT_EQ(StoreReceipt::read(malformed, kReceiptKey).verdict, StoreReceipt::Verdict::Malformed) << malformed;
}

TEST_F(StoreFilesTest, TheStoredReceiptGrowsWithEachPurchaseAndStartsAnewWhenDamaged) {
    EXPECT_EQ(StoreReceipt::path(), Sandbox::libraryPath() + "/StoreKit/receipt");
    EXPECT_TRUE(StoreReceipt::storedEntries().empty());
    ASSERT_TRUE(StoreReceipt::appendToStoredReceipt({"1", "test.coins.60", 5}));
    ASSERT_TRUE(StoreReceipt::appendToStoredReceipt({"2", "test.coins.60", 6}));
    EXPECT_EQ(StoreReceipt::storedEntries().size(), 2u);
    // This overwrites a receipt of two entries with JSON that breaks off midway.
    ASSERT_TRUE(NSFileManager::writeAtomically(StoreReceipt::path(), std::string("{\"in_app\": [")));
    EXPECT_TRUE(StoreReceipt::storedEntries().empty());
    ASSERT_TRUE(StoreReceipt::appendToStoredReceipt({"3", "test.coins.60", 7}));
    // Only the new purchase is listed. The two earlier ones cannot be recovered, but the damage
    // does not prevent new entries from being stored.
    EXPECT_EQ(StoreReceipt::storedEntries(), (std::vector<StoreReceiptEntry>{{"3", "test.coins.60", 7}}));
}

TEST_F(StoreFilesTest, TheQueueFileReadsBackWhatWasWrittenAndRefusesTheRest) {
    // The rows differ in state, quantity, identifier, date and error code, and the quarter second
    // in the first date shows that fractions survive being written as text.
    std::vector<StoredTransaction> transactions{{1, "test.coins.60", 1, "1000000000000001", 1765000000.25, 0},
                                                {2, "test.coins.300", 2, "", 0, 2},
                                                {4, "test.coins.60", 1, "", 0, 0}};
    EXPECT_EQ(StoreQueueFile::parse(StoreQueueFile::serialise(transactions)), transactions);
    // One bad transaction refuses the whole text: a missing product, a state or date of the wrong
    // type, a quantity of 1000, or an identifier with a path in it. The result is no value at all
    // and not an empty list, so a caller can tell damage from a queue with nothing in it.
    for (const char* damaged :
         {"", "[]", R"({"transactions": {}})", R"({"transactions": [{"state": 1}]})",
          R"({"transactions": [{"state": "1", "productIdentifier": "a"}]})",
          R"({"transactions": [{"state": 1, "productIdentifier": "a", "quantity": 1000}]})",
          R"({"transactions": [{"state": 1, "productIdentifier": "../x"}]})",
          R"({"transactions": [{"state": 1, "productIdentifier": "a", "date": "today"}]})"})
        EXPECT_FALSE(StoreQueueFile::parse(damaged)) << damaged;
}

}  // namespace
