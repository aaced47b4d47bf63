#pragma once
// The turning spinner of the refresh views: an endless linear turn about
// the z axis of an image's layer, and stopping it.
#include <string>

#include "CALayer.h"

namespace ZUVRefreshSpinner {

// Turn speeds and keys of the views that spin.
inline constexpr double kListTurnDuration = 0.4;
inline constexpr double kStandaloneTurnDuration = 0.5;

// One full turn per `turnDuration`, cumulative, repeated 2^31 times, under
// `key`. The stand-alone spinners give the turn's angle in single precision.
void start(CALayer& layer, double turnDuration, const std::string& key, bool singlePrecisionAngle = false);
// Removes every animation of the layer.
void stop(CALayer& layer);

}  // namespace ZUVRefreshSpinner
