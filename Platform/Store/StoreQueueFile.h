#pragma once
// The payment queue's unfinished transactions on disk,
// Library/StoreKit/queue.json:
//   {"transactions": [{"state": 1, "productIdentifier": "…", "quantity": 1,
//                      "transactionIdentifier": "…", "date": 1765000000.5,
//                      "errorCode": 0}, …]}
// written atomically before observers hear of a change, so a process that
// ends between a payment and its finish finds the transaction again. A
// purchasing entry with a transaction id was being charged: the receipt
// tells whether it was. The
// file may have been damaged or edited: it is read with limits, and one
// that does not read is set aside (renamed with the time) and logged.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct StoredTransaction {
    int64_t state = 0;  // SKPaymentTransactionState
    std::string productIdentifier;
    int64_t quantity = 1;
    std::string transactionIdentifier;  // empty until the charge begins
    double date = 0;  // of the charge, seconds since 1970
    int64_t errorCode = 0;  // of a failed one (SKErrorDomain)

    bool operator==(const StoredTransaction&) const = default;
};

namespace StoreQueueFile {

inline constexpr std::size_t kLargestFile = 1u << 20;
inline constexpr std::size_t kMostTransactions = 1000;
inline constexpr int64_t kMostQuantity = 10;

// Nullopt when the text is no queue file (not JSON, wrong types, over the
// limits); an entry that is not usable makes the whole file damaged.
std::optional<std::vector<StoredTransaction>> parse(std::string_view text);
std::string serialise(const std::vector<StoredTransaction>& transactions);

std::string path();
// The stored transactions: none when there is no file; none, with the
// file set aside, when it is damaged.
std::vector<StoredTransaction> load();
// False, logged, when the file cannot be written.
bool save(const std::vector<StoredTransaction>& transactions);

}  // namespace StoreQueueFile
