/*
 * Shows the camera picture with a strip of colour looks over its lower edge, and rewires the frame
 * graph when the user picks one. The chain runs camera -> look -> video, with the beauty filter
 * between look and video when it is on. Rewiring happens on the frame-processing queue while the
 * caller waits; the new look and the chain's last filter are then stored under the mutex, and the
 * delegate is told of that last filter on the main queue.
 */
#include "UI/Recording/ZVUCaptureViewPreview.h"

#include "ClassRegistry.h"
#include "ColorLooks.h"
#include "ConstraintMaker.h"
#include "DispatchQueue.h"
#include "FrameProcessing.h"
#include "UICollectionViewFlowLayout.h"
#include "UI/Recording/ZUVCaptureVideoViewModel.h"
#include "UI/Recording/ZUVFilterShowCaseCollectionViewCell.h"

namespace {

// The key names both the cell's picture and the filter class to create; the title is the text
// under which the strip lists it.
struct LookRow {
    const char* key;
    const char* title;
};

// The strip's order: the plain picture first, then the colour looks.
constexpr LookRow kLooks[] = {
    {"Look00", "原始"}, {"Look01", "日出"}, {"Look02", "薄暮"},   {"Look03", "优格"}, {"Look04", "沙漏"},
    {"Look05", "复古"}, {"Look06", "清凉"}, {"Look07", "黑白"},   {"Look08", "元气"}, {"Look09", "强烈"},
    {"Look10", "候鸟"}, {"Look11", "日系"}, {"Look12", "白露"},   {"Look13", "典雅"}, {"Look14", "胶片"},
    {"Look15", "唯美"}, {"Look16", "慵懒"}, {"Look17", "洛可可"}, {"Look18", "流年"},
};

}  // namespace

bool ZVUCaptureViewPreview::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    buildViews();
    buildLooksTable();
    return true;
}

void ZVUCaptureViewPreview::buildViews() {
    auto self = sharedView();
    auto video = FramePreviewView::create();
    video->setFillMode(kFramePreviewFillModePreserveAspectRatioAndFill);
    addSubview(video);
    video->mas_makeConstraints([&](ConstraintMaker& make) { make.edges.equalTo(self).insets(UIEdgeInsetsZero); });
    videoView_ = video;

    auto layout = UICollectionViewFlowLayout::create();
    layout->setItemSize(kItemSize);
    layout->setMinimumInteritemSpacing(10);
    layout->setMinimumLineSpacing(10);
    layout->setHeaderReferenceSize(CGSizeMake(5, 5));
    layout->setFooterReferenceSize(CGSizeMake(5, 5));
    layout->setScrollDirection(UICollectionViewScrollDirectionHorizontal);
    auto strip = UICollectionView::create(CGRectZero, layout);
    strip->setBackgroundColor(UIColor::clearColor());
    strip->showsHorizontalScrollIndicator = false;
    auto me = std::static_pointer_cast<ZVUCaptureViewPreview>(self);
    strip->setDelegate(std::weak_ptr<UICollectionViewDelegate>(me));
    strip->setDataSource(std::weak_ptr<UICollectionViewDataSource>(me));
    strip->registerClassForCellWithReuseIdentifier<ZUVFilterShowCaseCollectionViewCell>(kCellIdentifier);

    // The dimming is a view of its own under the strip: an alpha set on the strip would fade its
    // cells as well. Both are added before their constraints, which refer to the video view as
    // their parent.
    auto band = UIView::create();
    band->setBackgroundColor(UIColor::blackColor());
    band->setAlpha(0.4);
    video->addSubview(band);
    video->addSubview(strip);
    for (const UIViewPtr& view : {band, UIViewPtr(strip)}) {
        view->mas_makeConstraints([&](ConstraintMaker& make) {
            make.bottom.equalTo(video);
            make.left.equalTo(video);
            make.right.equalTo(video);
            make.height.equalTo(kStripHeight);
        });
    }
    bgView_ = band;
    filterView_ = strip;
}

