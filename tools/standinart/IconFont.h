#pragma once
// The open icon font the stand-in icons are drawn from, and its glyph
// names: the Debian package installs the name-to-codepoint map beside the
// font, as a stylesheet's variables ("favorite": e87d,).
#include <map>
#include <optional>
#include <string>

namespace StandInArt {

inline constexpr const char* kIconFontFamily = "Material Icons";
inline constexpr const char* kIconCodepointsFile =
    "/usr/share/fonts-material-design-icons-iconfont/scss/_variables.scss";

using IconCodepoints = std::map<std::string, char32_t>;

// The glyph names of the map's text; empty when it holds none.
IconCodepoints parseIconCodepoints(const std::string& text);
// The map read from `path`; nullopt when it cannot be read or holds none.
std::optional<IconCodepoints> loadIconCodepoints(const std::string& path = kIconCodepointsFile);

}  // namespace StandInArt
