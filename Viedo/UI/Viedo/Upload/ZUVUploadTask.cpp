/*
 * Keeps the upload state in plain members and announces changes of the uploading flag to its
 * observers.
 */
#include "UI/Viedo/Upload/ZUVUploadTask.h"

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "SingletonRegistry.h"

std::shared_ptr<ZUVUploadTask> ZUVUploadTask::sharedInstance() { return SingletonRegistry::shared<ZUVUploadTask>(); }

void ZUVUploadTask::setUploading(bool uploading) {
    const bool old = uploading_;
    uploading_ = uploading;
    // Sent after the store, so an observer reading uploading() gets the new value; setting an
    // equal value notifies too.
    didChangeValueForKey(kUploadingKey, Value(Json(old)), Value(Json(uploading)));
}

bool ZUVUploadTask::reupload() { return false; }

void ZUVUploadTask::removeLastUploadStates() {
    state_ = ZUVUploadStateIdle;
    progress_ = 0;
}

Value ZUVUploadTask::valueForKey(const std::string& key) const {
    if (key == kUploadingKey) return Value(Json(uploading_));
    return NSObject::valueForKey(key);
}
