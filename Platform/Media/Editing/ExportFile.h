#pragma once
// The file an export writes: an MP4 or QuickTime container at a path that
// must not exist yet (it is claimed atomically, so an existing file is
// never overwritten), its streams, packets written interleaved in time
// order, and the index moved to the front on request. A file that is not
// finished (a failure, a cancel) is removed when this object goes.
#include <memory>
#include <string>

#include "FFmpeg.h"
#include "Geometry.h"
#include "NSError.h"

class ExportFile {
public:
    // `container` is "mp4" or "mov". Null with an error when the path
    // exists (AVErrorFileAlreadyExists) or cannot be created.
    static std::unique_ptr<ExportFile> create(const std::string& path, const std::string& container,
                                              std::shared_ptr<NSError>* error);
    ~ExportFile();
    ExportFile(const ExportFile&) = delete;
    ExportFile& operator=(const ExportFile&) = delete;

    // Before begin(). Null with an error when the container refuses it.
    AVStream* addStream(const AVCodecParameters& parameters, AVRational timeBase, std::shared_ptr<NSError>* error);
    // The transform that shows the stream's pictures upright.
    bool setDisplayTransform(AVStream* stream, CGAffineTransform transform);
    // Writes the header; the streams' time bases may change here.
    bool begin(bool indexAtFront, std::shared_ptr<NSError>* error);
    // Takes the packet's contents; its times are in `timeBase`.
    bool write(AVPacket* packet, AVRational timeBase, const AVStream* stream, std::shared_ptr<NSError>* error);
    // Writes the index and closes the file, which then stays.
    bool finish(std::shared_ptr<NSError>* error);

private:
    ExportFile() = default;
    bool fail(std::shared_ptr<NSError>* error, const std::string& reason, int status);

    std::string path_;
    AVFormatContext* context_ = nullptr;
    bool finished_ = false;
};
