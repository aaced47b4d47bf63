#include "LivePartnerSignIn.h"

#include <string>

#include "Catalogue.h"
#include "DevServerReplies.h"
#include "LivePartnerSettings.h"
#include "LivePartnerUser.h"

namespace LivePartnerSignIn {

Json signedUser(const ReplyContext& context, const CataloguePerson& account) {
    LivePartnerUser user{"dev-live-" + std::to_string(account.uid), context.json().head(account.uid),
                         std::to_string(account.gender), "", account.nick, ""};
    user.sign = user.signWith(Settings::sharedSettings()->secret(SettingsKey::livePartnerSignKey));
    return user.toJson();
}

namespace {

Json loginSign(const ReplyContext& context) {
    const CataloguePerson* account = context.viewer ? context.catalogue.person(context.viewer) : nullptr;
    if (!account) return DevServerReplies::refusal(kNotSignedIn, "请先登录");
    return DevServerReplies::success(signedUser(context, *account));
}

}  // namespace

void registerReplies(ReplyTable& table) { table.add("YzbLoginSign", loginSign); }

}  // namespace LivePartnerSignIn
