/*
 * Runs a local HTTP server that answers the app's API calls, serves media and web pages, and keeps
 * its state in a file. The constructor restores that state, start() binds the port, adds the
 * routes and listens on a thread of its own, and stop() ends the thread. An API call goes through
 * answerApi to replyFor, which checks the signature and picks who answers, and then the state is
 * saved. Requests share the catalogue, so handlers run under its lock and the other code reaches
 * it through withCatalogue.
 */
#include "DevServer.h"

#include <httplib.h>

#include <chrono>

#include "AccountProfiles.h"
#include "AdPartnerBids.h"
#include "Clock.h"
#include "DevServerReplies.h"
#include "FixtureStore.h"
#include "GiftReplies.h"
#include "JsonParsing.h"
#include "JsonValue.h"
#include "Log.h"
#include "MediaReplies.h"
#include "SongReplies.h"
#include "UpgradeOffer.h"
#include "UserCenterReplies.h"

namespace {

// Used for reading paths in the log only. The routes in start() spell the prefix out in their
// patterns, so a change has to be made in both places.
constexpr const char* kApiPrefix = "/qvapi/";

// The parameters a request carries: the JSON body of a POST, else the query
// (and url-encoded form) fields.
Json requestParameters(const httplib::Request& request, bool jsonBody) {
    // A body that is no JSON object becomes an empty one, so the code reading parameters has an
    // object to look in.
    if (jsonBody) {
        Json body = JsonParsing::parse(request.body);
        return body.is_object() ? body : Json::object();
    }
    Json parameters = Json::object();
    // Values are texts here, so "vid=12" arrives as "12", where a JSON body may hold the number
    // 12. When a name is repeated, the last value stays.
    for (const auto& [name, value] : request.params) parameters[name] = value;
    return parameters;
}

// The catalogue's epoch a saved state names, or now for a new one.
double savedEpoch(const Json& state) {
    double epoch = JsonValue::doubleValue(JsonValue::member(state, "epoch"));
    double now = Clock::wallTime();
    // An epoch of zero or below, or one later than now, is replaced by now, so the content's dates
    // are not counted from a moment still to come.
    return epoch > 0 && epoch <= now ? epoch : now;
}

// The errcode of an API reply as text, or "-" when the body holds none.
std::string replyErrcode(const httplib::Response& response) {
    // Parsing with exceptions turned off gives a discarded value for a body that is no JSON. That
    // is no object, so it ends as "-" too.
    Json reply = Json::parse(response.body, nullptr, false);
    if (!reply.is_object() || !reply.contains("errcode")) return "-";
    return JsonValue::stringValue(reply["errcode"]);
}

}  // namespace

// Puts the whole saved state in place before any route exists, so no request can meet a
// half-restored server. The sign-ins work on the token sessions given to them here, so the
// sessions must be built before them and outlive them.
DevServer::DevServer(Options options)
    : options_(std::move(options)),
      stateFile_(options_.stateFile),
      savedState_(stateFile_.load()),
      routes_(ApiRoutes::fromRequestConfig(options_.requestConfig)),
      signatureCheck_(options_.signSalt),
      accountSignIns_(options_.accounts, tokenSessions_),
      // The content keeps the moment it was first made, so its dates stay
      // where they were over a restart.
      catalogue_(savedEpoch(savedState_)),
      server_(std::make_unique<httplib::Server>()) {
    tokenSessions_.restore(JsonValue::member(savedState_, "sessions"));
    accountSignIns_.restore(JsonValue::member(savedState_, "signIns"));
    catalogue_.restore(JsonValue::member(savedState_, "catalogue"));
    // The callback asks the sign-ins at each call, so a later change of an account counts at once.
    // It holds `this`, so the publishing part must not outlive the server object.
    publishing_ = std::make_unique<VideoPublishing>(
        options_.publishing, [this](int64_t account) { return accountSignIns_.isWeMedia(account); });
    publishing_->restore(JsonValue::member(savedState_, "publishing"));
    storeOrders_ = std::make_unique<StoreOrders>(options_.store);
    storeOrders_->restore(JsonValue::member(savedState_, "store"));
    savedState_ = nullptr;  // all in its places now
    // The development phone's account is the one that has won something.
    if (!options_.accounts.phone.empty()) catalogue_.awardPrizesTo(options_.accounts.phone);
    // And the one whose follow feed has videos from the start.
    if (!options_.accounts.phone.empty()) catalogue_.giveStarterFollowsTo(options_.accounts.phone);
    // The issue waiting for its draw counts down from this start (a
    // restored one keeps its time); what is due is drawn.
    catalogue_.lottery().setCountdownSeconds(options_.lotteryDrawDelay);
    catalogue_.lottery().open(Clock::wallTime());
    // Saved at once so that a new epoch is in the file even if the server stops before its first
    // call. Otherwise the next start would take another moment as its epoch.
    keepState();
    // The three groups of handlers go into one table, which replyFor searches by route name. The
    // names replyFor tests for itself come before the table.
    registerCatalogueReplies(replies_);
    publishing_->registerReplies(replies_);
    storeOrders_->registerReplies(replies_);
    // Without a media folder media_ stays null. The video and cover routes then answer 404, except
    // for published videos, which are served from their own files.
    if (!options_.mediaFolder.empty()) media_ = std::make_unique<CatalogueMedia>(options_.mediaFolder);
}

