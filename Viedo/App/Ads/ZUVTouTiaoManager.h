#pragma once
// The ad partner's real-time bid for the splash slot: one protobuf request
// posted to the partner's endpoint (the "adPartnerEndpoint" setting: https,
// or plain http to loopback only), at most 5 s on the run loop's monotonic
// clock, and the first ad of the response taken when it is a picture that
// opens a web page or nothing. Stateless: every call builds a new request.
//
// The exchange is asynchronous, so the launch screen keeps drawing while the
// launch waits for its answer; the completion runs once, on the main queue,
// after getTouTiaoAdCompletion has returned.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "App/Ads/ZUVLaunchAdInfo.h"
#include "App/Ads/ad.pb.h"
#include "NSError.h"

class ZUVTouTiaoManager {
public:
    // The longest the partner may hold up a launch.
    static constexpr double kBidTimeout = 5;
    // The partner reads this exact text, spelling included.
    static constexpr const char* kBidContentType = "application/octest-stream;charset=utf-8";
    // A partner ad stays at least this long, whatever the switch says.
    static constexpr int32_t kShortestPartnerShowTime = 3;
    static constexpr const char* kProductName = "Quavel";

    // The won ad, or null with the reason when there was one.
    using Completion =
        std::function<void(const std::shared_ptr<ZUVLaunchAdInfo>& wonAd, const std::shared_ptr<NSError>& error)>;

    static void getTouTiaoAdCompletion(Completion completion);

    static ad::BidRequest getBidRequest();
    static ad::App getApp();
    static ad::Device getDevice();
    static ad::Geo getGeo();
    static std::vector<ad::AdSlot> getAdSlots();

    // The splash ad of a response: its first ad when acceptable, else null.
    static std::shared_ptr<ZUVLaunchAdInfo> adinfoFromBidResponse(const ad::BidResponse& response);
    // A reply body read as a response; bytes that are no complete response
    // (a missing request id included) give null and the parse error.
    static std::shared_ptr<ZUVLaunchAdInfo> adinfoFromReplyBody(const std::string& body, const std::string& endpoint,
                                                                std::shared_ptr<NSError>* error);
};
