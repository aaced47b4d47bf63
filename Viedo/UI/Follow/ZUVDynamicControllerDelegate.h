#pragma once
// What the dynamics page asks of the follow tab that holds it.
class ZUVDynamicControllerDelegate {
public:
    virtual ~ZUVDynamicControllerDelegate() = default;

    // "马上去关注" of the following-nobody placeholder: show the suggested users.
    virtual void dynamicControllerClickToFollow() {}
    virtual bool implementsDynamicControllerClickToFollow() const { return false; }
    // Whether the dynamics page is the one on screen.
    virtual bool dynamicControllerShowingNow() { return false; }
    virtual bool implementsDynamicControllerShowingNow() const { return false; }
};
