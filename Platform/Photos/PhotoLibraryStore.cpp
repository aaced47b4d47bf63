/*
 * Keeps the photo library's assets and albums in memory and mirrors them in an index file beside
 * the media. The public calls take the mutex and load the folder on first use, so the private
 * helpers that touch the contents expect the lock to be held. A change is made in memory first,
 * then written to the index, and undone in memory when that write fails. New files pass through
 * addFile, which reserves nothing while the bytes are written and picks the lasting name only
 * afterwards.
 */
#include "PhotoLibraryStore.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <set>
#include <utility>

#include "ALAssetsLibraryError.h"
#include "ASCIICase.h"
#include "Clock.h"
#include "Log.h"
#include "NSFileManager.h"
#include "NSUUID.h"
#include "Sandbox.h"
#include "Settings.h"
#include "SingletonRegistry.h"

namespace fs = std::filesystem;

namespace {

// Starts both the lasting names and the names asked for temporary files.
constexpr const char* kNewFilePrefix = "IMG_";
// Names tried before a write gives up: far beyond any folder a person keeps.
constexpr int kMaximumNameAttempts = 100000;
// A copy holds one buffer of this size, whatever the length of the source, so a long video does
// not have to fit in memory.
constexpr std::size_t kCopyBufferBytes = 1024 * 1024;
// Where a damaged index is kept, beside the new one.
constexpr const char* kDamagedSuffix = ".damaged";

// A relative setting is taken from the sandbox home, not from the process's working directory:
// "Media/Pics" becomes Media/Pics under the home, while "/Media/Pics" stays as it is.
std::string libraryFolder() {
    std::string configured = Settings::sharedSettings()->stringForKey(SettingsKey::photoLibraryFolder);
    if (configured.empty()) return Sandbox::home() + "/" + PhotoLibraryStore::kDefaultFolderName;
    fs::path path(configured);
    return path.is_absolute() ? path.string() : (fs::path(Sandbox::home()) / path).string();
}

// A regular file itself, not a link: a link could lead out of the folder.
bool isPlainFile(const fs::path& path) {
    // With the error code overload nothing is thrown; a missing or unreadable path has another
    // type and so counts as no plain file.
    std::error_code error;
    return fs::symlink_status(path, error).type() == fs::file_type::regular;
}

// Gives 0 when the attributes cannot be read, which sorts such a file before those with a later
// date.
double fileTime(const fs::path& path) {
    auto attributes = NSFileManager::attributesOfItemAtPath(path.string());
    return attributes ? attributes->modificationDate : 0;
}

// One write may take fewer bytes than asked for, so the rest is offered again: of 10 bytes with 6
// taken, the next round starts at byte 6 with 4 left. The error number is set only on failure, and
// zero bytes succeed at once.
bool writeAll(int descriptor, const std::uint8_t* bytes, std::size_t size, int* errorNumber) {
    while (size > 0) {
        ssize_t written = ::write(descriptor, bytes, size);
        if (written < 0) {
            // A signal came before any byte was taken, so the same range is tried again.
            if (errno == EINTR) continue;
            *errorNumber = errno;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

}  // namespace

std::shared_ptr<PhotoLibraryStore> PhotoLibraryStore::shared() {
    return SingletonRegistry::shared<PhotoLibraryStore>();
}

// The folder is settled here and not changed afterwards, which is why paths can be built from it
// without the lock. A setting changed later does not move this store.
bool PhotoLibraryStore::init() {
    folder_ = libraryFolder();
    queue_ = DispatchQueue::createSerial("photo library");
    return true;
}

std::string PhotoLibraryStore::pathOfFile(const std::string& file) const {
    return (fs::path(folder_) / file).string();
}

// Named by the asset's identifier and not by its file. Only the path is built; nothing checks that
// a thumbnail is there.
std::string PhotoLibraryStore::thumbnailPath(const std::string& identifier) const {
    return (fs::path(folder_) / kThumbnailFolderName / (identifier + ".jpg")).string();
}

// The caller must hold the mutex. It is not recursive, so nothing in here may call a public method
// that locks it again.
void PhotoLibraryStore::loadIfNeeded() {
    if (loaded_) return;
    // Set before the work, so a folder that cannot be made is tried once per store and not again
    // on each call.
    loaded_ = true;
    if (!NSFileManager::createDirectoryAtPath(folder_, true)) {
        Log::error("photo library: cannot make the folder {}", folder_);
        return;
    }
    NSFileManager::removeStaleTemporaryFiles(folder_);
    auto outcome = PhotoLibraryIndex::ReadOutcome::Missing;
    PhotoLibraryContents stored = PhotoLibraryIndex::read(folder_, &outcome);
    bool changed = false;
    if (outcome == PhotoLibraryIndex::ReadOutcome::Damaged) {
        // Its albums are lost to us; the file stays for whoever can mend it.
        std::string damaged = pathOfFile(std::string(PhotoLibraryIndex::kFileName) + kDamagedSuffix);
        // Clears the name for the move below, so at most one damaged index is kept, the latest.
        NSFileManager::removeItemAtPath(damaged);
        if (NSFileManager::moveItemAtPath(pathOfFile(PhotoLibraryIndex::kFileName), damaged))
            Log::error("photo library: the damaged index was kept as {}", damaged);
    }

    // Entries whose file is gone go.
    std::set<std::string> indexedFiles;
    for (auto& asset : stored.assets) {
        if (!isPlainFile(pathOfFile(asset.file))) {
            Log::info("photo library: {} is gone, its asset is dropped", asset.file);
            changed = true;
            continue;
        }
        // Names are compared without regard to ASCII case: with IMG_0001.JPG indexed, a file
        // listed as img_0001.jpg is not taken in as a second asset.
        indexedFiles.insert(asciiLowercased(asset.file));
        contents_.assets.push_back(std::move(asset));
    }
    contents_.albums = std::move(stored.albums);

    // Files put in by hand come in, oldest first.
    std::vector<std::pair<double, std::string>> placed;
    for (const std::string& name : NSFileManager::contentsOfDirectoryAtPath(folder_)) {
        if (name.empty() || name[0] == '.' || name == PhotoLibraryIndex::kFileName) continue;
        if (!PhotoLibraryIndex::kindOfFile(name) || indexedFiles.count(asciiLowercased(name))) continue;
        fs::path path = fs::path(folder_) / name;
        // Folders and links are passed over here even when their name ends like a picture's.
        if (!isPlainFile(path)) continue;
        placed.emplace_back(fileTime(path), name);
    }
    // Pairs sort by date, then by name, so files with equal times still come in a fixed order:
    // (100, b.jpg), (50, c.jpg), (100, a.jpg) become c, a, b.
    std::sort(placed.begin(), placed.end());
    for (const auto& [date, name] : placed) {
        // At the limit the oldest files have been taken; the newer ones stay in the folder without
        // an asset.
        if (contents_.assets.size() >= PhotoLibraryIndex::kMaximumAssets) break;
        PhotoLibraryAsset asset;
        asset.identifier = NSUUID::UUIDString();
        // There is a value to read, since names without a known kind were skipped when the list
        // was made.
        asset.kind = *PhotoLibraryIndex::kindOfFile(name);
        asset.file = name;
        asset.creationDate = date;
        contents_.assets.push_back(std::move(asset));
        changed = true;
    }
    // The identifiers made above last only through the index; unsaved, the same files would get
    // others at the next start. A missing or damaged index is written anew even when no file was
    // found.
    if (changed || outcome != PhotoLibraryIndex::ReadOutcome::Read) saveIndex();
}

// Writes the whole contents as they stand, so callers change them first and must take the change
// back when this returns false.
bool PhotoLibraryStore::saveIndex() {
    if (PhotoLibraryIndex::write(folder_, contents_)) return true;
    Log::error("photo library: cannot write the index in {}", folder_);
    return false;
}

// Returns a copy taken under the lock; the caller may go through it while others change the
// library.
PhotoLibraryContents PhotoLibraryStore::contents() {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return contents_;
}

std::optional<PhotoLibraryAsset> PhotoLibraryStore::assetWithIdentifier(const std::string& identifier) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    for (const auto& asset : contents_.assets) {
        if (asset.identifier == identifier) return asset;
    }
    return std::nullopt;
}

std::optional<PhotoLibraryAlbum> PhotoLibraryStore::albumWithIdentifier(const std::string& identifier) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    for (const auto& album : contents_.albums) {
        if (album.identifier == identifier) return album;
    }
    return std::nullopt;
}

// Needs the mutex held, as it reads the assets. Returns an empty name with the error number set
// when no name could be linked. The temporary name stays, and the caller removes it.
std::string PhotoLibraryStore::linkUnderNewName(const std::string& temporary, const std::string& extension,
                                                int* errorNumber) {
    std::string suffix = "." + asciiUppercased(extension);
    // Names of assets whose file vanished meanwhile stay theirs.
    std::set<std::string> taken;
    for (const auto& asset : contents_.assets) taken.insert(asciiLowercased(asset.file));
    // Counting starts after the number of assets, which skips most used names in a library that
    // was only added to: with 3 assets the first try is IMG_0004. The four digits are a minimum,
    // so 12345 gives IMG_12345.
    for (std::size_t number = contents_.assets.size() + 1, attempt = 0; attempt < kMaximumNameAttempts;
         ++number, ++attempt) {
        std::array<char, 32> digits{};
        std::snprintf(digits.data(), digits.size(), "%04zu", number);
        std::string name = kNewFilePrefix + std::string(digits.data()) + suffix;
        if (taken.count(asciiLowercased(name))) continue;
        // The link both tests and claims the name in one step; a separate check for existence
        // would leave a gap in which another file could take it.
        if (::link(temporary.c_str(), pathOfFile(name).c_str()) == 0) return name;
        // A name in use leads to the next number. Other errors, such as a full disk, would meet
        // the next name as well, so they end the search.
        if (errno != EEXIST) {
            *errorNumber = errno;
            return {};
        }
    }
    *errorNumber = EEXIST;
    return {};
}

// Assets and albums share one set of identifiers: an album's cannot be given to an asset, nor the
// reverse. The caller holds the mutex.
bool PhotoLibraryStore::identifierTaken(const std::string& identifier) const {
    auto sameAsset = [&](const PhotoLibraryAsset& asset) { return asset.identifier == identifier; };
    auto sameAlbum = [&](const PhotoLibraryAlbum& album) { return album.identifier == identifier; };
    return std::any_of(contents_.assets.begin(), contents_.assets.end(), sameAsset) ||
           std::any_of(contents_.albums.begin(), contents_.albums.end(), sameAlbum);
}

// Works in three steps: check the limits under the lock, write a temporary file without it, then
// lock again to name the file and record the asset. The writer must not close the descriptor,
// which is closed here.
std::optional<PhotoLibraryAsset> PhotoLibraryStore::addFile(PhotoAssetKind kind, const std::string& extension,
                                                            const FileWriter& writeBytes,
                                                            std::shared_ptr<NSError>* error,
                                                            const std::string& identifier) {
    auto fail = [&](std::shared_ptr<NSError> failure) -> std::optional<PhotoLibraryAsset> {
        Log::error("photo library: a new file was not added ({}: {})", failure->localizedDescription(),
                   failure->userInfoText(NSLocalizedFailureReasonKey));
        if (error) *error = std::move(failure);
        return std::nullopt;
    };
    {
        std::lock_guard lock(mutex_);
        loadIfNeeded();
        if (contents_.assets.size() >= PhotoLibraryIndex::kMaximumAssets)
            return fail(ALAssetsLibraryErrorMake(ALAssetsLibraryWriteFailedError, "the library is full"));
        if (!identifier.empty() && (!PhotoLibraryIndex::isValidIdentifier(identifier) || identifierTaken(identifier)))
            return fail(ALAssetsLibraryErrorMake(ALAssetsLibraryWriteInvalidDataError, "the identifier is not free"));
    }
    // The bytes are written outside the lock: a long video copy must not
    // hold up readers of the library.
    int descriptor = -1;
    std::string temporary = NSFileManager::makeTemporaryFile(folder_, kNewFilePrefix + extension, &descriptor);
    if (temporary.empty()) {
        // Read before the folder check, which may itself change errno. A folder that has gone is
        // reported as ENOENT, whatever the failed call left.
        int number = errno;
        if (!fs::is_directory(folder_)) number = ENOENT;
        return fail(ALAssetsLibraryWriteErrorFromErrno(number));
    }
    int errorNumber = 0;
    bool written = writeBytes(descriptor, &errorNumber);
    // Forces the bytes to disk before the file gets its lasting name, and brings out write errors
    // the system had put off.
    if (written && ::fsync(descriptor) != 0) {
        errorNumber = errno;
        written = false;
    }
    // The close stands first in the condition so that it also runs after a failed write; the
    // earlier error number is then kept.
    if (::close(descriptor) != 0 && written) {
        errorNumber = errno;
        written = false;
    }
    if (!written) {
        ::unlink(temporary.c_str());
        return fail(ALAssetsLibraryWriteErrorFromErrno(errorNumber));
    }

    // Other files may have been added during the write, so the name is chosen from the contents as
    // they are now.
    std::lock_guard lock(mutex_);
    std::string name = linkUnderNewName(temporary, extension, &errorNumber);
    ::unlink(temporary.c_str());
    if (name.empty()) return fail(ALAssetsLibraryWriteErrorFromErrno(errorNumber));
    PhotoLibraryAsset asset;
    asset.identifier = identifier.empty() ? NSUUID::UUIDString() : identifier;
    asset.kind = kind;
    asset.file = name;
    asset.creationDate = Clock::wallTime();
    contents_.assets.push_back(asset);
    // The lock has been held since the push, so the last asset is still the new one. Its file goes
    // too, or the next load would take it in as placed by hand.
    if (!saveIndex()) {
        contents_.assets.pop_back();
        ::unlink(pathOfFile(name).c_str());
        return fail(ALAssetsLibraryErrorMake(ALAssetsLibraryWriteFailedError, "the index cannot be written"));
    }
    return asset;
}

std::optional<PhotoLibraryAsset> PhotoLibraryStore::addFileWithBytes(const std::vector<std::uint8_t>& bytes,
                                                                     PhotoAssetKind kind,
                                                                     const std::string& extension,
                                                                     std::shared_ptr<NSError>* error) {
    // The writer may refer to the caller's bytes because addFile runs it before returning.
    return addFile(kind, extension,
                   [&](int descriptor, int* errorNumber) {
                       return writeAll(descriptor, bytes.data(), bytes.size(), errorNumber);
                   },
                   error);
}

std::optional<PhotoLibraryAsset> PhotoLibraryStore::addCopyOfFile(const std::string& sourcePath,
                                                                  PhotoAssetKind kind, const std::string& extension,
                                                                  std::shared_ptr<NSError>* error,
                                                                  const std::string& identifier) {
    // Opened before anything is made in the library, so an unreadable source leaves no temporary
    // file behind.
    int source = ::open(sourcePath.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) {
        auto failure = ALAssetsLibraryErrorMake(ALAssetsLibraryWriteInvalidDataError, sourcePath + " cannot be read");
        if (error) *error = failure;
        return std::nullopt;
    }
    // The source stays open for the whole call and is closed below on success and failure alike.
    auto asset = addFile(kind, extension,
                         [&](int descriptor, int* errorNumber) {
                             std::vector<std::uint8_t> buffer(kCopyBufferBytes);
                             for (;;) {
                                 ssize_t count = ::read(source, buffer.data(), buffer.size());
                                 if (count < 0 && errno == EINTR) continue;
                                 if (count < 0) {
                                     *errorNumber = errno;
                                     return false;
                                 }
                                 if (count == 0) return true;
                                 if (!writeAll(descriptor, buffer.data(), static_cast<std::size_t>(count), errorNumber))
                                     return false;
                             }
                         },
                         error, identifier);
    ::close(source);
    return asset;
}

// A null result with no error means that the name is in use or empty; the other refusals set an
// error if the caller asked for one.
std::optional<PhotoLibraryAlbum> PhotoLibraryStore::addAlbum(const std::string& name, std::shared_ptr<NSError>* error,
                                                            const std::string& identifier) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    if (!identifier.empty() && (!PhotoLibraryIndex::isValidIdentifier(identifier) || identifierTaken(identifier))) {
        if (error) *error = ALAssetsLibraryErrorMake(ALAssetsLibraryWriteInvalidDataError, "the identifier is not free");
        return std::nullopt;
    }
    bool taken = std::any_of(contents_.albums.begin(), contents_.albums.end(),
                             [&](const PhotoLibraryAlbum& album) { return album.name == name; });
    if (taken || name.empty()) return std::nullopt;
    if (contents_.albums.size() >= PhotoLibraryIndex::kMaximumAlbums || name.size() > PhotoLibraryIndex::kMaximumNameBytes) {
        if (error) *error = ALAssetsLibraryErrorMake(ALAssetsLibraryWriteInvalidDataError, "no album can be added");
        return std::nullopt;
    }
    PhotoLibraryAlbum album{identifier.empty() ? NSUUID::UUIDString() : identifier, name, Clock::wallTime()};
    contents_.albums.push_back(album);
    if (!saveIndex()) {
        contents_.albums.pop_back();
        if (error) *error = ALAssetsLibraryErrorMake(ALAssetsLibraryWriteFailedError, "the index cannot be written");
        return std::nullopt;
    }
    return album;
}

