#pragma once
// The common base of the screens that make a video: one dark look on the
// platform's navigation bar (light status bar, white tint, a back arrow, a
// centred white title, a right button in a title or an image style).
#include <memory>
#include <optional>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "UIButton.h"

class ZUVVideoBaseViewController : public ZUVBaseViewController {
public:
    static constexpr double kBackButtonSide = 25;
    static constexpr double kBackSpace = -9;
    static constexpr double kRightSpace = -5;
    static constexpr CGSize kTitleButtonSize{50, 25};
    static constexpr CGSize kTitleViewSize{128, 30};

    static std::shared_ptr<ZUVVideoBaseViewController> create() { return createObject<ZUVVideoBaseViewController>(); }

    // Light status bar, white bar tint and the back button on the left.
    virtual void setupUI();
    // Pops the screen, animated.
    void backAction() override;
    // A white centred title of 128 x 30 as the item's title view.
    void buildTitleView(const std::string& title);
    // The button of buildCustomButton, alone on the right after a -5 space.
    std::shared_ptr<UIButton> buildRightItem(const std::optional<std::string>& title, const UIImagePtr& image,
                                             const std::string& action);
    // A title makes a red 50 x 25 pill (the image is then ignored); an
    // image alone a button its size; neither a plain button without action.
    std::shared_ptr<UIButton> buildCustomButton(const std::optional<std::string>& title, const UIImagePtr& image,
                                                const std::string& action);

    const std::shared_ptr<UIButton>& backBtn() const { return backBtn_; }
    void setBackBtn(const std::shared_ptr<UIButton>& button) { backBtn_ = button; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<UIButton> backBtn_;
};
