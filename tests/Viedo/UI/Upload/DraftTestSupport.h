/*
 * Builds a video draft backed by real files, so that upload code can run against it without the
 * publish form. makeDraft creates the folder, writes the video bytes, takes a small picture from
 * coverJpeg and writes it next to the video, then ties both file entries, the cover image and the
 * request parameters together in one entity. The length in the parameters comes from the string
 * passed in, not from the disk. Two drafts in one folder with equal byte counts get the same cover
 * path, and the later one replaces the cover.
 */
#pragma once
// Drafts as the publish form builds them: a video file in Documents/video,
// its JPEG cover beside it, the parameters and the share targets.
#include <cstdint>
#include <memory>
#include <string>

#include "CGImage.h"
#include "DataCenter/FileService/ZUVFileService.h"
#include "DataCenter/Network/ZUVUploadFile.h"
#include "ImageCodec.h"
#include "NSDate.h"
#include "NSFileManager.h"
#include "UI/Upload/ZUVVideoDraftEntity.h"
#include "UIImage.h"

namespace DraftTestSupport {

inline std::vector<uint8_t> coverJpeg(uint8_t shade = 0x80) {
    // Rows are stepped by bytesPerRow, which may be larger than the 128 bytes that 32 four-byte
    // pixels fill.
    auto image = CGImage::createByWriting(32, 48, [shade](std::uint8_t* pixels, int bytesPerRow) {
        for (int row = 0; row < 48; ++row)
            for (int column = 0; column < 32 * 4; ++column) pixels[row * bytesPerRow + column] = shade;
    });
    return ImageCodec::encodeJPEG(*image, 0.9);
}

// A draft of `videoPath` (written with `videoBytes` when given), as the
// form fills it.
inline std::shared_ptr<ZUVVideoDraftEntity> makeDraft(const std::string& videoPath, int64_t seconds = 75,
                                                       const std::string& videoBytes = "video bytes") {
    // The path needs a slash: without one the whole path would be taken as the folder.
    const std::string folder = videoPath.substr(0, videoPath.find_last_of('/'));
    NSFileManager::createDirectoryAtPath(folder, true);
    // With empty bytes nothing is written, the length is "0" and the cover is named 0.jpeg.
    if (!videoBytes.empty()) NSFileManager::writeAtomically(videoPath, videoBytes);
    const int64_t length = static_cast<int64_t>(videoBytes.size());
    auto jpeg = coverJpeg();
    // The default "video bytes" is 11 bytes long, so its cover is 11.jpeg.
    const std::string coverPath = folder + "/" + std::to_string(length) + ".jpeg";
    NSFileManager::writeAtomically(coverPath, std::string(jpeg.begin(), jpeg.end()));

    auto draft = ZUVVideoDraftEntity::create();
    draft->date = NSDate::now();
    draft->dateString = "2026-12-15 08:30";
    auto video = ZUVUploadFile::create();
    video->fileUrl = NSURL::fileURLWithPath(videoPath);
    video->uploadName = "video";
    video->fileName = "original.mp4";
    video->mimeType = "video/mp4";
    auto cover = ZUVUploadFile::create(jpeg, "img", "original.jpg", "image/jpeg");
    cover->fileUrl = NSURL::fileURLWithPath(coverPath);
    draft->filesArr = {video, cover};
    draft->videoCover = UIImage::imageWithData(jpeg);
    draft->coverSize = static_cast<int64_t>(jpeg.size());
    draft->parameterDic = {{"myuid", 4242},
                           {"title", "第一次上传"},
                           {"desc", "第一次上传"},
                           {"videoFileLen", std::to_string(length)},
                           {"videoTimeLen", std::to_string(seconds)},
                           {"vtid", 11},
                           {"width", "32"},
                           {"height", "48"},
                           {"uploadFlag", 1},
                           {"private", false}};
    return draft;
}

inline std::string videoFolder() { return ZUVFileService::getDocumentPathWithFileName("video"); }

}  // namespace DraftTestSupport
