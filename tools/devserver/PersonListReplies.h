#pragma once
// A person's fans ("GetFansListForUser") and the people a person follows
// ("GetFollowListForUser"): "uid", paged by "from" and "cnt". Both come
// from the catalogue's follows, so they agree with what "FollowUser" and
// "UnFollowUser" changed: the catalogue's people in their order, then the
// app's accounts by uid. Each entry is the person record with the relation
// the asking viewer has to that person.
#include <cstdint>
#include <vector>

#include "ReplyTable.h"

namespace PersonListReplies {

// The uids, in the order the lists give them.
std::vector<int64_t> fansOf(const Catalogue& catalogue, int64_t uid);
std::vector<int64_t> followsOf(const Catalogue& catalogue, int64_t uid);

Json fansListForUser(const ReplyContext& context);
Json followListForUser(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace PersonListReplies
