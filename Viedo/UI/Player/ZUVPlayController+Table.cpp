// The play screen's table: the loading row, then the information row (with
// the reward strip), the related strip, the comment title and the comments;
// and the push of a related video.
#include "App/ZUVBaseNavigationController.h"
#include "Common/Helpers/NSObject+prama.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "DataCenter/ZUVStatisticData/ZUVStatisticData.h"
#include "UI/Player/Info/ZUVPlayDiscussSubtitleCell.h"
#include "UI/Player/Info/ZUVPlayDiscussTitleCell.h"
#include "UI/Player/Info/ZUVPlayViedoInfoCell.h"
#include "UI/Player/Info/ZUVViedoPersonInfoView.h"
#include "UI/Player/Info/ZUVCollectionVideoView.h"
#include "UI/Player/ZUVPlayController.h"
#include "UI/Player/ZUVPlayRelatedRecommendCell.h"
#include "UI/Player/ZUVPlayViedoInfoLoadingCell.h"
#include "UI/Reward/ZUVRewardVideoView.h"
#include "UINavigationController.h"
#include "UITapGestureRecognizer.h"
#include "UITableView+TemplateLayoutCell.h"

namespace {

constexpr const char* kPlayRewardCellIdentifier = "_cellID_rewardVideoView";

// The static cast is unchecked: it holds because buildTableView registers each Cell under the
// identifier derived from that same type. A new cell type must be registered there before it is
// dequeued here.
template <class Cell>
std::shared_ptr<Cell> playDequeue(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) {
    return std::static_pointer_cast<Cell>(
        tableView->dequeueReusableCellWithIdentifierForIndexPath(ZUVBaseCell::cellBaseIdentifier<Cell>(), indexPath));
}

}  // namespace

// Loading shows one section with one row. After that the table has four sections, or none while
// the record lacks an mp4 URL. With no sections no cells are asked for, which is why the row code
// below can dereference infoViedo_ without a check.
int64_t ZUVPlayController::numberOfSectionsInTableView(const std::shared_ptr<UITableView>&) {
    if (isLoadinginfo_) return 1;
    return hasPlayUrl() ? 4 : 0;
}

// The hot block appears only when the hot list has exactly kHotCommentCount entries. A shorter or
// longer list counts as no hot block, so row arithmetic can rely on the constant.
bool ZUVPlayController::usesHotLayout() const { return hotCommentList.size() == kHotCommentCount; }

int64_t ZUVPlayController::numberOfRowsInSection(const std::shared_ptr<UITableView>&, int64_t section) {
    if (isLoadinginfo_) return 1;
    switch (section) {
        case SectionInfo: return rewardInfos.empty() ? 1 : 2;
        case SectionRelated: return infoViedo_ && !infoViedo_->relatedVideos.empty() ? 1 : 0;
        case SectionDiscussTitle: return 1;
        case SectionDiscuss:
            // The two extra rows are the hot and newest subtitles. If kHotCommentCount were 3, ten
            // comments would give 10 + 3 + 2 = 15 rows; without the hot block they give 10.
            return static_cast<int64_t>(arrayDiscusses.size()) + (usesHotLayout() ? int64_t(kHotCommentCount) + 2 : 0);
        default: return 0;
    }
}

// Maps a row of the comment section to its comment. In the hot layout row 0 is a subtitle, rows 1
// to kHotCommentCount are hot comments, the next row is the second subtitle and the rest come from
// arrayDiscusses. Null stands for a subtitle or a row out of range, and discussRowHeight reads it
// as a subtitle.
std::shared_ptr<ZUVViedoDiscuss> ZUVPlayController::discussForRow(int64_t row) const {
    if (row < 0) return nullptr;
    auto index = static_cast<std::size_t>(row);
    if (usesHotLayout()) {
        if (index == 0 || index == kHotCommentCount + 1) return nullptr;
        if (index <= kHotCommentCount) return hotCommentList[index - 1];
        // The index is at least kHotCommentCount + 2 here, since the smaller rows have returned,
        // so the unsigned subtraction can't wrap.
        index -= kHotCommentCount + 2;
    }
    return index < arrayDiscusses.size() ? arrayDiscusses[index] : nullptr;
}

