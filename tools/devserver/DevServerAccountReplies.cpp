// The account routes that need the server's own state beside the
// catalogue: the sign-out, which hands the device a fresh visitor account,
// and the profile picture upload.
#include <httplib.h>

#include "DevServer.h"
#include "DevServerReplies.h"
#include "FixtureStore.h"
#include "JsonValue.h"
#include "UpgradeOffer.h"
#include "UserCenterReplies.h"

namespace {

Json notSignedIn() { return {{"errcode", UserCenterReplies::kNotSignedIn}, {"errmsg", "请先登录"}, {"data", nullptr}}; }

}  // namespace

Json DevServer::launchConfiguration(const Json& reply) const {
    Json configuration =
        UpgradeOffer::applied(JsonValue::member(reply, "data"), fixtures_->withWebSiteBase(options_.upgradeOffer));
    if (configuration.is_object()) configuration["cosUpload"] = options_.publishing.cosUpload ? 1 : 0;
    return configuration;
}

Json DevServer::logout(const Json& parameters, double now) {
    const std::string token = JsonValue::stringValue(JsonValue::member(parameters, "token"));
    if (token.empty() || !tokenSessions_.knows(token)) return notSignedIn();
    tokenSessions_.revoke(token);
    Json fixture = fixtures_->reply("LoginByToken");
    // A new visitor account; the app keeps no token for it and is given
    // one at its next launch.
    Json data = tokenSessions_.login("", launchConfiguration(fixture), now);
    if (data.is_object()) data.erase("token");
    return withAccount(DevServerReplies::success(std::move(data)));
}

Json DevServer::changeAvatar(const httplib::Request& request) {
    auto field = [&](const char* name) -> std::string {
        auto found = request.files.find(name);
        return found == request.files.end() ? std::string() : found->second.content;
    };
    const int64_t account = tokenSessions_.accountOf(field("token"));
    if (account == 0) return notSignedIn();
    auto name = uploadedPictures_.keep("a-" + std::to_string(account), field("img"));
    if (!name) return {{"errcode", -8}, {"errmsg", "上传文件出错"}, {"data", nullptr}};
    const std::string url = webSiteBase() + "/media/upload/" + *name;
    const bool known = withCatalogue([&](Catalogue& catalogue) {
        CataloguePerson* person = catalogue.person(account);
        if (person) person->head = url;
        return person != nullptr;
    });
    if (!known) return notSignedIn();
    return DevServerReplies::success({{"url", url}});
}
