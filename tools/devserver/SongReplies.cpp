/*
 * Makes a fixed list of songs by arithmetic on their index and serves each as a generated sound
 * file. The list route hands out URLs with numbers counted from 1; the media route reads the
 * number back, finds the song at number - 1 and asks the media store for a file with its length
 * and tone.
 */
#include "SongReplies.h"

#include <algorithm>

#include <httplib.h>

#include "CatalogueMedia.h"
#include "DevServerReplies.h"
#include "JsonValue.h"
#include "MediaReplies.h"
#include "ReplyParameters.h"

namespace SongReplies {

const std::vector<Song>& songs() {
    // Built once, on the first call, and not changed afterwards, so references to it stay valid.
    static const std::vector<Song> list = [] {
        static const char* const words[] = {"晨光", "海风", "夏夜", "雨巷", "远山", "星河", "花火", "旧梦", "微光"};
        static const char* const kinds[] = {"序曲", "小调", "轻歌", "回响", "圆舞曲"};
        std::vector<Song> made;
        for (std::size_t index = 0; index < kSongCount; ++index) {
            Song song;
            // The first word changes with each song and the second after nine: index 9 gives "晨光小调
            // 10". The number keeps names distinct once the 45 pairs repeat.
            song.name = std::string(words[index % 9]) + kinds[(index / 9) % 5] + " " + std::to_string(index + 1);
            // 8 s to 60 s, every length a whole second.
            song.seconds = 8 + static_cast<double>((index * 7) % 53);
            // The notes of two octaves from A3, one per song in turn.
            static const double notes[] = {220.0, 246.9, 261.6, 293.7, 329.6, 349.2, 392.0,
                                           440.0, 493.9, 523.3, 587.3, 659.3, 698.5, 784.0};
            song.toneHertz = notes[index % 14];
            made.push_back(std::move(song));
        }
        return made;
    }();
    return list;
}

std::string songUrl(const MediaLinks& links, std::size_t number) {
    return links.base() + "/media/song/" + std::to_string(number) + ".m4a";
}

// Sound only: the song's length and tone are the two values that differ between songs.
SampleMediaOptions optionsFor(const Song& song) {
    SampleMediaOptions options;
    options.video = false;
    options.audio = true;
    options.durationSeconds = song.seconds;
    options.toneHertz = song.toneHertz;
    return options;
}

Json songsList(const ReplyContext& context) {
    // With "from" 21 the list starts at index 20, whose URL carries the number 21. A start beyond
    // the last song answers an empty list.
    const int64_t from = ReplyParameters::integer(context.parameters, "from");
    const int64_t count = std::clamp<int64_t>(ReplyParameters::integer(context.parameters, "cnt", 20), 0,
                                              ReplyParameters::kMaximumPageSize);
    Json list = Json::array();
    const auto& all = songs();
    // "from" counts from 1; 0 is the first page too.
    for (std::size_t index = static_cast<std::size_t>(std::max<int64_t>(from - 1, 0));
         index < all.size() && static_cast<int64_t>(list.size()) < count; ++index)
        list.push_back({{"name", all[index].name}, {"url", songUrl(context.links, index + 1)}});
    return DevServerReplies::success(std::move(list));
}

void registerReplies(ReplyTable& table) { table.add("GetSongsList", songsList); }

// The handler keeps the raw pointer, so `media` must outlive the server's use of this route; null
// makes it answer 404.
void addMediaRoute(httplib::Server& server, CatalogueMedia* media) {
    server.Get(kSongPattern, [media](const httplib::Request& request, httplib::Response& response) {
        const int64_t number = JsonValue::integerFromText(request.matches[1].str());
        // The range is checked before the number is used as an index; 0 would otherwise wrap round
        // when 1 is taken off.
        if (!media || number < 1 || number > static_cast<int64_t>(kSongCount)) {
            response.status = 404;
            return;
        }
        const std::string path = media->soundFile(optionsFor(songs()[static_cast<std::size_t>(number - 1)]));
        // A known song whose file can't be produced or served answers 503, unlike the 404 for an
        // unknown number.
        if (path.empty() || !MediaReplies::serveFile(request, response, path, "audio/mp4")) {
            response.status = 503;
            return;
        }
        response.set_header("Content-Disposition", "attachment; filename=\"song-" + std::to_string(number) + ".m4a\"");
    });
}

}  // namespace SongReplies
