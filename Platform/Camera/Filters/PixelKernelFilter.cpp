/*
 * Stores named parameters under a mutex and hands a subclass's processPixels a fixed copy of them
 * with each frame. The setters write into the shared maps, and renderFrame goes through
 * parameters() to copy them, so the lock is not held while pixels are computed.
 */
#include "PixelKernelFilter.h"

namespace {

template <class Map>
typename Map::mapped_type valueIn(const Map& map, const std::string& name) {
    auto found = map.find(name);
    // A missing name gives a value-initialised result, so arrays come back all zero, and the map
    // is not added to.
    return found == map.end() ? typename Map::mapped_type{} : found->second;
}

}  // namespace

float PixelKernelFilter::Parameters::floatValue(const std::string& name) const {
    return valueIn(floats, name);
}

PixelKernelFilter::Vec2 PixelKernelFilter::Parameters::vec2Value(const std::string& name) const {
    return valueIn(vec2s, name);
}

PixelKernelFilter::Vec4 PixelKernelFilter::Parameters::vec4Value(const std::string& name) const {
    return valueIn(vec4s, name);
}

void PixelKernelFilter::setFloat(const std::string& name, float value) {
    std::lock_guard lock(mutex_);
    parameters_.floats[name] = value;
}

void PixelKernelFilter::setVec2(const std::string& name, Vec2 value) {
    std::lock_guard lock(mutex_);
    parameters_.vec2s[name] = value;
}

void PixelKernelFilter::setVec4(const std::string& name, Vec4 value) {
    std::lock_guard lock(mutex_);
    parameters_.vec4s[name] = value;
}

PixelKernelFilter::Parameters PixelKernelFilter::parameters() const {
    std::lock_guard lock(mutex_);
    return parameters_;
}

CGImagePtr PixelKernelFilter::renderFrame(const std::vector<CGImagePtr>& inputs) {
    const CGImage& input = *inputs.front();
    // Copied once per frame: a setter called during processing affects a later frame, not part of
    // this one.
    Parameters values = parameters();
    FramePixels pixels = pixelsOf(input);
    return makeFrameImage(input.width(), input.height(), [&](std::uint8_t* output, int bytesPerRow) {
        processPixels(pixels, output, bytesPerRow, values);
    });
}
