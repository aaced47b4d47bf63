#pragma once
// The photo library's change-side setting (see Settings.h for where it
// comes from): the person's answer when the app deletes assets (true:
// allowed, the default; false: refused).
#include "Settings.h"

namespace SettingsKey {
inline constexpr const char* photoLibraryDeleteAnswer = "photoLibraryDeleteAnswer";
}  // namespace SettingsKey
