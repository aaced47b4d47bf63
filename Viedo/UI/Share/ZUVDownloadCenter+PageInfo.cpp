// The page-visit record "pageInfo" in Documents/download: page name -> the
// app version in which the page's tip was dismissed. Read with a size
// limit; anything but a dictionary counts as no record, and a dismissal
// replaces the file atomically.
#include <filesystem>
#include <system_error>

#include "DataCenter/Helpers/NSString+Extension.h"
#include "JsonValue.h"
#include "Log.h"
#include "NSFileManager.h"
#include "PropertyList.h"
#include "UI/Share/ZUVDownloadCenter.h"

namespace {

Json readPageInfo(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > ZUVDownloadCenter::kMaximumPageInfoBytes) return Json::object();
    auto value = PropertyList::readFile(path);
    return value && value->is_object() ? *value : Json::object();
}

}  // namespace

bool ZUVDownloadCenter::isFirstAccessOrAccessAfterUpgrade(const std::string& page, bool updateState) {
    const std::string folder = WWWDownloader::downloadFolder();
    bool isDirectory = false;
    if (!NSFileManager::fileExistsAtPath(folder, &isDirectory) || !isDirectory) {
        if (!NSFileManager::createDirectoryAtPath(folder, true)) Log::error("创建保存视频文件夹失败");
    }
    const std::string version = NSString_Extension::appVersion();
    const std::string path = folder + "/" + kPageInfoFileName;
    const Json pageInfo = readPageInfo(path);
    const Json& recorded = JsonValue::member(pageInfo, page);
    const bool seen = recorded.is_string() && recorded.get<std::string>() == version;
    if (!seen && updateState) {
        if (!PropertyList::writeFile(path, Json{{page, version}}))
            Log::info("the download centre's page record was not written");
    }
    return !seen;
}