void ZVUCaptureViewPreview::buildLooksTable() {
    filterNames_ = ColorLooks::lookNames();
    filterNames_.emplace_back("Look00");
    for (const LookRow& look : kLooks) {
        filterImages_.emplace_back(look.key);
        filterTitle_.emplace_back(look.title);
    }
}

// A camera given here feeds the video view directly until a look is chosen. Null detaches the
// video view, stops the capture and drops the camera; a second null does nothing.
void ZVUCaptureViewPreview::setCamera(const VideoCameraPtr& camera) {
    auto video = videoView();
    if (camera) {
        camera_ = camera;
        if (video) camera_->addTarget(video);
        camera_->startCameraCapture();
        return;
    }
    if (!camera_) return;
    if (video) camera_->removeTarget(video);
    camera_->stopCameraCapture();
    camera_ = nullptr;
}

// Locked because the frame-processing queue replaces the filter; the returned pointer keeps the
// filter alive even if another look is chosen meanwhile.
std::shared_ptr<FrameFilter> ZVUCaptureViewPreview::selectedFilter() const {
    std::lock_guard lock(mutex_);
    return selectedFilter_;
}

// The filter whose output the video view shows: the beauty filter when it is on, otherwise the
// look; null before the first choice.
std::shared_ptr<FrameFilter> ZVUCaptureViewPreview::chainEnd() const {
    std::lock_guard lock(mutex_);
    return chainEnd_;
}

// Selecting a cell from code does not call didSelectItemAtIndexPath, so the look is switched
// explicitly.
void ZVUCaptureViewPreview::selectTheDafaultFilter() {
    if (auto strip = filterView()) strip->selectItemAtIndexPath(NSIndexPath{0, 0}, false, 0);
    switchToLook(0);
}

void ZVUCaptureViewPreview::didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>&, NSIndexPath indexPath) {
    switchToLook(indexPath.item());
}

// Gathers the key, the beauty filter, the camera and the names on the calling thread and hands
// copies to the queue. For row 7 with beauty on, the result is camera -> Look07 -> beauty filter
// -> video, and the beauty filter is the chain's end.
void ZVUCaptureViewPreview::switchToLook(int64_t row) {
    if (row < 0 || row >= static_cast<int64_t>(filterImages_.size())) return;
    const std::string key = filterImages_[static_cast<std::size_t>(row)];
    auto model = viewModel.lock();
    const bool beauty = model && model->openBeautify();
    std::shared_ptr<FrameFilter> beautyFilter = beauty ? model->beautifyFilter() : nullptr;
    auto camera = camera_;
    auto video = videoView();
    std::weak_ptr<ZVUCaptureViewPreview> weakSelf = std::static_pointer_cast<ZVUCaptureViewPreview>(sharedView());
    FrameProcessing::runSynchronously([weakSelf, key, beautyFilter, camera, video, names = filterNames_] {
        auto self = weakSelf.lock();
        if (!self) return;
        std::shared_ptr<FrameFilter> look;
        for (const std::string& name : names) {
            if (name != key) continue;
            look = ClassRegistry::createAs<FrameFilter>(name);
            break;
        }
        // An unknown look returns before a link is cut, so the former chain keeps running and the
        // delegate hears nothing.
        if (!look) return;
        if (camera) camera->removeAllTargets();
        if (video) look->addTarget(video);
        if (camera) camera->addTarget(look);
        std::shared_ptr<FrameFilter> end = look;
        // The video view moves from the look to the beauty filter. Targets the filter kept from an
        // earlier chain are dropped first, so that it feeds the video view only once.
        if (beautyFilter) {
            if (video) look->removeTarget(video);
            beautyFilter->removeAllTargets();
            look->addTarget(beautyFilter);
            if (video) beautyFilter->addTarget(video);
            end = beautyFilter;
        }
        {
            std::lock_guard lock(self->mutex_);
            self->selectedFilter_ = look;
            self->chainEnd_ = end;
        }
        self->tellDelegate(end);
    });
}

