/*
 * Carries the rules the data models share: VIP levels and their badges, the way to the VIP page,
 * and the reading of times and picture sizes from replies. A growth value becomes a level by
 * counting the level starts it has reached, and that level number then names the badge image. The
 * helpers keep no state, and input they cannot use gives null, no date, a square or no action.
 */
#include "DataCenter/Model/ZUVBaseModel.h"

#include <algorithm>
#include <array>
#include <string>

#include "App/Web/ZUVWebViewController.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "JsonValue.h"
#include "Settings.h"
#include "UINavigationController.h"

namespace {
// The growth value at which each level starts, level 1 first.
constexpr std::array<int32_t, 6> kVipLevelStarts = {1, 600, 1800, 3600, 6000, 10000};
// Must equal the number of entries in kVipLevelStarts, because it is what keeps the index in
// getUserVipLevel inside the table.
constexpr int32_t kTopVipLevel = 6;
constexpr const char* kVipPagePath = "/app/vip/vip.html";
}  // namespace

const JsonFieldList& ZUVBaseModel::jsonFields() const {
    static const JsonFieldList none;
    return none;
}

ZUVVipLevelInfo ZUVBaseModel::getUserVipLevel(int32_t growValue) {
    ZUVVipLevelInfo info;
    info.growValue = growValue > 0 ? growValue : 0;
    // Counts the starts reached, so `level` is also the index of the next level's start. Growth
    // 2000 passes 1, 600 and 1800 and stops at 3600: level 3, next level 4, 1600 points missing.
    int32_t level = 0;
    while (level < kTopVipLevel && info.growValue >= kVipLevelStarts[level]) ++level;
    info.level = level;
    if (level == kTopVipLevel) {
        info.nextLevel = kTopVipLevel;
        info.growToNext = 0;
    } else {
        info.nextLevel = level + 1;
        info.growToNext = kVipLevelStarts[level] - info.growValue;
    }
    return info;
}

UIImagePtr ZUVBaseModel::imageUserVipLevel(int32_t level) {
    if (level < 1 || level > kTopVipLevel) return nullptr;
    return UIImage::imageNamed("icon_VIP" + std::to_string(level));
}

void ZUVBaseModel::gotoImageUserVipLevel(const std::shared_ptr<NSObject>& person,
                                         const std::shared_ptr<UIViewController>& navigationController) {
    auto personInfo = std::dynamic_pointer_cast<ZUVPersonInfo>(person);
    auto navigation = std::dynamic_pointer_cast<UINavigationController>(navigationController);
    // The casts give null for a null pointer as well as for an object of another class, so this
    // one test covers both.
    if (!personInfo || !navigation) return;
    // Without the web site's address there is no page to show.
    std::string base = Settings::sharedSettings()->secret(SettingsKey::webSiteBase);
    if (base.empty()) return;

    auto page = ZUVWebViewController::create();
    page->setUserInfo(personInfo);
    page->loadUrl(NSURL_Encode::URLWithEncodeString(base + kVipPagePath));
    navigation->pushViewController(page, true);
    ZUVStatisticData::defaltStat()->trackEvent("e3002", std::nullopt, "A42", std::nullopt, nullptr);
}

std::optional<NSDate> ZUVBaseModel::dateFromServerSeconds(const Json& value) {
    int64_t seconds = JsonValue::integerValue(value);
    if (seconds <= 0) return std::nullopt;
    return NSDate::dateWithTimeIntervalSince1970(static_cast<double>(seconds));
}

double ZUVBaseModel::clampedPictureHeight(double pictureWidth, double pictureHeight, double cellWidth) {
    // This also keeps a zero width out of the division below.
    if (pictureWidth <= 5 || pictureHeight <= 5) return cellWidth;
    // Single precision, as the designs' figures were worked out.
    constexpr float kFlattest = 5.0f / 6.0f;
    constexpr float kTallest = 25.0f / 18.0f;
    // For a cell 360 wide, a 400 x 300 picture has ratio 0.75, raised to 5/6, and is 300 high; a
    // 100 x 200 picture has ratio 2, cut to 25/18, and is 500 high.
    float ratio = std::clamp(static_cast<float>(pictureHeight / pictureWidth), kFlattest, kTallest);
    return ratio * cellWidth;
}
