/*
 * Extracts glyph names and their codepoints from stylesheet text by pattern, treating a file
 * without entries as a failed load.
 */
#include "IconFont.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace StandInArt {

IconCodepoints parseIconCodepoints(const std::string& text) {
    // The closing comma or bracket is part of the match, so a run of more than six hex digits is
    // refused, not cut short.
    static const std::regex entry(R"re("([a-z0-9_]+)"\s*:\s*([0-9a-fA-F]{4,6})\s*[,)])re");
    IconCodepoints codepoints;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), entry); it != std::sregex_iterator(); ++it)
        codepoints.emplace((*it)[1], static_cast<char32_t>(std::stoul((*it)[2], nullptr, 16)));
    return codepoints;
}

std::optional<IconCodepoints> loadIconCodepoints(const std::string& path) {
    std::ifstream file(path);
    if (!file) return std::nullopt;
    std::stringstream text;
    text << file.rdbuf();
    IconCodepoints codepoints = parseIconCodepoints(text.str());
    if (codepoints.empty()) return std::nullopt;
    return codepoints;
}

}  // namespace StandInArt