bool PhotoLibraryStore::addAssetToAlbum(const std::string& assetIdentifier, const std::string& albumIdentifier) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    bool albumKnown = std::any_of(contents_.albums.begin(), contents_.albums.end(),
                                  [&](const PhotoLibraryAlbum& album) { return album.identifier == albumIdentifier; });
    auto asset = std::find_if(contents_.assets.begin(), contents_.assets.end(),
                              [&](const PhotoLibraryAsset& candidate) { return candidate.identifier == assetIdentifier; });
    if (!albumKnown || asset == contents_.assets.end()) return false;
    // Already a member counts as done, so repeating the call adds no second entry and writes no
    // index.
    if (std::find(asset->albums.begin(), asset->albums.end(), albumIdentifier) != asset->albums.end()) return true;
    if (asset->albums.size() >= PhotoLibraryIndex::kMaximumAlbumsPerAsset) return false;
    // Membership is stored with the asset, as a list of album identifiers; the album itself is
    // unchanged.
    asset->albums.push_back(albumIdentifier);
    if (saveIndex()) return true;
    asset->albums.pop_back();
    return false;
}

bool PhotoLibraryStore::removeAssets(const std::vector<std::string>& assetIdentifiers) {
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    // The set folds repeated identifiers, so the count below compares distinct ones.
    std::set<std::string> wanted(assetIdentifiers.begin(), assetIdentifiers.end());
    // Copied whole so that the albums carry over; only the asset list is built again.
    PhotoLibraryContents kept = contents_;
    std::vector<PhotoLibraryAsset> removed;
    kept.assets.clear();
    for (auto& asset : contents_.assets) {
        if (wanted.count(asset.identifier)) removed.push_back(asset);
        else kept.assets.push_back(asset);
    }
    // One unknown identifier stops it all: for A and X with only A known, 1 was found of 2 wanted.
    // Nothing has been changed yet.
    if (removed.size() != wanted.size()) return false;
    // After the swap the old contents sit in the copy, and a second swap brings them back if the
    // index cannot be written.
    std::swap(contents_, kept);
    if (!saveIndex()) {
        std::swap(contents_, kept);
        return false;
    }
    // The files go once the index no longer names them, so a crash between
    // the two leaves a stray file (added back at the next start), never an
    // entry without its file.
    for (const auto& asset : removed) {
        NSFileManager::removeItemAtPath(pathOfFile(asset.file));
        NSFileManager::removeItemAtPath(thumbnailPath(asset.identifier));
    }
    return true;
}
