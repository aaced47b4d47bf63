#pragma once
// One file part of a multipart upload: a local file or bytes, with the form
// field name, the file name and the MIME type. Kept in keyed archives with
// the upload drafts, so it is registered by name (registerViedoClasses).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "NSCoding.h"
#include "NSObject.h"
#include "NSURL.h"

class ZUVUploadFile : public NSObject, public NSCoding {
public:
    static std::shared_ptr<ZUVUploadFile> create() { return createObject<ZUVUploadFile>(); }
    static std::shared_ptr<ZUVUploadFile> create(std::vector<uint8_t> fileData, std::string uploadName,
                                                 std::string fileName, std::string mimeType);
    bool initWithFileData(std::vector<uint8_t> data, std::string name, std::string file, std::string mime);

    // The local file to send; when set it wins over fileData.
    std::optional<NSURL> fileUrl;
    std::optional<std::vector<uint8_t>> fileData;
    std::string uploadName;
    std::string fileName;
    std::string mimeType;

    // Keys "fileUrl", "fileData", "uploadName", "fileName", "mimeType"; each
    // must read back as a URL, bytes and texts.
    void encodeWithCoder(NSCoder& coder) const override;
    bool initWithCoder(NSCoder& coder) override;
};