// The inverse of discussForRow, and it must change together with it. It compares pointers, not
// content, so an equal comment held in another object isn't found. An object in both lists yields
// its hot row, as that list is searched first.
std::optional<int64_t> ZUVPlayController::rowForDiscuss(const std::shared_ptr<ZUVViedoDiscuss>& discuss) const {
    if (!discuss) return std::nullopt;
    const int64_t offset = usesHotLayout() ? int64_t(kHotCommentCount) + 2 : 0;
    if (usesHotLayout()) {
        for (std::size_t i = 0; i < hotCommentList.size(); ++i)
            if (hotCommentList[i] == discuss) return static_cast<int64_t>(i) + 1;
    }
    for (std::size_t i = 0; i < arrayDiscusses.size(); ++i)
        if (arrayDiscusses[i] == discuss) return static_cast<int64_t>(i) + offset;
    return std::nullopt;
}

UITableViewCellPtr ZUVPlayController::cellForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView,
                                                            NSIndexPath indexPath) {
    // Tested before the switch, because the loading row's section number would otherwise be taken
    // for one of the loaded sections.
    if (isLoadinginfo_) return playDequeue<ZUVPlayViedoInfoLoadingCell>(tableView, indexPath);
    switch (indexPath.section) {
        case SectionInfo: return infoSectionCell(indexPath);
        case SectionRelated: {
            auto cell = playDequeue<ZUVPlayRelatedRecommendCell>(tableView, indexPath);
            cell->setInfos(infoViedo_->relatedVideos);
            // The controller owns the table and so its cells; a strong capture in a cell's block
            // would keep the controller alive through its own table.
            auto weak = weakSelf();
            cell->setBlockSelectVideo([weak](const std::shared_ptr<ZUVViedoInfo>& video, NSIndexPath tapped) {
                if (auto self = weak.lock()) self->openRelatedVideo(video, tapped);
            });
            return cell;
        }
        case SectionDiscussTitle: {
            auto cell = playDequeue<ZUVPlayDiscussTitleCell>(tableView, indexPath);
            cell->labelTitle()->setText(ZUVPlayDiscussTitleCell::titleForCommentCount(infoViedo_->commentCount));
            return cell;
        }
        default: break;
    }
    if (usesHotLayout() && (indexPath.row == 0 || indexPath.row == int64_t(kHotCommentCount) + 1)) {
        auto cell = playDequeue<ZUVPlayDiscussSubtitleCell>(tableView, indexPath);
        cell->setTitleName(indexPath.row == 0 ? ZUVPlayDiscussSubtitleCell::kHotTitle
                                              : ZUVPlayDiscussSubtitleCell::kNewestTitle);
        return cell;
    }
    auto cell = playDequeue<ZUVPlayDiscussCell>(tableView, indexPath);
    configureDiscussCell(cell, indexPath);
    return cell;
}

UITableViewCellPtr ZUVPlayController::infoSectionCell(NSIndexPath indexPath) {
    if (indexPath.row == 1) {
        // The reward strip sits in a plain cell of its own.
        auto cell = tableView_->dequeueReusableCellWithIdentifier(kPlayRewardCellIdentifier);
        // The reward identifier isn't registered with the table, so the dequeue can come back null
        // and the cell is made by hand.
        if (!cell) cell = ZUVBaseCell::create(kPlayRewardCellIdentifier);
        cell->selectionStyle = UITableViewCellSelectionStyleNone;
        rewardVideoView_->setFrame(CGRectMake(0, 0, tableView_->bounds().size.width, kRewardRowHeight));
        // There is a single reward strip for the whole screen. If the table hands out another
        // cell, adding the strip there takes it out of the former one.
        if (rewardVideoView_->superview() != cell->contentView()) cell->contentView()->addSubview(rewardVideoView_);
        rewardVideoView_->setRewardInfoArr(rewardInfos);
        return cell;
    }
    auto cell = playDequeue<ZUVPlayViedoInfoCell>(tableView_, indexPath);
    cell->setItem(infoViedo_);
    auto strip = cell->infoPersonView();
    // A uid of 0 never counts as the user's own, so a zero login id can't match a record without
    // an uploader.
    const bool own = infoViedo_ && infoViedo_->uid == ZUVDataManager::loginId() && infoViedo_->uid != 0;
    const bool followed = infoViedo_ && infoViedo_->followFlag();
    // The first flag is for a video the user neither owns nor follows, the second for one followed
    // through one click. The user's own video, or one followed in another way, passes false for
    // both.
    strip->showButtonFollow(!own && !followed, !own && followed && infoViedo_->followBecauseOneClick);
    auto self = std::static_pointer_cast<ZUVPlayController>(shared_from_this());
    // buttonAddFollowClick reads this path back from the button to find the cell it belongs to.
    NSObject_prama::setIndexPathParameter(*strip->buttonFollow(), indexPath);
    // The row is set up again at each reload, so the target is removed first to leave one
    // registration per button.
    strip->buttonFollow()->removeTarget(self, "buttonAddFollowClick:", UIControlEventTouchUpInside);
    strip->buttonFollow()->addTarget(self, "buttonAddFollowClick:", UIControlEventTouchUpInside);
    // The avatar opens the uploader's centre; a reused row keeps its one tap.
    auto avatar = strip->imageViewIcon();
    avatar->setUserInteractionEnabled(true);
    // The loop walks a copy, because each removal changes the avatar's own list of recognizers.
    for (const auto& recognizer : std::vector(avatar->gestureRecognizers())) avatar->removeGestureRecognizer(recognizer);
    avatar->addGestureRecognizer(UITapGestureRecognizer::create(self, "gotoVideoPersonInfo"));
    auto weak = weakSelf();
    strip->viewCollection()->setBlockClick([weak](const auto&) {
        if (auto controller = weak.lock()) controller->clickLoveViedo();
    });
    return cell;
}

