#pragma once
// A tap on a live anchor of a search: signed out, the sign-in pop-up; else
// the anchor's room is looked up and entered with the route "A25:<row+501>",
// or refused; a readable answer for the same anchor also sets the row's
// live state and redraws that row.
#include <memory>

#include "NSIndexPath.h"
#include "UITableView.h"

class UIViewController;
class ZUVLiveFollowsInfo;

namespace ZUVSearchRoomVisit {

inline constexpr const char* kPageCode = "A25";
inline constexpr int64_t kRowCodeBase = 501;

void visit(const std::shared_ptr<ZUVLiveFollowsInfo>& anchor, const std::shared_ptr<UITableView>& table,
           NSIndexPath indexPath, const std::shared_ptr<UIViewController>& page);

}  // namespace ZUVSearchRoomVisit
