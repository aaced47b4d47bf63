#pragma once
// The full-screen sign-in page: the scene "loginVc" of the storyboard
// "LoginRegister", shown as the root of a navigation controller presented
// modally. The page itself comes with the sign-in screens and shows
// nothing so far; only its scene is registered.
#include <memory>

#include "Common/Base/ZUVBaseViewController.h"

class ZUVLoginController : public ZUVBaseViewController {
public:
    static constexpr const char* kStoryboard = "LoginRegister";
    static constexpr const char* kSceneIdentifier = "loginVc";

    static std::shared_ptr<ZUVLoginController> create() { return createObject<ZUVLoginController>(); }
    // Registers the page's scene with its storyboard.
    static void registerScenes();
};
