/*
 * Converts between the JSON index in the library folder and PhotoLibraryContents. Reading goes
 * from file checks to parse, which takes the albums first because assets may only refer to albums
 * that were accepted. A bad entry costs only itself, while a text that is no JSON object is
 * refused as a whole. Writing serialises the complete contents and replaces the file. The
 * functions keep no state between calls.
 */
#include "PhotoLibraryIndex.h"

#include <cmath>
#include <filesystem>
#include <set>

#include "ASCIICase.h"
#include "Json.h"
#include "JsonParsing.h"
#include "Log.h"
#include "NSFileManager.h"
#include "SafeFileName.h"

namespace PhotoLibraryIndex {

namespace {

constexpr const char* kAlbumsKey = "albums";
constexpr const char* kAssetsKey = "assets";
constexpr const char* kIdentifierKey = "id";
constexpr const char* kNameKey = "name";
constexpr const char* kKindKey = "kind";
constexpr const char* kFileKey = "file";
constexpr const char* kCreatedKey = "created";
constexpr const char* kVideoKind = "video";
constexpr const char* kPhotoKind = "photo";

// A missing field and one of the wrong type both give nullopt, so the parsers reject either with
// one test.
std::optional<std::string> textField(const Json& entry, const char* key) {
    auto found = entry.find(key);
    if (found == entry.end() || !found->is_string()) return std::nullopt;
    return found->get<std::string>();
}

// A creation date: a finite number of seconds since 1970.
std::optional<double> dateField(const Json& entry) {
    auto found = entry.find(kCreatedKey);
    if (found == entry.end() || !found->is_number()) return std::nullopt;
    double date = found->get<double>();
    // An infinite or NaN date counts as missing, which drops the entry that holds it.
    if (!std::isfinite(date)) return std::nullopt;
    return date;
}

// The limit counts bytes, not characters: 85 Chinese characters of three bytes each make 255 and
// pass, 86 make 258 and fail.
bool isValidAlbumName(std::string_view name) {
    if (name.empty() || name.size() > kMaximumNameBytes) return false;
    // The bytes are read as unsigned because a signed char would make those of multi-byte
    // characters negative, and the test below 0x20 would refuse them as control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return false;
    }
    return true;
}

// A file that can only be a media file right inside the folder: a plain
// name (no folders, no "." or "..", not hidden, so neither the index's nor
// a write's temporary file) with a media extension.
bool isPlainMediaFileName(const std::string& file) {
    // A name that safeFileName would alter is refused, not repaired, since the repaired name could
    // point to a different file.
    return !file.empty() && safeFileName(file) == file && file != kFileName && kindOfFile(file).has_value();
}

std::vector<PhotoLibraryAlbum> parseAlbums(const Json& list) {
    std::vector<PhotoLibraryAlbum> albums;
    if (!list.is_array()) return albums;
    std::set<std::string> identifiers;
    for (const Json& entry : list) {
        // The limit counts accepted albums, so malformed and repeated entries before this point
        // use up none of it.
        if (albums.size() >= kMaximumAlbums) {
            Log::warning("photo library index: more than {} albums, the rest left out", kMaximumAlbums);
            break;
        }
        if (!entry.is_object()) continue;
        auto identifier = textField(entry, kIdentifierKey);
        auto name = textField(entry, kNameKey);
        auto created = dateField(entry);
        if (!identifier || !isValidIdentifier(*identifier) || !name || !isValidAlbumName(*name) || !created) continue;
        // The first album with an identifier wins. The identifier is recorded only after the other
        // checks, so a malformed entry cannot block a good one further down.
        if (!identifiers.insert(*identifier).second) continue;
        albums.push_back({*identifier, *name, *created});
    }
    return albums;
}

// Identifier, kind, file and date are all required, and a fault in one drops the asset. The album
// list is optional: faults there cost only the reference, and the asset stays.
std::optional<PhotoLibraryAsset> parseAsset(const Json& entry, const std::set<std::string>& albumIdentifiers) {
    if (!entry.is_object()) return std::nullopt;
    auto identifier = textField(entry, kIdentifierKey);
    auto kindText = textField(entry, kKindKey);
    auto file = textField(entry, kFileKey);
    auto created = dateField(entry);
    if (!identifier || !isValidIdentifier(*identifier) || !kindText || !file || !created) return std::nullopt;
    if (!isPlainMediaFileName(*file)) return std::nullopt;
    PhotoLibraryAsset asset;
    if (*kindText == kVideoKind) asset.kind = PhotoAssetKind::Video;
    else if (*kindText == kPhotoKind) asset.kind = PhotoAssetKind::Photo;
    else return std::nullopt;
    // A kind that its file's extension contradicts is no entry of ours.
    if (kindOfFile(*file) != asset.kind) return std::nullopt;
    asset.identifier = *identifier;
    asset.file = *file;
    asset.creationDate = *created;
    auto albums = entry.find(kAlbumsKey);
    if (albums != entry.end() && albums->is_array()) {
        std::set<std::string> seen;
        for (const Json& album : *albums) {
            // Only accepted references count towards the limit. With "a" as the one known album,
            // the list "a", "a", "x" leaves just "a", and an asset past the limit keeps its first
            // 100 albums.
            if (asset.albums.size() >= kMaximumAlbumsPerAsset) break;
            if (!album.is_string()) continue;
            std::string albumIdentifier = album.get<std::string>();
            if (albumIdentifiers.count(albumIdentifier) && seen.insert(albumIdentifier).second)
                asset.albums.push_back(albumIdentifier);
        }
    }
    return asset;
}

}  // namespace

