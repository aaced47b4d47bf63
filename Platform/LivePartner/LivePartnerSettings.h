#pragma once
// The setting of the live partner stand-in (see Settings.h for where
// settings come from): the key the partner's sign of a user is checked
// with. A secret: never logged.
#include "Settings.h"

namespace SettingsKey {
inline constexpr const char* livePartnerSignKey = "livePartnerSignKey";
}  // namespace SettingsKey
