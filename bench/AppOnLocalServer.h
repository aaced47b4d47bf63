#pragma once
// The app for the scrolling benchmarks, as a person sees it: launched in
// this process as its main launches it, on the virtual clock, with every
// request it makes answered by the local server. The server runs in a
// child process (bench/ServerProcess.h: its CPU is not the app's) with the
// development settings' signing constant and accounts, the build's
// pictures and the catalogue's sample clips; the request stubs hand each
// request over to it on loopback and answer what it answered, so each
// screen shows the catalogue it shows in the app, frame for frame the same
// on every run. Its windows are composited as the desktop window does, at
// 2 pixels a point (bench/PageFrames.h).
//
// Make the server before anything starts a thread (first thing in main),
// then launch.
#include <httplib.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "App/Guide/ZUVGuidePage.h"
#include "App/Interest/ZUVCustomInterestModel.h"
#include "App/TabBar/ZUVMainTabBarController.h"
#include "App/ViedoRegistration.h"
#include "BuildPaths.h"
#include "ClassRegistry.h"
#include "Clock.h"
#include "DevServer.h"
#include "Json.h"
#include "NSRunLoop.h"
#include "PageFrames.h"
#include "PropertyList.h"
#include "Reachability.h"
#include "RequestStubs.h"
#include "ServerProcess.h"
#include "Shell.h"
#include "TextLayoutEngine.h"
#include "TouchSource.h"
#include "UI/Account/ZUVLoginService.h"
#include "UI/Home/Model/ZUVBarItem.h"
#include "UI/Home/ZUVHomePageController.h"
#include "UI/SnatchTreasure/ZUVWinningNoticeView.h"
#include "SingletonRegistry.h"
#include "UIApplication.h"
#include "UIApplicationDelegate.h"
#include "UINavigationController.h"
#include "UIWindow.h"

namespace AppOnLocalServer {

inline Json developmentSettings() {
    std::ifstream in(BuildPaths::sourceDir() + "/config/development.json");
    Json settings = Json::parse(in, nullptr, false);
    return settings.is_object() ? settings : Json::object();
}

// The local server in a child process; port() is 0 when it did not start.
class LocalServer {
public:
    LocalServer() : process_([](const ServerProcess::Listening& listening) { serve(listening); }) {}
    int port() const { return process_.port(); }

private:
    static void serve(const ServerProcess::Listening& listening) {
        const Json settings = developmentSettings();
        auto table = PropertyList::readFile(BuildPaths::sourceDir() + "/Resources/RequestConfig.plist");
        if (!table) {
            listening(0);
            return;
        }
        auto text = [&](const char* key) { return settings.value(key, std::string()); };
        DevServer::Options options;
        options.requestConfig = *table;
        options.signSalt = text("requestSignSalt");
        options.fixturesFolder = BuildPaths::sourceDir() + "/tools/devserver/fixtures";
        options.accounts = {text("developmentPhone"), text("developmentPassword"),
                            settings.value("/socialDevelopmentAccount/uid"_json_pointer, std::string()),
                            text("developmentSmsCode"), text("developmentWeMediaPhone")};
        options.mediaFolder = BuildPaths::binaryDir() + "/devserver-media";
        options.picturesFolder = BuildPaths::binaryDir() + "/sample-pictures";
        DevServer server(options);
        listening(server.start() ? server.port() : 0);
        server.stop();
    }

    ServerProcess process_;
};

// Every request the app makes from now on is handed to the server on
// `port` and answered with its reply; the network counts as Wi-Fi.
inline void answerEveryRequestFrom(int port) {
    struct Connection {
        std::mutex mutex;
        httplib::Client client;
        explicit Connection(int port) : client("127.0.0.1", port) {}
    };
    auto connection = std::make_shared<Connection>(port);
    RequestStubs::shared()->stubWithResponder(RequestStubs::anyRequest(), [connection](const URLRequest& request) {
        httplib::Headers headers;
        for (const auto& [name, value] : request.headers.fields()) headers.emplace(name, value);
        const std::string target =
            request.url.escapedPath() + (request.url.query().empty() ? "" : "?" + request.url.query());
        const std::string body = request.body.readAll().value_or("");
        std::lock_guard lock(connection->mutex);
        auto& client = connection->client;
        httplib::Result result = request.httpMethod == "POST"
                                     ? client.Post(target, headers, body, request.headers.value("Content-Type").value_or(""))
                                     : client.Get(target, headers);
        if (!result) return StubbedReply::failure(URLErrorKind::CannotConnectToHost);
        StubbedReply reply;
        reply.statusCode = result->status;
        for (const auto& [name, value] : result->headers) reply.headers.add(name, value);
        reply.body = result->body;
        return reply;
    });
    Reachability::sharedReachability()->setLocalConnectionProbe([] { return ReachabilityStatusViaWiFi; });
}

// The app launched on the virtual clock in a sandbox of its own, its
// requests answered by the server, its windows composited frame by frame
// as the desktop window composites them.
class App {
public:
    static constexpr double kFrame = 1.0 / 60;

