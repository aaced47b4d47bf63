#pragma once
// The tag list's rows and flags, and the notification rules that keep its
// video records in step with other screens. Main thread.
#include <functional>
#include <memory>

#include "NSNotificationCenter.h"
#include "NSObject.h"
#include "Value.h"

class ZUVVideoListTagControllerModel : public NSObject {
public:
    static std::shared_ptr<ZUVVideoListTagControllerModel> create() {
        return createObject<ZUVVideoListTagControllerModel>();
    }

    // Videos and ads in display order; empty until the first page arrives.
    Value::List arrayItems;
    // A page has loaded successfully.
    bool hasLoadInfo = false;
    // A notification changed a record; the table reloads at the next appearance.
    bool needReloadData = false;

    void changeFavorStatusNumber(const NSNotification& notification);
    void changeDiscussNumber(const NSNotification& notification);
    void changeFollowStatusNotification(const NSNotification& notification);
    // Every video with the id gets one more share; `completion` runs after
    // a change (with needReloadData set) so the page can show it at once.
    void notification_ShareVideoSuccess(const NSNotification& notification, const std::function<void()>& completion);
};
