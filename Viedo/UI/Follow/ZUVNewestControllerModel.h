#pragma once
// The suggested users page's list and flags, and the rules that keep its
// records in step with follows, shares and sign-outs made elsewhere. The
// page runs the rules on the main queue, where pages are appended and the
// list replaced, so they never see the list change under them.
#include <memory>
#include <vector>

#include "NSNotificationCenter.h"
#include "NSObject.h"

class ZUVNewestPersonInfo;

class ZUVNewestControllerModel : public NSObject {
public:
    static std::shared_ptr<ZUVNewestControllerModel> create() { return createObject<ZUVNewestControllerModel>(); }

    // In the order of the replies; a fresh first page replaces it whole.
    std::vector<std::shared_ptr<ZUVNewestPersonInfo>> arrayItems;
    // A page was answered with errcode 0 (since the last sign-in while the
    // page was hidden).
    bool hasLoadInfo = false;
    // A notification changed records the table has not redrawn since.
    bool needReloadData = false;

    // A follow ("KeyInfo_Uid" above 0, "KeyInfo_IsFollow" true) marks every
    // record of that person not yet followed as followed here; unfollows
    // change nothing.
    void changeFollowStatusNotification(const NSNotification& notification);
    // "vid" above 0: the first video with the id, person by person, gets
    // one more share.
    void notification_ShareVideoSuccess(const NSNotification& notification);
    // Videos bought by the signed-out user count as paid again.
    void notification_logout_resetPrice();
};
