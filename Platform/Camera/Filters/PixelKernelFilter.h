#pragma once
// The base of filters that compute each output pixel from the input picture
// with a few named parameters (floats, pairs and quadruples of floats), the
// way a fragment stage does on a graphics card. The output has the input's
// size. Parameters may be set from any thread; each frame works with the
// values set before it started.
//
// A subclass writes processPixels, and may override setInputSize (calling
// this base first) to derive parameters from the picture's size.
#include <array>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

#include "FrameFilter.h"
#include "FramePixels.h"

class PixelKernelFilter : public FrameFilter {
public:
    using Vec2 = std::array<float, 2>;
    using Vec4 = std::array<float, 4>;

    struct Parameters {
        std::map<std::string, float> floats;
        std::map<std::string, Vec2> vec2s;
        std::map<std::string, Vec4> vec4s;

        // Zero for a name never set.
        float floatValue(const std::string& name) const;
        Vec2 vec2Value(const std::string& name) const;
        Vec4 vec4Value(const std::string& name) const;
    };

    void setFloat(const std::string& name, float value);
    void setVec2(const std::string& name, Vec2 value);
    void setVec4(const std::string& name, Vec4 value);
    // The values set so far.
    Parameters parameters() const;

protected:
    // Fills `output` (the input's size, rows of `outputBytesPerRow` bytes)
    // from `input`. On the processing queue.
    virtual void processPixels(const FramePixels& input, std::uint8_t* output, int outputBytesPerRow,
                               const Parameters& parameters) = 0;

    CGImagePtr renderFrame(const std::vector<CGImagePtr>& inputs) override;

private:
    mutable std::mutex mutex_;
    Parameters parameters_;
};