std::optional<PhotoAssetKind> kindOfFile(std::string_view fileName) {
    auto dot = fileName.rfind('.');
    // A leading dot marks a hidden file, not an extension, so ".mp4" has no kind while "clip.MP4"
    // is a video. A name ending in a dot yields an empty extension, which matches nothing below.
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    std::string extension = asciiLowercased(std::string(fileName.substr(dot + 1)));
    if (extension == "jpg" || extension == "jpeg" || extension == "png") return PhotoAssetKind::Photo;
    if (extension == "mp4" || extension == "mov" || extension == "m4v") return PhotoAssetKind::Video;
    return std::nullopt;
}

bool isValidIdentifier(std::string_view identifier) {
    if (identifier.empty() || identifier.size() > kMaximumIdentifierLength) return false;
    for (char c : identifier) {
        // Explicit ASCII ranges keep the answer independent of the locale and refuse each byte of
        // a multi-byte character.
        bool allowed = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
        if (!allowed) return false;
    }
    return true;
}

PhotoLibraryContents parse(std::string_view text, bool* isIndex) {
    PhotoLibraryContents contents;
    // Set to false first, so the early returns for an oversized or unreadable text already report
    // the right answer.
    if (isIndex) *isIndex = false;
    if (text.size() > kMaximumFileBytes) return contents;
    Json root = JsonParsing::parse(text, nullptr, kMaximumDepth);
    if (root.is_discarded() || !root.is_object()) return contents;
    // From here on the text counts as an index, even when both lists are missing: an empty object
    // is a valid index with no contents.
    if (isIndex) *isIndex = true;
    auto albums = root.find(kAlbumsKey);
    if (albums != root.end()) contents.albums = parseAlbums(*albums);
    // Built from the accepted albums, so references to an album that was dropped above are dropped
    // as well.
    std::set<std::string> albumIdentifiers;
    for (const auto& album : contents.albums) albumIdentifiers.insert(album.identifier);

    auto assets = root.find(kAssetsKey);
    if (assets == root.end() || !assets->is_array()) return contents;
    std::set<std::string> identifiers;
    std::set<std::string> files;
    for (const Json& entry : *assets) {
        if (contents.assets.size() >= kMaximumAssets) {
            Log::warning("photo library index: more than {} assets, the rest left out", kMaximumAssets);
            break;
        }
        auto asset = parseAsset(entry, albumIdentifiers);
        if (!asset) continue;
        // Files are compared without case: one file may not stand for two
        // assets on a disk that ignores case either.
        if (identifiers.count(asset->identifier) || files.count(asciiLowercased(asset->file))) continue;
        // Recorded only once the asset is accepted, so a rejected entry reserves neither its
        // identifier nor its file. Of "IMG_1.mov" and "img_1.MOV" the first stays.
        identifiers.insert(asset->identifier);
        files.insert(asciiLowercased(asset->file));
        contents.assets.push_back(std::move(*asset));
    }
    return contents;
}