// The thread must be joined before the members go: destroying a std::thread that is still joinable
// ends the process.
DevServer::~DevServer() { stop(); }

bool DevServer::start(int port) {
    // Port 0 lets the system pick a free one, which port_ then holds. Both ways bind to loopback
    // only, so other machines cannot connect.
    if (port == 0) port_ = server_->bind_to_any_port("127.0.0.1");
    else port_ = server_->bind_to_port("127.0.0.1", port) ? port : -1;
    if (port_ <= 0) return false;

    // Both need the port for the addresses they build, so they cannot be made in the constructor.
    // They must be there before the thread listens, because the handlers use them without a test.
    fixtures_ = std::make_unique<FixtureStore>(options_.fixturesFolder, webSiteBase());
    links_ = std::make_unique<MediaLinks>(webSiteBase());
    // One exchange per connection: a kept connection would hold stop() until
    // the library's keep-alive wait ends, and loopback connections are cheap.
    server_->set_keep_alive_max_count(1);
    // Both methods lead to the same handler whatever the route expects. A method other than the
    // client's own is not refused but noted in the log by logExchange.
    server_->Get(R"(/qvapi/([^/]+))", [this](const auto& request, auto& response) { answerApi(request, response); });
    server_->Post(R"(/qvapi/([^/]+))", [this](const auto& request, auto& response) { answerApi(request, response); });
    addMediaRoutes();
    addAdPartnerRoutes();
    addUploadRoutes();
    addSharePageRoute();
    if (!options_.webFolder.empty() && !server_->set_mount_point("/", options_.webFolder))
        Log::warning("web folder {} does not exist; no pages are served", options_.webFolder);
    server_->set_logger([this](const auto& request, const auto& response) { logExchange(request, response); });

    // Started last, when all routes and the logger are set, since requests can come in from here
    // on.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() reaches only a running server: wait until the thread accepts.
    auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < giveUp) std::this_thread::yield();
    return true;
}

// Blocks until listening has ended. A server that was not started, or has already been joined,
// returns at once.
void DevServer::wait() {
    if (thread_.joinable()) thread_.join();
}

void DevServer::stop() {
    // Live streams end first, because listening finishes only when the responses still running are
    // done, and wait() would be held up by an open stream.
    liveStreams_.stop();
    server_->stop();
    wait();
}

// Returns a copy made under the lock, so the caller can read it while requests go on adding calls.
std::vector<DevServer::ApiCall> DevServer::apiCalls() const {
    std::lock_guard lock(callsMutex_);
    return apiCalls_;
}

// Correct only once start() has set the port.
std::string DevServer::webSiteBase() const { return "http://127.0.0.1:" + std::to_string(port_); }

