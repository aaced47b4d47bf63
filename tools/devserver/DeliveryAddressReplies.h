#pragma once
// The delivery address of an account ("ChangeUserAddress"): kept in the
// catalogue, so it survives a restart, and carried by the account's own
// details and sign-in replies.
#include <cstdint>

#include "Catalogue.h"
#include "Json.h"
#include "ReplyTable.h"

namespace DeliveryAddressReplies {

inline constexpr int64_t kNotSignedIn = -7;
// A text longer than kLongestText.
inline constexpr int64_t kRefused = -2;
// UTF-16 units, as the app counts characters.
inline constexpr std::size_t kLongestText = 1000;

void registerReplies(ReplyTable& table);

// Sets "address", "linkMan" and "linkPhone" of an account's own data to
// what it saved (empty texts before its first save).
void addTo(Json& data, const Catalogue& catalogue, int64_t uid);

}  // namespace DeliveryAddressReplies
