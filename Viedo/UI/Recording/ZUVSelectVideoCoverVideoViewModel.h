#pragma once
// The stills the cover chooser offers: one at every thirtieth of the
// video's duration (31 times, 0/30 to 30/30; the last may fail), taken with
// exact tolerances and at most 960 x 960 pixels. Main thread: the platform's
// generator decodes on a worker and reports on the main queue.
#include <functional>
#include <memory>
#include <vector>

#include "AVAsset.h"
#include "AVAssetImageGenerator.h"
#include "NSObject.h"
#include "UIImage.h"

class ZUVSelectVideoCoverVideoViewModel : public NSObject {
public:
    static constexpr int kThumbnailsCount = 30;
    static constexpr double kMaximumSide = 960;

    static std::shared_ptr<ZUVSelectVideoCoverVideoViewModel> createWithAsset(const AVAssetPtr& asset) {
        return createObject<ZUVSelectVideoCoverVideoViewModel>(
            [&](ZUVSelectVideoCoverVideoViewModel& model) { return model.initWithAsset(asset); });
    }
    virtual bool initWithAsset(const AVAssetPtr& asset);
    ~ZUVSelectVideoCoverVideoViewModel() override;

    const AVAssetPtr& asset() const { return asset_; }
    const std::shared_ptr<AVAssetImageGenerator>& imageGenerator() const { return imageGenerator_; }
    int thumbnailsCount = kThumbnailsCount;
    const std::vector<UIImagePtr>& images() const { return images_; }

    // The times asked for: value 0, then steps of at least one unit of the
    // duration's timescale up to its value.
    std::vector<CMTime> requestedTimes() const;
    // Starts the stills; `completion` runs once per requested time, with
    // the stills so far.
    void generateImages(std::function<void(const std::vector<UIImagePtr>& images)> completion);

private:
    AVAssetPtr asset_;
    std::shared_ptr<AVAssetImageGenerator> imageGenerator_;
    std::vector<UIImagePtr> images_;
};

using ZUVSelectVideoCoverVideoViewModelPtr = std::shared_ptr<ZUVSelectVideoCoverVideoViewModel>;
