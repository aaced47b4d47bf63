#pragma once
// The base of the data models: filled from reply objects by the JSON
// mapper (JsonRecord), then by each record's own parsing step. It holds no
// fields itself; it carries the VIP-level rules every screen with a VIP
// badge uses: the level of a growth value, the badge of a level and the
// VIP web page.
#include <cstdint>
#include <memory>
#include <optional>

#include "JsonRecord.h"
#include "NSDate.h"
#include "NSObject.h"
#include "UIImage.h"

class UIViewController;

// Where a growth value stands among the VIP levels.
struct ZUVVipLevelInfo {
    int32_t level = 0;       // 0 to 6
    int32_t nextLevel = 1;   // the level above; 6 at level 6
    int32_t growValue = 0;   // the value it came from, 0 for a negative one
    int32_t growToNext = 1;  // points missing to nextLevel; 0 at level 6

    bool operator==(const ZUVVipLevelInfo&) const = default;
};

class ZUVBaseModel : public NSObject, public JsonRecord {
public:
    // A model with no mapped fields of its own.
    const JsonFieldList& jsonFields() const override;

    // Levels start at growth 1, 600, 1800, 3600, 6000 and 10000.
    static ZUVVipLevelInfo getUserVipLevel(int32_t growValue);
    // The badge "icon_VIP1" ... "icon_VIP6"; null for any other level.
    static UIImagePtr imageUserVipLevel(int32_t level);
    // Pushes the VIP web page for `person` on `navigationController` and
    // records the page's analytics event. Does nothing unless `person` is a
    // person record and the controller a navigation controller.
    static void gotoImageUserVipLevel(const std::shared_ptr<NSObject>& person,
                                      const std::shared_ptr<UIViewController>& navigationController);

protected:
    // A reply's time in whole seconds since 1970; none unless above 0.
    static std::optional<NSDate> dateFromServerSeconds(const Json& value);
    // The height of a picture of pictureWidth x pictureHeight drawn
    // `cellWidth` wide, its shape held between 6:5 and 18:25 (width to
    // height); square when either side is 5 or less (unknown).
    static double clampedPictureHeight(double pictureWidth, double pictureHeight, double cellWidth);
};
