#pragma once
// A table cell with separator lines along its top and bottom edges, made
// and placed by subclasses.
#include <memory>

#include "Common/Base/ZUVBaseCell.h"

class ZUVBaseAccessoryIconCell : public ZUVBaseCell {
public:
    UIViewPtr lineTop;
    UIViewPtr lineBottom;
};
