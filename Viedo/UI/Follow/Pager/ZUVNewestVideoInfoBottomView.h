#pragma once
// The action bar under a page of the newest-video pager: comment, like and
// share in equal thirds, white on the pager's dark ground.
#include <cstdint>
#include <memory>

#include "NSObject.h"
#include "UIView.h"

class ZUVViedoActionView;
class ZUVViedoInfo;

class ZUVNewestVideoInfoBottomView : public UIView {
public:
    static constexpr double kBarHeight = 40;

    static std::shared_ptr<ZUVNewestVideoInfoBottomView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVNewestVideoInfoBottomView>(
            [&](ZUVNewestVideoInfoBottomView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;

    // Shows a video's counts and like state; anything else (or null) is ignored.
    void setInfo(const NSObjectPtr& info);
    const std::shared_ptr<ZUVViedoInfo>& info() const { return info_; }
    // The share button's count, and the count it shows now.
    void showShareCount(int64_t count);
    int64_t shareCountShown() const { return shareCountShown_; }
    const std::shared_ptr<ZUVViedoActionView>& viewActions() const { return viewActions_; }

private:
    std::shared_ptr<ZUVViedoActionView> viewActions_;
    std::shared_ptr<ZUVViedoInfo> info_;
    int64_t shareCountShown_ = 0;
};
