/*
 * Fetches a zipped tab bar skin named by the server, unpacks it under the documents folder and
 * answers requests for icons, colours and offsets from it, or from built-in defaults. Two flags,
 * isAlready and isExistPlistFile, hold what was found on disk, and the getters go by them instead
 * of searching again. A download passes through fetching, unpacking, refreshing the flags and
 * running the caller's block, and last the skin's name is recorded. Paths are built from the name
 * the data manager holds at that moment.
 */
#include "Common/Skin/ZUVSkinConfig.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "HTTPClient.h"
#include "Log.h"
#include "NSFileManager.h"
#include "NSRunLoop.h"
#include "NSUserDefaults.h"
#include "PropertyList.h"
#include "Sandbox.h"
#include "Settings.h"
#include "SingletonRegistry.h"
#include "UIGeometryStrings.h"
#include "URLRequest.h"
#include "ZipArchive.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSkinFolderName = "skin";
constexpr const char* kSkinSourceFolderName = "skinSource";
constexpr const char* kSkinPlistFileName = "skinconfig.plist";
constexpr const char* kSkinArchiveFolderName = "SkinArchives";
constexpr const char* kSkinPathOnWebSite = "/static/skin/";
constexpr std::string_view kSkinBundleImageSuffix = "@3x.png";

constexpr const char* kSkinIconPositionKey = "icon_position";
constexpr const char* kSkinTitlePositionKey = "title_position";
// Despite its name, this entry is read as an offset, not as a colour.
constexpr const char* kSkinRedDotPositionKey = "color_reddot";
constexpr const char* kSkinColorNormalKey = "color_normal";
constexpr const char* kSkinColorSelectKey = "color_select";

constexpr UIOffset kSkinDefaultTitlePosition{0, -5};
constexpr UIOffset kSkinDefaultRedDotPosition{0, 0};
constexpr uint32_t kSkinDefaultColorNormal = 0x999999;
constexpr uint32_t kSkinDefaultColorSelect = 0xE6453C;

std::string skinRootPath() { return Sandbox::documentsPath() + "/" + kSkinFolderName; }

// Only the skin's own folder "<name>/" is unpacked; other entries (the
// metadata folders some desktop zip tools add) are skipped.
ZipArchive::EntryFilter skinFolderEntries(const std::string& name) {
    // The slash ends the folder name: "red/" matches "red/skinconfig.plist" but not
    // "red2/skinconfig.plist".
    return [prefix = name + "/"](const ZipArchive::Entry& entry) { return entry.name.starts_with(prefix); };
}

// The refused skin is remembered with the app version that refused it.
Json refusedSkinRecord(const std::string& name) {
    return {{"name", name}, {"appVersion", NSString_Extension::appVersion()}};
}

}  // namespace

// The full set of images a skin has to supply; skinAlready looks for each of them by these exact
// file names.
const std::vector<std::string>& ZUVSkinConfig::tabIconImageNames() {
    static const std::vector<std::string> names{
        "tabbar_home_nor@3x.png",   "tabbar_home_sel@3x.png", "tabbar_follow_nor@3x.png",
        "tabbar_follow_sel@3x.png", "tabbar_bang_nor@3x.png", "tabbar_bang_sel@3x.png",
        "tabbar_my_nor@3x.png",     "tabbar_my_sel@3x.png",   "tabbar_camera@3x.png"};
    return names;
}

// The name becomes part of a file path and of a URL. Without slashes, and with "." and ".."
// refused, it stays a single folder below the skin root: "red_2" passes, "a/b" does not.
bool ZUVSkinConfig::isUsableSkinName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
               c == '-';
    });
}

std::shared_ptr<ZUVSkinConfig> ZUVSkinConfig::shareInstance() { return SingletonRegistry::shared<ZUVSkinConfig>(); }

bool ZUVSkinConfig::init() {
    if (!NSObject::init()) return false;
    // Looks at the disk at once, so that a skin unpacked in an earlier run is used without a
    // download.
    updateFlags();
    return true;
}

