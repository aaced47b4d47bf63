/*
 * Archives a song by keyed coding, reads it back with checks on its addresses, and turns server
 * text into a usable song address. The same key strings tie encodeWithCoder to initWithCoder, so a
 * renamed key loses the value in lists already stored. musicListFromValue takes a stored list
 * whole or not at all.
 */
#include "UI/Recording/ZUVMusicEntity.h"

#include <cstdio>

#include "Common/Helpers/NSURL+AppUrl.h"
#include "Log.h"
#include "NSCoder.h"
#include "PercentEscaping.h"

namespace {

std::string flagText(bool flag) { return flag ? "1" : "0"; }
std::string urlText(const std::optional<NSURL>& url) { return url ? url->absoluteString() : "(null)"; }

}  // namespace

std::optional<NSURL> ZUVMusicEntity::appFileUrl() const {
    // Worked out on each call and not written back, so fileUrl keeps the address as it was saved.
    if (!fileUrl) return std::nullopt;
    return NSURL_AppUrl::appUrl(*fileUrl);
}

const std::vector<std::string>& ZUVMusicEntity::propertyOfSelf() {
    // The coder methods don't read this list: a new field has to be added here, in description and
    // in both coder methods by hand.
    static const std::vector<std::string> keys{"downloaded", "musicSelected", "playing", "fresh", "name",
                                               "time",       "fileUrl",       "netUrl",  "ratio"};
    return keys;
}

std::string ZUVMusicEntity::description() const {
    char head[64];
    std::snprintf(head, sizeof head, "<%s: %p>", className().c_str(), static_cast<const void*>(this));
    return std::string(head) + "\ndownloaded: " + flagText(downloaded) + "\nmusicSelected: " + flagText(musicSelected) +
           "\nplaying: " + flagText(playing) + "\nfresh: " + flagText(fresh) + "\nname: " + name + "\ntime: " + time +
           "\nfileUrl: " + urlText(fileUrl) + "\nnetUrl: " + urlText(netUrl) + "\nratio: " + std::to_string(ratio);
}

void ZUVMusicEntity::encodeWithCoder(NSCoder& coder) const {
    coder.encodeBool(downloaded, "downloaded");
    coder.encodeBool(musicSelected, "musicSelected");
    coder.encodeBool(playing, "playing");
    coder.encodeBool(fresh, "fresh");
    coder.encodeString(name, "name");
    coder.encodeString(time, "time");
    // A missing address writes no key at all, and decoding then leaves the optional empty.
    if (fileUrl) coder.encodeString(fileUrl->absoluteString(), "fileUrl");
    if (netUrl) coder.encodeString(netUrl->absoluteString(), "netUrl");
    coder.encodeDouble(ratio, "ratio");
}

bool ZUVMusicEntity::initWithCoder(NSCoder& coder) {
    // A key that yields no value leaves the member's default in place.
    if (auto flag = coder.decodeBool("downloaded")) downloaded = *flag;
    if (auto flag = coder.decodeBool("musicSelected")) musicSelected = *flag;
    if (auto flag = coder.decodeBool("playing")) playing = *flag;
    if (auto flag = coder.decodeBool("fresh")) fresh = *flag;
    if (auto text = coder.decodeString("name")) name = std::move(*text);
    if (auto text = coder.decodeString("time")) time = std::move(*text);
    if (auto text = coder.decodeString("fileUrl")) {
        fileUrl = NSURL::URLWithString(*text);
        // An address that is present but is no file URL fails the whole song. The fields decoded
        // before it stay changed, so an object that returned false must not be used.
        if (!fileUrl || !fileUrl->isFileURL()) return false;
    }
    if (auto text = coder.decodeString("netUrl")) {
        netUrl = NSURL::URLWithString(*text);
        if (!netUrl || !(netUrl->isHTTP() || netUrl->isHTTPS())) return false;
    }
    if (auto number = coder.decodeDouble("ratio")) ratio = *number;
    return !coder.failed();
}

std::vector<std::shared_ptr<ZUVMusicEntity>> ZUVMusicEntity::musicListFromValue(const Value& stored) {
    std::vector<std::shared_ptr<ZUVMusicEntity>> songs;
    // Null means nothing was stored yet, so it gives an empty list without a warning.
    if (stored.isNull()) return songs;
    if (!stored.isList()) {
        Log::warning("the stored music list is no list; read as empty");
        return songs;
    }
    for (const Value& entry : stored.list()) {
        auto song = entry.objectAs<ZUVMusicEntity>();
        if (!song) {
            Log::warning("the stored music list holds something else than a song; read as empty");
            // One wrong entry also discards the songs already collected: two songs followed by a
            // number give 0 songs, not 2.
            return {};
        }
        songs.push_back(std::move(song));
    }
    return songs;
}

std::optional<NSURL> ZUVMusicEntity::songURL(const std::string& text) {
    // Escaping text that is already escaped could turn "%20" into "%2520" and point to another
    // address, so any "%" in the text skips that step.
    auto url = text.find('%') != std::string::npos ? NSURL::URLWithString(text)
                                                   : NSURL::URLWithString(PercentEscaping::escapeURLText(text));
    // initWithCoder makes the same http(s) test, so an address accepted here also passes when the
    // song is read back from the archive.
    if (!url || !(url->isHTTP() || url->isHTTPS())) return std::nullopt;
    return url;
}
