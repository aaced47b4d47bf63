#include "UI/Share/WWWDownloadFileWriter.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "DispatchQueue.h"

struct WWWDownloadFileWriter::File {
    explicit File(int descriptor) : descriptor(descriptor) {}
    ~File() { ::close(descriptor); }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    const int descriptor;
};

namespace {

// Every byte of `pieces` to the file, in order, however many calls it takes.
bool writeAll(int descriptor, const std::vector<std::string>& pieces) {
    std::vector<iovec> left;
    left.reserve(pieces.size());
    for (const std::string& piece : pieces)
        if (!piece.empty()) left.push_back({const_cast<char*>(piece.data()), piece.size()});
    std::size_t first = 0;
    while (first < left.size()) {
        const int count = static_cast<int>(std::min<std::size_t>(left.size() - first, IOV_MAX));
        ssize_t written = ::writev(descriptor, left.data() + first, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        auto done = static_cast<std::size_t>(written);
        while (done > 0 && done >= left[first].iov_len) done -= left[first++].iov_len;
        if (done > 0) {
            left[first].iov_base = static_cast<char*>(left[first].iov_base) + done;
            left[first].iov_len -= done;
        }
    }
    return true;
}

}  // namespace

std::shared_ptr<WWWDownloadFileWriter> WWWDownloadFileWriter::open(const std::string& path, bool startOver,
                                                                   Written written) {
    int flags = O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC;
    if (startOver) flags |= O_TRUNC;
    const int descriptor = ::open(path.c_str(), flags, 0644);
    if (descriptor < 0) return nullptr;
    auto writer = std::make_shared<WWWDownloadFileWriter>();
    writer->file_ = std::make_shared<File>(descriptor);
    writer->queue_ = DispatchQueue::createSerial("download file " + path);
    writer->written_ = std::move(written);
    return writer;
}

void WWWDownloadFileWriter::append(std::string bytes) {
    if (bytes.empty()) return;
    waiting_.push_back(std::move(bytes));
    if (!writing_) writeWaiting();
}

void WWWDownloadFileWriter::stop() {
    waiting_.clear();
}

void WWWDownloadFileWriter::writeWaiting() {
    writing_ = true;
    std::weak_ptr<WWWDownloadFileWriter> weak = shared_from_this();
    queue_->async([weak, file = file_, block = std::move(waiting_)] {
        const bool ok = writeAll(file->descriptor, block);
        int64_t bytes = 0;
        for (const std::string& piece : block) bytes += static_cast<int64_t>(piece.size());
        DispatchQueue::main()->async([weak, bytes, ok] {
            if (auto writer = weak.lock()) writer->blockWritten(bytes, ok);
        });
    });
    waiting_.clear();
}

void WWWDownloadFileWriter::blockWritten(int64_t bytes, bool ok) {
    writing_ = false;
    if (ok) bytesWritten_ += bytes;
    else waiting_.clear();  // nothing may follow a gap
    if (!waiting_.empty()) writeWaiting();
    // The callback may let the writer go.
    auto keep = shared_from_this();
    if (written_) written_(*this, ok);
}
