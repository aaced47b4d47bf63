#include "Common/Helpers/NSString+AppPath.h"

#include <array>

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

}  // namespace

std::optional<std::string> rebasedPath(std::string_view text) {
    for (const auto& folder : kSandboxFolders) {
        std::size_t found = text.find(folder.marker);
        if (found == std::string_view::npos) continue;
        auto decoded = PercentEscaping::removePercentEscapes(text.substr(found + folder.cutAfter.size()));
        if (!decoded) return std::nullopt;
        // The temporary folder's path ends with "/", so this joint may hold
        // "//", which the file system reads as one.
        return folder.currentPath() + *decoded;
    }
    return std::nullopt;
}

std::string appPath(const std::string& path) { return rebasedPath(path).value_or(path); }

}  // namespace NSString_AppPath