void DevServer::answerApi(const httplib::Request& request, httplib::Response& response) {
    // The last part of the path names the route. An unknown one is answered before replyFor, so it
    // is neither recorded as a call nor followed by a save.
    auto route = routes_.find(request.matches[1].str());
    if (!route) {
        response.status = 404;
        response.set_content("no such API path\n", "text/plain");
        return;
    }
    Json reply = replyFor(*route, request);
    if (reply.is_discarded()) {
        // A route that answers nothing (the store's development switch):
        // the exchange fails as a lost connection would.
        response.status = 502;
        // The call may have changed something although the client sees it fail, so the state is
        // saved here as well.
        keepState();
        return;
    }
    // With the replacing handler, bytes that are not valid UTF-8 come out as replacement
    // characters. By default dump() would throw on them.
    response.set_content(reply.dump(-1, ' ', false, Json::error_handler_t::replace), "application/json; charset=utf-8");
    // The library sends the response after this handler returns, so a client that has its answer
    // can count on the save having been attempted.
    keepState();
}

// Saves the state as a whole after an API call. Call it without holding the catalogue lock,
// because withCatalogue takes that for each part in turn.
void DevServer::keepState() {
    if (stateFile_.path().empty()) return;
    // Held from collecting to writing, so that of two requests ending together the one with the
    // older state cannot overwrite the newer file.
    std::lock_guard lock(stateMutex_);
    // Publishing and store orders are read through withCatalogue although they ignore the
    // catalogue. Their own handlers run under its lock, so this keeps them still while they are
    // read.
    Json state = {{"epoch", withCatalogue([](const Catalogue& catalogue) { return catalogue.epoch(); })},
                  {"sessions", tokenSessions_.saved()},
                  {"signIns", accountSignIns_.saved()},
                  {"catalogue", withCatalogue([](const Catalogue& catalogue) { return catalogue.saved(); })},
                  {"publishing", withCatalogue([this](const Catalogue&) { return publishing_->saved(); })},
                  {"store", withCatalogue([this](const Catalogue&) { return storeOrders_->saved(); })}};
    stateFile_.save(state);
}

