#pragma once
// The onboarding's first page: a male and a female choice. Each choice
// (also a change of mind) colours the pair and tells the delegate.
#include <cstdint>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseViewController.h"
#include "UIButton.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVCustomInterestGenderControllerDelegate {
public:
    virtual ~ZUVCustomInterestGenderControllerDelegate() = default;
    virtual bool implementsCustomInterestGenderControllerChangeGender() const { return false; }
    virtual void customInterestGenderControllerChangeGender() {}
};

class ZUVCustomInterestGenderController : public ZUVBaseViewController {
public:
    static constexpr int64_t kGenderNone = 0;
    static constexpr int64_t kGenderMale = 1;
    static constexpr int64_t kGenderFemale = 2;

    static std::shared_ptr<ZUVCustomInterestGenderController> create() {
        return createObject<ZUVCustomInterestGenderController>();
    }

    void viewDidLoad() override;
    // The action of both choice buttons.
    void clickButton(const NSObjectPtr& sender);

    int64_t typeGender = kGenderNone;
    std::weak_ptr<ZUVCustomInterestGenderControllerDelegate> delegate;

    std::shared_ptr<UIButton> buttonMan;
    std::shared_ptr<UIImageView> imageViewMan;
    std::shared_ptr<UILabel> labelMan;
    std::shared_ptr<UIButton> buttonWoman;
    std::shared_ptr<UIImageView> imageViewWoman;
    std::shared_ptr<UILabel> labelWoman;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    // A choice button centred on `centreY` of the page, with its picture
    // and its label.
    std::shared_ptr<UIButton> makeChoice(double centreY, const std::string& imageName, const std::string& title,
                                         std::shared_ptr<UIImageView>& imageView, std::shared_ptr<UILabel>& label);
};
