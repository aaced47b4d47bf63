#pragma once
// The app's local files: the size and clearing of the cached data the
// settings page shows, paths in the documents and caches folders, the file
// "APIFailed" that carries the failed-call counters (API name -> count)
// from one run to the next as a keyed archive of one dictionary, and a
// plain file download into the sandbox's temporary folder.
//
// Sizes are MiB (bytes / 1024 / 1024). Every file operation ignores its
// errors: a missing file reads as size 0 or nothing, deletions that fail
// are skipped, a failed write leaves the previous file. Stateless; runs on
// the caller's thread.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Json.h"

class ZUVFileService {
public:
    static constexpr const char* kAPIFailedFileName = "APIFailed";
    // Documents folders of temporary video files; both count as cache.
    static constexpr const char* kTmpVideoFolderName = "tmpVideo";
    static constexpr const char* kTmpCropFolderName = "tmpCropFile";
    static constexpr double kDownloadTimeout = 10;

    // A file's size; 0 when nothing (or a folder) is at the path.
    static double fileSizeAtPath(const std::string& path);
    // The files below the folder, at every depth. A folder entry adds
    // nothing of its own: on this file system that would be its block
    // allocation, not data the user can free.
    static double folderSizeAtPath(const std::string& path);
    // The caches folder (which holds the image loader's disk cache) plus
    // "tmpCropFile" and "tmpVideo"; exactly 0 below 0.001 MiB.
    static double caculateCacheDataSize();
    // Deletes everything below the folder; the folder stays.
    static void clearCache(const std::string& folderPath);
    // Clears the caches folder, "tmpCropFile" and "tmpVideo", and the image
    // loader's memory of what its disk held.
    static void clearAllFiles();

    static std::string getDocumentPathWithFileName(const std::string& name);
    static std::string getCachePath();

    // Replaces the file with the dictionary.
    static void saveNetFailedAPIInfo(const Json& info);
    // The dictionary in the file; nullopt when the file is missing or holds
    // no dictionary.
    static std::optional<Json> readNetFailAPIInfoFromFile();
    static void clearApiNetFailedFile();
    // Whether the file holds at least one counter.
    static bool existUnfectchAPIFailedFile();

    // Downloads the URL (no cached data, 10 s) into the sandbox's temporary
    // folder under the reply's suggested file name (a safe last component,
    // never hidden), so no reply can place a file elsewhere or replace a
    // file of the app, as it could in the caches folder (the URL cache's
    // database). `success` gets the file's path, `failure` the error's
    // code; each runs on the main queue when given.
    static void downloadFileWithUrl(const std::string& url, std::function<void(const std::string& path)> success,
                                    std::function<void(int64_t code)> failure);
};
