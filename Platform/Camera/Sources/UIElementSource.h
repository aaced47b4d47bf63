#pragma once
// A source whose picture is a view tree: each update renders the view (its
// layer tree, as the screen draws it) into a picture of the view's size in
// points, one pixel a point, with transparency where nothing is drawn, and
// sends it on. An overlay for a blend is one of these, updated once per
// picture frame from the picture filter's completion action.
//
// The view is read on the frame-processing queue while it renders, so it
// must not be changed by the main thread while updates run.
#include <memory>

#include "FrameOutput.h"
#include "UIView.h"

class UIElementSource : public FrameOutput {
public:
    static std::shared_ptr<UIElementSource> createWithView(const UIViewPtr& view);

    // Renders and sends the picture, timed now on the monotonic clock.
    void update();
    // Renders and sends the picture with this time (a picture frame's).
    void updateWithTimestamp(double time);

    const UIViewPtr& view() const { return view_; }
    // The picture's size: the view's bounds in points, rounded up.
    CGSize layerSizeInPixels() const;

private:
    CGImagePtr render() const;

    UIViewPtr view_;
};
