#pragma once
// The draft box. The page itself comes with the recording screens' drafts
// and shows nothing so far.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVVideoDraftViewController : public ZUVBaseViewController {
public:
    static std::shared_ptr<ZUVVideoDraftViewController> create() {
        return createObject<ZUVVideoDraftViewController>();
    }
};
