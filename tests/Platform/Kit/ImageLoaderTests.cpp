/*
 * Checks that remote pictures reach image views, buttons and direct callers of the loader, and
 * that the memory cache, the disk cache and the network are asked no more than needed. Most tests
 * register PNG replies on a loopback server, start a load, then call runUntilIdle() so that queued
 * work, cache writes and completions take place. They then compare the picture shown, the
 * collected reports and the server's request count. An assertion placed before runUntilIdle() is
 * deliberate: it pins down what happens within the call itself. Where the timing of the reply
 * matters, stubbed requests replace the server.
 */
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DispatchQueue.h"
#include "ImageLoader.h"
#include "LoopbackServer.h"
#include "RequestStubs.h"
#include "UIButton+ImageLoading.h"
#include "UIImageView+ImageLoading.h"
#include "UIKitTest.h"
#include "URLError.h"

namespace {

// One completion call, stored by value so that it can be examined after the run loop is idle.
// cacheType gives the source of the picture: None for a download, Memory or Disk for a cache hit.
struct Reported {
    UIImagePtr image;
    std::shared_ptr<NSError> error;
    ImageCacheType cacheType = ImageCacheTypeNone;
    std::optional<NSURL> url;
};

class ImageLoaderTest : public UIKitTest {
protected:
    // The picture at /a.png is red and 4 by 2 for every test; the unequal sides make a swapped
    // width and height show up in the size checks.
    void SetUp() override {
        UIKitTest::SetUp();
        placeholder = UIImage::imageFilledWithColor(UIColor::grayColor(), CGSizeMake(1, 1));
        serve("/a.png", picture(UIColor::redColor(), 4, 2));
    }

    // Encodes a flat picture to PNG and hands it over as a string, the form a reply body takes.
    // The first test encodes the same picture again to learn how many bytes the download should
    // report, so equal arguments must give an equal length.
    static std::string picture(const UIColorPtr& color, int width, int height) {
        auto bytes = UIImagePNGRepresentation(UIImage::imageFilledWithColor(color, CGSizeMake(width, height)));
        return std::string(bytes.begin(), bytes.end());
    }
    // Serving a path a second time replaces its picture, which the refresh test relies on. The
    // header says image/png whatever the body holds, so the HTML page in the failure test has to
    // be turned down because of its bytes.
    void serve(const std::string& path, std::string body, int status = 0) {
        LoopbackServer::Reply reply;
        reply.status = status;
        reply.headers.set("Content-Type", "image/png");
        reply.body = std::move(body);
        server.reply("GET", path, std::move(reply));
    }
    // Dereferences the parsed result unchecked, so the path has to form a valid URL.
    NSURL url(const std::string& path) const { return *NSURL::URLWithString(server.url(path)); }

    // Loads into a new image view; the reports land in `reports`.
    std::shared_ptr<UIImageView> loadIntoView(const std::optional<NSURL>& address, uint64_t options = 0) {
        // The completion holds a bare `this`, so a test has to let its loads finish or cancel them
        // before the fixture goes away. On a memory hit or a missing address the report is already
        // there when this method returns.
        auto view = UIImageView::create();
        UIImageView_ImageLoading::setImageWithURL(
            view, address, placeholder, options, nullptr,
            [this](const UIImagePtr& image, const std::shared_ptr<NSError>& error, ImageCacheType type,
                   const std::optional<NSURL>& loaded) { reports.push_back({image, error, type, loaded}); });
        return view;
    }
    // One corner pixel is enough because each test picture has a single flat colour. The image is
    // dereferenced without a check, so it must not be null.
    static CGPixel colourOf(const UIImagePtr& image) { return image->cgImage()->pixelAt(0, 0); }

    LoopbackServer server;
    UIImagePtr placeholder;
    std::vector<Reported> reports;
};

TEST_F(ImageLoaderTest, ADownloadShowsOverThePlaceholderAndThenComesFromMemory) {
    std::vector<std::pair<int64_t, int64_t>> progress;
    auto view = UIImageView::create();
    UIImageView_ImageLoading::setImageWithURL(
        view, url("/a.png"), placeholder, 0,
        [&](int64_t received, int64_t expected) { progress.emplace_back(received, expected); },
        [&](const UIImagePtr& image, const std::shared_ptr<NSError>& error, ImageCacheType type,
            const std::optional<NSURL>& loaded) { reports.push_back({image, error, type, loaded}); });
    // The run loop has not turned since the load began, so no reply can have been delivered yet.
    EXPECT_EQ(view->image(), placeholder) << "the placeholder until the picture arrives";
    runUntilIdle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].cacheType, ImageCacheTypeNone);
    EXPECT_EQ(reports[0].url, url("/a.png"));
    ASSERT_TRUE(view->image());
    EXPECT_EQ(view->image()->size(), CGSizeMake(4, 2));
    EXPECT_TRUE(PixelNear(colourOf(view->image()), {255, 0, 0, 255}));
    ASSERT_FALSE(progress.empty());
    // The last progress call has to account for the whole body, so its received count equals the
    // length of the encoded PNG.
    EXPECT_EQ(progress.back().first, static_cast<int64_t>(picture(UIColor::redColor(), 4, 2).size()));
    EXPECT_EQ(UIImageView_ImageLoading::imageURL(view), url("/a.png"));

    // There is no runUntilIdle() between this load and the checks below: the completion has to run
    // inside the call, so that a picture held in memory appears without a flash of the
    // placeholder.
    auto second = loadIntoView(url("/a.png"));
    ASSERT_EQ(reports.size(), 2u) << "a memory hit answers at once";
    EXPECT_EQ(reports[1].cacheType, ImageCacheTypeMemory);
    EXPECT_EQ(second->image(), view->image());
    // Draining the loop once more gives a needless second request the chance to reach the server
    // before the count is read.
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), 1u);
    EXPECT_TRUE(server.lastRequest().headers.value("Accept").has_value());
}

