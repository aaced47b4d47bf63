#pragma once
// One reason a viewer can report a video for: the text shown, the code the
// server knows it by, and whether the report page has it chosen.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NSObject.h"

class ZUVReportItem : public NSObject {
public:
    static std::shared_ptr<ZUVReportItem> itemName(const std::string& name, int64_t type);
    // The six reasons, new and unchosen, in the order the page lists them.
    static std::vector<std::shared_ptr<ZUVReportItem>> allReportItems();

    std::string name;
    int64_t type = 0;
    bool selected = false;
};
