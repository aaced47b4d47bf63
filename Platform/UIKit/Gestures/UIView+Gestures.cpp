/*
 * Moves gesture recognizers between views so that each sits in one view at a time: adding one
 * takes it out of its former view, which also stops it in the shared arbiter.
 */
#include "GestureArbiter.h"
#include "UIGestureRecognizer.h"
#include "UIView.h"

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    if (!recognizer) return;
    if (auto previous = recognizer->view()) {
        // Adding it again to the same view keeps its place in the list.
        if (previous.get() == this) return;
        previous->removeGestureRecognizer(recognizer);
    }
    gestureRecognizers_.push_back(recognizer);
    recognizer->view_ = sharedView();
}

void UIView::removeGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
    auto it = std::find(gestureRecognizers_.begin(), gestureRecognizers_.end(), recognizer);
    if (it == gestureRecognizers_.end()) return;
    auto keep = recognizer;
    gestureRecognizers_.erase(it);
    GestureArbiter::shared()->stop(*recognizer);
    recognizer->view_.reset();
}

bool UIView::gestureRecognizerShouldBegin(const std::shared_ptr<UIGestureRecognizer>&) {
    return true;
}
