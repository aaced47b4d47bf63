/*
 * Gives the favourites grids what they need for each video: the record, a filled cell, its size,
 * the way to the uploader and the removal of a record. The functions keep no state; the caller
 * passes the list and the view.
 */
#include "UI/Follow/ZUVVideoGridItems.h"

#include "App/Router/ZUVJumpTool.h"
#include "Common/Cells/ZUVVideoCollectionCell.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "UIScreen.h"

namespace ZUVVideoGridItems {

std::shared_ptr<ZUVViedoInfo> videoAt(const Value::List& list, int64_t index) {
    // The index is checked as signed before the cast, since -1 would turn into a huge size_t.
    if (index < 0 || index >= static_cast<int64_t>(list.size())) return nullptr;
    return list[static_cast<std::size_t>(index)].objectAs<ZUVViedoInfo>();
}

UICollectionViewCellPtr cellForVideo(const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath,
                                     const std::shared_ptr<ZUVViedoInfo>& video,
                                     std::function<void(const std::shared_ptr<ZUVViedoInfo>&)> personTapped) {
    auto cell = std::dynamic_pointer_cast<ZUVVideoCollectionCell>(collectionView->dequeueReusableCellWithReuseIdentifier(
        ZUVBaseCollectionCell::cellBaseIdentifier<ZUVVideoCollectionCell>(), indexPath));
    if (!cell) return cell;
    cell->isCalculationHeight = true;
    cell->setItem(video);
    // Set on each fill, because a dequeued cell may still carry the handler of an earlier video.
    cell->blockPersonDidClick = std::move(personTapped);
    return cell;
}

std::optional<CGSize> itemSize(const std::shared_ptr<ZUVViedoInfo>& video, double spacing) {
    if (!video) return std::nullopt;
    // Three gaps: left, middle and right. A 375-point screen with spacing 10 gives (375 - 30) / 2
    // = 172.5.
    const double width = (UIScreen::mainScreen()->bounds().size.width - 3 * spacing) / 2;
    return CGSizeMake(width, ZUVVideoCollectionCell::heightCellForItem(video, true, false));
}

void gotoScanPerson(const std::shared_ptr<UINavigationController>& navigation,
                    const std::shared_ptr<ZUVViedoInfo>& video) {
    if (!video) return;
    ZUVJumpTool::shareInstance()->jumpToUserCenter(
        navigation, ZUVPersonInfo::otherInfoUid(video->uid, video->userHead, video->userNick), Value());
}

bool removeFirstVideo(Value::List& list, int64_t vid) {
    for (auto it = list.begin(); it != list.end(); ++it) {
        auto video = it->objectAs<ZUVViedoInfo>();
        // Elements that hold no video are passed over and stay in the list.
        if (!video || video->vid != vid) continue;
        // erase invalidates the iterator, so the loop must end here.
        list.erase(it);
        return true;
    }
    return false;
}

}  // namespace ZUVVideoGridItems
