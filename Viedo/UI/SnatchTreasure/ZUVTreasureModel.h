#pragma once
// One issue of a snatch-treasure prize: the goods, the copies sold and
// still on sale, the draw and, for the signed-in user, the copies and
// snatch numbers held. Filled from a reply object by the names of its
// fields; a missing key keeps the default.
#include <cstdint>
#include <memory>
#include <string>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "Json.h"

// Where an issue stands.
enum ZUVTreasureWinState : int64_t {
    ZUVTreasureWinStateRunning = 0,   // copies on sale
    ZUVTreasureWinStateCounting = 1,  // all copies taken, counting down to the draw
    ZUVTreasureWinStateDrawn = 2,
};

class ZUVTreasureModel : public ZUVBaseModel {
public:
    static std::shared_ptr<ZUVTreasureModel> create() { return createObject<ZUVTreasureModel>(); }
    static std::shared_ptr<ZUVTreasureModel> recordFromDictionary(const Json& dictionary);
    const JsonFieldList& jsonFields() const override;

    int64_t issue = 0;
    std::string goodsName;
    std::string img;  // the prize picture's address
    std::string title;
    int64_t goodsid = 0;  // the gift of this goods joins the issue
    bool joinState = false;
    int64_t winState = ZUVTreasureWinStateRunning;
    double progress = 0;  // percent of the copies taken
    int64_t totalCnt = 0;
    int64_t remainCnt = 0;
    int64_t endTime = 0;  // the draw, seconds since 1970 on the server clock
    int64_t joinCnt = 0;
    std::string joinNumbers;  // the user's snatch numbers joined by ","
    int64_t luckyNumber = 0;
    // The rich list, the contribution list and the join records, as sent.
    Json richBang;
    Json offerBang;
    Json joinUserList;
    // Local: the user has opened the grid of their own numbers.
    bool isCheckJoinNums = false;
};
