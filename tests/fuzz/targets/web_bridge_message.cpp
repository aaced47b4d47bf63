// A message a web page posts to the app's script bridge: the first line
// names the handler ("SuperCall", "RetSuperCall" or anything else), the
// rest is the body as the page's JSON. The body goes through the bridge's
// readers and, posted by a page of the app's own site in the in-app web
// page (scripted engine, signed in as the page's person), through every
// command's handling. Every answer the page gets back must be one call of
// its callback with a single literal that nothing in the value can end.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "App/ViedoRegistration.h"
#include "App/Web/ZUVWebBridge.h"
#include "App/Web/ZUVWebViewController.h"
#include "DataCenter/Login/ZUVLoginToken.h"
#include "DataCenter/Model/ZUVPersonInfo.h"
#include "FuzzAppWindow.h"
#include "FuzzCheck.h"
#include "FuzzEnvironment.h"
#include "JsonParsing.h"
#include "JsonValue.h"
#include "NSRunLoop.h"
#include "ScriptedWeb.h"
#include "Settings.h"
#include "Value.h"

namespace {

constexpr const char* kSite = "https://www.quavel.test";
constexpr const char* kPage = "https://www.quavel.test/app/bridge/index.html";

// A literal the page reads as one text: quotes only at its ends, and
// nothing that ends a line or a script block inside.
void checkLiteralShape(const std::string& script) {
    size_t open = script.find('(');
    FUZZ_CHECK(open != std::string::npos && script.back() == ')', "an answer is a call");
    std::string literal = script.substr(open + 1, script.size() - open - 2);
    FUZZ_CHECK(literal.size() >= 2 && literal.front() == '\'' && literal.back() == '\'', "one quoted literal");
    for (size_t i = 1; i + 1 < literal.size(); ++i) {
        char c = literal[i];
        if (c == '\\') {
            ++i;  // the escaped character
            continue;
        }
        FUZZ_CHECK(c != '\'' && c != '\n' && c != '\r', "nothing ends the literal");
        FUZZ_CHECK(!(c == '<' && literal[i + 1] == '/'), "nothing ends the script block");
    }
    FUZZ_CHECK(script.find("\xE2\x80\xA8") == std::string::npos && script.find("\xE2\x80\xA9") == std::string::npos,
               "no raw line separators");
}

void readBody(const Json& body) {
    (void)ZUVWebBridge::command(body);
    for (const char* key : {"vid", "topic_id", "uid", "biAmount"}) {
        auto id = ZUVWebBridge::positiveId(body, key);
        FUZZ_CHECK(!id || *id > 0, "ids are positive");
        // Every text the page sent, written back as a literal.
        checkLiteralShape("f(" + ZUVWebBridge::javaScriptStringLiteral(JsonValue::stringValue(
                                     JsonValue::member(body, key))) + ")");
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzEnvironment::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t lineEnd = input.find('\n');
    std::string name = input.substr(0, lineEnd);
    Json body = JsonParsing::parse(lineEnd == std::string::npos ? "" : std::string_view(input).substr(lineEnd + 1));
    if (body.is_discarded()) body = nullptr;
    readBody(body);

    registerViedoClasses();
    auto web = ScriptedWeb::install();
    web->addPage(kPage, ScriptedPage::titled("bridge"));
    Settings::sharedSettings()->setOverride(SettingsKey::webSiteBase, kSite);
    {
        FuzzAppWindow app;

        // The page's person is the signed-in user, with the texts the page sent.
        auto person = ZUVPersonInfo::create();
        person->uid = 5;
        person->nick = JsonValue::stringValue(body);
        person->token = name;
        ZUVPersonInfo::setMyself(person);
        ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);

        auto page = ZUVWebViewController::create();
        page->setUserInfo(person);
        page->loadUrl(NSURL::URLWithString(kPage));
        app.navigation->pushViewController(page, false);
        // The scripted page loads in steps of the virtual clock.
        NSRunLoop::mainRunLoop().advance(2);
        auto& engine = ScriptedWeb::engineOf(page->wkWebView());
        engine.postMessage(name, Value(body));
        NSRunLoop::mainRunLoop().advance(2);
        for (const auto& script : engine.evaluatedScripts) checkLiteralShape(script);
    }
    FuzzEnvironment::finishInput();
    return 0;
}
