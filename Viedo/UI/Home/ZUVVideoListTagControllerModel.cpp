/*
 * Passes each notification together with the model's own rows to ZUVVideoRowsSync and raises
 * needReloadData when that reports true; a false result leaves a flag raised earlier as it was.
 */
#include "UI/Home/ZUVVideoListTagControllerModel.h"

#include "UI/Home/Rows/ZUVVideoRowsSync.h"

void ZUVVideoListTagControllerModel::changeFavorStatusNumber(const NSNotification& notification) {
    if (ZUVVideoRowsSync::changeFavorStatusNumber(arrayItems, notification)) needReloadData = true;
}

void ZUVVideoListTagControllerModel::changeDiscussNumber(const NSNotification& notification) {
    if (ZUVVideoRowsSync::changeDiscussNumber(arrayItems, notification)) needReloadData = true;
}

void ZUVVideoListTagControllerModel::changeFollowStatusNotification(const NSNotification& notification) {
    if (ZUVVideoRowsSync::changeFollowStatusNotification(arrayItems, notification)) needReloadData = true;
}

void ZUVVideoListTagControllerModel::notification_ShareVideoSuccess(const NSNotification& notification,
                                                                    const std::function<void()>& completion) {
    // With no change reported, completion does not run; when it does run, needReloadData is
    // already set.
    if (!ZUVVideoRowsSync::shareVideoSuccess(arrayItems, notification, true)) return;
    needReloadData = true;
    if (completion) completion();
}