TEST_F(ImageLoaderTest, TheDiskCopyServesANewLoaderWithoutTheNetwork) {
    loadIntoView(url("/a.png"));
    runUntilIdle();
    ASSERT_TRUE(ImageLoader::sharedLoader()->diskImageExistsForURL(url("/a.png")));

    // The new cache has the same name as the one behind the shared loader, so it reads the same
    // files but starts with an empty memory. The check on the next line proves that, leaving the
    // disk as the only cache that can answer.
    auto fresh = ImageLoader::create(ImageCache::create("default"), ImageDownloader::create());
    EXPECT_FALSE(fresh->imageCache()->imageFromMemoryCacheForKey(url("/a.png").absoluteString()));
    // Stays empty if the completion is not called at all, which sets that case apart from a call
    // with no picture.
    std::optional<Reported> got;
    fresh->loadImageWithURL(url("/a.png"), 0, nullptr,
                            [&](const UIImagePtr& image, const std::shared_ptr<NSError>& error, ImageCacheType type,
                                bool finished, const std::optional<NSURL>& loaded) {
                                EXPECT_TRUE(finished);
                                got = Reported{image, error, type, loaded};
                            });
    runUntilIdle();
    ASSERT_TRUE(got);
    EXPECT_EQ(got->cacheType, ImageCacheTypeDisk);
    EXPECT_EQ(got->image->size(), CGSizeMake(4, 2));
    EXPECT_EQ(server.requestCount(), 1u) << "no second download";
}

TEST_F(ImageLoaderTest, RefreshCachedShowsTheCachedPictureThenAChangedOne) {
    auto view = loadIntoView(url("/a.png"));
    runUntilIdle();
    // Only the colour differs from the first picture, so the pixel checks below tell which of the
    // two is shown.
    serve("/a.png", picture(UIColor::blueColor(), 4, 2));  // the address now has a new picture

    loadIntoView(url("/a.png"));  // without the option: the cache answers
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), 1u);

    // Drops the reports of the two earlier loads, so that the count of one below belongs to the
    // refreshed view alone.
    reports.clear();
    auto refreshed = loadIntoView(url("/a.png"), ImageLoaderOptionRefreshCached);
    // Read before the loop runs: the refresh shows the red copy first and asks the server
    // afterwards.
    EXPECT_TRUE(PixelNear(colourOf(refreshed->image()), {255, 0, 0, 255})) << "the cached picture at once";
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), 2u);
    EXPECT_TRUE(PixelNear(colourOf(refreshed->image()), {0, 0, 255, 255})) << "then the new one";
    // The loader hands out the cached picture with finished set to false, as the direct call
    // further down shows. The view displays it but holds back its own completion until the final
    // picture arrives.
    ASSERT_EQ(reports.size(), 1u) << "the view reports the finished load once";
    EXPECT_EQ(reports[0].cacheType, ImageCacheTypeNone);
    runUntilIdle();
    // A fresh cache object has nothing in memory, so a blue pixel here can come only from the file
    // that replaced the red one.
    auto stored = ImageCache::create("default")->imageFromDiskCacheForKey(url("/a.png").absoluteString());
    EXPECT_TRUE(PixelNear(colourOf(stored), {0, 0, 255, 255})) << "and caches it";

    // Unchanged on the server: the cached picture stands, nothing more is reported.
    int calls = 0;
    // The third request goes out, but its reply matches what is cached, so the only call is the
    // one for the cached picture, with finished false. A caller that uses this option and waits
    // for finished to be true would wait in vain when the picture has not changed.
    ImageLoader::sharedLoader()->loadImageWithURL(url("/a.png"), ImageLoaderOptionRefreshCached, nullptr,
                                                  [&](const UIImagePtr&, const std::shared_ptr<NSError>&,
                                                      ImageCacheType type, bool finished, const std::optional<NSURL>&) {
                                                      ++calls;
                                                      EXPECT_EQ(type, ImageCacheTypeMemory);
                                                      EXPECT_FALSE(finished);
                                                  });
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), 3u);
    EXPECT_EQ(calls, 1);
}

