#pragma once
// File URLs kept across runs (drafts, upload records) point into the
// sandbox of the install that saved them, and the sandbox's absolute path
// changes when the app is reinstalled or updated. appUrl rebuilds such a
// URL from its part after the documents, temporary or caches folder.
#include <optional>
#include <string>

#include "NSURL.h"

namespace NSURL_AppUrl {

// The URL re-based onto this install's documents, temporary or caches
// folder (the first of "/Documents/", "/tmp", "/Library/Caches" found in
// its text wins), the part after the folder normalised as appPath does;
// the URL itself when none occurs, or when that part does not decode. Null
// when the re-based path does not lie below the folder it was re-based
// onto.
std::optional<NSURL> appUrl(const NSURL& url);
// The URL's text after the first "file://"; the whole text when there is
// none.
std::string safePathWithoutProtocol(const NSURL& url);

}  // namespace NSURL_AppUrl
