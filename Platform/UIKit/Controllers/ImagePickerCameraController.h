#pragma once
// The image picker's camera screen: black, with "取消" at the lower left
// and the round shutter in the middle of the bottom bar (both hidden when
// the picker shows no camera controls). The shutter asks the installed
// camera for a picture and hands it to the picker.
#include <memory>

#include "UIButton.h"
#include "UIView.h"
#include "UIViewController.h"

class ImagePickerCameraController : public UIViewController {
public:
    static constexpr double kBarHeight = 96;
    static constexpr double kShutterSide = 66;

    static std::shared_ptr<ImagePickerCameraController> create() { return createObject<ImagePickerCameraController>(); }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return true; }

    void setShowsControls(bool shows);
    // Takes a picture with the installed camera and hands it over; nothing
    // happens without a camera or a picture.
    void takePicture();

    const std::shared_ptr<UIButton>& shutterButton() const { return shutterButton_; }
    const std::shared_ptr<UIButton>& cancelButton() const { return cancelButton_; }

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    void cancelAction();

    UIViewPtr controlBar_;
    std::shared_ptr<UIButton> shutterButton_;
    std::shared_ptr<UIButton> cancelButton_;
    bool showsControls_ = true;
};
