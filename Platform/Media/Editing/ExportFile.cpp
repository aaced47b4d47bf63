/*
 * Wraps an FFmpeg muxer around a file that is deleted unless it was completed. The order of calls
 * is create(), addStream() and setDisplayTransform() for each stream, begin(), write() for the
 * packets, then finish(). finished_ decides in the destructor whether the file stays, so a caller
 * abandons an export just by letting the object go.
 */
#include "ExportFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "AVError.h"
#include "DisplayMatrix.h"

std::unique_ptr<ExportFile> ExportFile::create(const std::string& path, const std::string& container,
                                               std::shared_ptr<NSError>* error) {
    FFmpeg::routeLogToAppLog();
    // Claiming the name first: two exports to one name, or a file the
    // caller already has there, never overwrite each other.
    int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // No ExportFile exists yet on this way out, so no destructor can delete a file that was
    // already there.
    if (descriptor < 0) {
        int code = errno;
        if (error) {
            *error = code == EEXIST ? AVErrorMake(AVErrorFileAlreadyExists, "The file already exists.", path)
                                    : AVErrorMake(AVErrorExportFailed, "The video could not be saved.",
                                                  "cannot create " + path + ": " + std::strerror(code));
        }
        return nullptr;
    }
    ::close(descriptor);
    std::unique_ptr<ExportFile> file(new ExportFile());
    // Set before anything else can fail: from here on each early return destroys `file`, and its
    // destructor removes the claimed name.
    file->path_ = path;
    // "file:" keeps a colon in the path from naming another protocol; the
    // muxer reopens the file by this name to move its index to the front.
    std::string url = "file:" + path;
    int status = avformat_alloc_output_context2(&file->context_, nullptr, container.c_str(), url.c_str());
    if (status < 0 || !file->context_) {
        file->fail(error, "no writer for " + container, status);
        return nullptr;
    }
    status = avio_open(&file->context_->pb, url.c_str(), AVIO_FLAG_WRITE);
    if (status < 0) {
        file->fail(error, "cannot open " + path, status);
        return nullptr;
    }
    return file;
}

ExportFile::~ExportFile() {
    if (context_) {
        // Freeing the context also frees what the muxer kept for a file
        // that never got its trailer.
        avio_closep(&context_->pb);
        avformat_free_context(context_);
    }
    // Comes after the file has been closed above.
    if (!finished_) ::unlink(path_.c_str());
}

// Returns false so that callers can return its result directly. A status of 0 means there is no
// FFmpeg code to add to the reason.
bool ExportFile::fail(std::shared_ptr<NSError>* error, const std::string& reason, int status) {
    if (error) {
        *error = AVErrorMake(AVErrorExportFailed, "The video could not be saved.",
                             status < 0 ? reason + ": " + FFmpeg::errorText(status) : reason);
    }
    return false;
}

AVStream* ExportFile::addStream(const AVCodecParameters& parameters, AVRational timeBase,
                                std::shared_ptr<NSError>* error) {
    // The context owns the stream, so the returned pointer is good only while this object lives.
    AVStream* stream = avformat_new_stream(context_, nullptr);
    if (!stream) {
        fail(error, "cannot add a track", 0);
        return nullptr;
    }
    int status = avcodec_parameters_copy(stream->codecpar, &parameters);
    if (status < 0) {
        fail(error, "cannot add a track", status);
        return nullptr;
    }
    stream->codecpar->codec_tag = 0;  // the container's own tag for the codec
    // Only a wish: writing the header may replace it, which is why write() converts to the
    // stream's time base of that moment.
    stream->time_base = timeBase;
    return stream;
}

bool ExportFile::setDisplayTransform(AVStream* stream, CGAffineTransform transform) {
    if (CGAffineTransformIsIdentity(transform)) return true;
    auto* side = av_stream_new_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, sizeof(DisplayMatrix::Matrix));
    if (!side) return false;
    auto matrix = DisplayMatrix::fromTransform(transform);
    std::memcpy(side, matrix.data(), sizeof matrix);
    return true;
}

bool ExportFile::begin(bool indexAtFront, std::shared_ptr<NSError>* error) {
    AVDictionary* options = nullptr;
    if (indexAtFront) av_dict_set(&options, "movflags", "+faststart", 0);
    int status = avformat_write_header(context_, &options);
    // FFmpeg leaves the options it did not use in the dictionary, so it is freed on success and
    // failure alike.
    av_dict_free(&options);
    if (status < 0) return fail(error, "cannot start the file", status);
    return true;
}

bool ExportFile::write(AVPacket* packet, AVRational timeBase, const AVStream* stream, std::shared_ptr<NSError>* error) {
    // If the muxer settled on 1/90000, a time of 48000 in 1/48000 becomes 90000; both are one
    // second.
    av_packet_rescale_ts(packet, timeBase, stream->time_base);
    packet->stream_index = stream->index;
    // A byte position from the source file means nothing in this one.
    packet->pos = -1;
    // Takes over the packet's reference and leaves the packet blank for reuse. The muxer may hold
    // it back until the other streams catch up.
    int status = av_interleaved_write_frame(context_, packet);
    if (status < 0) return fail(error, "writing failed", status);
    return true;
}

bool ExportFile::finish(std::shared_ptr<NSError>* error) {
    int status = av_write_trailer(context_);
    if (status < 0) return fail(error, "cannot finish the file", status);
    // Closing writes out what is still buffered, so a full disk may show only here. finished_ is
    // set after it, so a failure still removes the file.
    status = avio_closep(&context_->pb);
    if (status < 0) return fail(error, "cannot close the file", status);
    finished_ = true;
    return true;
}
