#pragma once
// The settings of the store stand-in (see Settings.h for where they come
// from): the JSON catalogue of the products it sells (a relative path is
// taken from the source folder), the key that signs the application's
// receipt (a secret: never logged), whether payments are allowed on this
// device (on when missing), and whether a payment goes through without its
// confirmation sheet (headless runs).
#include "Settings.h"

namespace SettingsKey {
inline constexpr const char* storeCatalogue = "storeCatalogue";
inline constexpr const char* storeReceiptKey = "storeReceiptKey";
inline constexpr const char* storeCanMakePayments = "storeCanMakePayments";
inline constexpr const char* storeAutoConfirm = "storeAutoConfirm";
}  // namespace SettingsKey
