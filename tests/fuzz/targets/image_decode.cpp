// Pictures from the network (covers, avatars, ad pictures): decoding gives
// a picture or nothing. Decoded for a place, the picture has exactly the
// size that covers the place as its header promised, whichever decoder
// (libjpeg's scaled one or the general one) read it.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "ImageCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::uint8_t> bytes(data, data + size);
    auto header = ImageCodec::pixelSize(bytes);
    if (auto whole = ImageCodec::decode(bytes)) {
        FUZZ_CHECK(header, "a picture decoded without a readable header");
        FUZZ_CHECK(whole->width() == header->width && whole->height() == header->height,
                   "a picture decoded at another size than its header's");
    }
    for (auto [width, height] : {std::pair{1, 1}, std::pair{7, 13}, std::pair{64, 48}}) {
        auto atPlace = ImageCodec::decodeToCover(bytes, width, height);
        if (!atPlace) continue;
        FUZZ_CHECK(header, "a picture decoded for a place without a readable header");
        CGSize wanted = ImageCodec::coveringSize(*header, width, height);
        FUZZ_CHECK(atPlace->width() == wanted.width && atPlace->height() == wanted.height,
                   "a picture decoded for a place at another size than covers it");
    }
    return 0;
}
