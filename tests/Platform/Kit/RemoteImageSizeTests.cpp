/*
 * Checks that an image's pixel size is found by fetching a small part of its file. A loopback
 * server hands out generated images and records each request's Range header, which shows how much
 * was asked for. A copy in the image cache has to answer without any request, and stubbed replies
 * stand for servers that ignore ranges or fail. A size that cannot be found comes back as
 * CGSizeZero.
 */
#include <cstdint>
#include <string>
#include <vector>

#include "ImageCache.h"
#include "LoopbackServer.h"
#include "RemoteImageSize.h"
#include "RequestStubs.h"
#include "UIKitTest.h"

namespace {

class RemoteImageSizeTest : public UIKitTest {
protected:
    // Noise does not compress: the files are far larger than their headers.
    static UIImagePtr noise(int width, int height) {
        // The cast comes first so that the product is worked out in size_t rather than int.
        std::vector<uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
        // A fixed start value gives the same pixels on each run.
        uint32_t state = 12345;
        for (auto& byte : pixels) {
            state = state * 1664525u + 1013904223u;
            byte = static_cast<uint8_t>(state >> 24);
        }
        // Every fourth byte is alpha; 255 makes the pixel opaque.
        for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
        return UIImage::imageWithCGImage(CGImage::createWithRGBA(width, height, pixels.data(), width * 4));
    }
    static std::string text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
    void serve(const std::string& path, std::string body) {
        LoopbackServer::Reply reply;
        reply.body = std::move(body);
        server.reply("GET", path, std::move(reply));
    }
    NSURL url(const std::string& path) const { return *NSURL::URLWithString(server.url(path)); }

    LoopbackServer server;
};

TEST_F(RemoteImageSizeTest, ReadsPngAndJpegHeadersFromTheFirstBytesOnly) {
    auto png = text(UIImagePNGRepresentation(noise(300, 200)));
    auto jpeg = text(UIImageJPEGRepresentation(noise(320, 240), 0.9));
    // Guards the test itself: if a file fitted into the first 4096 bytes, one request would prove
    // nothing about reading a part.
    ASSERT_GT(png.size(), 100000u);
    ASSERT_GT(jpeg.size(), 50000u);
    serve("/p.png", png);
    serve("/j.jpg", jpeg);

    EXPECT_EQ(RemoteImageSize::pixelSizeOfImageAtURL(url("/p.png")), CGSizeMake(300, 200));
    EXPECT_EQ(RemoteImageSize::pixelSizeOfImageAtURL(url("/j.jpg")), CGSizeMake(320, 240));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u) << "one small part of each file";
    for (const auto& request : requests) EXPECT_EQ(request.headers.value("Range"), "bytes=0-4095") << request.path;
}

TEST_F(RemoteImageSizeTest, AsksForMoreWhenTheHeaderLiesFurtherIn) {
    // A JPEG whose first segment (like a camera's metadata) is 10,000 bytes.
    auto jpeg = UIImageJPEGRepresentation(noise(64, 48), 0.9);
    // 0x2712 is 10,002: the 10,000 bytes of filler plus the length field's own two. Placed behind
    // the two-byte start marker, the segment ends at byte 10,006, past the first 4096 bytes but
    // within the 16,384 that two requests cover.
    std::vector<uint8_t> metadata{0xFF, 0xE1, 0x27, 0x12};  // APP1, length 10,002
    metadata.resize(4 + 10000, 0x20);
    jpeg.insert(jpeg.begin() + 2, metadata.begin(), metadata.end());
    serve("/camera.jpg", text(jpeg));

    EXPECT_EQ(RemoteImageSize::pixelSizeOfImageAtURL(url("/camera.jpg")), CGSizeMake(64, 48));
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].headers.value("Range"), "bytes=4096-16383");
}

TEST_F(RemoteImageSizeTest, TheLoadersDiskCopyAnswersWithoutTheNetwork) {
    auto image = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(7, 5));
    auto address = url("/cached.png");
    // The key is the address text of the URL looked up below. The run until idle gives the store
    // time to finish before the lookup.
    ImageCache::sharedImageCache()->storeImage(image, UIImagePNGRepresentation(image), address.absoluteString(), true);
    runUntilIdle();
    EXPECT_EQ(RemoteImageSize::pixelSizeOfImageAtURL(address), CGSizeMake(7, 5));
    EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RemoteImageSizeTest, ServersWithoutRangesAndFailuresGiveWhatTheyCan) {
    auto stubs = RequestStubs::shared();
    auto png = UIImagePNGRepresentation(UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(9, 4)));
    stubs->stub(RequestStubs::pathIs("/whole.png"), StubbedReply::bytes(text(png), "image/png"));
    stubs->stub(RequestStubs::pathIs("/gone.png"), StubbedReply::bytes("gone", "text/plain", 404));
    stubs->stub(RequestStubs::pathIs("/page.png"), StubbedReply::bytes("<html></html>", "text/html"));
    stubs->stub(RequestStubs::pathIs("/down.png"), StubbedReply::failure(URLErrorKind::NotConnectedToInternet));
    auto at = [](const std::string& path) { return *NSURL::URLWithString("https://img.example.com" + path); };

    EXPECT_EQ(RemoteImageSize::pixelSizeOfImageAtURL(at("/whole.png")), CGSizeMake(9, 4))
        << "a server that sends the whole file";
    for (const char* path : {"/gone.png", "/page.png", "/down.png"}) {
        EXPECT_EQ(RemoteImageSize::pixelSizeOfImageAtURL(at(path)), CGSizeZero) << path;
    }
    // Four addresses, four requests: neither the error page, the HTML nor the failed connection is
    // asked for a second time.
    EXPECT_EQ(stubs->requests().size(), 4u) << "a reply that is all there is ends the search";
}

}  // namespace
