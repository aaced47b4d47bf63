/*
 * Fills an upload part from bytes in memory and carries it to and from a keyed archive. The
 * optional URL and bytes are written only when set, so their absence survives the round trip.
 */
#include "DataCenter/Network/ZUVUploadFile.h"

#include "NSCoder.h"

std::shared_ptr<ZUVUploadFile> ZUVUploadFile::create(std::vector<uint8_t> fileData, std::string uploadName,
                                                     std::string fileName, std::string mimeType) {
    // The block captures the arguments by reference and moves them out, so it can be run only
    // once.
    return createObject<ZUVUploadFile>([&](ZUVUploadFile& file) {
        return file.initWithFileData(std::move(fileData), std::move(uploadName), std::move(fileName),
                                     std::move(mimeType));
    });
}

bool ZUVUploadFile::initWithFileData(std::vector<uint8_t> data, std::string name, std::string file,
                                     std::string mime) {
    if (!init()) return false;
    fileData = std::move(data);
    uploadName = std::move(name);
    fileName = std::move(file);
    mimeType = std::move(mime);
    return true;
}

void ZUVUploadFile::encodeWithCoder(NSCoder& coder) const {
    if (fileUrl) coder.encodeString(fileUrl->absoluteString(), "fileUrl");
    // Bytes that are set but empty are still written, and so stay distinct from no bytes.
    if (fileData) coder.encodeBytes(*fileData, "fileData");
    coder.encodeString(uploadName, "uploadName");
    coder.encodeString(fileName, "fileName");
    coder.encodeString(mimeType, "mimeType");
}

bool ZUVUploadFile::initWithCoder(NSCoder& coder) {
    if (auto text = coder.decodeString("fileUrl")) {
        fileUrl = NSURL::URLWithString(*text);
        // A missing key leaves the URL unset, but text that makes no URL fails the whole decode.
        if (!fileUrl) return false;
    }
    if (auto bytes = coder.decodeBytes("fileData")) fileData = std::move(*bytes);
    if (auto text = coder.decodeString("uploadName")) uploadName = std::move(*text);
    if (auto text = coder.decodeString("fileName")) fileName = std::move(*text);
    if (auto text = coder.decodeString("mimeType")) mimeType = std::move(*text);
    // A missing key above just keeps the member's default; errors the coder has noted are checked
    // once, here, after the last read.
    return !coder.failed();
}
