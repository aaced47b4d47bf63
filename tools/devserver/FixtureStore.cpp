/*
 * Turns a fixture file into a reply: parses it, puts the server's address into its texts, then
 * wraps it as a success unless it already has the shape of a whole reply.
 */
#include "FixtureStore.h"

#include "DevServerReplies.h"
#include "Log.h"
#include "NSFileManager.h"

Json FixtureStore::reply(const std::string& name) const {
    std::string path = folder_ + "/" + name + ".json";
    if (!NSFileManager::fileExistsAtPath(path)) {
        Log::info("no fixture {}.json: answering empty data", name);
        return DevServerReplies::success(Json::object());
    }
    auto text = NSFileManager::stringContentsAtPath(path);
    // With exceptions off, bad JSON parses to a discarded value. A file that gives no text gets
    // the same value, so the one check below covers both.
    Json fixture = text ? Json::parse(*text, nullptr, false) : Json(Json::value_t::discarded);
    if (fixture.is_discarded()) {
        Log::error("fixture {} is not valid JSON", path);
        return DevServerReplies::serverError("fixture " + name + ".json is not valid JSON");
    }
    fixture = withWebSiteBase(std::move(fixture));
    bool wholeReply = fixture.is_object() && (fixture.contains("errcode") || fixture.contains("data"));
    if (!wholeReply) return DevServerReplies::success(std::move(fixture));
    if (!fixture.contains("errcode")) fixture["errcode"] = 0;
    return fixture;
}

Json FixtureStore::withWebSiteBase(Json value) const {
    if (value.is_string()) {
        std::string text = value.get<std::string>();
        const std::string placeholder = kWebSiteBasePlaceholder;
        for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
            text.replace(at, placeholder.size(), webSiteBase_);
            // Searching on from behind the inserted address means it is never searched itself, so
            // the loop ends whatever the address contains.
            at += webSiteBase_.size();
        }
        return text;
    }
    if (value.is_structured())
        for (auto& element : value) element = withWebSiteBase(std::move(element));
    return value;
}
