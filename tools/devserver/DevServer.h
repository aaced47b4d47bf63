#pragma once
// The local API server the app runs against in development: listens on
// 127.0.0.1 only and answers
//   /qvapi/<Name>  every API path the client knows (ApiRoutes), after
//                  checking the "reqkey=" signature as the real server does,
//                  from the catalogue where a route writes the reply
//                  (ReplyTable), else from the fixtures (FixtureStore);
//                  "/qvapi/LoginByToken"
//                  also issues and remembers tokens (TokenSessions), and
//                  "LoginByPhone" and "LoginByThirdparty" sign in the
//                  development accounts, "SendPhoneCode" and
//                  "RegisterByPhone" register phones (AccountSignIns),
//                  and coin purchases are ordered, checked and credited
//                  by StoreOrders;
//   /media/...     the catalogue's media (MediaLinks), with byte ranges,
//                  and the pictures the build drew;
//   /lb/...        the ad partner's bid endpoint and tracking addresses
//                  (AdPartnerBids), unsigned as the partner's are;
//   /cos/...       the cloud object storage uploads put their files into
//                  (ObjectStorage); publishing itself, by either route, is
//                  VideoPublishing's;
//   anything else  from the web folder (skins, pages), else 404.
// Each exchange is logged as one line (method, path, status, errcode),
// never the query, the cookie or a token.
//
// With a state file, what the app did (accounts, tokens, the catalogue's
// changes) is saved after every exchange that changed it and read back at
// the next start, so a sign-in, a comment or a purchase outlives a restart
// of the server (ServerStateFile).
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "AccountSignIns.h"
#include "ApiRoutes.h"
#include "AvatarPictures.h"
#include "Catalogue.h"
#include "CatalogueMedia.h"
#include "Json.h"
#include "LiveStreamRoute.h"
#include "MediaFaults.h"
#include "MediaLinks.h"
#include "ReplyTable.h"
#include "UploadedPictures.h"
#include "ServerStateFile.h"
#include "SignatureCheck.h"
#include "StoreOrders.h"
#include "TokenSessions.h"
#include "VideoPublishing.h"

namespace httplib {
class ContentReader;
class Server;
struct Request;
struct Response;
}  // namespace httplib

class FixtureStore;

class DevServer {
public:
    struct Options {
        Json requestConfig;  // the client's API table (RequestConfig.plist)
        std::string signSalt;  // the signing constant the client uses
        std::string fixturesFolder;
        std::string webFolder;  // served at "/"; nothing is served when empty
        // The development accounts; an empty field accepts nobody.
        AccountSignIns::Credentials accounts;
        // Where the catalogue's sample clips are cached; empty: no videos
        // or covers are served.
        std::string mediaFolder = {};
        // The upgrade offered with the launch configuration (UpgradeOffer);
        // null offers what the fixture says.
        Json upgradeOffer = nullptr;
        // Where the state is kept over restarts; empty: in memory only.
        std::string stateFile = {};
        // The pictures the build drew (category-1.png, ... by the
        // catalogue's order; prize.png); empty: none are served.
        std::string picturesFolder = {};
        // Where uploads go and how they are signed (VideoPublishing).
        PublishingOptions publishing = {};
        // What the store sells and how its receipts are signed (StoreOrders).
        StoreOptions store = {};
        // Videos whose files misbehave on purpose (MediaFaults).
        MediaFaults mediaFaults = {};
        // Seconds a sold-out lottery issue counts down to its draw.
        int64_t lotteryDrawDelay = Lottery::kCountdownSeconds;
    };

    explicit DevServer(Options options);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    // Binds 127.0.0.1:`port` (0: any free port) and answers on a thread of
    // its own from then on. False when the port cannot be bound.
    bool start(int port = 0);
    // Blocks until the server stops.
    void wait();
    void stop();

    int port() const { return port_; }
    // "http://127.0.0.1:<port>": the web-site base the app is given.
    std::string webSiteBase() const;

