/*
 * Lists the catalogue's categories and answers a user's choice of them with the ones the catalogue
 * knows.
 */
#include "InterestReplies.h"

#include <vector>

#include "DevServerReplies.h"
#include "ReplyParameters.h"

namespace InterestReplies {

Json videoTypes(const ReplyContext& context) {
    CatalogueJson json = context.json();
    Json categories = Json::array();
    for (const auto& category : context.catalogue.categories()) categories.push_back(json.category(category));
    return DevServerReplies::success(std::move(categories));
}

Json likeVideoType(const ReplyContext& context) {
    // Checked before the ids are read, so a visitor gets this error whatever was chosen.
    if (context.viewer == 0) return {{"errcode", kNotSignedIn}, {"errmsg", "请先登录"}, {"data", Json::object()}};
    std::vector<int64_t> liked;
    // Unknown ids are dropped without failing the request: [5,999] with only 5 known answers [5].
    // The error below comes only when nothing is left.
    for (int64_t vtid : ReplyParameters::ids(context.parameters, "vtids"))
        if (context.catalogue.category(vtid)) liked.push_back(vtid);
    if (liked.empty()) return {{"errcode", kUnknownCategory}, {"errmsg", "没有可选的分类"}, {"data", Json::object()}};
    return DevServerReplies::success({{"vtids", liked}});
}

void registerReplies(ReplyTable& table) {
    table.add("GetVideoTypes", videoTypes);
    table.add("LikeVideoType", likeVideoType);
}

}  // namespace InterestReplies