// Records the call, checks its signature, and then asks in turn the sign-ins, the account actions,
// the registered handlers and last the fixtures.
Json DevServer::replyFor(const ApiRoute& route, const httplib::Request& request) {
    // A JSON POST signs its body; a GET and a multipart upload sign only the URL.
    bool jsonBody = request.method == "POST" && !request.is_multipart_form_data();
    // Left unset when the body is not signed, which differs from a signed body that is empty.
    std::optional<std::string_view> signedBody;
    if (jsonBody) signedBody = request.body;
    std::optional<std::string> cookie;
    if (request.has_header("Cookie")) cookie = request.get_header_value("Cookie");
    double now = Clock::wallTime();
    SignatureVerdict verdict = signatureCheck_.verify(request.target, cookie, signedBody, now);
    {
        // Recorded before the verdict is acted on, so refused calls show up in apiCalls() too,
        // marked as not accepted. The block lets go of the lock before the reply is made.
        std::lock_guard lock(callsMutex_);
        apiCalls_.push_back({request.method, request.path, verdict == SignatureVerdict::Accepted});
    }
    switch (verdict) {
        case SignatureVerdict::Missing: return DevServerReplies::signatureRefused("缺少请求签名");
        case SignatureVerdict::Mismatch: return DevServerReplies::signatureRefused("请求签名错误");
        case SignatureVerdict::ClockSkew: return DevServerReplies::clockSkew(now);
        case SignatureVerdict::Accepted: break;
    }
    // The three sign-ins build on a recorded fixture and then pass through withAccount, which
    // takes the catalogue lock itself. They must therefore stay outside the block that holds it.
    if (route.name == "LoginByToken") return withAccount(loginByToken(request, jsonBody, now));
    if (route.name == "LoginByPhone")
        return withAccount(
            accountSignIns_.loginByPhone(requestParameters(request, jsonBody), fixtures_->reply(route.name), now));
    if (route.name == "LoginByThirdparty")
        return withAccount(accountSignIns_.loginByThirdparty(requestParameters(request, jsonBody),
                                                             fixtures_->reply(route.name), now));
    Json reply;
    if (route.name == "SendPhoneCode") {
        reply = accountSignIns_.sendPhoneCode(requestParameters(request, jsonBody), now);
    } else if (route.name == "RegisterByPhone") {
        reply = accountSignIns_.registerByPhone(requestParameters(request, jsonBody), now);
    } else if (route.name == "UserChangePwd") {
        reply = accountSignIns_.userChangePwd(requestParameters(request, jsonBody));
    } else if (route.name == "BindAccount") {
        Json parameters = requestParameters(request, jsonBody);
        reply = accountSignIns_.bindAccount(
            parameters, tokenSessions_.accountOf(JsonValue::stringValue(JsonValue::member(parameters, "token"))));
    } else if (route.name == "UserChangeBackgroundImg") {
        reply = changeBackground(request);
    } else if (route.name == "UserChangeImg") {
        reply = changeAvatar(request);
    } else if (route.name == "Logout") {
        reply = logout(requestParameters(request, jsonBody), now);
    } else if (const ReplyHandler* handler = replies_.find(route.name)) {
        Json parameters = requestParameters(request, jsonBody);
        // The viewer is taken from the session behind the token, not from a uid the request names.
        // It is 0 for a visitor, which the handlers test for.
        int64_t viewer = tokenSessions_.accountOf(JsonValue::stringValue(JsonValue::member(parameters, "token")));
        {
            // Held for the whole handler, which may keep pointers into the catalogue while it
            // writes its reply. A handler must not take the lock again, and it is free once more
            // before answerApi saves the state.
            std::lock_guard lock(catalogueMutex_);
            reply = (*handler)(ReplyContext{parameters, viewer, now, catalogue_, *links_});
        }
        // An account's own details carry its bound kinds, which the sign-ins keep.
        if (route.name == "GetUserDetailInfo" && viewer != 0 && reply.is_object() &&
            JsonValue::member(reply, "data").is_object() &&
            JsonValue::integerValue(JsonValue::member(reply["data"], "uid")) == viewer)
            reply["data"]["boundList"] = accountSignIns_.boundList(viewer);
    } else {
        // A route that is known but has no handler answers with its recorded fixture.
        reply = fixtures_->reply(route.name);
    }
    // Every reply tells the server's time, as the real server's do (the
    // count poll asks from it next time); a fixture may pin its own.
    if (reply.is_object() && !reply.contains("time")) reply["time"] = static_cast<int64_t>(now);
    return reply;
}

// Lets the catalogue complete the account data of a sign-in reply. A reply whose data is no
// object, such as a refusal, goes through unchanged.
Json DevServer::withAccount(Json reply) {
    if (!reply.is_object() || !reply.contains("data") || !reply["data"].is_object()) return reply;
    reply["data"] = withCatalogue(
        [&](Catalogue& catalogue) { return AccountProfiles::answered(std::move(reply["data"]), catalogue, *links_); });
    return reply;
}

Json DevServer::loginByToken(const httplib::Request& request, bool jsonBody, double now) {
    Json reply = fixtures_->reply("LoginByToken");
    // A fixture with an errcode other than 0 is returned as it is, before the token is looked at.
    // A fixture can thus stage a failing start.
    if (JsonValue::integerValue(JsonValue::member(reply, "errcode")) != 0) return reply;
    std::string token = JsonValue::stringValue(JsonValue::member(requestParameters(request, jsonBody), "token"));
    // The fixture supplies the launch configuration only; the reply's data is replaced below by
    // what the session gives for this token.
    Json data = tokenSessions_.login(token, launchConfiguration(reply), now);
    if (data.is_object() && accountSignIns_.isWeMedia(JsonValue::integerValue(JsonValue::member(data, "uid"))))
        data["wemediaFlag"] = 1;
    // Data without an account has uid 0 and gets no list of bound kinds.
    if (int64_t account = JsonValue::integerValue(JsonValue::member(data, "uid")))
        data["boundList"] = accountSignIns_.boundList(account);
    reply["data"] = std::move(data);
    return reply;
}

