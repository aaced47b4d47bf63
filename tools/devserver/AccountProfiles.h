#pragma once
// The app's accounts as the sign-ins and the token login answer them. An
// account is added to the catalogue when a reply first names it, with the
// profile that reply gave (the fixture's fields, a partner's own name and
// picture, a visitor's or a registered phone's own name); from then on every
// answer for it carries that profile as it stands (edits included), whatever
// the fixture says, so a token login after a restart shows the account the
// sign-in showed.
#include <cstdint>
#include <string>

#include "Catalogue.h"
#include "Json.h"
#include "MediaLinks.h"

namespace AccountProfiles {

inline constexpr int64_t kVisitorType = 7;
inline constexpr const char* kVisitorNick = "游客";
inline constexpr const char* kPhoneAccountNick = "用户";

// `data`: the account data of a sign-in or token-login reply, with its
// "uid" (0: nobody, left as it is). Answers it with the account's profile
// laid over: uid, type, nick, gender, head, sign, phone, VIP, counts and
// the coins ("biAmount"), those tipped ("rewardPrice") and the prize money
// won ("winMoney").
Json answered(Json data, Catalogue& catalogue, const MediaLinks& links);

// The profile an account opened by `data` starts with.
CataloguePerson opened(int64_t uid, const Json& data, const MediaLinks& links);

// A name of its own for an account without one: the kind's word and the
// last four digits of `digits` (the phone, or the account id).
std::string ownName(const char* word, const std::string& digits);

}  // namespace AccountProfiles
