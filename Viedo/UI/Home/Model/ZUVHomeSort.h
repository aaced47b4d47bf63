#pragma once
// A category of videos with the videos of its section, or the today's picks
// section of the recommend page. Categories come from replies; the section
// state below the server's fields is set by the pages.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "DataCenter/Model/ZUVBaseModel.h"

class ZUVAdInfo;
class ZUVRollModel;
class ZUVViedoInfo;

class ZUVHomeSort : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVHomeSort> create() { return createObject<ZUVHomeSort>(); }

    // The mapper, then the section's videos; null for anything but an object.
    static std::shared_ptr<ZUVHomeSort> recordFromDictionary(const Json& dictionary);
    // A new today's picks section ("今日精选", vtid 0) without videos.
    static std::shared_ptr<ZUVHomeSort> todayFeatured();

    // A new record with the same fields; the lists hold the same videos, ads
    // and footer. Lets a load fill a section while the screen still draws the
    // old one.
    std::shared_ptr<ZUVHomeSort> copy() const;

    const JsonFieldList& jsonFields() const override;
    bool didFillFromJson(const Json& object) override;

    int64_t vtid = 0;  // 0 for today's picks
    std::string name;  // the section title
    std::string imgUrl;  // the category's icon
    uint64_t hotFlagTime = 0;  // server time of the current "hot" mark; 0 none
    uint64_t newFlagTime = 0;  // server time of the current "new" mark; 0 none
    std::vector<std::shared_ptr<ZUVViedoInfo>> vinfoList;

    // Set by the pages.
    bool isTodayFeatured = false;
    // Today's picks only: one slot per video of vinfoList; a slot holds the
    // ad shown in place of that video's card, or null.
    std::vector<std::shared_ptr<ZUVAdInfo>> adInfos;
    std::shared_ptr<ZUVRollModel> adRollInfo;  // the promoted footer under the section
    bool isRefreshingMore = false;  // a change-a-batch request is under way
    // The marks differ from the times stored when the user last opened the
    // category.
    bool hotFlag = false;
    bool newFlag = false;
};
