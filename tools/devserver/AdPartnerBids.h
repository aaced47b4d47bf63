#pragma once
// The ad partner's bid endpoint, as the local server stands in for it:
// "/lb/api/online" takes a protobuf BidRequest and answers a BidResponse
// with one splash ad whose picture is a catalogue cover and whose target is
// the partner's landing page under the web folder; its show and click
// tracking addresses are the server's own "/lb/track/…" paths, which answer
// empty. A slot that does not take pictures gets a response without ads; a
// body that is no BidRequest is refused (400).
#include <cstdint>
#include <optional>
#include <string>

class Catalogue;
class MediaLinks;

namespace AdPartnerBids {

inline constexpr const char* kBidPath = "/lb/api/online";
inline constexpr const char* kShowPath = "/lb/track/show";
inline constexpr const char* kClickPath = "/lb/track/click";
inline constexpr const char* kLandingPath = "/app/partner/index.html";
// The video whose cover is the ad's picture.
inline constexpr int64_t kAdVideo = 3005;

// The serialized response; nullopt when `requestBody` is no BidRequest.
std::optional<std::string> answer(const std::string& requestBody, const Catalogue& catalogue, const MediaLinks& links);

}  // namespace AdPartnerBids
