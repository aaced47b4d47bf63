#pragma once
// The recording engine of one capture screen. Each press of the shoot
// button records one segment: a branch hung onto the last filter of the
// preview chain stamps the corner watermark over the picture, crops the
// portrait camera picture to its top 480 x 480 square and writes it with
// the microphone's sound to "Documents/tmpVideo/<yyyyMMddHHmmss><n>.mov".
// The segments are kept in order; saving merges them with the background
// music into "Documents/video/<yyyyMMddHHmmss>merge.mp4", takes the cover
// frame, and copies the merged video into the album "Quavel视频".
//
// What empties tmpVideo (a finished upload, a saved draft) leaves a
// segment alone from the moment it starts until it is deleted or the model
// goes.
//
// While recording the graph is: camera -> look [-> beauty] -> blend (the
// picture, the watermark overlay) -> crop -> writer. Only the current
// segment's branch is attached: stopping detaches it.
//
// Main thread, except the merge's completion (on the exporter's queue).
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AVAssetExportSession.h"
#include "AVAssetImageGenerator.h"
#include "CropFilter.h"
#include "MovieWriter.h"
#include "NSError.h"
#include "NSObject.h"
#include "NSURL.h"
#include "NormalBlendFilter.h"
#include "UIElementSource.h"
#include "UIImage.h"
#include "VideoCamera.h"
#include "ZUVBeautyFilter.h"

class ZUVCaptureVideoViewModel : public NSObject {
public:
    static constexpr const char* kSegmentFolder = "tmpVideo";
    static constexpr const char* kMergeFolder = "video";
    static constexpr const char* kAlbumName = "Quavel视频";
    static constexpr const char* kWatermarkImage = "mvMore_b";
    // The watermark's box in the 480 x 640 overlay.
    static constexpr CGRect kWatermarkFrame{{390, 10}, {77, 44}};
    static constexpr int kFramesPerSecond = 20;
    static constexpr int kSide = 480;
    static constexpr std::int64_t kAverageBitRate = 1048576;
    // The cover frame's time and largest size.
    static constexpr double kCoverSeconds = 0.2;
    static constexpr double kCoverMaximumSide = 960;

    static std::shared_ptr<ZUVCaptureVideoViewModel> create() { return createObject<ZUVCaptureVideoViewModel>(); }
    bool init() override;
    ~ZUVCaptureVideoViewModel() override;

    void setCamera(const VideoCameraPtr& camera) { camera_ = camera; }
    const VideoCameraPtr& camera() const { return camera_; }

    // Starts a segment behind `filter`, the last filter of the preview chain.
    void startCaptureWithFilter(const std::shared_ptr<FrameOutput>& filter);
    // Finishes the segment and lists its file.
    void stopCapture();
    bool isRecording() const { return recording_; }

    // The writer of the segment being recorded; between segments a new idle
    // writer, whose duration is zero.
    MovieWriterPtr movieWrite() const;
    // The finished segments, oldest first.
    const std::vector<NSURL>& videosArray() const { return videosArray_; }
    const std::optional<NSURL>& currentVideoUrl() const { return currentVideoUrl_; }

    void deleteLastVideo();
    void deleteAllVideos();
    // The newest segment's length as its file tells it; 0 without one.
    double getLastVideoDuration() const;

    // Shared by the preview and the recording; made on first use with
    // beauty 0.5 and bright 0.2.
    const ZUVBeautyFilterPtr& beautifyFilter();
    bool openBeautify() const { return openBeautify_; }
    void setOpenBeautify(bool open) { openBeautify_ = open; }
    // Whether the segments' own sound stays audible in the merge.
    bool originalSound() const { return originalSound_; }
    void setOriginalSound(bool originalSound) { originalSound_ = originalSound; }
    // Called before recording goes on over kept segments; keeps them all.
    void resetVideo() {}

    // A new segment path: the local time and a random 500 to 1000.
    std::string getVideoSaveFilePathString() const;
    // Makes Documents/<name> when it is missing.
    void createVideoFolderIfNotExist(const std::string& name) const;
    // Removes the file on a global queue.
    void deleteFile(const NSURL& url) const;
    // The writer of a segment file: 480 x 480 H.264 at 1048576 bit/s, the
    // sound passed through.
    MovieWriterPtr configWriter(const NSURL& url) const;
    // Joins the watermark overlay and `filter` to the blend filter.
    void addWaterMark(const std::shared_ptr<FrameOutput>& filter);

    // --- The merge ---

    // The merged file on success; on a failed or cancelled export no file
    // and the export's error.
    using MergeCompletion = std::function<void(const std::optional<NSURL>& mergedURL, const std::shared_ptr<NSError>& error)>;
    // Merges the segments with the music (looped and cut to the take, left
    // out when it holds no sound) and exports; returns at once. The
    // completion runs on the exporter's queue; the album copy follows a
    // successful export.
    void trimVideo(MergeCompletion completion, const std::optional<NSURL>& musicURL);
    const std::optional<NSURL>& finalUrl() const { return finalUrl_; }
    const AVAssetExportSessionPtr& exporter() const { return exporter_; }
    // A new merge path: the local time to the second; a second merge within
    // the same second gets "_2", "_3", ... before "merge.mp4".
    std::string getVideoMergeFilePathString() const;
    // The cover: the first segment's picture at 0.2 s, at most 960 x 960.
    UIImagePtr getFirstImage();
    // Makes the album when the library has none of its name.
    static void createAlbumInPhoneAlbum();
    // Copies a merged file into the album (silently; failures are logged).
    static void copyToAlbum(const NSURL& mergedURL);

    // The graph's stages of the current segment (for tests).
    const std::shared_ptr<NormalBlendFilter>& blendFilter() const { return blendFilter_; }
    const std::shared_ptr<UIElementSource>& element() const { return element_; }
    const std::shared_ptr<CropFilter>& crop() const { return crop_; }

private:
    // Takes the finished segment's branch off the graph.
    void detachBranch();

    VideoCameraPtr camera_;
    MovieWriterPtr movieWrite_;
    bool recording_ = false;
    std::vector<NSURL> videosArray_;
    std::optional<NSURL> currentVideoUrl_;
    // The hold on each segment file (ZUVTmpVideoFiles), by its path.
    std::map<std::string, std::shared_ptr<void>> segmentHolds_;
    std::shared_ptr<NormalBlendFilter> blendFilter_;
    std::shared_ptr<UIElementSource> element_;
    std::shared_ptr<CropFilter> crop_;
    std::weak_ptr<FrameOutput> pictureSource_;  // the filter of the current segment
    ZUVBeautyFilterPtr beautifyFilter_;
    bool openBeautify_ = false;
    bool originalSound_ = false;

    std::optional<NSURL> finalUrl_;
    AVAssetExportSessionPtr exporter_;
    std::shared_ptr<AVAssetImageGenerator> imageGenerator_;
    std::optional<NSURL> imageGeneratorURL_;
};

using ZUVCaptureVideoViewModelPtr = std::shared_ptr<ZUVCaptureVideoViewModel>;
