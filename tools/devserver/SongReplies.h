#pragma once
// The background songs of the music picker: "GetSongsList" pages through
// a fixed list of 45 songs, each {"name", "url"}, and the song route
// serves each one as a sound-only clip (a tone of its own, 8 s to 60 s)
// with a suggested file name. The list pages as the real service does:
// "from" 0 and 1 both start at the first song, 21 at the 21st.
#include <cstdint>
#include <string>
#include <vector>

#include "ReplyTable.h"
#include "SampleMedia.h"

namespace httplib {
class Server;
}
class CatalogueMedia;

namespace SongReplies {

inline constexpr std::size_t kSongCount = 45;
inline constexpr const char* kSongPattern = R"(/media/song/(\d{1,3})\.m4a)";

struct Song {
    std::string name;
    double seconds = 0;
    double toneHertz = 0;
};

// The songs in the list's order; song n (from 1) is at index n - 1.
const std::vector<Song>& songs();
std::string songUrl(const MediaLinks& links, std::size_t number);
// The clip of song `number` (from 1).
SampleMediaOptions optionsFor(const Song& song);

Json songsList(const ReplyContext& context);
void registerReplies(ReplyTable& table);
// The song files; nothing is served without a media folder (`media` null).
void addMediaRoute(httplib::Server& server, CatalogueMedia* media);

}  // namespace SongReplies
