/*
 * Parses a serialized bid request and answers with at most one picture ad, however many slots were
 * asked for. The ad's picture, title and id come from one catalogue video, and its tracking
 * addresses carry the request's id back to this server.
 */
#include "AdPartnerBids.h"

#include <algorithm>

#include "App/Ads/ad.pb.h"
#include "Catalogue.h"
#include "MediaLinks.h"
#include "PercentEscaping.h"

namespace AdPartnerBids {

namespace {

// One accepted type being Image is enough; the slot may list others as well.
bool slotTakesPictures(const ad::AdSlot& slot) {
    const auto& types = slot.acceptedcreativetypes();
    return std::find(types.begin(), types.end(), ad::Image) != types.end();
}

std::string trackingUrl(const MediaLinks& links, const char* path, const std::string& requestId) {
    // The id comes from the request body, so it is escaped; a raw "&" in it would start another
    // query parameter.
    return links.base() + path + "?req=" + PercentEscaping::escapeQueryComponent(requestId);
}

}  // namespace

std::optional<std::string> answer(const std::string& requestBody, const Catalogue& catalogue, const MediaLinks& links) {
    ad::BidRequest request;
    if (!request.ParseFromString(requestBody)) return std::nullopt;

    ad::BidResponse response;
    response.set_requestid(request.requestid());
    response.set_processingtimems(1);
    bool takesPictures = std::any_of(request.adslots().begin(), request.adslots().end(), slotTakesPictures);
    const CatalogueVideo* video = catalogue.video(kAdVideo);
    // When the catalogue lacks the video, the response is still valid and simply has no ads.
    if (takesPictures && video) {
        ad::BidAd* bid = response.add_ads();
        bid->set_adid("dev-splash-" + std::to_string(video->vid));
        bid->set_bidprice(100);
        ad::MaterialMeta* creative = bid->mutable_creative();
        creative->set_creativetype(ad::Image);
        creative->set_interactiontype(ad::Surfing);
        creative->mutable_image()->set_url(links.cover(video->vid));
        creative->set_targeturl(links.base() + kLandingPath);
        creative->set_title(video->title);
        creative->add_showurl(trackingUrl(links, kShowPath, request.requestid()));
        creative->add_clickurl(trackingUrl(links, kClickPath, request.requestid()));
    }
    return response.SerializeAsString();
}

}  // namespace AdPartnerBids