TEST_F(ImageLoaderTest, AFailedLoadLeavesThePlaceholder) {
    // The two replies fail at different stages. The 404 is turned down for its status and reported
    // in the URL error domain, while the page arrives normally and fails later, in the loader's
    // own domain, because it cannot be decoded.
    serve("/missing.png", "not here", 404);
    serve("/page.png", "<html>no picture</html>");
    struct Case {
        const char* path;
        std::string domain;
        int64_t code;
    };
    for (const Case& c : {Case{"/missing.png", NSURLErrorDomain, static_cast<int64_t>(URLErrorKind::HTTPStatus)},
                          Case{"/page.png", ImageLoaderErrorDomain, ImageLoaderErrorNotAnImage}}) {
        SCOPED_TRACE(c.path);
        reports.clear();
        auto view = loadIntoView(url(c.path));
        runUntilIdle();
        EXPECT_EQ(view->image(), placeholder);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_FALSE(reports[0].image);
        ASSERT_TRUE(reports[0].error);
        EXPECT_EQ(reports[0].error->domain(), c.domain);
        EXPECT_EQ(reports[0].error->code(), c.code);
        // A failure must leave nothing in either cache, or the next load of the address would be
        // answered from there instead of asking the server again.
        EXPECT_FALSE(ImageLoader::sharedLoader()->cachedImageExistsForURL(url(c.path)));
    }

    reports.clear();
    // A missing address is reported inside the call, so no run loop turn is needed before the
    // checks.
    auto view = loadIntoView(std::nullopt);
    EXPECT_EQ(view->image(), placeholder);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].error->code(), ImageLoaderErrorNoURL);
}

TEST_F(ImageLoaderTest, ANewAddressForTheViewDropsTheRunningLoad) {
    serve("/b.png", picture(UIColor::greenColor(), 2, 2));
    auto view = loadIntoView(url("/a.png"));
    // This call passes no completion, so an entry in `reports` could come only from the load of
    // /a.png that it replaces.
    UIImageView_ImageLoading::setImageWithURL(view, url("/b.png"), placeholder);
    runUntilIdle();
    EXPECT_TRUE(PixelNear(colourOf(view->image()), {0, 255, 0, 255}));
    EXPECT_TRUE(reports.empty()) << "the dropped load reports nothing";

    UIImageView_ImageLoading::setImageWithURL(view, url("/a.png"), placeholder);
    // Passing no address cancels the load started on the line above. The loop is then run to prove
    // that the red picture does not turn up late over the placeholder.
    UIImageView_ImageLoading::setImageWithURL(view, std::nullopt, placeholder);  // a fixed picture for a reused cell
    runUntilIdle();
    EXPECT_EQ(view->image(), placeholder);
}

TEST_F(ImageLoaderTest, ADroppedLoadStopsItsDownloadUnlessOthersWait) {
    auto slow = StubbedReply::bytes(picture(UIColor::redColor(), 2, 2), "image/png");
    // The delay keeps the download in flight through runUntilIdle(), which does not move the clock
    // past it. Without it the reply would already be in and there would be nothing left to cancel.
    slow.delay = 5;
    RequestStubs::shared()->stub(RequestStubs::anyRequest(), slow);
    auto address = *NSURL::URLWithString("https://img.example.com/slow.png");
    auto downloader = ImageDownloader::sharedDownloader();

    auto view = loadIntoView(address);
    auto other = loadIntoView(address);
    runUntilIdle();  // the cache has been asked; the download waits for its reply
    ASSERT_EQ(downloader->currentDownloadCount(), 1u);
    // Cancelling takes one waiter off the shared download. The download itself ends when its last
    // waiter leaves, so the count stays at 1 here and falls to 0 after `other` is given no
    // address.
    UIImageView_ImageLoading::cancelCurrentImageLoad(view);
    EXPECT_EQ(downloader->currentDownloadCount(), 1u) << "the other view still waits";
    UIImageView_ImageLoading::setImageWithURL(other, std::nullopt, placeholder);
    EXPECT_EQ(downloader->currentDownloadCount(), 0u);
    // Ten is well past the delay of 5, so a reply that was still pending would have been delivered
    // by now.
    advance(10);
    EXPECT_EQ(view->image(), placeholder);
    EXPECT_EQ(other->image(), placeholder);
    ASSERT_EQ(reports.size(), 0u) << "cancelled loads report nothing";
    EXPECT_EQ(RequestStubs::shared()->requests().size(), 1u);
}

