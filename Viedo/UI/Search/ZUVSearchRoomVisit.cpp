#include "UI/Search/ZUVSearchRoomVisit.h"

#include "App/Ads/ZUVLiveRoomLookup.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "UI/Live/Model/ZUVLiveFollowsInfo.h"
#include "UINavigationController.h"
#include "UIViewController.h"

namespace ZUVSearchRoomVisit {

void visit(const std::shared_ptr<ZUVLiveFollowsInfo>& anchor, const std::shared_ptr<UITableView>& table,
           NSIndexPath indexPath, const std::shared_ptr<UIViewController>& page) {
    if (!anchor) return;
    if (!ZUVLoginToken::getLoginState()) {
        ZUVLoginRegisterView::show();
        return;
    }
    std::weak_ptr<UIViewController> weakPage = page;
    std::weak_ptr<UITableView> weakTable = table;
    const std::string route = std::string(kPageCode) + ":" + std::to_string(indexPath.row + kRowCodeBase);
    ZUVLiveRoomLookup::lookUp(
        anchor->memberid,
        [weakPage]() -> std::shared_ptr<UINavigationController> {
            auto shown = weakPage.lock();
            return shown ? shown->navigationController() : nullptr;
        },
        route,
        [anchor, weakTable, indexPath](const Json& room, int64_t status) {
            if (!ZUVLiveRoomLookup::sameMember(room, anchor->memberid)) return;
            // A status beyond 32 bits is no live state.
            anchor->statusLive = status == static_cast<int32_t>(status) ? static_cast<int32_t>(status) : 0;
            if (auto shown = weakTable.lock())
                shown->reloadRowsAtIndexPaths({indexPath}, UITableViewRowAnimationNone);
        });
}

}  // namespace ZUVSearchRoomVisit
