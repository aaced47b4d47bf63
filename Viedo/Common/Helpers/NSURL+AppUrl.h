#pragma once
// File URLs kept across runs (drafts, upload records) point into the
// sandbox of the install that saved them, and the sandbox's absolute path
// changes when the app is reinstalled or updated. appUrl rebuilds such a
// URL from its part after the documents, temporary or caches folder.
#include <string>

#include "NSURL.h"

namespace NSURL_AppUrl {

// The URL re-based onto this install's documents, temporary or caches
// folder (the first of "/Documents/", "/tmp", "/Library/Caches" found in
// its text wins); the URL itself when none occurs, or when the part after
// the folder does not decode.
NSURL appUrl(const NSURL& url);
// The URL's text after the first "file://"; the whole text when there is
// none.
std::string safePathWithoutProtocol(const NSURL& url);

}  // namespace NSURL_AppUrl
