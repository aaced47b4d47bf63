#pragma once
// Edits of the signed-in account's profile, kept with the account so the
// sign-ins and the token login answer them from then on: the nickname
// ("ChangeUserNick", "nick"; "flag" 1 when somebody else has it) and the
// gender ("UserSetGender", "gender" 1 or 2). Both answer the live partner's
// sign-in data for the changed profile ("yzb_login_sign").
#include <cstdint>

#include "ReplyTable.h"

namespace AccountReplies {

inline constexpr int64_t kNotSignedIn = -7;
// A nickname the service does not take (empty, or longer than it keeps).
inline constexpr int64_t kNickRefused = -13;
inline constexpr int64_t kGenderRefused = -2;
// Characters of a nickname, as the service counts them (UTF-16).
inline constexpr std::size_t kLongestNick = 20;

void registerReplies(ReplyTable& table);

}  // namespace AccountReplies
