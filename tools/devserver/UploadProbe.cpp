/*
 * Judges uploaded files by decoding them, not by their names. video() opens the file, asks for a
 * decodable video track, decodes one still and only then fills in the shape and length;
 * isPicture() limits the size and then decodes the whole file from memory. A failed check gives an
 * empty result or false, and video() also logs the reason.
 */
#include "UploadProbe.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "ImageCodec.h"
#include "Log.h"
#include "MediaByteSource.h"
#include "StillFrameReader.h"

namespace UploadProbe {

std::optional<CatalogueUpload> video(const std::string& videoPath, const std::string& coverPath) {
    std::shared_ptr<NSError> error;
    auto source = MediaByteSource::openFile(videoPath, &error);
    auto reader = source ? StillFrameReader::open(std::move(source), MediaLimits{}, &error) : nullptr;
    const MediaTrackFacts* track = reader ? reader->facts().firstTrack(MediaKind::Video) : nullptr;
    if (!track || !track->decodable) {
        Log::info("refused an upload that is no playable video: {}", error ? error->localizedDescription() : "no video");
        return std::nullopt;
    }
    double shownAt = 0;
    // A track reported as decodable may still hold broken data, so one picture has to come out
    // before the file is accepted.
    if (!reader->copyImage(StillRequest{}, &shownAt, &error)) {
        Log::info("refused an upload whose picture does not decode: {}",
                  error ? error->localizedDescription() : "no picture");
        return std::nullopt;
    }
    const CGSize shown = reader->facts().presentationSize();
    CatalogueUpload upload;
    upload.videoFile = videoPath;
    upload.coverFile = coverPath;
    upload.shape.width = static_cast<int>(std::lround(shown.width));
    upload.shape.height = static_cast<int>(std::lround(shown.height));
    // 0.3 s rounds to 0 and is raised to 1; 12.6 s becomes 13.
    upload.shape.seconds = std::max(1, static_cast<int>(std::lround(reader->facts().durationSeconds)));
    std::error_code sizeError;
    upload.bytes = std::filesystem::file_size(videoPath, sizeError);
    return upload;
}

bool isPicture(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    // Tested before the read below, so an oversized file is never loaded into memory.
    if (error || size == 0 || size > kMaximumCoverBytes) return false;
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A count that differs from the size above means the file didn't open, was cut short or
    // changed in between.
    return bytes.size() == size && ImageCodec::decode(bytes) != nullptr;
}

}  // namespace UploadProbe
