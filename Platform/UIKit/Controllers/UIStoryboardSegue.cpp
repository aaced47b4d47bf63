#include "UIStoryboardSegue.h"

#include "UINavigationController.h"

std::shared_ptr<UIStoryboardSegue> UIStoryboardSegue::create(std::string identifier, UIViewControllerPtr source,
                                                             UIViewControllerPtr destination,
                                                             UIStoryboardSegueKind kind) {
    auto segue = createObject<UIStoryboardSegue>();
    segue->identifier_ = std::move(identifier);
    segue->source_ = std::move(source);
    segue->destination_ = std::move(destination);
    segue->kind_ = kind;
    return segue;
}

void UIStoryboardSegue::perform() {
    if (!source_ || !destination_) return;
    auto navigation = kind_ == UIStoryboardSegueKindShow ? source_->navigationController() : nullptr;
    if (navigation) navigation->pushViewController(destination_, true);
    else source_->presentViewController(destination_, true);
}