double ZUVPlayController::heightForRowAtIndexPath(const std::shared_ptr<UITableView>& tableView, NSIndexPath indexPath) {
    if (isLoadinginfo_) return kLoadingRowHeight;
    switch (indexPath.section) {
        case SectionInfo:
            if (indexPath.row == 1) return kRewardRowHeight;
            // Sized by filling a template cell with the record. This height isn't cached, so a
            // changed record is measured afresh.
            return UITableView_TemplateLayoutCell::heightForCellWithIdentifier(
                tableView, ZUVBaseCell::cellBaseIdentifier<ZUVPlayViedoInfoCell>(),
                [this](const UITableViewCellPtr& cell) {
                    std::static_pointer_cast<ZUVPlayViedoInfoCell>(cell)->setItem(infoViedo_);
                });
        case SectionRelated: return ZUVPlayRelatedRecommendCell::heightRelated();
        case SectionDiscussTitle: return kDiscussTitleHeight;
        default: return discussRowHeight(indexPath);
    }
}

double ZUVPlayController::discussRowHeight(NSIndexPath indexPath) {
    auto discuss = discussForRow(indexPath.row);
    if (!discuss) return kDiscussSubtitleHeight;
    // This height is cached under the index path, not the comment, so the cached value belongs to
    // the row whichever comment sits there.
    return UITableView_TemplateLayoutCell::heightForCellWithIdentifierCacheByIndexPath(
        tableView_, ZUVBaseCell::cellBaseIdentifier<ZUVPlayDiscussCell>(), indexPath,
        [discuss](const UITableViewCellPtr& cell) { std::static_pointer_cast<ZUVPlayDiscussCell>(cell)->setItem(discuss); });
}

void ZUVPlayController::openRelatedVideo(const std::shared_ptr<ZUVViedoInfo>& video, NSIndexPath indexPath) {
    if (!video) return;
    auto next = ZUVPlayController::create();
    next->pushFromSamePlayController = true;
    next->route = route;
    // The record goes in before the push, since viewDidLoad sizes the header from it.
    next->setInfoViedo(video);
    // The app's own navigation controller has a push of its own for this screen; another kind gets
    // the plain push. Without a navigation controller nothing is pushed, yet the event below is
    // still sent.
    if (auto navigation = std::dynamic_pointer_cast<ZUVBaseNavigationController>(navigationController()))
        navigation->pushViewControllerAnimatedStopPlay(next, false, false);
    else if (auto plain = navigationController())
        plain->pushViewController(next, false);

    // Positions count from 501: row 0 gives "A10:108:501" and row 2 gives "A10:108:503".
    const std::string position = "A10:108:" + std::to_string(501 + indexPath.row);
    ZUVStatisticData::defaltStat()->trackEvent(
        "e3001", std::nullopt, position, JoinStatRoute(route, position),
        Json{{"s0002", "A10"}, {"s0004", infoViedo_ ? infoViedo_->vid : 0}, {"s0011", video->vid}});
}
