#pragma once
// The reward strip of a video: who tipped it, paging by itself. Only what
// its hosts call is here yet; the strip draws nothing so far.
#include <cstdint>
#include <memory>
#include <vector>

#include "UIView.h"
#include "Value.h"

class ZUVRewardVideoView;

class ZUVRewardVideoViewDelegate {
public:
    virtual ~ZUVRewardVideoViewDelegate() = default;
    virtual void tapRewardVideoView(const std::shared_ptr<ZUVRewardVideoView>& view) = 0;
};

class ZUVRewardVideoView : public UIView {
public:
    static std::shared_ptr<ZUVRewardVideoView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVRewardVideoView>([&](ZUVRewardVideoView& view) { return view.initWithFrame(frame); });
    }

    void setDuration(double seconds) { duration_ = seconds; }
    double duration() const { return duration_; }
    void setIsAutoScroll(bool autoScroll) { isAutoScroll_ = autoScroll; }
    bool isAutoScroll() const { return isAutoScroll_; }
    // 1: vertical.
    void setMode(int64_t mode) { mode_ = mode; }
    int64_t mode() const { return mode_; }
    void setDelegate(std::weak_ptr<ZUVRewardVideoViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<ZUVRewardVideoViewDelegate> delegate() const { return delegate_.lock(); }
    // The pages: first a list of top entries, then single entries.
    void setRewardInfoArr(Value::List pages) { pages_ = std::move(pages); }
    const Value::List& rewardInfoArr() const { return pages_; }
    void setTotalReawardPerson(int64_t total) { total_ = total; }
    int64_t totalReawardPerson() const { return total_; }
    // Stops the paging timer (the host's release).
    void invalidateTimer() {}

private:
    double duration_ = 0;
    bool isAutoScroll_ = false;
    int64_t mode_ = 0;
    std::weak_ptr<ZUVRewardVideoViewDelegate> delegate_;
    Value::List pages_;
    int64_t total_ = 0;
};