// Callers get either a name fit for a path or nullopt, which they treat as no skin configured.
std::optional<std::string> ZUVSkinConfig::configuredSkinName() {
    auto name = ZUVDataManager::sharedDataManager()->skin();
    if (NSNull_m::isNull(name) || !isUsableSkinName(*name)) return std::nullopt;
    return name;
}

std::string ZUVSkinConfig::skinFolderPath(const std::string& name) { return skinRootPath() + "/" + name; }

// The flags are snapshots: after the skin files change, the getters go on with the old answer
// until this runs.
void ZUVSkinConfig::updateFlags() {
    isAlready = skinAlready();
    isExistPlistFile = isExistConfigPlistFile();
}

bool ZUVSkinConfig::isNeedDownload() const {
    auto name = configuredSkinName();
    if (!name) return false;
    if (isRefusedSkin(*name)) return false;
    // With no recorded name the right side is nullopt, which differs from every real name, so a
    // first skin counts as needed.
    return name != getCurrentImageSourceName();
}

bool ZUVSkinConfig::isRefusedSkin(const std::string& name) {
    // The whole record is compared, so a refusal stored under another app version does not match
    // and the skin may be fetched again.
    return NSUserDefaults::standardUserDefaults()->objectForKey(kRefusedSkinKey) == refusedSkinRecord(name);
}

void ZUVSkinConfig::downloadSkinFromServeByName(const std::string& name, std::function<void()> downloadFinish) {
    // For the early exits: the block runs later from the main run loop, not inside the caller's
    // own call.
    auto finishLater = [](std::function<void()> finish) {
        NSRunLoop::mainRunLoop().enqueue([finish = std::move(finish)] {
            if (finish) finish();
        });
    };
    // Trailing slashes are cut off below because kSkinPathOnWebSite starts with one, and the
    // joined URL would otherwise hold two.
    std::string base = Settings::sharedSettings()->secret(SettingsKey::webSiteBase);
    while (!base.empty() && base.back() == '/') base.pop_back();
    // Another skin named by the server: an earlier refusal no longer holds.
    auto defaults = NSUserDefaults::standardUserDefaults();
    if (!defaults->objectForKey(kRefusedSkinKey).is_null() && !isRefusedSkin(name)) {
        defaults->removeObjectForKey(kRefusedSkinKey);
    }
    if (!isUsableSkinName(name) || base.empty()) {
        finishLater(std::move(downloadFinish));
        return;
    }
    auto url = NSURL::URLWithString(base + kSkinPathOnWebSite + name);
    if (!url) {
        finishLater(std::move(downloadFinish));
        return;
    }
    // The local cache is bypassed, so an archive replaced on the server under the same name is
    // really fetched anew.
    URLRequest request(*url, URLRequestCachePolicy::ReloadIgnoringLocalCacheData, kDownloadTimeout);

    // Each fetch keeps its own finish block, so an earlier fetch still
    // running never calls a later caller's block, nor its own twice.
    std::weak_ptr<ZUVSkinConfig> weakSelf = std::static_pointer_cast<ZUVSkinConfig>(shared_from_this());
    // The archive keeps the server's (safe) name in a caches folder of its
    // own, so that no name can replace a file of the app.
    auto destination = [](const URLResponse& response) {
        std::string folder = Sandbox::cachesPath() + "/" + kSkinArchiveFolderName;
        NSFileManager::createDirectoryAtPath(folder, true);
        return folder + "/" + response.suggestedFilename();
    };
    auto completion = [weakSelf, name, finish = std::move(downloadFinish)](
                          const std::optional<URLResponse>&, const std::string& filePath,
                          const std::shared_ptr<NSError>& error) {
        // The weak pointer keeps a running download from holding this object alive. If the object
        // is gone, the caller's block still runs, but nothing is unpacked.
        auto self = weakSelf.lock();
        if (self) self->downloadTask_ = nullptr;
        if (error || !self) {
            if (finish) finish();
            return;
        }
        Log::debug("imgFilePath = {}", filePath);
        // Parked here for finishDownload, which the unpacking step calls at its end; the caller's
        // block has therefore run before the name is recorded.
        self->downloadFinishBlock_ = finish;
        self->releaseZipFilesWithUnzipFileAtPath(filePath, skinRootPath());
        // Has to follow the unpacking, because it looks for the images on disk before it records
        // anything.
        self->setHasDownloadSource(name);
    };
    auto task = HTTPClient::create()->downloadTaskWithRequest(request, nullptr, destination, std::move(completion));
    // Stored before the task starts, since the completion sets this member back to null.
    downloadTask_ = task;
    task->resume();
}

