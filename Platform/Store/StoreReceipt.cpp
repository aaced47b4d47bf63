/*
 * Keeps the purchases as a signed JSON receipt at the bundle's receipt path. signedText() writes
 * the entries with an HMAC-SHA256 over their list, and read() computes it again and gives out
 * entries only when it matches. appendToStoredReceipt() reads the stored entries, adds one and
 * signs the whole list anew, so the key in the settings must stay the same between writing and
 * reading. With a changed key, earlier receipts read as having a bad signature.
 */
#include "StoreReceipt.h"

#include <filesystem>

#include "Digest.h"
#include "Json.h"
#include "JsonParsing.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSBundle.h"
#include "NSFileManager.h"
#include "StoreSettings.h"

namespace {

// These member names are part of the signed text and are the ones entryFrom looks up, so the two
// must change together.
Json listOf(const std::vector<StoreReceiptEntry>& entries) {
    Json list = Json::array();
    for (const auto& entry : entries)
        list.push_back({{"transaction_id", entry.transactionId},
                        {"product_id", entry.productId},
                        {"purchase_date_ms", entry.purchaseDateMs}});
    return list;
}

// The text the signature covers.
std::string signedPart(const Json& list) { return Json{{"in_app", list}}.dump(); }

// An empty id is refused as well as one over the limit; *text is written only on success.
bool idText(const Json& value, std::string* text) {
    if (!value.is_string()) return false;
    const auto& id = value.get_ref<const std::string&>();
    if (id.empty() || id.size() > StoreReceipt::kLongestId) return false;
    *text = id;
    return true;
}

// On false the entry may be partly filled, for example with a transaction id but no product id.
// read() then drops it with the rest.
bool entryFrom(const Json& value, StoreReceiptEntry* entry) {
    if (!value.is_object()) return false;
    const Json& date = JsonValue::member(value, "purchase_date_ms");
    if (!date.is_number_integer() || !idText(JsonValue::member(value, "transaction_id"), &entry->transactionId) ||
        !idText(JsonValue::member(value, "product_id"), &entry->productId))
        return false;
    entry->purchaseDateMs = date.get<int64_t>();
    return true;
}

}  // namespace

namespace StoreReceipt {

std::string signedText(const std::vector<StoreReceiptEntry>& entries, std::string_view key) {
    if (key.empty()) return "";
    Json list = listOf(entries);
    // The signature must be computed before the next line, which moves the list away.
    std::string signature = Digest::hmacSha256Hex(key, signedPart(list));
    return Json{{"in_app", std::move(list)}, {"signature", signature}}.dump();
}

Reading read(std::string_view text, std::string_view key) {
    Reading reading;
    if (text.size() > kLargestReceipt) return reading;
    Json document = JsonParsing::parse(text, nullptr, kDeepestNesting);
    const Json& list = JsonValue::member(document, "in_app");
    const Json& signature = JsonValue::member(document, "signature");
    if (!list.is_array() || list.size() > kMostEntries || !signature.is_string()) return reading;
    std::vector<StoreReceiptEntry> entries;
    entries.reserve(list.size());
    for (const Json& value : list) {
        StoreReceiptEntry entry;
        // One unusable entry ends the reading before the signature is looked at, so the verdict
        // stays the one a new Reading starts with.
        if (!entryFrom(value, &entry)) return reading;
        entries.push_back(std::move(entry));
    }
    // The list is signed as parsed, not as rebuilt entries, so an extra member that entryFrom
    // ignores still changes the signature. Spaces and line breaks in the file do not, because
    // dump() writes the list in compact form again. Without a key the verdict is BadSignature.
    if (key.empty() || !Digest::equalDigests(Digest::hmacSha256Hex(key, signedPart(list)),
                                             signature.get_ref<const std::string&>())) {
        reading.verdict = Verdict::BadSignature;
        return reading;
    }
    reading.verdict = Verdict::Valid;
    // Set only here, which lets storedEntries() return the entries for other verdicts too: they
    // are empty.
    reading.entries = std::move(entries);
    return reading;
}

std::string path() { return NSBundle::mainBundle()->appStoreReceiptURL().path(); }

std::vector<StoreReceiptEntry> storedEntries() {
    std::string file = path();
    // No receipt yet is not worth a warning; one that is present but too large or unreadable gets
    // it below.
    if (!NSFileManager::fileExistsAtPath(file)) return {};
    auto attributes = NSFileManager::attributesOfItemAtPath(file);
    auto text = attributes && attributes->size <= static_cast<int64_t>(kLargestReceipt)
                    ? NSFileManager::stringContentsAtPath(file)
                    : std::nullopt;
    Reading reading = text ? read(*text, Settings::sharedSettings()->secret(SettingsKey::storeReceiptKey)) : Reading();
    if (reading.verdict != Verdict::Valid) Log::warning("the stored application receipt is not valid; it starts anew");
    return reading.entries;
}

bool appendToStoredReceipt(const StoreReceiptEntry& entry) {
    std::string key = Settings::sharedSettings()->secret(SettingsKey::storeReceiptKey);
    // Without a key signedText() would give an empty text, and writing that would replace the
    // receipt.
    if (key.empty()) return false;
    // If the stored receipt was not valid this is empty, and the write below replaces the file
    // with one holding just the new entry.
    auto entries = storedEntries();
    // A full receipt loses its first entry, the one added earliest. Going over the limit instead
    // would make read() refuse the whole receipt.
    if (entries.size() >= kMostEntries) entries.erase(entries.begin());
    entries.push_back(entry);
    std::string file = path();
    NSFileManager::createDirectoryAtPath(std::filesystem::path(file).parent_path().string(), true);
    if (!NSFileManager::writeAtomically(file, signedText(entries, key))) {
        Log::error("cannot write the application receipt {}", file);
        return false;
    }
    return true;
}

}  // namespace StoreReceipt
