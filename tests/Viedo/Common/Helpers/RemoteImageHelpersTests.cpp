// Remote pictures loaded with one retry, and the pixel size of a remote
// picture read from its header.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Common/Helpers/NSString+ImageSize.h"
#include "Common/Helpers/NSURL+ImageSize.h"
#include "Common/Helpers/UIImageURLSizeCenter.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ImageCache.h"
#include "LoopbackServer.h"
#include "RequestStubs.h"
#include "UIImageView.h"
#include "UIKitTest.h"
#include "URLError.h"

namespace {

class RemoteImageHelpersTest : public UIKitTest {
protected:
    // The picture is really encoded, so the bytes the stubs and the server hand out carry a true
    // PNG header with the given size. The size checks below depend on that.
    static std::string pngOfSize(int width, int height) {
        auto bytes = UIImagePNGRepresentation(UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(width, height)));
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(RemoteImageHelpersTest, AFailingAddressIsTriedOnceMoreAndReportedOnce) {
    const std::string address = "https://img.test/avatar.png";
    // Each case: what the server answers to the first and the second ask.
    struct Case {
        const char* name;
        // Replies are used in order, and the last one repeats if more asks come than the case
        // lists.
        std::vector<StubbedReply> replies;
        std::size_t requests;
        bool shown;
        // Empty when the load ends with a picture; otherwise the kind of the error the completion
        // receives.
        std::optional<URLErrorKind> reported;
    };
    const Case cases[] = {
        {"fails twice",
         {StubbedReply::failure(URLErrorKind::NotConnectedToInternet), StubbedReply::bytes("gone", "text/plain", 404)},
         2, false, URLErrorKind::HTTPStatus},
        {"fails once", {StubbedReply::failure(URLErrorKind::TimedOut), StubbedReply::bytes(pngOfSize(3, 2), "image/png")},
         2, true, std::nullopt},
        {"arrives at once", {StubbedReply::bytes(pngOfSize(3, 2), "image/png")}, 1, true, std::nullopt},
    };
    auto placeholder = UIImage::imageFilledWithColor(UIColor::grayColor(), CGSizeMake(1, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases load the same address, so both caches are emptied first. Without this the
        // picture stored by "fails once" could answer "arrives at once" with no request at all,
        // and its expected count of 1 would not be met.
        ImageCache::sharedImageCache()->clearMemory();
        ImageCache::sharedImageCache()->clearDisk();
        auto stubs = RequestStubs::shared();
        stubs->removeAll();
        std::atomic<std::size_t> asked = 0;
        stubs->stubWithResponder(RequestStubs::anyRequest(), [&](const URLRequest&) {
            // The count before this ask picks the reply and is capped at the last index. With two
            // replies, asks 1, 2 and 3 get replies 0, 1 and 1, so a surplus request is still
            // answered and shows up as a wrong count instead of an access past the end.
            return c.replies[std::min<std::size_t>(asked++, c.replies.size() - 1)];
        });

        auto view = UIImageView::create(CGRectMake(0, 0, 40, 40));
        int calls = 0;
        std::shared_ptr<NSError> error;
        std::optional<NSURL> reportedURL;
        UIImageView_RetryLoad::loadImageWithURL_Retry(
            view, NSURL::URLWithString(address), placeholder, ImageLoaderOptionNone, nullptr,
            [&](const UIImagePtr&, const std::shared_ptr<NSError>& failure, ImageCacheType, const std::optional<NSURL>& url) {
                ++calls;
                error = failure;
                reportedURL = url;
            });
        runUntilIdle();

        EXPECT_EQ(asked.load(), c.requests);
        // The first failure must stay silent: two requests still end in a single completion call.
        EXPECT_EQ(calls, 1);
        ASSERT_TRUE(reportedURL);
        EXPECT_EQ(reportedURL->absoluteString(), address);
        // When both asks fail, the second error is the one reported. The first case therefore
        // expects HTTPStatus from the 404, not NotConnectedToInternet from the first ask.
        EXPECT_EQ(URLError::kindOf(error), c.reported);
        if (c.shown) EXPECT_EQ(view->image()->size(), CGSizeMake(3, 2));
        else EXPECT_EQ(view->image(), placeholder);
    }
}

TEST_F(RemoteImageHelpersTest, AViewThatGoesAwayIsNotLoadedAgain) {
    auto stubs = RequestStubs::shared();
    auto reply = StubbedReply::failure(URLErrorKind::NotConnectedToInternet);
    // One second of delay keeps the request under way while the view is released below.
    reply.delay = 1;
    stubs->stub(RequestStubs::anyRequest(), reply);
    auto view = UIImageView::create();
    int calls = 0;
    UIImageView_RetryLoad::loadImageWithURL_Retry(view, NSURL::URLWithString("https://img.test/a.png"), nullptr,
                                                  ImageLoaderOptionNone, nullptr,
                                                  [&](auto&&...) { ++calls; });
    // This drops the test's only reference to the view. The clock then runs to 2 seconds, past the
    // failure due at 1, so a retry would have had time to appear as a second request.
    view = nullptr;
    advance(2);
    EXPECT_EQ(stubs->requests().size(), 1u);
    EXPECT_EQ(calls, 0) << "the load went with its view";
}

TEST_F(RemoteImageHelpersTest, ThePixelSizeComesFromTheHeaderOrTheDiskCopy) {
    LoopbackServer server;
    auto jpegBytes = UIImageJPEGRepresentation(UIImage::imageFilledWithColor(UIColor::blueColor(), CGSizeMake(64, 48)), 0.8);
    // Registers a body for a GET of one path. The path "/missing.png" is asked for later without
    // ever being registered, which covers the failing lookup.
    auto serve = [&](const std::string& path, std::string body) {
        LoopbackServer::Reply reply;
        reply.body = std::move(body);
        server.reply("GET", path, std::move(reply));
    };
    serve("/p.png", pngOfSize(300, 200));
    serve("/j.jpg", std::string(jpegBytes.begin(), jpegBytes.end()));

    // The same two pictures are measured through each entry point: a URL object, a Value holding a
    // string, and the helpers on NSURL and NSString. All must agree on the encoded sizes.
    EXPECT_EQ(UIImageURLSizeCenter::getImageSizeFromUrl(*NSURL::URLWithString(server.url("/p.png"))), CGSizeMake(300, 200));
    EXPECT_EQ(UIImageURLSizeCenter::getImageSizeFromUrl(Value(server.url("/j.jpg"))), CGSizeMake(64, 48));
    EXPECT_EQ(NSURL_ImageSize::imageSize(*NSURL::URLWithString(server.url("/p.png"))), CGSizeMake(300, 200));
    EXPECT_EQ(NSString_ImageSize::imageSize(server.url("/j.jpg")), CGSizeMake(64, 48));
    EXPECT_EQ(NSString_ImageSize::imageSize(server.url("/missing.png")), CGSizeZero);
    // Taken after the last lookup that may use the network, so comparing with it at the end covers
    // both the invalid values and the cached picture.
    const std::size_t asked = server.requestCount();

    // What is no URL gives nothing, without asking anybody.
    for (const Value& notAnAddress : {Value(Json(42)), Value(""), Value("not a url"), Value(NSObject::create()), Value()}) {
        EXPECT_EQ(UIImageURLSizeCenter::getImageSizeFromUrl(notAnAddress), CGSizeZero);
    }
    // A picture the loader keeps on disk answers without the network.
    const std::string cached = server.url("/cached.png");
    auto picture = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(7, 5));
    // The address string is the cache key, and the final argument asks for the disk copy too. The
    // server has no reply for this path, so a size of 7 by 5 can only come from the cache; running
    // until idle lets the storing finish before the lookup.
    ImageCache::sharedImageCache()->storeImage(picture, UIImagePNGRepresentation(picture), cached, true);
    runUntilIdle();
    EXPECT_EQ(NSString_ImageSize::imageSize(cached), CGSizeMake(7, 5));
    EXPECT_EQ(server.requestCount(), asked);
}

}  // namespace
