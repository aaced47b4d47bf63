#include "Common/Helpers/NSURL+AppUrl.h"

#include <array>
#include <functional>
#include <optional>
#include <string_view>

#include "PercentEscaping.h"
#include "Sandbox.h"

namespace {

struct SandboxFolder {
    std::string_view marker;       // found in the stored URL's text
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

namespace NSURL_AppUrl {

NSURL appUrl(const NSURL& url) {
    const std::string& text = url.absoluteString();
    for (const auto& folder : kSandboxFolders) {
        if (text.find(folder.marker) == std::string::npos) continue;
        std::size_t tail = text.find(folder.cutAfter) + folder.cutAfter.size();
        auto decoded = PercentEscaping::removePercentEscapes(std::string_view(text).substr(tail));
        if (!decoded) return url;
        // The temporary folder's path ends with "/", so this joint may hold
        // "//", which the file system reads as one.
        return NSURL::fileURLWithPath(folder.currentPath() + *decoded);
    }
    return url;
}

std::string safePathWithoutProtocol(const NSURL& url) {
    constexpr std::string_view kFileScheme = "file://";
    const std::string& text = url.absoluteString();
    std::size_t found = text.find(kFileScheme);
    return found == std::string::npos ? text : text.substr(found + kFileScheme.size());
}

}  // namespace NSURL_AppUrl
