#include "DataCenter/FileService/ZUVFileService.h"

#include "Log.h"
#include "NSFileManager.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "Sandbox.h"

namespace {
std::string apiFailedPath() { return ZUVFileService::getDocumentPathWithFileName(ZUVFileService::kAPIFailedFileName); }
}  // namespace

std::string ZUVFileService::getDocumentPathWithFileName(const std::string& name) {
    return Sandbox::documentsPath() + "/" + name;
}

void ZUVFileService::saveNetFailedAPIInfo(const Json& info) {
    if (!info.is_object() || !NSKeyedArchiver::archiveRootObjectToFile(Value(info), apiFailedPath()))
        Log::warning("the failed-call counters could not be saved");
}

std::optional<Json> ZUVFileService::readNetFailAPIInfoFromFile() {
    if (!NSFileManager::fileExistsAtPath(apiFailedPath())) return std::nullopt;
    Value root = NSKeyedUnarchiver::unarchiveObjectWithFile(apiFailedPath());
    if (!root.isJson() || !root.json().is_object()) return std::nullopt;
    return root.json();
}

void ZUVFileService::clearApiNetFailedFile() {
    if (NSFileManager::fileExistsAtPath(apiFailedPath())) NSFileManager::removeItemAtPath(apiFailedPath());
}

bool ZUVFileService::existUnfectchAPIFailedFile() {
    auto info = readNetFailAPIInfoFromFile();
    return info && !info->empty();
}
