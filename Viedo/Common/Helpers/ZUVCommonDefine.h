#pragma once
// Device tests and the design's scaling and text rules shared by every
// screen.
#include "NSObject.h"

class ZUVCommonDefine : public NSObject {
public:
    // Whether the app runs on a pad.
    static bool isPad();
};
