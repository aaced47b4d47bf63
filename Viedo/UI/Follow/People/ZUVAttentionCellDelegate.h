#pragma once
// Told of a tap on a follow-list row's button, with the row and its record.
#include <memory>

class ZUVAttentionCell;
class ZUVPersonInfo;

class ZUVAttentionCellDelegate {
public:
    virtual ~ZUVAttentionCellDelegate() = default;
    virtual void attentionCellBtnClicked(const std::shared_ptr<ZUVAttentionCell>& cell,
                                         const std::shared_ptr<ZUVPersonInfo>& item) = 0;
};
