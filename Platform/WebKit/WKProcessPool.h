#pragma once
// The group of web content processes a web view belongs to. Views on this
// machine share one engine context per data store whatever their pool (two
// contexts writing the same data folders would spoil each other's files),
// so the pool is an identity only.
#include <memory>

#include "NSObject.h"

class WKProcessPool : public NSObject {
public:
    static std::shared_ptr<WKProcessPool> create() { return createObject<WKProcessPool>(); }
};
