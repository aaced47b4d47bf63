/*
 * Answers the two people lists by scanning the catalogue afresh on each request instead of keeping
 * lists of its own. A list function filters the known uids by one direction of the follow
 * relation, and page() cuts out the asked range and renders each person for the viewer.
 */
#include "PersonListReplies.h"

#include "DevServerReplies.h"
#include "ReplyParameters.h"

namespace PersonListReplies {

namespace {

// Everybody the catalogue knows, in list order, for whom `test` holds.
template <typename Test>
std::vector<int64_t> peopleWhere(const Catalogue& catalogue, Test test) {
    std::vector<int64_t> uids;
    for (const CataloguePerson& person : catalogue.people())
        if (test(person.uid)) uids.push_back(person.uid);
    for (const auto& [uid, account] : catalogue.accounts())
        if (test(uid)) uids.push_back(uid);
    return uids;
}

// The range is cut from the uids before the records are looked up, so a uid without a person
// record shortens its page and leaves the offsets of later pages unchanged.
Json page(const ReplyContext& context, const std::vector<int64_t>& uids) {
    const CatalogueJson json = context.json();
    Json people = Json::array();
    for (int64_t uid : ReplyParameters::slice(uids, ReplyParameters::page(context.parameters)))
        if (const CataloguePerson* person = context.catalogue.person(uid)) people.push_back(json.person(*person));
    return DevServerReplies::success(std::move(people));
}

}  // namespace

std::vector<int64_t> fansOf(const Catalogue& catalogue, int64_t uid) {
    // follows(a, b) reads as "a follows b": the candidate comes first here and second in
    // followsOf.
    return peopleWhere(catalogue, [&](int64_t other) { return catalogue.follows(other, uid); });
}

std::vector<int64_t> followsOf(const Catalogue& catalogue, int64_t uid) {
    return peopleWhere(catalogue, [&](int64_t other) { return catalogue.follows(uid, other); });
}

Json fansListForUser(const ReplyContext& context) {
    return page(context, fansOf(context.catalogue, ReplyParameters::integer(context.parameters, "uid")));
}

Json followListForUser(const ReplyContext& context) {
    return page(context, followsOf(context.catalogue, ReplyParameters::integer(context.parameters, "uid")));
}

void registerReplies(ReplyTable& table) {
    table.add("GetFansListForUser", fansListForUser);
    table.add("GetFollowListForUser", followListForUser);
}

}  // namespace PersonListReplies
