#pragma once
// The fixed texts of the local server's catalogue: who the people are, what
// the videos, categories, topics and rank lists are called, and what people
// write under videos. Catalogue turns them into records with ids and counts.
#include <cstdint>
#include <vector>

namespace CatalogueContent {

struct Person {
    const char* nick;
    const char* sign;
    int64_t gender;  // 1 male, 2 female
};

struct Video {
    const char* title;
    const char* description;
};

struct Category {
    const char* name;
    std::vector<Video> videos;
};

struct Topic {
    const char* name;
    const char* description;
    std::vector<std::size_t> categories;  // indexes into categories(): where its videos come from
};

struct RankList {
    int64_t bid;
    const char* name;
};

struct Prize {
    int64_t issue;
    int64_t goodsid;
    const char* goodsName;
    int64_t totalCnt;
    int64_t daysAgo;  // drawn this many days before the content was made
    int64_t luckyNumber;
};

const std::vector<Person>& people();
const std::vector<Category>& categories();
const std::vector<Topic>& topics();
// In the order the rank lists are offered; plays, likes, newest, favours.
const std::vector<RankList>& rankLists();
const std::vector<const char*>& comments();
// What an uploader answers under a comment.
const std::vector<const char*>& replies();
// The snatch-treasure issues drawn so far, oldest first.
const std::vector<Prize>& prizes();

}  // namespace CatalogueContent
