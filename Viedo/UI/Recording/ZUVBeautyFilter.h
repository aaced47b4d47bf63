#pragma once
// The skin-smoothing filter of the capture screen (BeautyKernel.h), driven
// by three levels between 0 and 1: beauty (smoothing strength), bright
// (0.5 neutral) and tone (soft light and saturation). The capture view
// model owns the one instance; the preview puts it behind the chosen look
// while the beauty switch is on, so the preview and the recording show the
// same picture.
//
// Its parameters: "params" (1 - 0.6 beauty, 1 - 0.3 beauty, 0.1 + 0.3 tone,
// 0.1 + 0.3 tone), "brightness" 0.6 (bright - 0.5) and "singleStepOffset"
// (2 / width, 2 / height): one step of the tap pattern is two pixels at any
// picture size. A new tone level takes effect at the next beauty level.
#include <memory>

#include "BeautyKernel.h"
#include "PixelKernelFilter.h"

class ZUVBeautyFilter : public PixelKernelFilter {
public:
    static std::shared_ptr<ZUVBeautyFilter> create();
    bool init() override;

    double beautyLevel() const { return beautyLevel_; }
    double brightLevel() const { return brightLevel_; }
    double toneLevel() const { return toneLevel_; }
    void setBeautyLevel(double level);
    void setBrightLevel(double level);
    void setToneLevel(double level) { toneLevel_ = level; }
    // "params" from these two levels.
    void setParams(double beauty, double tone);

    void setInputSize(CGSize size, int index) override;

    // The kernel's settings for a picture of `width` x `height` from the
    // filter's parameters.
    static BeautyKernel::Uniforms uniformsOf(const Parameters& parameters, int width, int height);

protected:
    void processPixels(const FramePixels& input, std::uint8_t* output, int outputBytesPerRow,
                       const Parameters& parameters) override;

private:
    double beautyLevel_ = 0.5;
    double brightLevel_ = 0.5;
    double toneLevel_ = 0.5;
    BeautyKernel kernel_;  // on the processing queue only
};

using ZUVBeautyFilterPtr = std::shared_ptr<ZUVBeautyFilter>;