void DevServer::addAdPartnerRoutes() {
    server_->Post(AdPartnerBids::kBidPath, [this](const httplib::Request& request, httplib::Response& response) {
        // Recorded before the body is read, so a request answered with 400 is counted too.
        recordPartnerCall(request);
        auto reply = withCatalogue(
            [&](const Catalogue& catalogue) { return AdPartnerBids::answer(request.body, catalogue, *links_); });
        if (!reply) {
            response.status = 400;
            response.set_content("not a bid request\n", "text/plain");
            return;
        }
        response.set_content(*reply, "application/octet-stream");
    });
    // The show and click paths only record that they were called and answer with an empty 200. One
    // handler serves both, as the recorded path tells them apart.
    auto track = [this](const httplib::Request& request, httplib::Response& response) {
        recordPartnerCall(request);
        response.status = 200;
        response.set_content("", "text/plain");
    };
    server_->Get(AdPartnerBids::kShowPath, track);
    server_->Get(AdPartnerBids::kClickPath, track);
}

void DevServer::recordPartnerCall(const httplib::Request& request) {
    std::lock_guard lock(callsMutex_);
    // The last value is false because partner calls go through no signature check; it does not
    // mark a refusal.
    partnerCalls_.push_back({request.method, request.path, false});
}

std::vector<DevServer::ApiCall> DevServer::partnerCalls() const {
    std::lock_guard lock(callsMutex_);
    return partnerCalls_;
}

Json DevServer::changeBackground(const httplib::Request& request) {
    // The token comes as a part of the multipart body beside the picture, so both are read from
    // the request's files. A missing part gives an empty text.
    auto field = [&](const char* name) -> std::string {
        auto found = request.files.find(name);
        return found == request.files.end() ? std::string() : found->second.content;
    };
    const int64_t account = tokenSessions_.accountOf(field("token"));
    if (account == 0) return {{"errcode", UserCenterReplies::kNotSignedIn}, {"errmsg", "请先登录"}, {"data", nullptr}};
    // The account id is part of the name: account 7 keeps its background under "b-7". The avatar
    // route does not look here, as it draws its pictures from the uid.
    auto name = uploadedPictures_.keep("b-" + std::to_string(account), field("img"));
    if (!name) return {{"errcode", -8}, {"errmsg", "上传文件出错"}, {"data", nullptr}};
    const std::string url = webSiteBase() + "/media/upload/" + *name;
    // The picture is stored before the lock is taken, which is then held only to set the address.
    // A session may name an account the catalogue does not have, and that is answered like a
    // missing sign-in.
    const bool known = withCatalogue([&](Catalogue& catalogue) {
        CataloguePerson* person = catalogue.person(account);
        if (person) person->backImage = url;
        return person != nullptr;
    });
    if (!known) return {{"errcode", UserCenterReplies::kNotSignedIn}, {"errmsg", "请先登录"}, {"data", nullptr}};
    return DevServerReplies::success({{"url", url}});
}

