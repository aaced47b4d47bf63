#pragma once
// What the publish form hears from its share row: the share targets chosen
// so far, after every tap on a toggle.
#include <cstdint>
#include <memory>
#include <vector>

class ZUVPublishViewControllerCellDelegate {
public:
    virtual ~ZUVPublishViewControllerCellDelegate() = default;
    virtual void cellDidSelectButton(const std::vector<int64_t>& shareList) = 0;
};
