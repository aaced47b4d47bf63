#pragma once
// The photo library's index: one JSON file in the library folder naming
// every asset (identifier, kind, file, creation date, the albums holding it)
// and every album (identifier, name, creation date), in the order they were
// added:
//
//   {"albums": [{"id": "…", "name": "Quavel视频", "created": 1465963200}],
//    "assets": [{"id": "…", "kind": "video", "file": "IMG_0001.MP4",
//                "created": 1465963200.5, "albums": ["…"]}]}
//
// We write it atomically, but a person may edit it by hand, so it is read
// as outside input: a size and nesting limit, unknown fields ignored, and an
// entry dropped when it is malformed, repeats an identifier or a file, names
// anything but a plain media file name inside the folder, or would pass a
// count limit. Album references to unknown albums are dropped too.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PhotoAssetKind { Photo, Video };

struct PhotoLibraryAlbum {
    std::string identifier;
    std::string name;
    double creationDate = 0;  // seconds since 1970
};

struct PhotoLibraryAsset {
    std::string identifier;
    PhotoAssetKind kind = PhotoAssetKind::Photo;
    // A plain file name inside the library folder.
    std::string file;
    double creationDate = 0;  // seconds since 1970
    // Identifiers of the albums that hold the asset.
    std::vector<std::string> albums;
};

struct PhotoLibraryContents {
    std::vector<PhotoLibraryAlbum> albums;
    std::vector<PhotoLibraryAsset> assets;
};

namespace PhotoLibraryIndex {

inline constexpr const char* kFileName = "PhotoLibrary.json";
inline constexpr std::size_t kMaximumFileBytes = 32 * 1024 * 1024;
inline constexpr std::size_t kMaximumAssets = 100000;
inline constexpr std::size_t kMaximumAlbums = 1000;
inline constexpr std::size_t kMaximumAlbumsPerAsset = 100;
// Album names in bytes of UTF-8; identifiers are 1 to 64 letters, digits
// and "-" (they end up in URLs and file names).
inline constexpr std::size_t kMaximumNameBytes = 255;
inline constexpr std::size_t kMaximumIdentifierLength = 64;
// The index is three levels deep; anything deeper is not ours.
inline constexpr int kMaximumDepth = 16;

// The contents of an index text; empty contents, and `isIndex` false, for
// a text that is not an index at all.
PhotoLibraryContents parse(std::string_view text, bool* isIndex = nullptr);
std::string serialise(const PhotoLibraryContents& contents);

enum class ReadOutcome {
    Missing,  // no index file
    Read,     // read (bad entries dropped)
    Damaged,  // a file that is no index at all: too large, not JSON, not an object
};
// The index file in `folder`; empty contents unless it was read.
PhotoLibraryContents read(const std::string& folder, ReadOutcome* outcome = nullptr);
// Writes the index file in `folder` atomically.
bool write(const std::string& folder, const PhotoLibraryContents& contents);

// The kind of media a file name stands for by its extension (PNG and JPEG
// pictures; MP4, MOV and M4V videos), in any case; none for other files.
std::optional<PhotoAssetKind> kindOfFile(std::string_view fileName);
bool isValidIdentifier(std::string_view identifier);
// The extension a copy of the video at `path` is stored under: the file's
// own when the library takes it ("mov"), else "MP4".
std::string videoExtension(std::string_view path);

}  // namespace PhotoLibraryIndex
