#pragma once
// Storyboards: scenes built in code, registered by storyboard name and
// identifier in the class registry, and the segues between them. A library
// registers its storyboards from its registration function:
//
//   UIStoryboard::registerScene<ZUVLoginController>("LoginRegister", "loginVc");
//   UIStoryboard::registerSegue("LoginRegister", "loginVc", "gotoRegisterVc", "registerVC",
//                               UIStoryboardSegueKindShow);
//
// A controller made from a scene knows its storyboard and runs its segues
// with performSegueWithIdentifier.
#include <functional>
#include <memory>
#include <string>

#include "NSObject.h"
#include "UIStoryboardSegue.h"
#include "UIViewController.h"

class UIStoryboard : public NSObject {
public:
    using SceneFactory = std::function<UIViewControllerPtr()>;

    // Null when nothing was registered under that name.
    static std::shared_ptr<UIStoryboard> storyboardWithName(const std::string& name);

    // The initial scene is the one made when no identifier is asked for.
    static void registerScene(const std::string& storyboard, const std::string& identifier, SceneFactory factory,
                              bool initial = false);
    template <class T>
    static void registerScene(const std::string& storyboard, const std::string& identifier, bool initial = false) {
        registerScene(storyboard, identifier, [] { return std::static_pointer_cast<UIViewController>(T::create()); },
                      initial);
    }
    static void registerSegue(const std::string& storyboard, const std::string& sourceIdentifier,
                              const std::string& segueIdentifier, const std::string& destinationIdentifier,
                              UIStoryboardSegueKind kind);

    const std::string& name() const { return name_; }
    // A new controller of the scene; null for an unknown identifier.
    UIViewControllerPtr instantiateViewControllerWithIdentifier(const std::string& identifier);
    UIViewControllerPtr instantiateInitialViewController();
    // The segue leaving `source`'s scene under that identifier, with a new
    // destination; null when the scene has none.
    std::shared_ptr<UIStoryboardSegue> segueWithIdentifier(const std::string& identifier,
                                                           const UIViewControllerPtr& source);

private:
    std::string name_;
};
