#pragma once
// The store's error domain and the codes its errors carry.
#include <cstdint>

inline constexpr const char* SKErrorDomain = "SKErrorDomain";
enum SKErrorCode : int64_t {
    SKErrorUnknown = 0,
    SKErrorClientInvalid = 1,
    SKErrorPaymentCancelled = 2,
    SKErrorPaymentInvalid = 3,
    SKErrorPaymentNotAllowed = 4,
    SKErrorStoreProductNotAvailable = 5,
};
