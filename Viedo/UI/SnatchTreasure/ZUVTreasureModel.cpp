/*
 * Reads an issue from its dictionary and derives what the views show from the raw fields. The
 * percentage sold comes from the two counts and is stored only when updateProgress is called. The
 * join numbers stay one comma-separated text, which is counted, indexed or split on demand, and
 * the grid heights follow from that count.
 */
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

#include <algorithm>

#include "JsonFields.h"
#include "UI/SnatchTreasure/ZUVSnatchTimeText.h"

namespace {

double numberGridHeight(int64_t numbers, int64_t perRow) {
    // Rounds up to whole rows and then applies the cap: 7 numbers need (7 + 2) / 3 = 3 rows at
    // three per row, and none need 0. perRow must be positive.
    const int64_t rows = std::min((numbers + perRow - 1) / perRow, ZUVTreasureModel::kMostNumberRows);
    return static_cast<double>(rows) * ZUVTreasureModel::kNumberRowHeight;
}

}  // namespace

std::shared_ptr<ZUVTreasureModel> ZUVTreasureModel::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVTreasureModel>(dictionary);
}

const JsonFieldList& ZUVTreasureModel::jsonFields() const {
    // The table is built once and shared by all records. isCheckJoinNums is not in it, so whether
    // the grid is open does not come from the dictionary.
    static const JsonFieldList fields = JsonFields<ZUVTreasureModel>()
                                            .field("issue", &ZUVTreasureModel::issue)
                                            .field("goodsName", &ZUVTreasureModel::goodsName)
                                            .field("img", &ZUVTreasureModel::img)
                                            .field("title", &ZUVTreasureModel::title)
                                            .field("goodsid", &ZUVTreasureModel::goodsid)
                                            .field("joinState", &ZUVTreasureModel::joinState)
                                            .field("winState", &ZUVTreasureModel::winState)
                                            .field("progress", &ZUVTreasureModel::progress)
                                            .field("totalCnt", &ZUVTreasureModel::totalCnt)
                                            .field("remainCnt", &ZUVTreasureModel::remainCnt)
                                            .field("endTime", &ZUVTreasureModel::endTime)
                                            .field("joinCnt", &ZUVTreasureModel::joinCnt)
                                            .field("joinNumbers", &ZUVTreasureModel::joinNumbers)
                                            .field("luckyNumber", &ZUVTreasureModel::luckyNumber)
                                            .field("winInfo", &ZUVTreasureModel::winInfo)
                                            .field("richBang", &ZUVTreasureModel::richBang)
                                            .field("offerBang", &ZUVTreasureModel::offerBang)
                                            .field("joinUserList", &ZUVTreasureModel::joinUserList);
    return fields;
}

std::optional<double> ZUVTreasureModel::progressOfCounts(int64_t totalCnt, int64_t remainCnt) {
    if (totalCnt <= 0) return std::nullopt;
    // remainCnt is first forced into 0 to totalCnt, which keeps the result within 0 to 100; the
    // check above makes that range valid. A total of 200 with 50 left gives 150 * 100 / 200 = 75,
    // and 250 left counts as 200 and gives 0.
    const int64_t sold = totalCnt - std::clamp<int64_t>(remainCnt, 0, totalCnt);
    return static_cast<double>(sold) * 100.0 / static_cast<double>(totalCnt);
}

bool ZUVTreasureModel::updateProgress() {
    const auto computed = progressOfCounts(totalCnt, remainCnt);
    // Without a usable total, progress keeps its value, and the false result tells the caller not
    // to show it as new.
    if (computed) progress = *computed;
    return computed.has_value();
}

std::vector<std::string> ZUVTreasureModel::joinNumberLists() const {
    std::vector<std::string> numbers;
    if (!joinNumbers) return numbers;
    const std::string& text = *joinNumbers;
    size_t start = 0;
    // Empty pieces are kept, so "11,,33" gives three entries and the list is as long as
    // joinNumberCount says.
    for (;;) {
        const size_t comma = text.find(',', start);
        numbers.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) return numbers;
        start = comma + 1;
    }
}

int64_t ZUVTreasureModel::joinNumberCount() const {
    if (!joinNumbers) return 0;
    // One more than the commas, counted without building the list.
    return 1 + static_cast<int64_t>(std::count(joinNumbers->begin(), joinNumbers->end(), ','));
}

std::string ZUVTreasureModel::joinNumberAt(int64_t index) const {
    if (!joinNumbers || index < 0) return {};
    const std::string& text = *joinNumbers;
    size_t start = 0;
    // Steps over one comma per skipped entry: in "11,22,33", index 1 starts after the first comma
    // and gives "22", while index 3 runs out of commas and gives an empty string.
    for (int64_t skipped = 0; skipped < index; ++skipped) {
        const size_t comma = text.find(',', start);
        if (comma == std::string::npos) return {};
        start = comma + 1;
    }
    const size_t comma = text.find(',', start);
    return text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
}

double ZUVTreasureModel::joinNumsHeight() const {
    // Three numbers per row here and five in the header's variant below, so 7 numbers take 3 rows
    // or 2, before the cap. A closed grid has no height.
    return isCheckJoinNums ? numberGridHeight(joinNumberCount(), 3) : 0;
}

double ZUVTreasureModel::joinNumsHeightForHeader() const {
    return isCheckJoinNums ? numberGridHeight(joinNumberCount(), 5) : 0;
}

std::string ZUVTreasureModel::openTime() const { return ZUVSnatchTimeText::deviceText(endTime); }
