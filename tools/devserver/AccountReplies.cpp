/*
 * Applies two edits, a nickname and a gender, to the viewer's own record in the catalogue. Each
 * handler finds the account first, then checks its parameter, and only then writes, so a refused
 * edit leaves the record as it was. The reply is built from the record after the write and so
 * carries the new value.
 */
#include "AccountReplies.h"

#include <string>

#include "DevServerReplies.h"
#include "JsonValue.h"
#include "LivePartnerSignIn.h"
#include "ReplyParameters.h"
#include "UTF16.h"

namespace {

bool nickTaken(const Catalogue& catalogue, int64_t owner, const std::string& nick) {
    for (const auto& person : catalogue.people())
        if (person.nick == nick) return true;
    // The owner's own entry is passed over, so its present name does not count against it here.
    for (const auto& [uid, account] : catalogue.accounts())
        if (uid != owner && account.nick == nick) return true;
    return false;
}

Json changeNick(const ReplyContext& context) {
    CataloguePerson* account = context.catalogue.person(context.viewer);
    if (context.viewer == 0 || !account) return DevServerReplies::refusal(AccountReplies::kNotSignedIn, "请先登录");
    const std::string nick = JsonValue::stringValue(JsonValue::member(context.parameters, "nick"));
    // A name of nothing but spaces is refused like an empty one. Twenty units pass and twenty-one
    // do not.
    if (nick.find_first_not_of(' ') == std::string::npos || UTF16::length(nick) > AccountReplies::kLongestNick)
        return DevServerReplies::refusal(AccountReplies::kNickRefused, "昵称不可用");
    // A taken name is a successful reply with flag 1, not an errcode.
    if (nickTaken(context.catalogue, context.viewer, nick))
        return DevServerReplies::success({{"flag", 1}});
    account->nick = nick;
    return DevServerReplies::success({{"flag", 0}, {"yzb_login_sign", LivePartnerSignIn::signedUser(context, *account)}});
}

Json setGender(const ReplyContext& context) {
    CataloguePerson* account = context.catalogue.person(context.viewer);
    if (context.viewer == 0 || !account) return DevServerReplies::refusal(AccountReplies::kNotSignedIn, "请先登录");
    const int64_t gender = ReplyParameters::integer(context.parameters, "gender");
    if (gender != 1 && gender != 2) return DevServerReplies::refusal(AccountReplies::kGenderRefused, "性别不对");
    account->gender = gender;
    return DevServerReplies::success({{"yzb_login_sign", LivePartnerSignIn::signedUser(context, *account)}});
}

}  // namespace

namespace AccountReplies {

void registerReplies(ReplyTable& table) {
    table.add("ChangeUserNick", changeNick);
    table.add("UserSetGender", setGender);
}

}  // namespace AccountReplies
