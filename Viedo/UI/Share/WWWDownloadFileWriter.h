#pragma once
// The file side of a download: appends the bytes its transfer hands over,
// in order, on a serial queue of its own, so the main thread never waits
// for the disk. Bytes handed over while a block is being written wait and
// go together as the next block (one writev), so a fast transfer writes in
// large blocks and a slow one without delay. After each block, `written`
// runs on the main queue with the outcome: what the writer counts as
// written is in the file. The file closes once the writer is let go and
// its last block is written.
//
// Main thread only; the queue touches nothing but the file and the block.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DispatchQueue;

class WWWDownloadFileWriter : public std::enable_shared_from_this<WWWDownloadFileWriter> {
public:
    // After each block: whether all of it went to the file.
    using Written = std::function<void(WWWDownloadFileWriter& writer, bool ok)>;

    // Opens `path` to append to, emptied first when `startOver`; null when
    // it cannot be opened.
    static std::shared_ptr<WWWDownloadFileWriter> open(const std::string& path, bool startOver, Written written);

    void append(std::string bytes);
    // Drops the bytes not being written yet; the block being written still
    // goes to the file and is reported.
    void stop();

    // A block is being written or bytes wait for one.
    bool isWriting() const { return writing_ || !waiting_.empty(); }
    // Bytes put in the file since it was opened.
    int64_t bytesWritten() const { return bytesWritten_; }

    struct File;  // the open descriptor, shared with the block being written

private:
    void writeWaiting();
    void blockWritten(int64_t bytes, bool ok);

    std::shared_ptr<File> file_;
    std::shared_ptr<DispatchQueue> queue_;
    Written written_;
    std::vector<std::string> waiting_;
    bool writing_ = false;
    int64_t bytesWritten_ = 0;
};
