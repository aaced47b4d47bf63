#pragma once
// The files below Documents/tmpVideo that a live screen still works on: a
// capture screen's segments, an album import's copy, a trim in progress.
// Saving a draft, a finished upload and the start empty tmpVideo, but must
// not delete a take that is being recorded meanwhile, so the owner of such
// a file holds it while it may use it:
//
//   auto hold = ZUVTmpVideoFiles::hold(segmentPath);  // released with `hold`
//
// Safe to use from any thread.
#include <memory>
#include <string>

class ZUVTmpVideoFiles {
public:
    // Keeps `path` (a file, or a folder with everything in it) through
    // clearUnheld until the returned handle is destroyed.
    static std::shared_ptr<void> hold(const std::string& path);
    // Documents/tmpVideo.
    static std::string folder();
    // Deletes everything below tmpVideo except the held paths (and the
    // folders that lead to them); tmpVideo itself stays.
    static void clearUnheld();
};
