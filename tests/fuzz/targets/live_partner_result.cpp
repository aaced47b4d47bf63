// What the live partner hands the app: its exchange result and its rooms,
// as JSON text of any shape. A result reads whole or not at all and writes
// back to itself; a room reads within its bounds whatever it holds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "JsonParsing.h"
#include "LivePartnerExchange.h"
#include "LivePartnerRoom.h"
#include "LivePartnerUser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Json json = JsonParsing::parse(std::string(reinterpret_cast<const char*>(data), size));
    if (json.is_discarded()) return 0;
    if (auto result = LivePartnerExchangeResult::read(json)) {
        FUZZ_CHECK(!result->orderid.empty() && result->orderid.size() <= LivePartnerExchangeResult::kLongestText,
                   "an order id out of bounds");
        auto again = LivePartnerExchangeResult::read(result->toJson());
        FUZZ_CHECK(again && again->orderid == result->orderid && again->status == result->status &&
                       again->money == result->money && again->goldCoin == result->goldCoin,
                   "a result that reads back otherwise than it was written");
    }
    const LivePartnerRoom room = LivePartnerRoom::fromJson(json);
    FUZZ_CHECK(room.nickname.size() <= LivePartnerRoom::kLongestText && room.title.size() <= LivePartnerRoom::kLongestText,
               "a room text over its bound");
    FUZZ_CHECK(room.playurl.size() <= LivePartnerRoom::kLongestURL, "an address over its bound");
    FUZZ_CHECK(room.online >= 0, "a negative viewer count");
    const LivePartnerUser user = LivePartnerUser::fromJson(json);
    FUZZ_CHECK(!user.isSignedWith(""), "a sign that holds without a key");
    return 0;
}
