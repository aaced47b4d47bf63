#pragma once
// The row of page titles in the navigation bar of a screen whose pages
// scroll sideways. One tappable title per page; the selected one is
// coloured (and may be enlarged) and a line moves under it. While the user
// drags the pages the row follows: colours, scale and underline cross over
// between the two titles concerned. The row never scrolls the pages
// itself: taps go to the owner through clickCompletion, and the owner
// reports its page scrolling back (scrollContentView, scrollContentViewDidEnd).
//
// Title buttons carry the tag 100 + index. Red dots mark pages with unread
// messages: message type 1 (likes) the first title, 2 (comments) the
// second, 3 (official notices) the third.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Common/TitleView/ZUVTitleViewAppearance.h"
#include "UIButton.h"
#include "UIScrollView.h"
#include "UIView.h"

class ZUVTitleView : public UIView {
public:
    static constexpr int64_t kItemTagBase = 100;
    static constexpr double kHeight = 44;

    // The frame is replaced by the fitting step once titles are given.
    static std::shared_ptr<ZUVTitleView> create(CGRect frame);
    bool initWithFrame(CGRect frame) override;

    // Change the look before setItems: it is applied when the buttons are built.
    const std::shared_ptr<ZUVTitleViewAppearance>& appearance() const { return appearance_; }
    void setAppearance(std::shared_ptr<ZUVTitleViewAppearance> appearance) { appearance_ = std::move(appearance); }

    // Rebuilds the row from scratch; an empty list changes nothing.
    const std::vector<std::string>& items() const { return items_; }
    void setItems(const std::vector<std::string>& items);

    // Called on every tap of a title with its index and whether it was
    // selected already.
    std::function<void(int64_t index, bool alreadySelected)> clickCompletion;

    // With this on, selecting a page clears its red dot.
    bool isNotifyCenter = false;

    // The index alone (an index outside the buttons is ignored): nothing is
    // recoloured, scaled or moved.
    int64_t selectIndex() const { return selectIndex_; }
    void setSelectIndex(int64_t index);

    // From the owner's page scroll view: on every scroll with its
    // horizontal offset, and when a scroll (dragged or programmatic) ends.
    void scrollContentView(const std::shared_ptr<UIScrollView>& scrollView, double offsetX);
    void scrollContentViewDidEnd();

    // Selects a title without a tap, an animation or a block call; the
    // owner calls it once after building, for the page it opens on.
    void congigSelectItem(int64_t index);
    // Renames the existing buttons in place; titles beyond the buttons are
    // ignored.
    void updateTitles(const std::vector<std::string>& titles);

    void showDotByMsgType(int64_t msgType);
    // Clears the dot of the selected title (the type only says which kind
    // of message the caller means).
    void hiddenDotByMsgType(int64_t msgType);
    void hiddenAllDot();

    // The underline, made on first use in the selected colour of the moment.
    std::shared_ptr<UIView> moveLine();
    void setMoveLine(std::shared_ptr<UIView> line) { moveLine_ = std::move(line); }

    const std::vector<std::shared_ptr<UIButton>>& buttonItems() const { return buttonItems_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVTitleViewAppearance> appearance_;
    std::vector<std::string> items_;
    std::vector<std::shared_ptr<UIButton>> buttonItems_;
    std::shared_ptr<UIView> moveLine_;
    int64_t selectIndex_ = 0;
    CGRect selfFrame_;
    // From a tap that changes the selection until the page scroll it starts
    // has ended: page-scroll reports are the tap's own echo and ignored.
    bool isClikedChange_ = false;

    void adjustSelfFrameWithTitles(const std::vector<std::string>& titles);
    double titleWidth(const std::string& title) const;
    // Lays button i out after button i - 1 with its title's width.
    void layoutButtonAt(std::size_t index, const std::string& title);
    void setupItems();
    void setupItemScale();
    void setupMoveLine();
    void setupSeperateLine();
    void clickButtonItem(const NSObjectPtr& sender);
    void scrollSuperTarget(const std::shared_ptr<UIScrollView>& scrollView, float progress, bool back);
    void scrollChangeColorGradientProgress(float progress, const std::shared_ptr<UIButton>& source,
                                           const std::shared_ptr<UIButton>& target);
    void scrollChangeTitleMoveLinePositionProgress(float progress, const std::shared_ptr<UIButton>& source,
                                                   const std::shared_ptr<UIButton>& target, bool animation);
    std::shared_ptr<UIButton> buttonAt(int64_t index) const;
};
