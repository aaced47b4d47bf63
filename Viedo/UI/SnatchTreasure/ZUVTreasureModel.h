#pragma once
// One issue of a snatch-treasure prize: the goods, the copies sold and
// still on sale, the draw and, for the signed-in user, the copies and
// snatch numbers held. Filled from a reply object by the names of its
// fields; a missing key keeps the default, a nested "winInfo" object
// becomes the winner. The derived values (numbers one by one, grid heights,
// draw time as text) are worked out on every read.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DataCenter/Model/ZUVBaseModel.h"
#include "Json.h"
#include "UI/SnatchTreasure/ZUVPrizeWinner.h"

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

    // The number grids: a row of 32 points, at most four rows; three
    // numbers a row in the list cells, five in the detail header.
    static constexpr double kNumberRowHeight = 32;
    static constexpr int64_t kMostNumberRows = 4;

    // The share of copies taken in percent, from the counts: none when
    // `totalCnt` is 0 or less. Counts out of range are held inside it
    // (copies left between 0 and `totalCnt`), so the answer lies in 0...100.
    static std::optional<double> progressOfCounts(int64_t totalCnt, int64_t remainCnt);
    // Stores progressOfCounts() in `progress` where there is one; answers
    // whether it did.
    bool updateProgress();

    // `joinNumbers` split at every ",", nothing trimmed: none without
    // numbers, one empty number for an empty text.
    std::vector<std::string> joinNumberLists() const;
    // How many numbers joinNumberLists() holds, and the one at `index`
    // (empty outside them), without making them all: a grid shows a few of
    // what may be a very long text.
    int64_t joinNumberCount() const;
    std::string joinNumberAt(int64_t index) const;
    // Grid heights while expanded (`isCheckJoinNums`), else 0.
    double joinNumsHeight() const;
    double joinNumsHeightForHeader() const;
    // The draw (`endTime`) as "yyyy-MM-dd HH:mm:ss" in the device's time
    // zone and locale.
    std::string openTime() const;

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
    // The user's snatch numbers joined by ","; none when the reply has none.
    std::optional<std::string> joinNumbers;
    int64_t luckyNumber = 0;
    std::shared_ptr<ZUVPrizeWinner> winInfo;  // the winner of a drawn issue
    // The rich list, the contribution list and the join records, as sent.
    Json richBang;
    Json offerBang;
    Json joinUserList;
    // Local: the user has opened the grid of their own numbers.
    bool isCheckJoinNums = false;
};
