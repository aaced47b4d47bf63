#pragma once
// The dynamics page's rows and flags, and the notification rules that keep
// its video records in step with other screens. The rules run on the main
// queue, where pages are appended, rows removed and the list emptied, so
// they never see the list change under them. Main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Json.h"
#include "NSNotificationCenter.h"
#include "NSObject.h"
#include "Value.h"

class ZUVDynamicControllerModel : public NSObject {
public:
    static std::shared_ptr<ZUVDynamicControllerModel> create() { return createObject<ZUVDynamicControllerModel>(); }

    // Videos (ZUVViedoInfo) and ads (ZUVAdInfo) in display order.
    Value::List arrayItems;
    // A first page was answered since the page was made or the user last
    // signed in or out.
    bool hasLoadInfo = false;
    // A notification changed a record since the list last reloaded.
    bool needReloadData = false;

    // The video rows, ads left out: the next page's "from".
    int64_t videoCount() const;
    // The time of the last video row in whole seconds (0 without one): the
    // next page's "lastVideoTime".
    int64_t lastVideoTime() const;
    // The time of the first video row, if it has one.
    std::optional<double> firstVideoTime() const;
    // Removes the first video with the id; answers whether one went.
    bool removeVideo(int64_t vid);

    // A reply's "dynamics": a count of 0 up to 2^64 - 1; anything else
    // (negative, not a whole number, text, too big) counts as none.
    static uint64_t dynamicsCount(const Json& reply);

    void changeFavorStatusNumber(const NSNotification& notification);
    void changeDiscussNumber(const NSNotification& notification);
    void changeFollowStatusNotification(const NSNotification& notification);
    // Every video with the id gets one more share; for each changed row
    // `completion` runs (needReloadData set) so the page can show it.
    void notification_ShareVideoSuccess(const NSNotification& notification, const std::function<void()>& completion);
};
