#pragma once
// A full-screen pager through videos, one full-width page at a time, with
// the neighbouring pages showing above and below the current one and a
// rounded "see more" button that follows the end of the list.
//
// The paging scroll view is one page high and centred in the screen; it
// does not clip, and touches anywhere on the pager reach it, so a swipe
// above or below the current page scrolls too. A tap above or below it
// picks the neighbouring page. The owner fills the pages through the data
// source, may become the scroll view's delegate, and calls
// configBottomButtonMore from each of its scrolls.
#include <cstdint>
#include <memory>
#include <vector>

#include "Common/Pager/UIPageVerticalCollectionViewDataSource.h"
#include "UIButton.h"
#include "UIScrollView.h"
#include "UIView.h"

class ZUVViedoInfo;

class UIPageVerticalCollectionView : public UIView {
public:
    static constexpr int64_t kPageTagBase = 10;
    // Pages are as high as the screen is wide plus this.
    static constexpr double kPageExtraHeight = 40;
    static constexpr double kButtonWidth = 140;
    static constexpr double kButtonHeight = 40;

    static std::shared_ptr<UIPageVerticalCollectionView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Replaces every page; the offset stays where it was.
    void setInfos(const std::vector<std::shared_ptr<ZUVViedoInfo>>& infos);
    const std::vector<std::shared_ptr<ZUVViedoInfo>>& infos() const { return infos_; }

    void scrollToIndex(int64_t index, bool animated);
    // The page at rest under the offset.
    int64_t currentIndex() const;
    // Puts the button a fixed gap under the end of the list as it stands.
    void configBottomButtonMore();

    UIViewPtr hitTest(CGPoint point, const std::shared_ptr<UIEvent>& event) override;

    std::shared_ptr<UIPageVerticalCollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::weak_ptr<UIPageVerticalCollectionViewDataSource>& dataSource) {
        dataSource_ = dataSource;
    }
    const std::shared_ptr<UIScrollView>& baseScrollView() const { return baseScrollView_; }
    void setBaseScrollView(const std::shared_ptr<UIScrollView>& view) { baseScrollView_ = view; }
    const std::shared_ptr<UIButton>& buttonMore() const { return buttonMore_; }
    void setButtonMore(const std::shared_ptr<UIButton>& button) { buttonMore_ = button; }
    // One page's size; change it before setInfos.
    CGSize pageSize() const { return pageSize_; }
    void setPageSize(CGSize size) { pageSize_ = size; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIScrollView> baseScrollView_;
    std::shared_ptr<UIButton> buttonMore_;
    CGSize pageSize_;
    std::vector<std::shared_ptr<ZUVViedoInfo>> infos_;
    std::weak_ptr<UIPageVerticalCollectionViewDataSource> dataSource_;

    // The top of the scroll view: one page centred in the screen.
    static double scrollViewTop();
    void handleTapGesture(const NSObjectPtr& sender);
};