// Success and failure both end in finishDownload, so a caller waiting for its block is released
// either way.
void ZUVSkinConfig::releaseZipFilesWithUnzipFileAtPath(const std::string& archivePath,
                                                       const std::string& destination) {
    auto name = configuredSkinName();
    std::shared_ptr<NSError> error;
    bool unpacked = false;
    if (!name) {
        // This error is only logged: the refusal record is written in the other branch, where
        // there is a name to remember.
        error = NSError::create(ZipArchiveErrorDomain, ZipArchiveErrorUnsafeEntry,
                                {{NSLocalizedDescriptionKey, Value("no usable skin name")}});
    } else {
        unpacked = ZipArchive::unzipFileAtPath(archivePath, destination, &error, skinFolderEntries(*name));
        // An archive refused for what it holds is refused again: it is not
        // fetched again (at every launch, delaying the main screen) until
        // the server names another skin or the app is updated.
        if (!unpacked && error && error->code() == ZipArchiveErrorUnsafeEntry) {
            // Errors with another code leave no record, so isNeedDownload can still ask for this
            // skin later.
            auto defaults = NSUserDefaults::standardUserDefaults();
            defaults->setObject(refusedSkinRecord(*name), kRefusedSkinKey);
            defaults->synchronize();
        }
    }
    if (unpacked) {
        Log::debug("success");
        Log::debug("unzipPath = {}", destination);
        // Needed before finishDownload, whose block may ask for the new icons at once.
        updateFlags();
    } else {
        Log::warning("skin not unpacked: {}", error ? error->localizedDescription() : std::string("unknown error"));
        // With both flags down the getters use the app's own images and default values, even if
        // files from an earlier unpacking are still on disk.
        isAlready = false;
        isExistPlistFile = false;
    }
    finishDownload();
}

void ZUVSkinConfig::finishDownload() {
    // The member is emptied before the call, so the block runs once even if it leads back here,
    // and a new block it stores is not wiped afterwards.
    auto finish = std::move(downloadFinishBlock_);
    downloadFinishBlock_ = nullptr;
    if (finish) finish();
}

// A skin counts only when complete: eight of the nine images give false, so skin icons and
// built-in ones are never mixed in the bar.
bool ZUVSkinConfig::skinAlready() const {
    std::string folder = skinSourceFilePath();
    if (folder.empty()) return false;
    std::error_code ec;
    return std::all_of(tabIconImageNames().begin(), tabIconImageNames().end(), [&](const std::string& image) {
        // symlink_status does not follow links, so a link in place of an image counts as missing.
        // With the error code a failed lookup gives false instead of throwing.
        return fs::is_regular_file(fs::symlink_status(fs::path(folder) / image, ec));
    });
}

bool ZUVSkinConfig::isExistConfigPlistFile() const {
    std::string path = skinConfigPlistFilePath();
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::symlink_status(path, ec));
}

std::string ZUVSkinConfig::skinSourceFilePath() const {
    auto name = configuredSkinName();
    // A skin named "red" gives "skin/red/skinSource" below the documents folder. Without a usable
    // name the result is empty, which skinAlready tests for.
    return name ? skinFolderPath(*name) + "/" + kSkinSourceFolderName : std::string();
}