TEST_F(ImageLoaderTest, OneDownloadServesEveryViewAskingAtOnce) {
    auto first = loadIntoView(url("/a.png"));
    auto second = loadIntoView(url("/a.png"));
    runUntilIdle();
    EXPECT_EQ(server.requestCount(), 1u);
    ASSERT_EQ(reports.size(), 2u);
    // The second view joins the download, or finds its picture in memory when
    // the download ended while the disk was still being searched for it.
    EXPECT_EQ(reports[0].cacheType, ImageCacheTypeNone) << "the first from the download";
    EXPECT_NE(reports[1].cacheType, ImageCacheTypeDisk);
    // Both views hold the same image object, not two decoded copies of it.
    EXPECT_EQ(first->image(), second->image());
    EXPECT_EQ(ImageDownloader::sharedDownloader()->currentDownloadCount(), 0u);
}

TEST_F(ImageLoaderTest, AnAskerComingWhileThePictureIsDecodedJoinsItsDownload) {
    RequestStubs::shared()->stub(RequestStubs::anyRequest(),
                                 StubbedReply::bytes(picture(UIColor::redColor(), 4, 2), "image/png"));
    auto address = *NSURL::URLWithString("https://img.example.com/late.png");
    auto downloader = ImageDownloader::sharedDownloader();
    std::vector<UIImagePtr> images;
    // Serves both askers, so `images` gets one entry for each of them, in the order they are
    // answered.
    auto keep = [&](const UIImagePtr& image, const std::vector<uint8_t>&, const std::shared_ptr<NSError>&) {
        images.push_back(image);
    };
    bool asked = false;
    // The reply's last progress comes with its end; the block queued here
    // runs after the end, before the bytes are decoded off the main thread.
    downloader->downloadImageWithURL(
        address,
        [&](int64_t, int64_t) {
            // Progress can be reported several times for one reply. The flag lets only the first
            // call queue the second asker, which is why exactly two images are expected at the
            // end.
            if (std::exchange(asked, true)) return;
            DispatchQueue::main()->async([&] { downloader->downloadImageWithURL(address, nullptr, keep); });
        },
        keep);
    runUntilIdle();
    ASSERT_TRUE(asked);
    // The second asker came after the reply had ended, yet there is still one request: a download
    // has to stay open to newcomers until its picture is decoded and handed out.
    EXPECT_EQ(RequestStubs::shared()->requests().size(), 1u);
    ASSERT_EQ(images.size(), 2u);
    ASSERT_TRUE(images[0]);
    EXPECT_EQ(images[0], images[1]);
    EXPECT_EQ(downloader->currentDownloadCount(), 0u);
}

TEST_F(ImageLoaderTest, ButtonsTakeRemotePicturesPerState) {
    serve("/bg.png", picture(UIColor::blueColor(), 8, 8));
    auto button = UIButton::create(CGRectMake(0, 0, 40, 40));
    int finished = 0;
    // The completion accepts whatever arguments it is given, since only the number of calls
    // matters here.
    UIButton_ImageLoading::setBackgroundImageWithURL(button, url("/bg.png"), UIControlStateNormal, placeholder, 0,
                                                     [&](auto&&...) { ++finished; });
    // Runs alongside the background load on the same button. Each load belongs to its own kind and
    // state, so starting this one must not cancel the other, and both sizes are checked below.
    UIButton_ImageLoading::setImageWithURL(button, url("/a.png"), UIControlStateSelected, placeholder);
    EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal), placeholder);
    runUntilIdle();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(button->backgroundImageForState(UIControlStateNormal)->size(), CGSizeMake(8, 8));
    EXPECT_EQ(button->imageForState(UIControlStateSelected)->size(), CGSizeMake(4, 2));
    EXPECT_EQ(button->imageForState(UIControlStateNormal), nullptr) << "other states keep their own";
}

TEST_F(ImageLoaderTest, PrefetchingFillsTheDiskCacheAhead) {
    serve("/ad1.png", picture(UIColor::redColor(), 3, 3));
    serve("/ad2.png", picture(UIColor::blueColor(), 3, 3));
    auto loader = ImageLoader::sharedLoader();
    loader->prefetchURLs({url("/ad1.png"), url("/ad2.png")});
    // Prefetching only starts the work. This check also proves that the file was not left over
    // from an earlier test.
    EXPECT_FALSE(loader->diskImageExistsForURL(url("/ad1.png")));
    runUntilIdle();
    EXPECT_TRUE(loader->diskImageExistsForURL(url("/ad1.png")));
    EXPECT_TRUE(loader->diskImageExistsForURL(url("/ad2.png")));
    // Exactly the two prefetched pictures are stored; /a.png is served as well, but nobody asked
    // for it.
    EXPECT_EQ(loader->imageCache()->diskCount(), 2u);
}

}  // namespace