void DevServer::addMediaRoutes() {
    server_->Get(UploadedPictures::kPattern, [this](const httplib::Request& request, httplib::Response& response) {
        auto picture = uploadedPictures_.find(request.matches[1].str() + "." + request.matches[2].str());
        if (!picture) {
            response.status = 404;
            return;
        }
        MediaReplies::serveBytes(request, response, picture->first, picture->second);
    });
    auto idOf = [](const httplib::Request& request) { return JsonValue::integerFromText(request.matches[1].str()); };
    server_->Get(MediaLinks::kAvatarPattern, [this, idOf](const httplib::Request& request, httplib::Response& response) {
        int64_t uid = idOf(request);
        // Only the lookup needs the catalogue. The avatar is made after withCatalogue has
        // returned, so drawing it does not hold up other requests.
        bool known = withCatalogue([&](const Catalogue& catalogue) { return catalogue.person(uid) != nullptr; });
        if (!known) {
            response.status = 404;
            return;
        }
        MediaReplies::serveBytes(request, response, avatars_.jpeg(uid), "image/jpeg");
    });
    server_->Get(MediaLinks::kDrawnPattern, [this](const httplib::Request& request, httplib::Response& response) {
        // The pattern admits plain names only, so the path stays in the folder.
        const std::string path = options_.picturesFolder + "/" + request.matches[1].str() + ".png";
        // The empty folder is tested before the file is opened, since the path would otherwise
        // start at the root of the file system.
        if (options_.picturesFolder.empty() || !MediaReplies::serveFile(request, response, path, "image/png"))
            response.status = 404;
    });
    server_->Get(MediaLinks::kVideoPattern, [this, idOf](const httplib::Request& request, httplib::Response& response) {
        const int64_t vid = idOf(request);
        const MediaFaults& faults = options_.mediaFaults;
        // Comes first because a published video has its own file, which needs neither media_ nor a
        // sample clip. False here selects the video and, in the cover route, true selects the
        // picture.
        if (servePublishedMedia(vid, false, request, response)) return;
        SampleClip clip;
        double coverSecond = 0;
        // A missing video gives 404, as does the one id set up to be not found. A known video
        // whose clip file cannot be had gives 503 below.
        if (!media_ || vid == faults.notFound || !videoClip(vid, &clip, &coverSecond)) {
            response.status = 404;
            return;
        }
        // These ids are compared with the requested one, so a staged fault touches a single video
        // and the rest are delivered as usual.
        MediaReplies::Delivery delivery{vid == faults.ignoreRange, vid == faults.slow ? MediaFaults::kSlowBytesPerSecond : 0};
        std::string path = media_->clipFile(clip);
        if (path.empty() || !MediaReplies::serveFile(request, response, path, "video/mp4", delivery))
            response.status = 503;
    });
    SongReplies::addMediaRoute(*server_, media_.get());
    // Turns an anchor into the clip of its cover video. An empty path means there is nothing to
    // stream, either because there is no media folder or because the video is unknown.
    liveStreams_.addRoute(*server_, [this](const LiveAnchor& anchor) {
        SampleClip clip;
        double coverSecond = 0;
        if (!media_ || !videoClip(anchor.coverVid, &clip, &coverSecond)) return std::string();
        return media_->clipFile(clip);
    });
    GiftReplies::addMediaRoute(*server_);
    server_->Get(MediaLinks::kCoverPattern, [this, idOf](const httplib::Request& request, httplib::Response& response) {
        if (servePublishedMedia(idOf(request), true, request, response)) return;
        SampleClip clip;
        double coverSecond = 0;
        if (!media_ || !videoClip(idOf(request), &clip, &coverSecond)) {
            response.status = 404;
            return;
        }
        auto jpeg = media_->still(clip, coverSecond);
        if (!jpeg) {
            response.status = 503;
            return;
        }
        MediaReplies::serveBytes(request, response, std::move(jpeg), "image/jpeg");
    });
}

// Copies the clip and the cover's second out under the lock, so callers can prepare files
// afterwards without holding it or keeping a pointer into the catalogue. On false neither output
// is written.
bool DevServer::videoClip(int64_t vid, SampleClip* clip, double* coverSecond) {
    return withCatalogue([&](const Catalogue& catalogue) {
        const CatalogueVideo* video = catalogue.video(vid);
        if (!video) return false;
        *clip = catalogue.clipOf(*video);
        *coverSecond = video->coverSecond;
        return true;
    });
}

void DevServer::logExchange(const httplib::Request& request, const httplib::Response& response) const {
    // Only API calls answered with 200 have a reply worth parsing for an errcode; the rest are
    // logged by status alone.
    if (request.path.rfind(kApiPrefix, 0) != 0 || response.status != 200) {
        Log::info("{} {} {}", request.method, request.path, response.status);
        return;
    }
    std::string note;
    // The prefix has 7 characters, so "/qvapi/LoginByToken" is looked up as "LoginByToken". The
    // note appears only when the request's method differs from the one the route is listed with.
    if (auto route = routes_.find(request.path.substr(std::string_view(kApiPrefix).size()));
        route && route->post != (request.method == "POST"))
        note = route->post ? " (the client posts this path)" : " (the client gets this path)";
    Log::info("{} {} {} errcode {}{}", request.method, request.path, response.status, replyErrcode(response), note);
}
