/*
 * Turns a video asset into a growing list of stills. Initialisation prepares one image generator;
 * a later call works out evenly spaced times and hands them to it. The handler appends each
 * decoded still to the shared list and passes that list on, so the caller sees it fill step by
 * step.
 */
#include "ZUVSelectVideoCoverVideoViewModel.h"

#include <algorithm>

#include "Log.h"
#include "UIScreen.h"

bool ZUVSelectVideoCoverVideoViewModel::initWithAsset(const AVAssetPtr& asset) {
    if (!NSObject::init()) return false;
    asset_ = asset;
    imageGenerator_ = AVAssetImageGenerator::create(asset);
    if (imageGenerator_) {
        imageGenerator_->appliesPreferredTrackTransform = true;
        imageGenerator_->requestedTimeToleranceBefore = kCMTimeZero;
        imageGenerator_->requestedTimeToleranceAfter = kCMTimeZero;
        imageGenerator_->maximumSize = CGSizeMake(kMaximumSide, kMaximumSide);
    }
    return true;
}

ZUVSelectVideoCoverVideoViewModel::~ZUVSelectVideoCoverVideoViewModel() {
    if (imageGenerator_) imageGenerator_->cancelAllCGImageGeneration();
}

std::vector<CMTime> ZUVSelectVideoCoverVideoViewModel::requestedTimes() const {
    std::vector<CMTime> times;
    CMTime duration = asset_ ? asset_->duration() : kCMTimeInvalid;
    if (!CMTIME_IS_NUMERIC(duration) || duration.value < 0 || thumbnailsCount <= 0) return times;
    // A duration under `thumbnailsCount` units would give a step of 0.
    std::int64_t step = std::max<std::int64_t>(1, duration.value / thumbnailsCount);
    // The size test lets one time more than `thumbnailsCount` through: a value of 100 with 30
    // gives step 3 and the times 0, 3 up to 90, 31 in all. A value of 10 gives step 1 and 11
    // times.
    for (std::int64_t value = 0; value <= duration.value && times.size() <= std::size_t(thumbnailsCount); value += step)
        times.push_back(CMTimeMake(value, duration.timescale));
    return times;
}

void ZUVSelectVideoCoverVideoViewModel::generateImages(std::function<void(const std::vector<UIImagePtr>& images)> completion) {
    images_.clear();
    std::vector<CMTime> times = requestedTimes();
    if (!imageGenerator_ || times.empty()) return;
    double scale = UIScreen::mainScreen()->scale() > 1 ? 2.0 : 1.0;
    // A strong pointer in the handler would keep the model alive, and its destructor could not
    // cancel the pending stills.
    std::weak_ptr<ZUVSelectVideoCoverVideoViewModel> weakSelf =
        std::static_pointer_cast<ZUVSelectVideoCoverVideoViewModel>(shared_from_this());
    imageGenerator_->generateCGImagesAsynchronouslyForTimes(
        times, [weakSelf, completion, scale](CMTime, const CGImagePtr& image, CMTime, AVAssetImageGeneratorResult result,
                                             const std::shared_ptr<NSError>& error) {
            auto self = weakSelf.lock();
            if (!self) return;
            // A failed time adds nothing, so later stills move down one index; the completion
            // still runs with the unchanged list.
            if (result == AVAssetImageGeneratorSucceeded && image)
                self->images_.push_back(UIImage::imageWithCGImage(image, scale));
            else
                Log::debug("{}", error ? error->localizedDescription() : "no still");
            if (completion) completion(self->images_);
        });
}
