#include "UI/SnatchTreasure/ZUVTreasureModel.h"

#include "JsonFields.h"

std::shared_ptr<ZUVTreasureModel> ZUVTreasureModel::recordFromDictionary(const Json& dictionary) {
    return recordFromJson<ZUVTreasureModel>(dictionary);
}

const JsonFieldList& ZUVTreasureModel::jsonFields() const {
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
                                            .field("richBang", &ZUVTreasureModel::richBang)
                                            .field("offerBang", &ZUVTreasureModel::offerBang)
                                            .field("joinUserList", &ZUVTreasureModel::joinUserList);
    return fields;
}
