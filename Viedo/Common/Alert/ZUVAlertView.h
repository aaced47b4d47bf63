#pragma once
// An alert with a lighter look than ZUVAlert: a white rounded box over a
// darkened full-screen layer, with an optional small icon beside the title,
// a message of at most two lines and a row of equal-width buttons. The
// tapped button goes to the delegate and the alert goes away. Changing the
// title, icon or message builds a new box in place of the old one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Common/Alert/ZUVAlertViewDelegate.h"
#include "UIButton.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"
#include "UIView.h"

class ZUVAlertView : public UIView {
public:
    static constexpr double kFadeDuration = 0.35;
    static constexpr double kShownShadeAlpha = 0.6;

    // The size of the main screen, with the darkening layer and no box.
    static std::shared_ptr<ZUVAlertView> create();
    // With the box built from the arguments. An empty title means no title
    // line; an empty message no message.
    static std::shared_ptr<ZUVAlertView> create(const std::string& title, const UIImagePtr& icon,
                                                const std::string& message,
                                                std::weak_ptr<ZUVAlertViewDelegate> delegate,
                                                const std::vector<std::string>& buttonTitles);
    bool init() override;
    bool initWithTitle(const std::string& title, const UIImagePtr& icon, const std::string& message,
                       std::weak_ptr<ZUVAlertViewDelegate> delegate, const std::vector<std::string>& buttonTitles);

    // On the topmost view of the key window (nothing happens when the window
    // holds none), with the layer fading in.
    void show();
    // Gone at once: the box hides and the view leaves its superview.
    void hide();
    // A pop of the box: 0.9, 1.1, then its own size, in 0.3 s.
    void showAlertAnimation();

    // Restyling: a null colour or a size not above 0 leaves that part as it
    // is; an index past the buttons changes nothing.
    void setTitleColor(const UIColorPtr& color, double fontSize);
    void setMessageColor(const UIColorPtr& color, double fontSize);
    void setButtonTitleColor(const UIColorPtr& color, double fontSize, std::size_t index);

    const UIImagePtr& icon() const { return icon_; }
    void setIcon(const UIImagePtr& icon);
    const std::string& title() const { return title_; }
    void setTitle(const std::string& title);
    const std::string& message() const { return message_; }
    void setMessage(const std::string& message);

    std::shared_ptr<ZUVAlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZUVAlertViewDelegate> delegate) { delegate_ = std::move(delegate); }

    std::vector<std::string> buttonTitleArray;
    const std::vector<std::shared_ptr<UIButton>>& buttonArray() const { return buttonArray_; }

    const UIViewPtr& backgroundView() const { return backgroundView_; }
    const UIViewPtr& contentView() const { return contentView_; }
    // Takes the place of the current box, centred on the alert view.
    void setContentView(const UIViewPtr& view);
    const UIViewPtr& titleView() const { return titleView_; }
    const std::shared_ptr<UIImageView>& iconImageView() const { return iconImageView_; }
    const std::shared_ptr<UILabel>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<UILabel>& messageLabel() const { return messageLabel_; }

    // The action of every button.
    void buttonWithPressed(const NSObjectPtr& sender);

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void initContentView();
    // Each answers the height it adds to the box.
    double initTitleAndIcon(const UIViewPtr& box, double boxWidth);
    double initMessage(const UIViewPtr& box, double boxWidth);
    double initAllButtons(const UIViewPtr& box, double boxWidth);

    UIImagePtr icon_;
    std::string title_;
    std::string message_;
    std::weak_ptr<ZUVAlertViewDelegate> delegate_;
    std::vector<std::shared_ptr<UIButton>> buttonArray_;
    UIViewPtr backgroundView_;
    UIViewPtr contentView_;
    UIViewPtr titleView_;
    std::shared_ptr<UIImageView> iconImageView_;
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UILabel> messageLabel_;
};
