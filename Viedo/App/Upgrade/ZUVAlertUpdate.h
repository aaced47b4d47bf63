#pragma once
// The card that offers an optional upgrade: a picture card with the
// server's message, a store choice, optionally a choice for the outside app
// market, and a close button in the card's corner, over a dimmed screen.
// Each choice is a picture with a title under it; both call buttonClick:
// with the choice's tag. The launch decides when the card shows and what a
// choice does; the card only reports the index (tag - 100) and goes away.
//
// While it is shown the card carries the tag 99999 in the key window, so
// a screen that replaces the window's root brings it back to the front
// with updateShow(). The superview keeps it alive while it is shown.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "TextAttributes.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

enum ZUVAlertUpdateChoice : int64_t {
    ZUVAlertUpdateChoiceClosed = 0,
    ZUVAlertUpdateChoiceStore = 1,
    ZUVAlertUpdateChoiceMarket = 2,
};

class ZUVAlertUpdate : public UIView {
public:
    static constexpr int64_t kShownTag = 99999;
    static constexpr int64_t kButtonTagBase = 100;
    static constexpr int64_t kCloseTag = kButtonTagBase + ZUVAlertUpdateChoiceClosed;
    static constexpr int64_t kStoreTag = kButtonTagBase + ZUVAlertUpdateChoiceStore;
    static constexpr int64_t kMarketTag = kButtonTagBase + ZUVAlertUpdateChoiceMarket;
    static constexpr double kContainerWidth = 314;
    static constexpr double kContainerHeight = 346;
    static constexpr double kCardInset = 22;

    using Completion = std::function<void(int64_t index)>;

    // The message, the store title and the market title. A null-like
    // market title leaves the market choice out; a null message or store
    // title shows as an empty text.
    static std::shared_ptr<ZUVAlertUpdate> create(const std::optional<std::string>& message,
                                                  const std::optional<std::string>& itemStore,
                                                  const std::optional<std::string>& itemXY);
    bool initWithMessage(const std::optional<std::string>& message, const std::optional<std::string>& itemStore,
                         const std::optional<std::string>& itemXY);

    // Over the key window (nothing happens without one).
    void show();
    void show(Completion completion);
    // Fills `view`, fading in while the card pops up; nothing for null.
    void showInView(const UIViewPtr& view);
    void showInView(const UIViewPtr& view, Completion completion);
    // Fades out while the card shrinks away, then leaves its superview.
    void dismiss();
    // The action of every choice: the index goes out once, then the card
    // goes away. Taps while it goes away are ignored.
    void buttonClick(const NSObjectPtr& sender);

    // Brings a card shown in the key window back to the front.
    static void updateShow();

    // Made on first use.
    const UIViewPtr& bgView();
    const UIViewPtr& contentViewBg();
    const UIViewPtr& contentView();
    const std::shared_ptr<UIImageView>& bgImageView();
    const std::shared_ptr<UILabel>& labelMsg();
    Completion blockCompletion;

    // The message: line spacing 2, centred, system font 15, white.
    static NSAttributes messageStyle();

    const std::string& message() const { return message_; }
    const std::string& itemStore() const { return itemStore_; }
    const std::optional<std::string>& itemXY() const { return itemXY_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void addCloseButton();
    // A choice: its picture and, under it, its title; both carry `tag`.
    // Without `besideEdge` the picture is centred on the card, otherwise
    // 55 points in from the card's left (-1) or right (+1) edge.
    void addChoice(int64_t tag, const std::string& imageName, const std::string& title, int besideEdge);
    std::shared_ptr<UIButton> makeButton(UIButtonType type, int64_t tag);

    std::string message_;
    std::string itemStore_;
    std::optional<std::string> itemXY_;
    UIViewPtr bgView_;
    UIViewPtr contentViewBg_;
    UIViewPtr contentView_;
    std::shared_ptr<UIImageView> bgImageView_;
    std::shared_ptr<UILabel> labelMsg_;
    bool dismissing_ = false;
};