// The setting is stored first, so a later switchToLook builds its chain with it. Only the links
// behind the look change here; the camera keeps feeding the look. When beauty goes off with no
// look chosen, the delegate is given null.
void ZVUCaptureViewPreview::toggleBeautify(bool on) {
    auto model = viewModel.lock();
    if (!model) return;
    model->setOpenBeautify(on);
    std::shared_ptr<FrameFilter> beautyFilter = model->beautifyFilter();
    auto video = videoView();
    std::weak_ptr<ZVUCaptureViewPreview> weakSelf = std::static_pointer_cast<ZVUCaptureViewPreview>(sharedView());
    FrameProcessing::runSynchronously([weakSelf, on, beautyFilter, video] {
        auto self = weakSelf.lock();
        if (!self) return;
        std::shared_ptr<FrameFilter> look = self->selectedFilter();
        std::shared_ptr<FrameFilter> end;
        if (on) {
            if (look && video) look->removeTarget(video);
            if (look) look->addTarget(beautyFilter);
            if (video) beautyFilter->addTarget(video);
            end = beautyFilter;
        } else {
            if (look) look->removeTarget(beautyFilter);
            if (video) {
                beautyFilter->removeTarget(video);
                if (look) look->addTarget(video);
            }
            end = look;
        }
        {
            std::lock_guard lock(self->mutex_);
            self->chainEnd_ = end;
        }
        self->tellDelegate(end);
    });
}

// Posted asynchronously, because the thread that asked for the change is still waiting for the
// frame-processing queue; waiting for the main queue from there could deadlock. The report carries
// the end of its own change, even if another follows, and is dropped once the preview is gone.
void ZVUCaptureViewPreview::tellDelegate(const std::shared_ptr<FrameFilter>& end) {
    std::weak_ptr<ZVUCaptureViewPreview> weakSelf = std::static_pointer_cast<ZVUCaptureViewPreview>(sharedView());
    DispatchQueue::main()->async([weakSelf, end] {
        auto self = weakSelf.lock();
        if (!self) return;
        if (auto listener = self->delegate.lock()) listener->didSelectedFilter(self, end);
    });
}

// Folds the strip to height 0 at the bottom edge instead of hiding it. Remaking drops the former
// height constraint, which would conflict with the new one, and layoutIfNeeded inside the block is
// what animates the change.
void ZVUCaptureViewPreview::expandCollectionView(bool expand) {
    expanded_ = expand;
    auto video = videoView();
    if (!video) return;
    const double height = expand ? kStripHeight : 0;
    for (const UIViewPtr& view : {bgView(), UIViewPtr(filterView())}) {
        if (!view) continue;
        view->mas_remakeConstraints([&](ConstraintMaker& make) {
            make.bottom.equalTo(video);
            make.left.equalTo(video);
            make.right.equalTo(video);
            make.height.equalTo(height);
        });
    }
    UIView::animateWithDuration(kStripAnimationDuration, [video] { video->layoutIfNeeded(); });
}

int64_t ZVUCaptureViewPreview::numberOfItemsInSection(const std::shared_ptr<UICollectionView>&, int64_t) {
    // Counts the filter names, while cells are filled from the looks table; a row beyond that
    // table gets its cell without picture or title.
    return static_cast<int64_t>(filterNames_.size());
}

UICollectionViewCellPtr ZVUCaptureViewPreview::cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                                      NSIndexPath indexPath) {
    auto cell = collectionView->dequeueReusableCellWithReuseIdentifier(kCellIdentifier, indexPath);
    auto lookCell = std::dynamic_pointer_cast<ZUVFilterShowCaseCollectionViewCell>(cell);
    const auto row = static_cast<std::size_t>(indexPath.item());
    if (lookCell && row < filterImages_.size()) {
        lookCell->setFilterCaseImage(UIImage::imageNamed(filterImages_[row]));
        lookCell->setFilterName(filterTitle_[row]);
    }
    return cell;
}
