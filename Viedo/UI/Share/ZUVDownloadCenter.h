#pragma once
// The download centre. The page itself comes with the downloader's screens
// and shows nothing so far.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVDownloadCenter : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVDownloadCenter> create() { return createObject<ZUVDownloadCenter>(); }
};
