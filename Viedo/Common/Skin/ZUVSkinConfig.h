#pragma once
// The downloadable tab-bar skin. The app configuration names a skin; the
// skin is a zip archive on the web site ("<webSiteBase>/static/skin/<name>")
// that unpacks into Documents/skin/<name>/ with the nine tab images in
// skinSource/ and an optional skinconfig.plist of offsets and colours. The
// shared instance decides whether the named skin must be fetched, fetches
// and unpacks it, remembers which skin is installed ("skin_source"), and
// answers the tab bar: images, insets, title and red-dot offsets, title
// colours. Without a complete skin every answer falls back to the bundle's
// images and fixed defaults, so the bar looks the same either way.
//
// A skin name becomes a path component only when it is made of letters,
// digits, ".", "_" and "-" (and is not "." or ".."); any other name counts
// as no skin. Only the entries inside <name>/ are unpacked, the others are
// skipped; an archive with an absolute name, a ".." or a link anywhere is
// refused whole (ZipArchive), the skin counts as absent, and the refusal is
// remembered ("skin_refused": the name and the app version) so the same
// skin is not fetched again until the server names another one. The
// downloaded archive stays in Library/Caches/SkinArchives under the
// server's suggested name, in a folder of its own so that no name can
// replace a file of the app.
//
// Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Geometry.h"
#include "Json.h"
#include "NSObject.h"
#include "UIBarItem.h"
#include "UIColor.h"
#include "UIImage.h"
#include "URLSessionDownloadTask.h"

class ZUVSkinConfig : public NSObject {
public:
    static constexpr const char* kSkinSourceKey = "skin_source";
    static constexpr const char* kRefusedSkinKey = "skin_refused";
    static constexpr double kDownloadTimeout = 10;

    // The nine images a complete skin holds in skinSource/.
    static const std::vector<std::string>& tabIconImageNames();
    // Letters, digits, ".", "_" and "-", and not "." or "..".
    static bool isUsableSkinName(const std::string& name);

    static std::shared_ptr<ZUVSkinConfig> shareInstance();
    static std::shared_ptr<ZUVSkinConfig> create() { return createObject<ZUVSkinConfig>(); }
    // Computes the two flags for the skin configured now.
    bool init() override;

    // Whether the configured skin is not the one installed last: no for no
    // (or an unusable) name, for a name equal to "skin_source", and for the
    // skin whose archive this app version refused.
    bool isNeedDownload() const;
    static bool isRefusedSkin(const std::string& name);
    // Fetches and unpacks the skin; `downloadFinish` runs exactly once on
    // the main queue when the attempt has ended, successful or not. After a
    // successful unpack with all nine images the name becomes "skin_source".
    void downloadSkinFromServeByName(const std::string& name, std::function<void()> downloadFinish);
    // Unpacks the archive into `destination` (Documents/skin), recomputes
    // the flags, then runs the stored finish block.
    void releaseZipFilesWithUnzipFileAtPath(const std::string& archivePath, const std::string& destination);

    // Whether all nine images lie directly in skinSource/ of the configured skin.
    bool skinAlready() const;
    bool isExistConfigPlistFile() const;
    // Documents/skin/<name>/skinSource and .../skinconfig.plist of the skin
    // configured now; empty without a usable name.
    std::string skinSourceFilePath() const;
    std::string skinConfigPlistFilePath() const;

    // The skin's image when a complete skin is installed, else the bundle's
    // image of the name without a trailing "@3x.png".
    UIImagePtr getTabIconImage(const std::string& name) const;
    // From the property list, read afresh on every call; defaults without it.
    UIEdgeInsets tabBarIconImageInsets() const;  // "icon_position", zero
    UIOffset tabBarTitlePositionAdjustment() const;  // "title_position", (0, -5)
    UIOffset tabBarRedDotPositionAdjustment() const;  // "color_reddot", (0, 0)
    // "color_normal" (0x999999) and "color_select" (0xE6453C); null when the
    // text holds no hexadecimal digit.
    UIColorPtr tabBarColorNormal() const;
    UIColorPtr tabBarColorSelect() const;

    // Records `name` as installed when its nine images are complete.
    void setHasDownloadSource(const std::string& name);
    static std::optional<std::string> getCurrentImageSourceName();

    // Complete images of the configured skin; its property list exists.
    bool isAlready = false;
    bool isExistPlistFile = false;

    // The running download, kept while it runs.
    const std::shared_ptr<URLSessionDownloadTask>& downloadTask() const { return downloadTask_; }

private:
    std::shared_ptr<URLSessionDownloadTask> downloadTask_;
    std::function<void()> downloadFinishBlock_;

    // The configured name when it is usable as a folder name.
    static std::optional<std::string> configuredSkinName();
    static std::string skinFolderPath(const std::string& name);
    void updateFlags();
    void finishDownload();
    // The property list's dictionary; null without one.
    Json configPlist() const;
    UIOffset offsetForKey(const char* key, UIOffset fallback) const;
    UIColorPtr colorForKey(const char* key, uint32_t fallback) const;
};
