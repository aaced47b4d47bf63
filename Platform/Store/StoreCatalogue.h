#pragma once
// The products the store stand-in sells, from a JSON file named by the
// setting storeCatalogue:
//   {"products": [{"productIdentifier": "…", "title": "…", "price": 6,
//                  "currency": "CNY", "coins": 60, "money": 6}, …]}
// "price" and "currency" are what the store charges; "coins" and "money"
// (yuan; the price when left out and the currency is CNY) are what the
// service's server credits and lists for the product. The file comes from
// outside the program: it is read with limits, an entry that is not usable
// is left out, and a damaged file lists nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct StoreCatalogueProduct {
    std::string productIdentifier;
    std::string title;
    double price = 0;
    std::string currency;  // three capital letters
    int64_t coins = 0;
    std::optional<double> money;  // none: the server does not sell it
};

namespace StoreCatalogue {

inline constexpr std::size_t kLargestFile = 256 * 1024;
inline constexpr std::size_t kMostProducts = 200;
inline constexpr std::size_t kLongestText = 200;
inline constexpr double kHighestPrice = 1e6;
inline constexpr int64_t kMostCoins = 1'000'000'000;

// The usable products of a catalogue text, in file order, each id once.
std::vector<StoreCatalogueProduct> parse(std::string_view text);
// Whether a text is fit to be a product id: 1 to 100 letters, digits,
// '.', '_' and '-'.
bool isProductIdentifier(std::string_view text);
// The catalogue the settings name; empty (logged) when there is none or it
// cannot be read.
std::vector<StoreCatalogueProduct> load();
// The file the settings name, a relative path taken from the source
// folder; empty when the setting is missing.
std::string path();

}  // namespace StoreCatalogue
