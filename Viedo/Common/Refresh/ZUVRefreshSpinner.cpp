/*
 * Spins a layer by adding one repeating Core Animation rotation to it, and stops it by clearing
 * the layer's animations.
 */
#include "Common/Refresh/ZUVRefreshSpinner.h"

#include <numbers>

#include "CABasicAnimation.h"

namespace ZUVRefreshSpinner {

void start(CALayer& layer, double turnDuration, const std::string& key, bool singlePrecisionAngle) {
    auto turn = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    double fullTurn = 2 * std::numbers::pi;
    // Going through float gives about 6.28318548 instead of 6.28318531.
    turn->toValue = singlePrecisionAngle ? static_cast<double>(static_cast<float>(fullTurn)) : fullTurn;
    turn->duration = turnDuration;
    turn->cumulative = true;
    turn->repeatCount = 2147483648.0f;  // 2^31: endless in practice
    turn->timingFunction = CAMediaTimingFunction::functionWithName(kCAMediaTimingFunctionLinear);
    layer.addAnimation(turn, key);
}

// Takes no key, so animations added to the layer by others go too.
void stop(CALayer& layer) {
    layer.removeAllAnimations();
}

}  // namespace ZUVRefreshSpinner
