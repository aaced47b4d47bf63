/*
 * Turns the levels into named shader-style parameters and, for each picture, turns those back into
 * settings for a CPU kernel. The setters write through the base class, and processPixels works
 * only from the parameter set it is handed, not from the level fields. The levels are not clamped
 * here.
 */
#include "ZUVBeautyFilter.h"

#include <cmath>

std::shared_ptr<ZUVBeautyFilter> ZUVBeautyFilter::create() {
    return createObject<ZUVBeautyFilter>();
}

bool ZUVBeautyFilter::init() {
    if (!PixelKernelFilter::init()) return false;
    beautyLevel_ = brightLevel_ = toneLevel_ = 0.5;
    setParams(beautyLevel_, toneLevel_);
    setBrightLevel(brightLevel_);
    return true;
}

void ZUVBeautyFilter::setBeautyLevel(double level) {
    beautyLevel_ = level;
    setParams(level, toneLevel_);
}

void ZUVBeautyFilter::setBrightLevel(double level) {
    brightLevel_ = level;
    setFloat("brightness", static_cast<float>(0.6 * (level - 0.5)));
}

// Does not store the levels it is given. Beauty 0.5 and tone 0.5 give 0.7, 0.85, 0.25 and 0.25;
// more beauty lowers the first two.
void ZUVBeautyFilter::setParams(double beauty, double tone) {
    setVec4("params", {static_cast<float>(1.0 - 0.6 * beauty), static_cast<float>(1.0 - 0.3 * beauty),
                       static_cast<float>(0.1 + 0.3 * tone), static_cast<float>(0.1 + 0.3 * tone)});
}

void ZUVBeautyFilter::setInputSize(CGSize size, int index) {
    PixelKernelFilter::setInputSize(size, index);
    if (size.width <= 0 || size.height <= 0) return;
    setVec2("singleStepOffset", {static_cast<float>(2.0 / size.width), static_cast<float>(2.0 / size.height)});
}

BeautyKernel::Uniforms ZUVBeautyFilter::uniformsOf(const Parameters& parameters, int width, int height) {
    BeautyKernel::Uniforms uniforms;
    uniforms.params = parameters.vec4Value("params");
    uniforms.brightness = parameters.floatValue("brightness");
    // The offset is in texture coordinates; the kernel steps in pixels.
    Vec2 step = parameters.vec2Value("singleStepOffset");
    // For a width of 720 the offset is 2 / 720, and times 720 that is 2 again; rounding absorbs
    // the float error that truncation could turn into 1. Without an offset the step falls back to
    // 2.
    uniforms.stepX = step[0] > 0 ? static_cast<int>(std::lround(step[0] * width)) : 2;
    uniforms.stepY = step[1] > 0 ? static_cast<int>(std::lround(step[1] * height)) : 2;
    return uniforms;
}

void ZUVBeautyFilter::processPixels(const FramePixels& input, std::uint8_t* output, int outputBytesPerRow,
                                    const Parameters& parameters) {
    kernel_.render(input, output, outputBytesPerRow, uniformsOf(parameters, input.width, input.height));
}
