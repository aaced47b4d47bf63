#pragma once
// The application's receipt: the store's signed list of every purchase the
// app made, kept in the file NSBundle::appStoreReceiptURL() names. The
// store stand-in writes it after each purchase; the service's server reads
// it (sent in Base64) to learn what was paid. The document:
//   {"in_app": [{"transaction_id": "…", "product_id": "…",
//                "purchase_date_ms": 1765000000000}, …],
//    "signature": "<HMAC-SHA256 over the text of {"in_app": [...]}>"}
// The signature covers the list as written by this code's JSON output, so
// a reader checks exactly the entries it goes on to use. The key is the
// setting storeReceiptKey on both sides.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct StoreReceiptEntry {
    std::string transactionId;
    std::string productId;
    int64_t purchaseDateMs = 0;

    bool operator==(const StoreReceiptEntry&) const = default;
};

namespace StoreReceipt {

inline constexpr std::size_t kLargestReceipt = 4u << 20;
inline constexpr std::size_t kMostEntries = 10000;
inline constexpr std::size_t kLongestId = 100;
// A receipt is a flat document: anything deeper is not one.
inline constexpr int kDeepestNesting = 4;

enum class Verdict { Valid, Malformed, BadSignature };

struct Reading {
    Verdict verdict = Verdict::Malformed;
    std::vector<StoreReceiptEntry> entries;  // only when valid
};

// The signed document of `entries`; empty when `key` is.
std::string signedText(const std::vector<StoreReceiptEntry>& entries, std::string_view key);
// Reads and checks a document under `key` (an empty key accepts nothing).
Reading read(std::string_view text, std::string_view key);

// The file's path (NSBundle::appStoreReceiptURL()).
std::string path();
// The entries of the receipt file if it is there and signed with the key
// of the settings; empty otherwise.
std::vector<StoreReceiptEntry> storedEntries();
// Adds one purchase to the receipt file (an atomic rewrite); false, logged,
// when there is no key or the file cannot be written.
bool appendToStoredReceipt(const StoreReceiptEntry& entry);

}  // namespace StoreReceipt
