#pragma once
// The bytes of an asset's file as the library keeps them, read by offset,
// so a caller can copy a long video piece by piece without holding it.
#include <cstdint>
#include <memory>
#include <string>

#include "NSError.h"
#include "NSObject.h"
#include "NSURL.h"

class ALAssetRepresentation : public NSObject {
public:
    // `size`: the file's length when the representation was made.
    static std::shared_ptr<ALAssetRepresentation> create(NSURL url, std::string path, std::int64_t size);

    // The asset's library URL.
    const NSURL& url() const { return url_; }
    std::int64_t size() const { return size_; }
    std::string filename() const;

    // Copies up to `length` bytes from `offset` into `buffer`; answers how
    // many. At the end of the file that is 0 without an error; an offset
    // past the end or a file that cannot be read gives 0 with an error.
    std::uint64_t getBytes(std::uint8_t* buffer, std::int64_t offset, std::uint64_t length,
                           std::shared_ptr<NSError>* error) const;

private:
    NSURL url_ = NSURL::fileURLWithPath("/");
    std::string path_;
    std::int64_t size_ = 0;
};

using ALAssetRepresentationPtr = std::shared_ptr<ALAssetRepresentation>;
