#pragma once
#include <cstdint>

class ZUVSegment;

// Told about every selection of a segment control, also a repeated one
// and one made by the owner.
class ZUVSegmentDelegate {
public:
    virtual ~ZUVSegmentDelegate() = default;
    virtual void selectIndex(ZUVSegment& segment, int64_t index) { (void)segment, (void)index; }
};
