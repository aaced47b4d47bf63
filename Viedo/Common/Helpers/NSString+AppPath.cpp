#include "Common/Helpers/NSString+AppPath.h"

#include <array>
#include <filesystem>

#include "PercentEscaping.h"
#include "Sandbox.h"

namespace NSString_AppPath {

namespace {

struct SandboxFolder {
    std::string_view marker;       // found in the stored text
    std::string_view cutAfter;     // the stored part starts after this
    std::string (*currentPath)();  // the same folder in this install
};

// Checked in this order; the first marker found decides.
const std::array<SandboxFolder, 3> kSandboxFolders = {{
    {"/Documents/", "/Documents", &Sandbox::documentsPath},
    {"/tmp", "/tmp", &Sandbox::temporaryDirectory},
    {"/Library/Caches", "/Library/Caches", &Sandbox::cachesPath},
}};

// `path` joined to `folder` and normalised, when it lies below the folder.
std::optional<std::string> joinBelow(const std::string& folder, const std::string& path) {
    namespace fs = std::filesystem;
    fs::path root = fs::path(folder).lexically_normal();
    // The temporary folder's path ends with "/", so the joint may hold
    // "//"; normalising reads it as one.
    fs::path joined = fs::path(folder + "/" + path).lexically_normal();
    if (!root.has_filename()) root = root.parent_path();
    if (!joined.has_filename()) joined = joined.parent_path();
    fs::path inside = joined.lexically_relative(root);
    if (inside.empty() || *inside.begin() == "." || *inside.begin() == "..") return std::nullopt;
    return joined.string();
}

}  // namespace

Rebased rebase(std::string_view text) {
    for (const auto& folder : kSandboxFolders) {
        std::size_t found = text.find(folder.marker);
        if (found == std::string_view::npos) continue;
        auto decoded = PercentEscaping::removePercentEscapes(text.substr(found + folder.cutAfter.size()));
        if (!decoded) return {};
        auto path = joinBelow(folder.currentPath(), *decoded);
        if (!path) return {Rebased::Refused, {}};
        return {Rebased::Moved, std::move(*path)};
    }
    return {};
}

std::optional<std::string> appPath(const std::string& path) {
    Rebased rebased = rebase(path);
    switch (rebased.outcome) {
        case Rebased::Unchanged: return path;
        case Rebased::Moved: return std::move(rebased.path);
        case Rebased::Refused: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace NSString_AppPath
