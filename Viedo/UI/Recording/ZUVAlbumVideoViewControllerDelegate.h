#pragma once
// What the record-or-import container hears of its album tab, on the main
// thread: a copy has started, the part of it written so far (0 to 1), and
// its end (with a file or without), before the trim screen is pushed.
#include <memory>

class ZUVAlbumVideoViewController;

class ZUVAlbumVideoViewControllerDelegate {
public:
    virtual ~ZUVAlbumVideoViewControllerDelegate() = default;
    virtual void didStartImport(const std::shared_ptr<ZUVAlbumVideoViewController>&) {}
    virtual void updateProgress(const std::shared_ptr<ZUVAlbumVideoViewController>&, double) {}
    virtual void didFinishImport(const std::shared_ptr<ZUVAlbumVideoViewController>&) {}
};