    const TokenSessions& tokenSessions() const { return tokenSessions_; }

    // Runs `body` with the catalogue under the lock the replies take: how a
    // test sets up content (or reads counts) while the server runs.
    template <typename Body>
    auto withCatalogue(Body&& body) {
        std::lock_guard lock(catalogueMutex_);
        return body(catalogue_);
    }

    // An API call as it arrived: what a scripted run checks the app sent.
    struct ApiCall {
        std::string method;
        std::string path;  // without the query
        bool signatureAccepted = false;
    };
    // Every API call of a known path so far, oldest first.
    std::vector<ApiCall> apiCalls() const;
    // Every bid and tracking request to the ad partner's paths so far
    // (no signature: signatureAccepted is always false).
    std::vector<ApiCall> partnerCalls() const;

private:
    void answerApi(const httplib::Request& request, httplib::Response& response);
    Json replyFor(const ApiRoute& route, const httplib::Request& request);
    Json loginByToken(const httplib::Request& request, bool jsonBody, double now);
    // The data of the "LoginByToken" fixture's `reply` with the server's
    // switches (the upgrade offer, the publishing route) laid over it.
    Json launchConfiguration(const Json& reply) const;
    // A sign-in's or token login's reply with its account's profile (the
    // account opened in the catalogue when it is new) and coins.
    Json withAccount(Json reply);
    // Saves the state when a state file is kept.
    void keepState();
    void logExchange(const httplib::Request& request, const httplib::Response& response) const;
    void addMediaRoutes();
    // "UserChangeBackgroundImg": the multipart "img" becomes the account's background.
    Json changeBackground(const httplib::Request& request);
    // "UserChangeImg": the multipart "img" becomes the account's picture
    // (DevServerAccountReplies.cpp).
    Json changeAvatar(const httplib::Request& request);
    // "Logout": ends the token's session and answers a fresh visitor
    // account with the launch configuration (DevServerAccountReplies.cpp).
    Json logout(const Json& parameters, double now);
    void addAdPartnerRoutes();
    void recordPartnerCall(const httplib::Request& request);
    // The clip and cover moment of a video of the catalogue; false for
    // an unknown id.
    bool videoClip(int64_t vid, SampleClip* clip, double* coverSecond);
    // The storage and the direct uploads (DevServerUploads.cpp).
    void addUploadRoutes();
    void answerDirectUpload(const httplib::Request& request, httplib::Response& response,
                            const httplib::ContentReader& contentReader, bool weMediaPath);
    // Serves a published video's file or cover; false for any other video.
    bool servePublishedMedia(int64_t vid, bool cover, const httplib::Request& request, httplib::Response& response);
    // "/sharepage/share.html": the shared video and whether the link's
    // checksum holds (SharePage).
    void addSharePageRoute();

    Options options_;
    ServerStateFile stateFile_;
    Json savedState_;  // as read at the start, until it is restored
    std::mutex stateMutex_;  // one save at a time, of the latest state
    ApiRoutes routes_;
    SignatureCheck signatureCheck_;
    TokenSessions tokenSessions_;
    AccountSignIns accountSignIns_;
    std::unique_ptr<FixtureStore> fixtures_;  // made once the port is known
    std::mutex catalogueMutex_;  // replies run on the server's worker threads
    Catalogue catalogue_;
    ReplyTable replies_;
    std::unique_ptr<MediaLinks> links_;  // made once the port is known
    AvatarPictures avatars_;
    UploadedPictures uploadedPictures_;
    std::unique_ptr<CatalogueMedia> media_;  // none without a media folder
    std::unique_ptr<VideoPublishing> publishing_;
    std::unique_ptr<StoreOrders> storeOrders_;
    std::unique_ptr<httplib::Server> server_;
    LiveStreamRoute liveStreams_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex callsMutex_;  // calls arrive on the server's worker threads
    std::vector<ApiCall> apiCalls_;
    std::vector<ApiCall> partnerCalls_;
};
