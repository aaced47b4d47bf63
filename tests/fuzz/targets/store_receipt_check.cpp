// The server's check of an application receipt sent by a client: the
// input as the Base64 text of the request, and as the receipt's own bytes.
// Each gets a verdict (0, 21002 or 21003), never a crash; a receipt passes
// only when signed with the server's key, and what passes is within the
// limits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Base64.h"
#include "FuzzCheck.h"
#include "StoreOrders.h"
#include "StoreReceipt.h"

namespace {

constexpr const char* kKey = "fuzz-receipt-key";

void check(const Json& receipt) {
    std::vector<StoreReceiptEntry> entries;
    int64_t verdict = StoreOrders::checkReceipt(receipt, kKey, &entries);
    FUZZ_CHECK(verdict == 0 || verdict == 21002 || verdict == 21003, "a verdict that is none of the three");
    if (verdict != 0) return;
    FUZZ_CHECK(entries.size() <= StoreReceipt::kMostEntries, "too many purchases");
    for (const auto& entry : entries)
        FUZZ_CHECK(!entry.transactionId.empty() && entry.transactionId.size() <= StoreReceipt::kLongestId,
                   "a transaction id out of bounds");
    // What passed is what its signature covers.
    FUZZ_CHECK(StoreReceipt::read(StoreReceipt::signedText(entries, kKey), kKey).entries == entries,
               "a receipt that does not sign back to itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    check(Json(text));
    if (auto encoded = Base64::encode(std::vector<uint8_t>(data, data + size))) check(Json(*encoded));
    return 0;
}
