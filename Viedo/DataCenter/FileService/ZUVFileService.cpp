#include "DataCenter/FileService/ZUVFileService.h"

#include "DispatchQueue.h"
#include "HTTPClient.h"
#include "ImageCache.h"
#include "Log.h"
#include "NSFileManager.h"
#include "NSKeyedArchiver.h"
#include "NSKeyedUnarchiver.h"
#include "Sandbox.h"
#include "URLError.h"

namespace {

constexpr double kBytesPerMiB = 1024.0 * 1024.0;
constexpr double kSmallestShownSize = 0.001;

std::string apiFailedPath() { return ZUVFileService::getDocumentPathWithFileName(ZUVFileService::kAPIFailedFileName); }

}  // namespace

// --- Sizes and clearing

double ZUVFileService::fileSizeAtPath(const std::string& path) {
    auto attributes = NSFileManager::attributesOfItemAtPath(path);
    if (!attributes || attributes->isDirectory) return 0;
    return static_cast<double>(attributes->size) / kBytesPerMiB;
}

double ZUVFileService::folderSizeAtPath(const std::string& path) {
    bool isDirectory = false;
    if (!NSFileManager::fileExistsAtPath(path, &isDirectory) || !isDirectory) return 0;
    double size = 0;
    for (const auto& subpath : NSFileManager::subpathsAtPath(path)) size += fileSizeAtPath(path + "/" + subpath);
    return size;
}

double ZUVFileService::caculateCacheDataSize() {
    // The image loader keeps its disk level inside the caches folder, so
    // the walk below already counts it; adding its own figure would count
    // every cached picture twice.
    double size = folderSizeAtPath(getCachePath()) + folderSizeAtPath(getDocumentPathWithFileName(kTmpCropFolderName)) +
                  folderSizeAtPath(getDocumentPathWithFileName(kTmpVideoFolderName));
    return size < kSmallestShownSize ? 0 : size;
}

void ZUVFileService::clearCache(const std::string& folderPath) {
    bool isDirectory = false;
    if (!NSFileManager::fileExistsAtPath(folderPath, &isDirectory) || !isDirectory) return;
    // Entries inside a folder deleted before them simply fail.
    for (const auto& subpath : NSFileManager::subpathsAtPath(folderPath))
        NSFileManager::removeItemAtPath(folderPath + "/" + subpath);
}

void ZUVFileService::clearAllFiles() {
    clearCache(getCachePath());
    clearCache(getDocumentPathWithFileName(kTmpCropFolderName));
    clearCache(getDocumentPathWithFileName(kTmpVideoFolderName));
    // Its files went with the caches folder; this also drops what it still
    // holds in memory of them.
    ImageCache::sharedImageCache()->clearDisk();
}

// --- Paths

std::string ZUVFileService::getDocumentPathWithFileName(const std::string& name) {
    return Sandbox::documentsPath() + "/" + name;
}

std::string ZUVFileService::getCachePath() { return Sandbox::cachesPath(); }

// --- Failed-call counters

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

// --- Download

void ZUVFileService::downloadFileWithUrl(const std::string& url, std::function<void(const std::string& path)> success,
                                         std::function<void(int64_t code)> failure) {
    auto address = NSURL::URLWithString(url);
    if (!address) {
        if (failure) DispatchQueue::main()->async([failure] { failure(static_cast<int64_t>(URLErrorKind::BadURL)); });
        return;
    }
    URLRequest request(*address, URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kDownloadTimeout);
    auto task = HTTPClient::create()->downloadTaskWithRequest(
        request, nullptr,
        // The server names the file, so it goes where the app keeps nothing
        // of its own: the suggested name is safe (SafeFileName.h) and the
        // temporary folder holds only hidden temporary files besides.
        [](const URLResponse& response) { return Sandbox::temporaryDirectory() + response.suggestedFilename(); },
        [success = std::move(success), failure = std::move(failure)](
            const std::optional<URLResponse>&, const std::string& filePath, const std::shared_ptr<NSError>& error) {
            if (error) {
                if (failure) failure(error->code());
                return;
            }
            if (success) success(filePath);
        });
    task->resume();
}