    // False, with a message, when the server or the main screen did not
    // come. The process is set up for drawing already (PageFrames::setUpProcess,
    // the run loop bound, the text engine chosen).
    bool launch(int serverPort) {
        if (serverPort == 0) {
            std::fprintf(stderr, "the local server did not start\n");
            return false;
        }
        Clock::useVirtual(Clock::wallTime());
        registerViedoClasses();
        registerResultTransforms();
        answerEveryRequestFrom(serverPort);
        // A later start of this version: the guide video was seen, the
        // interest question answered.
        ZUVGuidePage::setAppGuidePage();
        Shell::prepareLaunch();
        auto delegate = std::dynamic_pointer_cast<UIApplicationDelegate>(ClassRegistry::create("AppDelegate"));
        if (!delegate) return false;
        UIApplication::sharedApplication()->launch(delegate);
        for (int i = 0; i < 600 && !tabs(); ++i) frame();
        if (!tabs()) {
            std::fprintf(stderr, "the main screen did not come\n");
            return false;
        }
        ZUVCustomInterestModel::configCustomInterestShow();
        settle(3);
        return true;
    }

    // Signs the development account in as the sign-in page does, and lets
    // what follows settle; the winning notice it brings is closed by its
    // "×" as a person closes it.
    void signIn() {
        const Json settings = developmentSettings();
        ZUVLoginService::shareInstance()->loginWithPhone(settings.value("developmentPhone", std::string()),
                                                         settings.value("developmentPassword", std::string()));
        settle(3);
        if (auto notice = shown<ZUVWinningNoticeView>(UIApplication::sharedApplication()->keyWindow()))
            tap(notice->closeButton);
    }
    // The first view of class T in `view`'s tree, depth first; null if none.
    template <typename T>
    static std::shared_ptr<T> shown(const UIViewPtr& view) {
        if (!view) return nullptr;
        if (auto found = std::dynamic_pointer_cast<T>(view)) return found;
        for (const auto& subview : view->subviews())
            if (auto found = shown<T>(subview)) return found;
        return nullptr;
    }

    // A finger's tap at `point` of the screen, and what it opens settled.
    void tap(CGPoint point, double settleSeconds = 3) {
        auto touches = TouchSource::shared();
        touches->touchDown(PageFrames::kFinger, point);
        for (int i = 0; i < 3; ++i) frame();
        touches->touchUp(PageFrames::kFinger, point);
        settle(settleSeconds);
    }
    void tap(const UIViewPtr& view, double settleSeconds = 3) {
        const CGRect bounds = view->bounds();
        tap(view->convertPointToView(CGPointMake(CGRectGetMidX(bounds), CGRectGetMidY(bounds)), nullptr),
            settleSeconds);
    }
    // The tab bar's tab `index` (0 home, 1 follow, 2 lists, 3 mine) tapped.
    void tapTab(int index) {
        constexpr double kTabCentres[] = {37.5, 112.5, 262.5, 337.5};
        tap(CGPointMake(kTabCentres[index], 645));
    }
    // The home tab's pager turned to the first page whose bar item `which`
    // accepts, as a tap on its name turns it; false when there is none.
    bool showHomePage(const std::function<bool(const ZUVBarItem&)>& which) {
        auto home = std::dynamic_pointer_cast<ZUVHomePageController>(tabs()->viewControllers().front());
        const auto& items = home->barSort()->bar()->items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (!items[i] || !which(*items[i])) continue;
            home->barSort()->bar()->setSelectIndex(static_cast<int64_t>(i));
            home->scrollViewToPage(static_cast<int64_t>(i));
            settle(4);
            return true;
        }
        return false;
    }
    // A screen pushed on the window's navigation controller as the app
    // pushes it, its loads settled.
    void push(const UIViewControllerPtr& controller) {
        navigation()->pushViewController(controller, true);
        settle(4);
    }

