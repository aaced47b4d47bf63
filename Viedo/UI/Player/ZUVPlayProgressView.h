#pragma once
// The progress bar of the player's control overlay: a translucent track,
// the buffered part and the played part with its thumb, drawn by three
// stacked sliders (back to front) that take no touches. The player sets the
// values; seeking is the overlay's own gesture.
#include <memory>

#include "UISlider.h"
#include "UIView.h"

class ZUVPlayProgressView : public UIView {
public:
    static std::shared_ptr<ZUVPlayProgressView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // The track only: white at half alpha after a clear thumb.
    std::shared_ptr<UISlider> sliderBg;
    // The buffered fraction (0...1), black at 0.3 alpha before a clear thumb.
    std::shared_ptr<UISlider> sliderCache;
    // The played fraction (0...1) in the accent colour, with the thumb image.
    std::shared_ptr<UISlider> sliderPlay;

private:
    std::shared_ptr<UISlider> addSlider(const UIImagePtr& thumb, const UIColorPtr& before, const UIColorPtr& after);
};
