/*
 * Turns the catalogue file named in the settings into a list of checked products. load() finds the
 * file through path(), tests its size and passes the text to parse(), which builds each entry with
 * productFrom and keeps the usable ones. Nothing is cached, so each load() reads the file again
 * and sees edits. Problems with the file end in an empty list and a logged warning, not in an
 * error for the caller.
 */
#include "StoreCatalogue.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <set>

#include "BuildPaths.h"
#include "JsonParsing.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSFileManager.h"
#include "StoreSettings.h"

namespace {

constexpr std::size_t kLongestIdentifier = 100;

std::optional<std::string> shortText(const Json& value) {
    if (!value.is_string()) return std::nullopt;
    const auto& text = value.get_ref<const std::string&>();
    // size() counts bytes, so text outside ASCII reaches the limit with fewer characters: at three
    // UTF-8 bytes each, 66 Chinese characters fit into 200.
    if (text.size() > StoreCatalogue::kLongestText) return std::nullopt;
    return text;
}

std::optional<double> amount(const Json& value) {
    if (!value.is_number()) return std::nullopt;
    double number = value.get<double>();
    // Both ends are allowed: 0 is a valid amount and so is kHighestPrice itself.
    if (!std::isfinite(number) || number < 0 || number > StoreCatalogue::kHighestPrice) return std::nullopt;
    return number;
}

bool isCurrencyCode(const std::string& text) {
    return text.size() == 3 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return c >= 'A' && c <= 'Z'; });
}

std::optional<StoreCatalogueProduct> productFrom(const Json& entry) {
    if (!entry.is_object()) return std::nullopt;
    StoreCatalogueProduct product;
    auto identifier = shortText(JsonValue::member(entry, "productIdentifier"));
    if (!identifier || !StoreCatalogue::isProductIdentifier(*identifier)) return std::nullopt;
    product.productIdentifier = *identifier;
    // A missing, overlong or non-text title does not cost the entry its place; the product id is
    // shown instead.
    product.title = shortText(JsonValue::member(entry, "title")).value_or(product.productIdentifier);
    auto price = amount(JsonValue::member(entry, "price"));
    auto currency = shortText(JsonValue::member(entry, "currency"));
    const Json& coins = JsonValue::member(entry, "coins");
    // Unlike the title, these have no fallback. Coins must be a JSON integer, so 60 passes while
    // 60.0 and "60" drop the entry.
    if (!price || !currency || !isCurrencyCode(*currency) || !coins.is_number_integer()) return std::nullopt;
    product.price = *price;
    product.currency = *currency;
    product.coins = coins.get<int64_t>();
    if (product.coins < 1 || product.coins > StoreCatalogue::kMostCoins) return std::nullopt;
    // A money value that amount() refuses counts as left out. Price 6 in CNY without money gives
    // money 6; price 6 in USD leaves it empty, as no conversion is made.
    product.money = amount(JsonValue::member(entry, "money"));
    if (!product.money && product.currency == "CNY") product.money = product.price;
    return product;
}

}  // namespace

namespace StoreCatalogue {

bool isProductIdentifier(std::string_view text) {
    return !text.empty() && text.size() <= kLongestIdentifier && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '.' || c == '_' || c == '-';
    });
}

std::vector<StoreCatalogueProduct> parse(std::string_view text) {
    std::vector<StoreCatalogueProduct> products;
    if (text.size() > kLargestFile) return products;
    Json catalogue = JsonParsing::parse(text);
    const Json& list = JsonValue::member(catalogue, "products");
    if (!list.is_array()) return products;
    std::set<std::string> seen;
    for (const Json& entry : list) {
        // The limit counts products kept, not entries read, so unusable and repeated entries do
        // not use it up.
        if (products.size() == kMostProducts) break;
        auto product = productFrom(entry);
        // The first usable entry of an id wins. An unusable one never reaches the set, so a later
        // good entry with the same id still counts.
        if (product && seen.insert(product->productIdentifier).second) products.push_back(std::move(*product));
    }
    return products;
}

std::string path() {
    std::string setting = Settings::sharedSettings()->stringForKey(SettingsKey::storeCatalogue);
    if (setting.empty()) return "";
    std::filesystem::path file(setting);
    // An absolute path is used as it stands.
    if (file.is_relative()) file = std::filesystem::path(BuildPaths::sourceDir()) / file;
    return file.string();
}

std::vector<StoreCatalogueProduct> load() {
    std::string file = path();
    if (file.empty()) {
        Log::warning("the store sells nothing: no storeCatalogue in the settings");
        return {};
    }
    auto attributes = NSFileManager::attributesOfItemAtPath(file);
    // The size is tested before reading, so an oversized file is not loaded into memory.
    if (!attributes || attributes->size > static_cast<int64_t>(kLargestFile)) {
        Log::warning("the store catalogue {} is missing or too large", file);
        return {};
    }
    auto text = NSFileManager::stringContentsAtPath(file);
    auto products = text ? parse(*text) : std::vector<StoreCatalogueProduct>();
    if (products.empty()) Log::warning("the store catalogue {} lists no usable product", file);
    return products;
}

}  // namespace StoreCatalogue
