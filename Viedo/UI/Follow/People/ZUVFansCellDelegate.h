#pragma once
// Told of a tap on a fans row's follow button, with the row and its record.
#include <memory>

class ZUVFansCell;
class ZUVPersonInfo;

class ZUVFansCellDelegate {
public:
    virtual ~ZUVFansCellDelegate() = default;
    virtual void fansCellBtnClicked(const std::shared_ptr<ZUVFansCell>& cell, const std::shared_ptr<ZUVPersonInfo>& item) = 0;
};
