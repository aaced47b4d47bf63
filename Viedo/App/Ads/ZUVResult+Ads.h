#pragma once
// The feed ads of API replies and how they are placed among a page's
// videos.
//
// Reading: the ad list of the ad-list keys (data.adlist.v, the transform
// "changeAdInfoListFromData"), and the "adInfo" array beside a page of
// videos (top level) or inside its data. Each read makes new records; an
// element that is no object is skipped.
//
// Mixing, for rows: after each video, the first ad of the pool with the
// list's area, anchored to that video (y == vid) and not closed by the user;
// each ad is placed once. For the two-column category grid: the same
// without the closed-ad table, each placed ad's picture measured, then every
// unplaced ad of the area anchored at 0 put at the front, each before the
// previous (so they stand in reverse order).
//
// The mixing may run off the main queue on snapshots of the lists: it only
// reads the videos, and writes only the ad records it is given (close flags,
// picture size), which must be fresh from the reply, not yet on a screen.
// The closed-ad look-ups go through the database queue; the grid's
// measuring may wait on the network.
#include <cstdint>
#include <optional>

#include "DataCenter/Network/ZUVResult.h"
#include "Value.h"

namespace ZUVResult_Ads {

// data = the records of data.adlist.v; data is left as it was when any of
// those is missing or of another type.
void changeAdInfoListFromData(ZUVResult& result);
// The records of the reply's top-level "adInfo" array; nothing when the
// reply is no object or has no such array.
std::optional<Value::List> getDataForAdinfo(const ZUVResult& result);
// The same from the "adInfo" array inside the reply's "data" object.
std::optional<Value::List> getDataForAdinfo_fromData(const ZUVResult& result);

// Rows: the videos with ads of `source` placed after them.
Value::List getDataForAdinfoFromListSource(const Value::List& videos, uint64_t area, const Value::List& source);
// Rows, with the reply's top-level ads.
Value::List getDataForAdinfoFromList(const ZUVResult& result, const Value::List& videos, uint64_t area);
// The two-column grid, with the reply's top-level ads.
Value::List getAdinfoVideoTypeFromList(const ZUVResult& result, const Value::List& videos, uint64_t area);

// Registers the three reads above as transforms under their names; the
// last two set data to their records (or leave it) when a key names them.
void registerAdResultTransforms();

}  // namespace ZUVResult_Ads