    // The main screen's tabs (home, follow, lists, mine); null before it shows.
    std::shared_ptr<ZUVMainTabBarController> tabs() const {
        auto root = navigation();
        if (!root || root->viewControllers().empty()) return nullptr;
        return std::dynamic_pointer_cast<ZUVMainTabBarController>(root->viewControllers().front());
    }
    // The window's root navigation controller, that screens are pushed on.
    std::shared_ptr<UINavigationController> navigation() const {
        auto window = UIApplication::sharedApplication()->keyWindow();
        return window ? std::dynamic_pointer_cast<UINavigationController>(window->rootViewController()) : nullptr;
    }

    // One display frame: the run loop on for a frame's time, the windows
    // laid out and composited.
    PageFrames::Frame frame() {
        NSRunLoop::mainRunLoop().advance(kFrame);
        return screen_.frame();
    }
    // Frames for `seconds`, unpaced: pictures and pages come in,
    // animations end.
    void settle(double seconds) {
        for (double t = 0; t < seconds; t += kFrame) frame();
        NSRunLoop::mainRunLoop().runUntilIdle();
        screen_.frame();
    }
    // Reads the screen down and back once unpaced, so that its rows are
    // made and its pictures in, then measures `read` at the display's pace.
    template <typename Read>
    auto warmThenMeasure(Read&& read) {
        screen_.paced = false;
        read();
        screen_.paced = true;
        return read();
    }
    PageFrames::WindowFrames& screen() { return screen_; }

    // With QUAVEL_BENCH_SHOTS naming a folder, the screen as it is now goes
    // there as `name`.png: what a benchmark measured, to look at.
    void shot(const std::string& name) const {
        const char* folder = std::getenv("QUAVEL_BENCH_SHOTS");
        if (!folder) return;
        if (auto image = ScreenImage::render(PageFrames::kScale))
            ScreenImage::writePNG(*image, std::string(folder) + "/" + name + ".png", nullptr);
    }

private:
    PageFrames::WindowFrames screen_;
};

// The app launched for `body` (given the app) after the benchmark's other
// figures: the singletons they made go first, so the app starts as in a
// fresh process; its requests' stubs go with it.
template <typename Body>
void withApp(int serverPort, Body&& body) {
    SingletonRegistry::reset();
    {
        App app;
        if (app.launch(serverPort)) body(app);
    }
    NSRunLoop::mainRunLoop().runUntilIdle();
    RequestStubs::shared()->removeAll();
}

// How a person reads a screen down and back up: finger strokes of about
// 7.3 points a frame (rested before lifting), and quick drags let go into
// flings, over the point `at` of the screen (in the list).
struct Reading {
    PageFrames::ScrollFigures steps, flings;
};
inline Reading readDownAndBack(App& app, CGPoint at = CGPointMake(187, 420), int strokes = 3, int flings = 2) {
    Reading read;
    auto& windows = app.screen();
    for (double direction : {1.0, -1.0}) {
        for (int i = 0; i < strokes; ++i)
            read.steps.add(PageFrames::fingerStroke(windows, CGPointMake(at.x, at.y + direction * 150), direction * 300));
    }
    for (double direction : {1.0, -1.0}) {
        for (int i = 0; i < flings; ++i)
            read.flings.add(PageFrames::fingerFling(windows, CGPointMake(at.x, at.y + direction * 120), direction * 240));
    }
    return read;
}

// The figures of a screen read down and back, warmed once first, printed
// under `name` for `program`.
inline void printReading(App& app, const char* program, const std::string& name, CGPoint at = CGPointMake(187, 420)) {
    const auto read = app.warmThenMeasure([&] { return readDownAndBack(app, at); });
    PageFrames::printDragFigures(program, name + ", finger steps", read.steps);
    PageFrames::printDragFigures(program, name + ", drag and fling", read.flings);
}

}  // namespace AppOnLocalServer