std::string serialise(const PhotoLibraryContents& contents) {
    Json albums = Json::array();
    for (const auto& album : contents.albums) {
        albums.push_back(
            {{kIdentifierKey, album.identifier}, {kNameKey, album.name}, {kCreatedKey, album.creationDate}});
    }
    Json assets = Json::array();
    for (const auto& asset : contents.assets) {
        // The list of pairs becomes one JSON object under the same keys parseAsset looks up, so a
        // key or kind word changed on one side only would lose entries at the next read.
        assets.push_back({{kIdentifierKey, asset.identifier},
                          {kKindKey, asset.kind == PhotoAssetKind::Video ? kVideoKind : kPhotoKind},
                          {kFileKey, asset.file},
                          {kCreatedKey, asset.creationDate},
                          {kAlbumsKey, asset.albums}});
    }
    Json root = {{kAlbumsKey, std::move(albums)}, {kAssetsKey, std::move(assets)}};
    // Names that are not valid UTF-8 never get here (the reader and the
    // callers take JSON texts), but a dump must not throw on them either.
    return root.dump(1, ' ', false, Json::error_handler_t::replace) + "\n";
}

PhotoLibraryContents read(const std::string& folder, ReadOutcome* outcome) {
    std::string path = (std::filesystem::path(folder) / kFileName).string();
    auto attributes = NSFileManager::attributesOfItemAtPath(path);
    // An existing file starts out as Damaged and becomes Read only at the end, so each failure in
    // between reports Damaged without setting it again.
    if (outcome) *outcome = attributes ? ReadOutcome::Damaged : ReadOutcome::Missing;
    if (!attributes) return {};
    // The size comes from the file's attributes, so an oversized file is refused before its text
    // is loaded.
    if (attributes->isDirectory || attributes->size < 0 ||
        static_cast<std::size_t>(attributes->size) > kMaximumFileBytes) {
        Log::error("photo library index {} is no file of at most {} bytes", path, kMaximumFileBytes);
        return {};
    }
    auto text = NSFileManager::stringContentsAtPath(path);
    if (!text) return {};
    bool isIndex = false;
    PhotoLibraryContents contents = parse(*text, &isIndex);
    if (!isIndex) {
        Log::error("photo library index {} is no index", path);
        return {};
    }
    if (outcome) *outcome = ReadOutcome::Read;
    return contents;
}

bool write(const std::string& folder, const PhotoLibraryContents& contents) {
    // The whole index is written each time, so contents that lack an entry remove it from the
    // file.
    return NSFileManager::writeAtomically((std::filesystem::path(folder) / kFileName).string(), serialise(contents));
}

std::string videoExtension(std::string_view path) {
    std::string name = std::filesystem::path(path).filename().string();
    // The extension comes with its dot, which substr(1) takes off: "clip.MOV" gives "MOV", its
    // case kept. kindOfFile has already ensured there is an extension to cut, and a picture such
    // as "a.png" falls through to "MP4".
    if (kindOfFile(name) == PhotoAssetKind::Video) return std::filesystem::path(name).extension().string().substr(1);
    return "MP4";
}

}  // namespace PhotoLibraryIndex
