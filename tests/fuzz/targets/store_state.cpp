// The store stand-in's files as a person or a crash may have left them:
// the payment queue's file reads as a list within the limits that writes
// back and reads again unchanged, or as nothing; the product catalogue
// gives only usable products, each id once.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "StoreCatalogue.h"
#include "StoreQueueFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    if (auto transactions = StoreQueueFile::parse(text)) {
        FUZZ_CHECK(transactions->size() <= StoreQueueFile::kMostTransactions, "too many transactions");
        for (const auto& transaction : *transactions) {
            FUZZ_CHECK(transaction.state >= 0 && transaction.state <= 4, "a state out of range");
            FUZZ_CHECK(StoreCatalogue::isProductIdentifier(transaction.productIdentifier), "an unfit product id");
            FUZZ_CHECK(transaction.quantity >= 1 && transaction.quantity <= StoreQueueFile::kMostQuantity,
                       "a quantity out of range");
            FUZZ_CHECK(std::isfinite(transaction.date), "a date that is no number");
        }
        auto again = StoreQueueFile::parse(StoreQueueFile::serialise(*transactions));
        FUZZ_CHECK(again && *again == *transactions, "a queue file that reads back otherwise than it was written");
    }
    auto products = StoreCatalogue::parse(text);
    FUZZ_CHECK(products.size() <= StoreCatalogue::kMostProducts, "too many products");
    std::set<std::string> identifiers;
    for (const auto& product : products) {
        FUZZ_CHECK(StoreCatalogue::isProductIdentifier(product.productIdentifier), "an unfit product id");
        FUZZ_CHECK(identifiers.insert(product.productIdentifier).second, "a product twice");
        FUZZ_CHECK(product.price >= 0 && product.price <= StoreCatalogue::kHighestPrice, "a price out of range");
        FUZZ_CHECK(product.coins >= 1 && product.coins <= StoreCatalogue::kMostCoins, "coins out of range");
        FUZZ_CHECK(product.currency.size() == 3, "a currency that is no code");
    }
    return 0;
}