std::string ZUVSkinConfig::skinConfigPlistFilePath() const {
    auto name = configuredSkinName();
    return name ? skinFolderPath(*name) + "/" + kSkinPlistFileName : std::string();
}

UIImagePtr ZUVSkinConfig::getTabIconImage(const std::string& name) const {
    if (isAlready) return UIImage::imageWithContentsOfFile(skinSourceFilePath() + "/" + name);
    std::string bundleName = name;
    if (bundleName.ends_with(kSkinBundleImageSuffix)) {
        bundleName.resize(bundleName.size() - kSkinBundleImageSuffix.size());
    }
    return UIImage::imageNamed(bundleName);
}

// Reads the file again at each call, with nothing cached. A missing file, an unreadable one and a
// root that is not a dictionary all give null, so callers test is_object before they search.
Json ZUVSkinConfig::configPlist() const {
    if (!isExistPlistFile) return nullptr;
    auto plist = PropertyList::readFile(skinConfigPlistFilePath());
    if (!plist || !plist->is_object()) return nullptr;
    return *plist;
}

UIEdgeInsets ZUVSkinConfig::tabBarIconImageInsets() const {
    Json plist = configPlist();
    if (!plist.is_object()) return UIEdgeInsetsZero;
    auto value = plist.find(kSkinIconPositionKey);
    if (value == plist.end() || !value->is_string()) return UIEdgeInsetsZero;
    // The text lists top, left, bottom and right, as in "{1, 0, -1, 0}".
    return UIEdgeInsetsFromString(value->get<std::string>());
}

// The fallback covers a missing plist, a missing key and a value that is not a text; a text that
// is present goes to the parser whatever it holds. "{0, -5}" means 0 horizontally and -5
// vertically.
UIOffset ZUVSkinConfig::offsetForKey(const char* key, UIOffset fallback) const {
    Json plist = configPlist();
    if (!plist.is_object()) return fallback;
    auto value = plist.find(key);
    if (value == plist.end() || !value->is_string()) return fallback;
    return UIOffsetFromString(value->get<std::string>());
}

UIOffset ZUVSkinConfig::tabBarTitlePositionAdjustment() const {
    return offsetForKey(kSkinTitlePositionKey, kSkinDefaultTitlePosition);
}

UIOffset ZUVSkinConfig::tabBarRedDotPositionAdjustment() const {
    return offsetForKey(kSkinRedDotPositionKey, kSkinDefaultRedDotPosition);
}

UIColorPtr ZUVSkinConfig::colorForKey(const char* key, uint32_t fallback) const {
    Json plist = configPlist();
    if (plist.is_object()) {
        auto value = plist.find(key);
        // A colour that is not a text is treated like a missing one.
        if (value != plist.end() && value->is_string()) {
            return UIColor_Extend::colorWithHexString(value->get<std::string>());
        }
    }
    // The fallback packs its channels as 0xRRGGBB: 0xE6453C is red 230, green 69 and blue 60.
    return UIColor_Extend::colorWithRGBHex(fallback);
}

UIColorPtr ZUVSkinConfig::tabBarColorNormal() const {
    return colorForKey(kSkinColorNormalKey, kSkinDefaultColorNormal);
}

UIColorPtr ZUVSkinConfig::tabBarColorSelect() const {
    return colorForKey(kSkinColorSelectKey, kSkinDefaultColorSelect);
}

void ZUVSkinConfig::setHasDownloadSource(const std::string& name) {
    // An incomplete skin is not recorded, so its name still differs from the stored one when
    // isNeedDownload compares them.
    if (!skinAlready()) return;
    auto defaults = NSUserDefaults::standardUserDefaults();
    defaults->setObject(name, kSkinSourceKey);
    defaults->synchronize();
}

std::optional<std::string> ZUVSkinConfig::getCurrentImageSourceName() {
    return NSUserDefaults::standardUserDefaults()->stringForKey(kSkinSourceKey);
}
