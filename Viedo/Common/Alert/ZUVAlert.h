#pragma once
// The modal alert of the screens: a shade over a whole view (the key window,
// usually) with a centred box that holds an optional title, a message and a
// row or a stack of text buttons. A tap on a button hands its index to the
// completion block and then to the delegate, and takes the alert away;
// nothing else does (the shade swallows taps). The superview keeps the
// alert alive while it is shown, so callers need not hold on to it.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TextAttributes.h"
#include "UIButton.h"
#include "UILabel.h"
#include "UIView.h"
#include "Common/Alert/ZUVAlertDelegate.h"

class ZUVAlert : public UIView {
public:
    // How the buttons are laid out: automatic is a row for one or two
    // buttons and a stack (first title lowest) for three or more. Any other
    // value lays out a row.
    static constexpr uint64_t kDirectionAutomatic = 0;
    static constexpr uint64_t kDirectionRow = 1;
    static constexpr uint64_t kDirectionStack = 2;

    using Completion = std::function<void(int64_t index)>;

    // A title or message that is null by the server-value test (nothing,
    // blank, "<null>") is left out. With no button titles the alert offers
    // one "取消".
    static std::shared_ptr<ZUVAlert> create(const std::optional<std::string>& title,
                                            const std::optional<std::string>& message,
                                            std::weak_ptr<ZUVAlertDelegate> delegate,
                                            const std::vector<std::string>& buttonTitles);
    static std::shared_ptr<ZUVAlert> createWithDirection(const std::optional<std::string>& title,
                                                         const std::optional<std::string>& message, uint64_t direction,
                                                         std::weak_ptr<ZUVAlertDelegate> delegate,
                                                         const std::vector<std::string>& buttonTitles);
    // Builds the whole alert; it is not in any window yet.
    bool initWithTitle(const std::optional<std::string>& title, const std::optional<std::string>& message,
                       uint64_t direction, std::weak_ptr<ZUVAlertDelegate> delegate,
                       const std::vector<std::string>& buttonTitlesArray);

    // Over the key window (nothing happens without one).
    void show();
    void show(Completion completion);
    // Fills `view`, fading and popping in; a null view shows nothing.
    void showInView(const UIViewPtr& view);
    void showInView(const UIViewPtr& view, Completion completion);
    // Fades and shrinks away, then leaves its superview.
    void dismiss();
    // The action of every button: the index goes out once, then the alert
    // goes away. Taps while it goes away are ignored.
    void buttonClick(const NSObjectPtr& sender);

    const std::optional<std::string>& titleDesc() const { return titleDesc_; }
    const std::optional<std::string>& message() const { return message_; }
    std::shared_ptr<ZUVAlertDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZUVAlertDelegate> delegate) { delegate_ = std::move(delegate); }
    Completion blockCompletion;
    // Kept for callers that track buttons of their own; the alert never
    // fills it.
    std::vector<UIViewPtr> buttonItems;

    // Made on first use.
    const UIViewPtr& bgView();
    const UIViewPtr& contentView();
    const std::shared_ptr<UILabel>& labelTitle();
    const std::shared_ptr<UILabel>& labelMsg();

    // The attributes of the message text: centred with line spacing 2; 17
    // points and black without a title, 14 points and grey with one.
    NSAttributes messageStyle() const;
    // Space above and below the message: 20 with no title, 15 with one.
    double space_message() const;

    void layoutSubviews() override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    bool hasTitle() const;
    double messageBlockHeight(const NSAttributedStringPtr& text) const;
    void addButtons(const std::vector<std::string>& titles, bool stacked);
    std::shared_ptr<UIButton> makeButton(const std::string& title, int64_t index);
    UIViewPtr makeSeparator(CGRect frame);

    std::optional<std::string> titleDesc_;
    std::optional<std::string> message_;
    std::weak_ptr<ZUVAlertDelegate> delegate_;
    UIViewPtr bgView_;
    UIViewPtr contentView_;
    std::shared_ptr<UILabel> labelTitle_;
    std::shared_ptr<UILabel> labelMsg_;
    bool dismissing_ = false;
};
