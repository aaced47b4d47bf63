// The photo library's index as a person may have edited it: reading gives
// only entries that are safe to use (identifiers fit for URLs and file
// names, each file a plain media file name inside the folder, no file or
// identifier twice, album references to albums that exist, counts within
// the limits), and what was read writes back and reads again unchanged.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "PhotoLibraryIndex.h"
#include "SafeFileName.h"

namespace {

bool sameContents(const PhotoLibraryContents& a, const PhotoLibraryContents& b) {
    if (a.albums.size() != b.albums.size() || a.assets.size() != b.assets.size()) return false;
    for (std::size_t i = 0; i < a.albums.size(); ++i) {
        if (a.albums[i].identifier != b.albums[i].identifier || a.albums[i].name != b.albums[i].name ||
            a.albums[i].creationDate != b.albums[i].creationDate)
            return false;
    }
    for (std::size_t i = 0; i < a.assets.size(); ++i) {
        const auto& x = a.assets[i];
        const auto& y = b.assets[i];
        if (x.identifier != y.identifier || x.kind != y.kind || x.file != y.file ||
            x.creationDate != y.creationDate || x.albums != y.albums)
            return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    PhotoLibraryContents contents = PhotoLibraryIndex::parse(text);
    FUZZ_CHECK(contents.albums.size() <= PhotoLibraryIndex::kMaximumAlbums, "too many albums");
    FUZZ_CHECK(contents.assets.size() <= PhotoLibraryIndex::kMaximumAssets, "too many assets");
    std::set<std::string> albums;
    for (const auto& album : contents.albums) {
        FUZZ_CHECK(PhotoLibraryIndex::isValidIdentifier(album.identifier), "an album identifier unfit for use");
        FUZZ_CHECK(albums.insert(album.identifier).second, "an album identifier twice");
        FUZZ_CHECK(!album.name.empty() && album.name.size() <= PhotoLibraryIndex::kMaximumNameBytes,
                   "an album name out of bounds");
    }
    std::set<std::string> identifiers;
    std::set<std::string> files;
    for (const auto& asset : contents.assets) {
        FUZZ_CHECK(PhotoLibraryIndex::isValidIdentifier(asset.identifier), "an asset identifier unfit for use");
        FUZZ_CHECK(identifiers.insert(asset.identifier).second, "an asset identifier twice");
        FUZZ_CHECK(safeFileName(asset.file) == asset.file, "a file that is not a plain name inside the folder");
        FUZZ_CHECK(asset.file != PhotoLibraryIndex::kFileName, "the index itself as an asset");
        FUZZ_CHECK(PhotoLibraryIndex::kindOfFile(asset.file) == asset.kind, "a file of another kind than its asset");
        FUZZ_CHECK(files.insert(asset.file).second, "a file twice");
        FUZZ_CHECK(asset.albums.size() <= PhotoLibraryIndex::kMaximumAlbumsPerAsset, "too many albums for an asset");
        for (const auto& album : asset.albums) FUZZ_CHECK(albums.count(album), "an asset in an album that is not there");
    }
    bool isIndex = false;
    PhotoLibraryContents again = PhotoLibraryIndex::parse(PhotoLibraryIndex::serialise(contents), &isIndex);
    FUZZ_CHECK(isIndex, "a written index that does not read as one");
    FUZZ_CHECK(sameContents(contents, again), "an index that reads back otherwise than it was written");
    return 0;
}
