#pragma once
// One load of the image loader, to cancel it: after cancel() its
// completion is never called and its download stops unless others wait
// for the same picture.
#include <memory>

#include "ImageDownloader.h"
#include "NSObject.h"

class ImageLoadOperation : public NSObject {
public:
    static std::shared_ptr<ImageLoadOperation> create(std::weak_ptr<ImageDownloader> downloader);

    void cancel();
    bool isCancelled() const { return cancelled_; }

    // The download started for this load (main thread).
    void setDownloadToken(ImageDownloadToken token) { token_ = std::move(token); }

private:
    std::weak_ptr<ImageDownloader> downloader_;
    ImageDownloadToken token_;
    bool cancelled_ = false;
};
