#pragma once
// The private fontconfig set-up the Pango engine draws with: only the given
// font files, so figures do not depend on what else the machine has. The
// files are reached through a folder of links under the caches folder, and
// fontconfig keeps its scan of that folder beside it: a later start reads
// the scan (a few milliseconds) instead of scanning the CJK files again
// (tens). The folder's name carries the files' sizes and dates, so an
// updated font gets a fresh scan.
#include <string>
#include <vector>

typedef struct _FcConfig FcConfig;

namespace FontConfigSetup {

// A new configuration with exactly `fontFiles`; null when fontconfig fails.
// With no usable `cacheFolder` the files are scanned every time.
FcConfig* createConfig(const std::vector<std::string>& fontFiles, const std::string& cacheFolder);

// "fontconfig" in the sandbox's caches folder.
std::string defaultCacheFolder();

}  // namespace FontConfigSetup
