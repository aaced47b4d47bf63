#pragma once
// The row of equal-width buttons over the video lists of a user centre:
// each shows an icon with a short text under it, separators stand between
// them, and an optional red underline slides under the selected one. A tap
// selects a button and tells the delegate. Button i carries the tag 100 + i.
//
// Owners configure it in this order: setButtonDownLineHidden,
// setCanExchange, setItems, the delegate, setBtnDataSource.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Segment/ZUVButton.h"
#include "Common/Segment/ZUVSegmentDelegate.h"
#include "UIView.h"

class ZUVSegment : public UIView {
public:
    static constexpr int64_t kButtonTagBase = 100;
    static constexpr double kUnderlineWidth = 75;
    static constexpr double kUnderlineHeight = 2;

    static std::shared_ptr<ZUVSegment> segmentWithFrame(CGRect frame, int64_t selectIndex);
    bool initWithFrameSelectSegment(CGRect frame, int64_t selectIndex);

    // Builds one button per icon name; the buttons show "100" until
    // setBtnDataSource gives their texts. An empty list builds nothing.
    const std::vector<std::string>& items() const { return items_; }
    void setItems(const std::vector<std::string>& items);
    void addSegumentArray(const std::vector<std::string>& items);
    // Text i goes to button i; texts beyond the buttons are ignored.
    const std::vector<std::string>& btnDataSource() const { return btnDataSource_; }
    void setBtnDataSource(const std::vector<std::string>& texts);

    // On: the selection colour (0xE6453C) for the underline; takes effect
    // when it comes before setItems. Off: no colour, nothing marks the
    // selection.
    bool canExchange() const { return canExchange_; }
    void setCanExchange(bool canExchange);
    // Hides the underline once the buttons exist; showing it again is not
    // offered, and the flag itself is not kept.
    bool buttonDownLineHidden() const { return false; }
    void setButtonDownLineHidden(bool hidden);

    // Selects button `index` (an index outside the buttons is ignored),
    // slides the underline there and tells the delegate, also when it was
    // selected already.
    int64_t selectIndex() const { return selectIndex_; }
    void setSelectIndex(int64_t index);

    std::weak_ptr<ZUVSegmentDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<ZUVSegmentDelegate> delegate) { delegate_ = std::move(delegate); }

    UIColorPtr selectColor;
    UIColorPtr buttonDownColor;
    // The hairline along the bottom edge, hidden until the owner shows it.
    std::shared_ptr<UIView> bottomLine;

    const std::vector<std::shared_ptr<ZUVButton>>& buttons() const { return buttons_; }
    // The container the red underline sits in, one button wide.
    const std::shared_ptr<UIView>& underlineContainer() const { return underlineContainer_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    bool canExchange_ = false;
    int64_t selectIndex_ = 0;
    int64_t previousIndex_ = 0;
    double buttonWidth_ = 0;
    std::weak_ptr<ZUVSegmentDelegate> delegate_;
    std::vector<std::string> items_;
    std::vector<std::string> btnDataSource_;
    std::vector<std::shared_ptr<ZUVButton>> buttons_;
    std::shared_ptr<UIView> underlineContainer_;

    void changeSegumentAction(const NSObjectPtr& sender);
    CGRect underlineFrameAt(int64_t index) const;
    std::shared_ptr<ZUVButton> buttonAt(int64_t index) const;
};
