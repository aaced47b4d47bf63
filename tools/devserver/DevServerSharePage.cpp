// The share page route: a shared link's video and whether its checksum
// holds, written from the template in the web folder (SharePage).
#include <httplib.h>

#include <optional>
#include <string>

#include "DevServer.h"
#include "JsonValue.h"
#include "NSFileManager.h"
#include "SharePage.h"

void DevServer::addSharePageRoute() {
    // The template is read anew for each request, so an edited page shows without a restart;
    // without a web folder the answer is a bare 404.
    server_->Get(SharePage::kPath, [this](const httplib::Request& request, httplib::Response& response) {
        auto pageTemplate = options_.webFolder.empty()
                                ? std::nullopt
                                : NSFileManager::stringContentsAtPath(options_.webFolder + "/" + SharePage::kTemplateFile);
        if (!pageTemplate) {
            response.status = 404;
            return;
        }
        const std::string vid = request.get_param_value("vid");
        // A failed checksum does not end the request: the video is still looked up and the result
        // only goes to render.
        bool holds = SharePage::checksumHolds(vid, request.get_param_value("cid"), request.get_param_value("ver"),
                                              request.get_param_value("sum"), options_.signSalt);
        std::string title = SharePage::kUnknownVideo;
        std::string cover;
        int64_t id = JsonValue::integerFromText(vid);
        // Title and cover are copied out under the catalogue lock, so rendering runs after its
        // release. An unknown id, or one below 1, keeps the defaults above.
        withCatalogue([&](const Catalogue& catalogue) {
            if (const CatalogueVideo* video = id > 0 ? catalogue.video(id) : nullptr) {
                title = video->title.empty() ? video->description : video->title;
                cover = links_->cover(id);
            }
        });
        response.set_content(SharePage::render(*pageTemplate, title, cover, holds), "text/html; charset=utf-8");
    });
}
