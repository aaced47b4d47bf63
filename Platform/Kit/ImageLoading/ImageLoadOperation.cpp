/*
 * Makes cancelling take effect once: the flag is set first, then the downloader, if it still
 * exists, drops this load's asker.
 */
#include "ImageLoadOperation.h"

std::shared_ptr<ImageLoadOperation> ImageLoadOperation::create(std::weak_ptr<ImageDownloader> downloader) {
    auto operation = createObject<ImageLoadOperation>();
    operation->downloader_ = std::move(downloader);
    return operation;
}

void ImageLoadOperation::cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    if (auto downloader = downloader_.lock(); downloader && token_.id != 0) downloader->cancel(token_);
}
