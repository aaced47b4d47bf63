/*
 * Provides a named reply transform that swaps a result's data for a person record. It reads the
 * original data and writes only `data`.
 */
#include "UI/PersonalCenter/Model/ZUVResult+PersonalCenter.h"

#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Network/ZUVResult.h"
#include "DataCenter/Network/ZUVResultTransforms.h"

namespace {

void changeSomeOneUserDetailData(ZUVResult& result) {
    auto person = result.dataOriginal().is_object() ? ZUVPersonInfo::recordFromDictionary(result.dataOriginal())
                                                    : nullptr;
    result.data = person ? Value(person) : Value();
}

}  // namespace

namespace ZUVResult_PersonalCenter {

// Must run before a reply that names this transform is handled.
void registerPersonalCenterResultTransforms() {
    ZUVResultTransforms::registerTransform("changeSomeOneUserDetailData", changeSomeOneUserDetailData);
}

}  // namespace ZUVResult_PersonalCenter
