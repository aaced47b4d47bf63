#pragma once
// The items of the two-column favourites grids (another user's favourites
// tab and the signed-in user's favourites screen): a measuring
// ZUVVideoCollectionCell per video, its size, the uploader's centre on a
// tap on the uploader, and the local removal of a deleted video. Main
// thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Geometry.h"
#include "NSIndexPath.h"
#include "UICollectionView.h"
#include "UINavigationController.h"
#include "Value.h"

class ZUVViedoInfo;

namespace ZUVVideoGridItems {

// The video of item `index`, or null.
std::shared_ptr<ZUVViedoInfo> videoAt(const Value::List& list, int64_t index);

// The filled cell of `video`; a tap on its uploader calls `personTapped`.
UICollectionViewCellPtr cellForVideo(const std::shared_ptr<UICollectionView>& collectionView, NSIndexPath indexPath,
                                     const std::shared_ptr<ZUVViedoInfo>& video,
                                     std::function<void(const std::shared_ptr<ZUVViedoInfo>&)> personTapped);

// Two columns with `spacing` around and between them; the cell's measured
// height. None without a video.
std::optional<CGSize> itemSize(const std::shared_ptr<ZUVViedoInfo>& video, double spacing);

// The uploader's centre (nothing for one's own videos).
void gotoScanPerson(const std::shared_ptr<UINavigationController>& navigation,
                    const std::shared_ptr<ZUVViedoInfo>& video);

// Removes the first video with the id; answers whether one left.
bool removeFirstVideo(Value::List& list, int64_t vid);

}  // namespace ZUVVideoGridItems
