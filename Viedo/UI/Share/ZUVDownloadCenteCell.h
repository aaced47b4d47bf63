#pragma once
// One download of the download centre: cover with the state icon over it,
// description, progress track and bar, size text and speed or state text,
// and the select mark of the multi-select edit mode. The row follows its
// task by observing the task's "progress" and "downloadState", so the list
// is never reloaded for progress; however many changes arrive in one turn
// of the main run loop, the row redraws once, on the main queue, from its
// task as it is then. Observation moves with the task on reuse and ends
// with the row.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "KeyValueObserving.h"
#include "UI/Share/WWWDownloader.h"

class UIButton;
class UIImageView;
class UILabel;

class ZUVDownloadCenteCell : public ZUVBaseCell {
public:
    static constexpr double kHeight = 90;
    static constexpr double kProgressHeight = 3.5;
    static constexpr const char* kQueuedText = "等待下载";
    static constexpr const char* kConnectingText = "连接资源中";
    static constexpr const char* kPausedText = "暂停";
    static constexpr uint32_t kQueuedColour = 0x999999;
    static constexpr uint32_t kActiveColour = 0x6BD5B3;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;
    ~ZUVDownloadCenteCell() override;
    void layoutSubviews() override;
    void prepareForReuse() override;

    const WWWDownloaderPtr& videoEntity() const { return videoEntity_; }
    // Observes the task, loads its cover, shows its selection and queues a
    // redraw.
    void setVideoEntity(const WWWDownloaderPtr& task);
    // Queues one redraw on the main queue (from any thread); a redraw
    // already queued covers this one.
    void updateUI();
    void removeAllObsevers();

    // Puts the content at its edit or normal place at once; leaving edit
    // mode clears the select mark and the task's selection.
    void resetPosition(bool editing);
    // The same, sliding over 0.3 s.
    void editAnimation(bool editing);
    // Toggles the select mark and writes it to the task's selection.
    void handleSelectClearButton(const NSObjectPtr& sender);

    // Full length of the progress bar (screen width - 95).
    double baseWidth = 0;
    bool isEditingPosition() const { return editing_; }
    // Redraws made so far (a measure of how often progress costs a draw).
    int64_t redrawCount() const { return redrawCount_; }

    std::shared_ptr<UIView> container() const { return container_.lock(); }
    std::shared_ptr<UIButton> selectButton() const { return selectButton_.lock(); }
    std::shared_ptr<UIImageView> videoCover() const { return videoCover_.lock(); }
    std::shared_ptr<UIButton> playIcon() const { return playIcon_.lock(); }
    std::shared_ptr<UILabel> desLabel() const { return desLabel_.lock(); }
    std::shared_ptr<UIView> progressContainer() const { return progressContainer_.lock(); }
    std::shared_ptr<UIView> progressView() const { return progressView_.lock(); }
    std::shared_ptr<UILabel> sizeLabel() const { return sizeLabel_.lock(); }
    std::shared_ptr<UILabel> stateLabel() const { return stateLabel_.lock(); }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void redraw();
    CGRect containerFrame(bool editing) const;

    WWWDownloaderPtr videoEntity_;
    std::unique_ptr<KeyValueObservation> progressObservation_;
    std::unique_ptr<KeyValueObservation> stateObservation_;
    std::atomic<bool> redrawQueued_{false};
    int64_t redrawCount_ = 0;
    bool editing_ = false;
    std::weak_ptr<UIView> container_;
    std::weak_ptr<UIButton> selectButton_;
    std::weak_ptr<UIImageView> videoCover_;
    std::weak_ptr<UIButton> playIcon_;
    std::weak_ptr<UILabel> desLabel_;
    std::weak_ptr<UIView> progressContainer_;
    std::weak_ptr<UIView> progressView_;
    std::weak_ptr<UILabel> sizeLabel_;
    std::weak_ptr<UILabel> stateLabel_;
};
