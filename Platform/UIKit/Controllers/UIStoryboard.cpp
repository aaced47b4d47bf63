#include "UIStoryboard.h"

#include "ClassRegistry.h"

namespace {

// Names in the class registry. A storyboard's own entry makes the
// storyboard object; scenes and segues have one entry each.
std::string storyboardEntry(const std::string& storyboard) { return "UIStoryboard:" + storyboard; }

std::string sceneEntry(const std::string& storyboard, const std::string& identifier) {
    return storyboardEntry(storyboard) + ":scene:" + identifier;
}

std::string initialSceneEntry(const std::string& storyboard) { return storyboardEntry(storyboard) + ":initial"; }

std::string segueEntry(const std::string& storyboard, const std::string& source, const std::string& segue) {
    return storyboardEntry(storyboard) + ":segue:" + source + ":" + segue;
}

// What the registry keeps for a segue (where it goes and how) and for the
// initial scene (which one it is).
class StoryboardSceneReference : public NSObject {
public:
    static ClassRegistry::Factory factory(std::string scene, UIStoryboardSegueKind kind) {
        return [scene, kind] {
            auto reference = std::make_shared<StoryboardSceneReference>();
            reference->scene = scene;
            reference->kind = kind;
            return std::static_pointer_cast<NSObject>(reference);
        };
    }
    std::string scene;
    UIStoryboardSegueKind kind = UIStoryboardSegueKindShow;
};

void registerStoryboard(const std::string& name) {
    if (ClassRegistry::isRegistered(storyboardEntry(name))) return;
    ClassRegistry::registerClass(storyboardEntry(name),
                                 [] { return std::static_pointer_cast<NSObject>(createObject<UIStoryboard>()); });
}

}  // namespace

std::shared_ptr<UIStoryboard> UIStoryboard::storyboardWithName(const std::string& name) {
    auto storyboard = ClassRegistry::createAs<UIStoryboard>(storyboardEntry(name));
    if (storyboard) storyboard->name_ = name;
    return storyboard;
}

void UIStoryboard::registerScene(const std::string& storyboard, const std::string& identifier, SceneFactory factory,
                                 bool initial) {
    registerStoryboard(storyboard);
    auto make = [factory = std::move(factory)] { return std::static_pointer_cast<NSObject>(factory()); };
    ClassRegistry::registerClass(sceneEntry(storyboard, identifier), make);
    if (initial) {
        ClassRegistry::registerClass(initialSceneEntry(storyboard),
                                     StoryboardSceneReference::factory(identifier, UIStoryboardSegueKindShow));
    }
}

void UIStoryboard::registerSegue(const std::string& storyboard, const std::string& sourceIdentifier,
                                 const std::string& segueIdentifier, const std::string& destinationIdentifier,
                                 UIStoryboardSegueKind kind) {
    registerStoryboard(storyboard);
    ClassRegistry::registerClass(segueEntry(storyboard, sourceIdentifier, segueIdentifier),
                                 StoryboardSceneReference::factory(destinationIdentifier, kind));
}

UIViewControllerPtr UIStoryboard::instantiateViewControllerWithIdentifier(const std::string& identifier) {
    auto controller = ClassRegistry::createAs<UIViewController>(sceneEntry(name_, identifier));
    if (!controller) return nullptr;
    controller->storyboard_ = std::static_pointer_cast<UIStoryboard>(shared_from_this());
    controller->storyboardIdentifier_ = identifier;
    return controller;
}

UIViewControllerPtr UIStoryboard::instantiateInitialViewController() {
    auto initial = ClassRegistry::createAs<StoryboardSceneReference>(initialSceneEntry(name_));
    return initial ? instantiateViewControllerWithIdentifier(initial->scene) : nullptr;
}

std::shared_ptr<UIStoryboardSegue> UIStoryboard::segueWithIdentifier(const std::string& identifier,
                                                                     const UIViewControllerPtr& source) {
    if (!source) return nullptr;
    auto entry = ClassRegistry::createAs<StoryboardSceneReference>(
        segueEntry(name_, source->storyboardIdentifier(), identifier));
    if (!entry) return nullptr;
    auto destination = instantiateViewControllerWithIdentifier(entry->scene);
    if (!destination) return nullptr;
    return UIStoryboardSegue::create(identifier, source, destination, entry->kind);
}
