#pragma once
// The play screen's "相关推荐" row: a red bar and the title over a
// horizontal strip of related videos, one square-covered card each.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/Base/ZUVBaseCell.h"
#include "UICollectionView.h"
#include "UICollectionViewDataSource.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UILabel.h"

class ZUVViedoInfo;

class ZUVPlayRelatedRecommendCell : public ZUVBaseCell,
                                    public UICollectionViewDataSource,
                                    public UICollectionViewDelegateFlowLayout {
public:
    using BlockSelectVideo = std::function<void(const std::shared_ptr<ZUVViedoInfo>& video, NSIndexPath indexPath)>;

    static constexpr const char* kTitle = "相关推荐";
    // The title row above the strip and the description area under a cover.
    static constexpr double kTitleHeight = 30;
    static constexpr double kDescriptionArea = 52;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // A card's width: the cover's side (design width 150 scaled to the screen).
    static double itemWidth();
    static double heightRelated();

    void setInfos(std::vector<std::shared_ptr<ZUVViedoInfo>> infos);
    const std::vector<std::shared_ptr<ZUVViedoInfo>>& infos() const { return infos_; }
    void setBlockSelectVideo(BlockSelectVideo block) { blockSelectVideo_ = std::move(block); }

    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<UILabel>& labelTitle() const { return labelTitle_; }

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

private:
    void buildViews();

    std::vector<std::shared_ptr<ZUVViedoInfo>> infos_;
    BlockSelectVideo blockSelectVideo_;
    std::shared_ptr<UILabel> labelTitle_;
    std::shared_ptr<UICollectionView> collectionView_;
};
