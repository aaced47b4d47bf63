#pragma once
// What the rows of the user's issues share: the prize picture and title,
// the user's copies, the button that opens and closes the grid of the
// user's snatch numbers, the grid itself (three numbers a row, at most 12
// items, the twelfth opening all numbers) and a bottom separator. The rows
// report taps through CellAction with a ZUVSnatchCellAction code.
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCell.h"
#include "UIButton.h"
#include "UICollectionView.h"
#include "UICollectionViewDelegateFlowLayout.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UI/SnatchTreasure/ZUVTreasureModel.h"

class ZUVSnatchIssueCell : public ZUVBaseCell,
                           public UICollectionViewDataSource,
                           public UICollectionViewDelegateFlowLayout {
public:
    static constexpr double kMargin = 10;
    static constexpr double kPictureSide = 80;
    static constexpr double kGridLeft = 100;
    static constexpr double kCheckButtonHeight = 14.5;
    static constexpr uint32_t kTitleColour = 0x333333;
    static constexpr uint32_t kLinkColour = 0x386AA8;
    static constexpr uint32_t kLineColour = 0xE8E8E8;
    static constexpr uint32_t kQuietColour = 0x999999;
    static constexpr uint32_t kRedColour = 0xE6453C;

    bool initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) override;

    // Flips the issue's grid flag, then reports ZUVSnatchCellActionCheckNum.
    void openSnatchNum(const NSObjectPtr& sender);
    void setSepLineShow(bool show);
    bool sepLineShow() const { return sepLineShow_; }

    const std::shared_ptr<UIImageView>& treasureImageView() const { return treasureImageView_; }
    const std::shared_ptr<UILabel>& treasureTitleLabel() const { return treasureTitleLabel_; }
    const std::shared_ptr<UILabel>& joinLabel() const { return joinLabel_; }
    const std::shared_ptr<UIButton>& checkSnatchNumBtn() const { return checkSnatchNumBtn_; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return collectionView_; }
    const UIViewPtr& sepLine() const { return sepLine_; }

    int64_t numberOfItemsInSection(const std::shared_ptr<UICollectionView>& collectionView, int64_t section) override;
    UICollectionViewCellPtr cellForItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                                   NSIndexPath indexPath) override;
    void didSelectItemAtIndexPath(const std::shared_ptr<UICollectionView>& collectionView,
                                  NSIndexPath indexPath) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;
    // The issue the row shows; null before the first fill.
    virtual std::shared_ptr<ZUVTreasureModel> shownIssue() const = 0;
    // The fill steps both rows share: picture, title, "参与%ld份", the
    // button's state and the grid with its height.
    void fillCommon(const std::shared_ptr<ZUVTreasureModel>& issue);
    // Places the grid `top` from the content's top, and the separator.
    void placeGridAndLine(double top);
    double gridHeight() const;

private:
    std::shared_ptr<UIImageView> treasureImageView_;
    std::shared_ptr<UILabel> treasureTitleLabel_;
    std::shared_ptr<UILabel> joinLabel_;
    std::shared_ptr<UIButton> checkSnatchNumBtn_;
    std::shared_ptr<UICollectionView> collectionView_;
    UIViewPtr sepLine_;
    bool sepLineShow_ = false;
};
