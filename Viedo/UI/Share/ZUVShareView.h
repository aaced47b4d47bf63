#pragma once
// The share panel: a row of share targets and a row holding copy link; the
// event block receives the tapped ZUVShareType. shareInfo carries out a
// choice for a video. For now the panel records that it was shown and a
// choice does nothing yet.
#include <cstdint>
#include <functional>
#include <memory>

#include "NSObject.h"

class ZUVViedoInfo;

enum ZUVShareType : int64_t {
    ZUVShareTypeMoments = 0,
    ZUVShareTypeWeChat = 1,
    ZUVShareTypeQQ = 2,
    ZUVShareTypeWeibo = 3,
    ZUVShareTypeQzone = 4,
    ZUVShareTypeCopyLink = 5,
    ZUVShareTypeReport = 6,
    ZUVShareTypeDelete = 7,
    ZUVShareTypeDownload = 8,
    ZUVShareTypeBlock = 9,
};

class ZUVShareView : public NSObject {
public:
    using Event = std::function<void(ZUVShareType type)>;

    static std::shared_ptr<ZUVShareView> create(Event event);

    // Over the key window.
    void show();
    static void shareInfo(const std::shared_ptr<ZUVViedoInfo>& info, ZUVShareType type);

    // How many panels were shown in this run (until the real panel exists).
    static int64_t shownCount();
    // Hands `type` to the panel's block as a tap would.
    void choose(ZUVShareType type);

private:
    Event event_;
};
