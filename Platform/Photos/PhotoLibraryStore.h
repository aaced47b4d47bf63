#pragma once
// The device's photo library: one folder outside the app's Documents (the
// setting "photoLibraryFolder", else PhotoLibrary/ at the sandbox root)
// holding the media files, their index (PhotoLibraryIndex) and a
// Thumbnails/ folder of made thumbnails. Every library object of the
// process works on this one store.
//
// The folder is read on first use: index entries whose file is gone (or is
// no regular file, such as a link leading out of the folder) are dropped,
// and PNG, JPEG and video files put into the folder by hand are added,
// dated by their file time. New files get a new name ("IMG_0001.JPG") and
// are written through a temporary file, so a reader never sees half a file
// and no file is ever replaced. Thread-safe: the library classes call it on
// the library's own queue, the image picker from its workers.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "DispatchQueue.h"
#include "NSError.h"
#include "NSObject.h"
#include "PhotoLibraryIndex.h"

class PhotoLibraryStore : public NSObject {
public:
    static constexpr const char* kDefaultFolderName = "PhotoLibrary";
    static constexpr const char* kThumbnailFolderName = "Thumbnails";

    static std::shared_ptr<PhotoLibraryStore> shared();
    static std::shared_ptr<PhotoLibraryStore> create() { return createObject<PhotoLibraryStore>(); }
    bool init() override;

    const std::string& folder() const { return folder_; }
    std::string pathOfFile(const std::string& file) const;
    std::string thumbnailPath(const std::string& identifier) const;
    // The serial queue the library classes do their work on.
    const std::shared_ptr<DispatchQueue>& queue() const { return queue_; }

    // What the library holds now (the folder is read on first use).
    PhotoLibraryContents contents();
    std::optional<PhotoLibraryAsset> assetWithIdentifier(const std::string& identifier);
    std::optional<PhotoLibraryAlbum> albumWithIdentifier(const std::string& identifier);

    // A new asset of the file at `sourcePath`, copied in; `extension` names
    // the new file's kind ("MP4", "JPG"). Null with an error when the file
    // cannot be read or written. `identifier`, when given, is the new
    // asset's (a change request hands it out before the copy is made); it
    // must be valid and not taken.
    std::optional<PhotoLibraryAsset> addCopyOfFile(const std::string& sourcePath, PhotoAssetKind kind,
                                                   const std::string& extension, std::shared_ptr<NSError>* error,
                                                   const std::string& identifier = {});
    // A new asset holding `bytes`.
    std::optional<PhotoLibraryAsset> addFileWithBytes(const std::vector<std::uint8_t>& bytes, PhotoAssetKind kind,
                                                      const std::string& extension, std::shared_ptr<NSError>* error);
    // A new album; none (and no error) when one of that name exists.
    // `identifier` as for addCopyOfFile.
    std::optional<PhotoLibraryAlbum> addAlbum(const std::string& name, std::shared_ptr<NSError>* error,
                                              const std::string& identifier = {});
    // Puts an asset into an album; false when either is unknown or the
    // index cannot be written.
    bool addAssetToAlbum(const std::string& assetIdentifier, const std::string& albumIdentifier);
    // Takes assets out of the library and deletes their files (and
    // thumbnails); false, with nothing removed, when one is unknown or the
    // index cannot be written.
    bool removeAssets(const std::vector<std::string>& assetIdentifiers);

private:
    // Writes the new file's bytes into the open temporary file; false with
    // the error number when that fails.
    using FileWriter = std::function<bool(int descriptor, int* errorNumber)>;
    std::optional<PhotoLibraryAsset> addFile(PhotoAssetKind kind, const std::string& extension,
                                             const FileWriter& writeBytes, std::shared_ptr<NSError>* error,
                                             const std::string& identifier = {});
    // Whether an asset or album already has the identifier.
    bool identifierTaken(const std::string& identifier) const;
    // The file's lasting name: the first free "IMG_NNNN.<extension>", linked
    // to the written temporary file (a link never replaces a file).
    std::string linkUnderNewName(const std::string& temporary, const std::string& extension, int* errorNumber);
    void loadIfNeeded();
    bool saveIndex();

    std::string folder_;
    std::shared_ptr<DispatchQueue> queue_;
    std::mutex mutex_;
    bool loaded_ = false;
    PhotoLibraryContents contents_;
};
