#pragma once
// One file to put into the cloud storage: the signature the API server
// issued for it, the local file, and where it goes (bucket, directory,
// object name). Each task has a number of its own (taskId), unique in the
// process, by which the client's reports name it. Kept in keyed archives
// with the upload drafts, so it is registered by name
// (registerCloudStorageClasses).
#include <cstdint>
#include <memory>
#include <string>

#include "NSCoding.h"
#include "NSObject.h"

class CloudStoragePutTask : public NSObject, public NSCoding {
public:
    static std::shared_ptr<CloudStoragePutTask> create() { return createObject<CloudStoragePutTask>(); }
    bool init() override;

    // Issued by the API server for exactly this bucket, directory, name and
    // size; never written to a log.
    std::string sign;
    std::string filePath;
    std::string fileName;  // the object's name in the storage
    std::string bucket;
    std::string directory;  // may be empty; "/" separates its levels
    // The storage keeps an existing object of that name rather than
    // overwriting it (the put then fails).
    bool insertOnly = false;

    int64_t taskId() const { return taskId_; }

    // Keys "sign", "filePath", "fileName", "bucket", "directory",
    // "insertOnly", "taskId". A task read back keeps its number, and tasks
    // made afterwards in this process are numbered past it.
    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(NSCoder& coder) override;

private:
    int64_t taskId_ = 0;
};
