#pragma once
// One run of a storyboard segue: its identifier, the controller it leaves
// and the one it shows. Show pushes on the source's navigation controller
// (presents when there is none); Present presents.
#include <memory>
#include <string>

#include "NSObject.h"
#include "UIViewController.h"

enum UIStoryboardSegueKind : int64_t {
    UIStoryboardSegueKindShow = 0,
    UIStoryboardSegueKindPresent = 1,
};

class UIStoryboardSegue : public NSObject {
public:
    static std::shared_ptr<UIStoryboardSegue> create(std::string identifier, UIViewControllerPtr source,
                                                     UIViewControllerPtr destination, UIStoryboardSegueKind kind);

    const std::string& identifier() const { return identifier_; }
    const UIViewControllerPtr& sourceViewController() const { return source_; }
    const UIViewControllerPtr& destinationViewController() const { return destination_; }
    UIStoryboardSegueKind kind() const { return kind_; }

    // Shows the destination, animated.
    virtual void perform();

private:
    std::string identifier_;
    UIViewControllerPtr source_;
    UIViewControllerPtr destination_;
    UIStoryboardSegueKind kind_ = UIStoryboardSegueKindShow;
};
