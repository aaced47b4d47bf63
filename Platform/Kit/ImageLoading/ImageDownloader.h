#pragma once
// Downloads pictures through the URL session: one transfer per URL however
// many ask for it, each asker with its own progress and completion, and
// the bytes decoded off the main thread, once for each display size the
// askers want (see ImageCache::decodedImage). Replies come back on the main
// queue; use it from the main thread.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ImageLoaderTypes.h"
#include "NSObject.h"
#include "URLSessionDataTask.h"

// Names one asker of one download, to cancel it.
struct ImageDownloadToken {
    std::string url;
    uint64_t id = 0;  // 0: no download was started
};

class ImageDownloader : public NSObject {
public:
    static constexpr double kDefaultTimeout = 15;

    using Completion = std::function<void(const UIImagePtr& image, const std::vector<uint8_t>& data,
                                          const std::shared_ptr<NSError>& error)>;

    static std::shared_ptr<ImageDownloader> sharedDownloader();
    static std::shared_ptr<ImageDownloader> create();
    ~ImageDownloader() override;

    // `displayPixelSize`: the device pixels the asker shows the picture at
    // (zero: the file's size).
    ImageDownloadToken downloadImageWithURL(const NSURL& url, ImageLoadProgress progress, Completion completion,
                                            CGSize displayPixelSize = CGSizeZero);
    // Drops the asker; the transfer stops when nobody waits for it any more.
    void cancel(const ImageDownloadToken& token);
    // Transfers running now, or whose pictures are being decoded.
    std::size_t currentDownloadCount() const { return transfers_.size(); }

    // Seconds without progress before a download fails.
    double downloadTimeout = kDefaultTimeout;

private:
    struct Waiter {
        uint64_t id = 0;
        ImageLoadProgress progress;
        Completion completion;
        CGSize displayPixelSize;
    };
    struct Transfer {
        uint64_t id = 0;  // its first asker's: tells a later transfer of the URL from it
        std::shared_ptr<URLSessionDataTask> task;
        std::vector<Waiter> waiters;
    };
    struct DecodedPicture {
        CGSize displayPixelSize;
        UIImagePtr image;
    };
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

    void transferEnded(const std::string& url, const std::string& data, const std::optional<URLResponse>& response,
                       const std::shared_ptr<NSError>& error);
    void reportProgress(const std::string& url, int64_t received, int64_t expected);
    static void deliver(std::vector<Waiter> waiters, const UIImagePtr& image, const std::vector<uint8_t>& data,
                        const std::shared_ptr<NSError>& error);
    // Decodes the bytes off the main thread for each display size the
    // transfer's waiters want. The transfer stays listed meanwhile, so an
    // asker coming then joins it instead of downloading the picture again.
    void decode(const std::string& url, const Bytes& bytes);
    void decodingEnded(const std::string& url, uint64_t transferId, const Bytes& bytes,
                       const std::vector<DecodedPicture>& decoded);

    uint64_t nextId_ = 1;
    std::map<std::string, Transfer> transfers_;
};
