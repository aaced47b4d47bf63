/*
 * Keeps the payment queue's transactions as a JSON file in the sandbox's library folder. save()
 * writes the whole list at once through serialise(), and load() reads it back through parse(),
 * which accepts the file as a whole or not at all. A file that is refused is moved out of the way,
 * so the queue starts empty while its content stays on disk for a look. Writer and reader share
 * their defaults: members left out on writing get the same values on reading.
 */
#include "StoreQueueFile.h"

#include <cmath>
#include <filesystem>

#include "Clock.h"
#include "Json.h"
#include "JsonParsing.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSFileManager.h"
#include "Sandbox.h"
#include "StoreCatalogue.h"
#include "StoreReceipt.h"

namespace {

// A flat document: anything deeper is not a queue file.
constexpr int kDeepestNesting = 4;

// False means the entry is unusable. An optional member that is absent or null succeeds and leaves
// *text as the caller set it.
bool textMember(const Json& entry, const char* key, bool required, std::string* text) {
    const Json& value = JsonValue::member(entry, key);
    if (value.is_null() && !required) return true;
    if (!value.is_string()) return false;
    *text = value.get<std::string>();
    return text->size() <= StoreReceipt::kLongestId;
}

bool integerMember(const Json& entry, const char* key, int64_t low, int64_t high, int64_t* number) {
    const Json& value = JsonValue::member(entry, key);
    // An absent member keeps the default already in *number: 1 for quantity, 0 for errorCode.
    if (value.is_null()) return true;
    if (!value.is_number_integer()) return false;
    *number = value.get<int64_t>();
    return *number >= low && *number <= high;
}

std::optional<StoredTransaction> transactionFrom(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    StoredTransaction transaction;
    const Json& state = JsonValue::member(entry, "state");
    // The type is tested first because get() throws on a value that is not a number. States 0 to 4
    // are accepted; a new state needs this bound raised, or files holding it will be taken as
    // damaged.
    if (!state.is_number_integer() || state.get<int64_t>() < 0 || state.get<int64_t>() > 4) return std::nullopt;
    transaction.state = state.get<int64_t>();
    if (!textMember(entry, "productIdentifier", true, &transaction.productIdentifier) ||
        !StoreCatalogue::isProductIdentifier(transaction.productIdentifier) ||
        !textMember(entry, "transactionIdentifier", false, &transaction.transactionIdentifier) ||
        !integerMember(entry, "quantity", 1, StoreQueueFile::kMostQuantity, &transaction.quantity) ||
        !integerMember(entry, "errorCode", INT32_MIN, INT32_MAX, &transaction.errorCode))
        return std::nullopt;
    const Json& date = JsonValue::member(entry, "date");
    // No date leaves 0, the same value that serialise() leaves out.
    if (!date.is_null()) {
        if (!date.is_number() || !std::isfinite(date.get<double>())) return std::nullopt;
        transaction.date = date.get<double>();
    }
    return transaction;
}

}  // namespace

namespace StoreQueueFile {

std::optional<std::vector<StoredTransaction>> parse(std::string_view text) {
    if (text.size() > kLargestFile) return std::nullopt;
    Json document = JsonParsing::parse(text, nullptr, kDeepestNesting);
    const Json& list = JsonValue::member(document, "transactions");
    if (!list.is_array() || list.size() > kMostTransactions) return std::nullopt;
    std::vector<StoredTransaction> transactions;
    for (const Json& entry : list) {
        auto transaction = transactionFrom(entry);
        // One bad entry refuses the list instead of being skipped. save() writes only the list it
        // is given, so a transaction dropped here would vanish from the file at the next save,
        // with nothing set aside.
        if (!transaction) return std::nullopt;
        transactions.push_back(std::move(*transaction));
    }
    return transactions;
}

std::string serialise(const std::vector<StoredTransaction>& transactions) {
    Json list = Json::array();
    for (const auto& transaction : transactions) {
        Json entry = {{"state", transaction.state},
                      {"productIdentifier", transaction.productIdentifier},
                      {"quantity", transaction.quantity}};
        // Empty ids, zero dates and zero error codes are left out, and StoredTransaction's
        // defaults restore them. A transaction with only state 0, a product and quantity 1 is
        // written with three members and reads back equal.
        if (!transaction.transactionIdentifier.empty())
            entry["transactionIdentifier"] = transaction.transactionIdentifier;
        if (transaction.date != 0) entry["date"] = transaction.date;
        if (transaction.errorCode != 0) entry["errorCode"] = transaction.errorCode;
        list.push_back(std::move(entry));
    }
    return Json{{"transactions", std::move(list)}}.dump(2);
}

std::string path() { return Sandbox::libraryPath() + "/StoreKit/queue.json"; }

std::vector<StoredTransaction> load() {
    std::string file = path();
    // No file is the ordinary state before the first save, so it is not logged and nothing is set
    // aside.
    if (!NSFileManager::fileExistsAtPath(file)) return {};
    auto attributes = NSFileManager::attributesOfItemAtPath(file);
    auto text = attributes && attributes->size <= static_cast<int64_t>(kLargestFile)
                    ? NSFileManager::stringContentsAtPath(file)
                    : std::nullopt;
    // A file that is too large or cannot be read gives no text and takes the same path as one that
    // does not parse.
    auto transactions = text ? parse(*text) : std::nullopt;
    if (transactions) return *transactions;
    // The time is cut to whole seconds: 1765000000.5 gives queue.json.damaged-1765000000.
    std::string aside = file + ".damaged-" + std::to_string(static_cast<int64_t>(Clock::wallTime()));
    bool moved = NSFileManager::moveItemAtPath(file, aside);
    Log::error("the payment queue's file {} does not read; {}", file, moved ? "set aside as " + aside : std::string("removed"));
    // When renaming fails the content is given up, so that the same file does not come up as
    // damaged at the next load.
    if (!moved) NSFileManager::removeItemAtPath(file);
    return {};
}

bool save(const std::vector<StoredTransaction>& transactions) {
    std::string file = path();
    // The folder may not exist before the first save. The result is not looked at, because a
    // missing folder shows up as a failed write just below.
    NSFileManager::createDirectoryAtPath(std::filesystem::path(file).parent_path().string(), true);
    if (NSFileManager::writeAtomically(file, serialise(transactions))) return true;
    Log::error("cannot write the payment queue's file {}", file);
    return false;
}

}  // namespace StoreQueueFile
