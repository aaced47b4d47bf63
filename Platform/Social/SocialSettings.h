#pragma once
// The social stand-in's setting (see Settings.h for where it comes from):
// the partner apps installed on this device, a list of "WeChat" and "QQ";
// none when missing.
#include "Settings.h"

namespace SettingsKey {
inline constexpr const char* socialInstalledApps = "socialInstalledApps";
}  // namespace SettingsKey
