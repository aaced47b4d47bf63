#pragma once
// A locale, named by its identifier ("zh_CN", "en_US"). The current locale
// is the device's; tests pin it so texts do not follow the machine.
#include <optional>
#include <string>

class NSLocale {
public:
    // Any identifier is accepted; parts ICU does not know fall back to the
    // language's (or the root locale's) conventions.
    static NSLocale localeWithLocaleIdentifier(std::string identifier) { return NSLocale(std::move(identifier)); }

    static NSLocale currentLocale();
    // Pins the device's locale; nullopt follows the host machine again.
    static void setCurrentLocale(std::optional<NSLocale> locale);

    const std::string& localeIdentifier() const { return identifier_; }
    // The ISO 4217 code of the locale's currency: the "currency" keyword
    // when the identifier names one ("zh_CN@currency=CNY"), else the
    // region's; empty when the locale has no region or currency.
    std::string currencyCode() const;

    bool operator==(const NSLocale&) const = default;

private:
    explicit NSLocale(std::string identifier) : identifier_(std::move(identifier)) {}

    std::string identifier_;
};
