#pragma once
// The live partner's signed user data of an account, as the partner's
// server would sign it for the app: "YzbLoginSign" answers it, and every
// profile change hands it out afresh ("yzb_login_sign"). Signed with the
// settings' livePartnerSignKey, which the partner's kit checks.
#include "Json.h"
#include "ReplyTable.h"

struct CataloguePerson;

namespace LivePartnerSignIn {

inline constexpr int64_t kNotSignedIn = -7;

Json signedUser(const ReplyContext& context, const CataloguePerson& account);

void registerReplies(ReplyTable& table);

}  // namespace LivePartnerSignIn
