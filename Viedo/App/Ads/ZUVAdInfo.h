#pragma once
// One promoted entry of a feed, filled from a reply object by the mapper.
// The server's fields come first; then what the client keeps on the record
// while a list shows it (report and close flags, measured sizes, cached
// heights).
//
// A record is made per reply. The ad mixing may write the close flags and
// the measured size off the main queue before it hands its result over;
// from then on only the main thread writes the record.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"

// Where an ad is placed (its `area`).
enum ZUVAdArea : uint64_t {
    ZUVAdAreaOther = 0,
    ZUVAdAreaTodayRecommend = 1,
    ZUVAdAreaBetweenCategories = 2,
    ZUVAdAreaVideoDetail = 3,
    ZUVAdAreaTopic = 4,
    ZUVAdAreaRankList = 5,
    ZUVAdAreaFollowVideos = 6,  // tag lists use it too
    ZUVAdAreaSearchResults = 7,
    ZUVAdAreaCategoryGrid = 8,
};

// The three events of an ad, each recorded twice: the own analytics event
// and the usage-analytics service's labelled twin.
enum class ZUVAdEvent { Click, Shown, Closed };

class ZUVAdInfo : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVAdInfo> create() { return createObject<ZUVAdInfo>(); }

    // The mapper alone; null for anything but an object.
    static std::shared_ptr<ZUVAdInfo> recordFromDictionary(const Json& dictionary);

    // The analytics label of the placement; none above area 8.
    std::optional<std::string> advArea() const;
    // The picture's height drawn `width` wide; square while its size is
    // unknown.
    double calculationHeightWithWidth(double width) const;
    // Measures the picture at showUrl (the image loader's disk copy, else
    // the picture's header over the network): blocks, so never on the main
    // thread. A picture that cannot be read gives 0 x 0 (drawn square).
    void calculationImageSize();

    // "e3022" (click), "e3023" (shown) or "e3024" (closed) with the ad id
    // as the value and the area as the position, then "UMe30xx" labelled
    // with advArea.
    void trackAdEvent(ZUVAdEvent event) const;
    // The shown event, once per record (isReport guards it); answers whether
    // it went out now.
    bool trackShownOnce();

    const JsonFieldList& jsonFields() const override;

    uint64_t adid = 0;
    std::string title;
    uint64_t type = 0;
    uint64_t adType = 0;  // the kind as roll items send it
    std::string logoUrl;
    std::string nick;
    std::string showUrl;  // the picture
    std::string goUrl;    // the click target; empty does nothing
    uint64_t area = 0;    // ZUVAdArea
    bool openFlag = false;
    int64_t x = 0;  // row of a today's-picks slot
    // The anchor: the vid the ad follows, a today's-picks column, or the
    // 1-based category section.
    int64_t y = 0;
    double timeToShowClose = 0;
    double timeToAutoClose = 0;
    std::string goAppleId;

    // Kept by the client.
    std::string advInCategory;  // the category grid showing the ad
    bool isReport = false;      // the shown event went out
    bool hasCloseAdinfo = false;
    bool hasSearchSqlCloseAdinfo = false;
    double width_adinfo = 0;  // the picture's pixel size, 0 while unknown
    double height_adinfo = 0;
    std::string textShowDesc;
    double heightRealForImage = 0;
    double heightRealForDesc = 0;
    double heightRealForCell = 0;
};
