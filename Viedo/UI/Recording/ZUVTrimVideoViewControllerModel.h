#pragma once
// The trim screen's engine. An export cuts [start, stop) out of the
// imported video with a composition, plays it through the frame graph
// (blur at radius 0 -> blend with the watermark overlay -> writer) into a
// new file "Documents/video/<yyyyMMddHHmmss>_<n>_marked.mp4" (a QuickTime
// movie despite its name), scaled to the size sizeAtaptor picks, and hands
// the file back on the main queue. Every export writes a file of its own:
// a draft made from an earlier export keeps its video.
//
// It also takes a video's first frame as the publish form's cover, and
// abandons a running export when the app leaves the foreground.
//
// Called on the main thread; the graph runs on the frame-processing queue.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "AVAsset.h"
#include "AVAssetImageGenerator.h"
#include "GaussianBlurFilter.h"
#include "MovieSource.h"
#include "MovieWriter.h"
#include "NSError.h"
#include "NSObject.h"
#include "NSURL.h"
#include "NormalBlendFilter.h"
#include "UIElementSource.h"
#include "UIImage.h"
#include "UIImageView.h"

class ZUVTrimVideoViewControllerModel : public NSObject {
public:
    static constexpr const char* kVideoFolder = "video";
    static constexpr const char* kTempFileName = "croppedVideo.mp4";
    static constexpr const char* kOutputSuffix = "_marked.mp4";
    static constexpr const char* kWatermarkImage = "mvMore_b";
    static constexpr std::int64_t kAverageBitRate = 1048576;
    static constexpr double kCoverMaximumSide = 960;

    static std::shared_ptr<ZUVTrimVideoViewControllerModel> create() {
        return createObject<ZUVTrimVideoViewControllerModel>();
    }
    bool init() override;
    ~ZUVTrimVideoViewControllerModel() override;

    // The exported file, or no file and why the export failed.
    using Completion = std::function<void(const std::optional<NSURL>& url, const std::shared_ptr<NSError>& error)>;
    // Starts the export of [start, stop) seconds and returns at once. The
    // completion runs once on the main queue, unless clearCache abandons
    // the export first.
    void cropVideo(const AVAssetPtr& asset, double startTime, double stopTime, Completion completion);
    // Abandons a running export: no completion, the partial file stays.
    void clearCache();

    // Square -> 480 x 480, exactly 16:9 -> 640 x 360, else unchanged.
    static CGSize sizeAtaptor(CGSize size);
    // The source's turn in degrees (0, 90, 180, 270) read from its
    // preferred transform.
    static int rotationOfTransform(CGAffineTransform transform);
    // Places the watermark in the W x H overlay for that turn: it shows
    // upright near the top-right corner once the writer's transform turns
    // the picture.
    static void layWatermark(UIImageView& mark, int rotation, CGSize size);

    // The first frame of the video at `url` (at most 960 x 960), or null.
    UIImagePtr getFirstImage(const NSURL& url);

    std::string getVideoPathString(const std::string& fileName) const;
    // A name not yet taken: the local time to the second and a counter.
    std::string newOutputPath() const;
    const std::string& tempVideoPath() const { return tempVideoPath_; }
    void deleteTempFile() const;

    // The running export's stages (null when idle).
    const MovieSourcePtr& movie() const { return movie_; }
    const std::shared_ptr<GaussianBlurFilter>& gaosifilter() const { return gaosifilter_; }
    const std::shared_ptr<NormalBlendFilter>& blendFilter() const { return blendFilter_; }
    const std::shared_ptr<UIElementSource>& markElement() const { return markElement_; }
    const MovieWriterPtr& write() const { return write_; }
    std::shared_ptr<UIImageView> smallLogo() const { return smallLogo_.lock(); }
    bool isExporting() const { return write_ != nullptr; }

private:
    // Takes the stages apart and drops the writer; the file is left as is.
    void detachStages();
    // On the main queue, once the source has ended or the writer failed.
    void writerEnded(std::uint64_t generation, const NSURL& output, const Completion& completion);

    std::string tempVideoPath_;
    MovieSourcePtr movie_;
    std::shared_ptr<GaussianBlurFilter> gaosifilter_;
    std::shared_ptr<NormalBlendFilter> blendFilter_;
    std::shared_ptr<UIElementSource> markElement_;
    MovieWriterPtr write_;
    std::weak_ptr<UIImageView> smallLogo_;
    std::shared_ptr<AVAssetImageGenerator> imageGenerator_;
    // Counts exports, so a late report of an abandoned one is ignored.
    std::uint64_t generation_ = 0;
};

using ZUVTrimVideoViewControllerModelPtr = std::shared_ptr<ZUVTrimVideoViewControllerModel>;
