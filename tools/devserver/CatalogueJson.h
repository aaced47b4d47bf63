#pragma once
// Catalogue records as the replies carry them, seen by one viewer (whose
// likes, favourites and follows set the flags): the video, person, comment,
// category, topic, carousel and rank-list dictionaries the client's models
// read. Routes build their replies from these and add only what is their
// own (paging, the keys around the lists).
#include <cstdint>
#include <vector>

#include "Catalogue.h"
#include "Json.h"
#include "MediaLinks.h"

class CatalogueJson {
public:
    // `viewer`: the signed-in account asking, 0 for a visitor.
    CatalogueJson(const Catalogue& catalogue, const MediaLinks& links, int64_t viewer)
        : catalogue_(catalogue), links_(links), viewer_(viewer) {}

    Json video(const CatalogueVideo& video) const;
    Json videos(const std::vector<const CatalogueVideo*>& videos) const;
    Json person(const CataloguePerson& person) const;
    Json comment(const CatalogueComment& comment) const;
    // Without "vinfoList"; a route adds the videos it shows.
    Json category(const CatalogueCategory& category) const;
    // With its first `videoCount` videos as "vinfoList".
    Json topic(const CatalogueTopic& topic, std::size_t videoCount) const;
    // Carousel items: a video (type 2) or a topic (type 1).
    Json rollItem(const CatalogueVideo& video) const;
    Json rollItem(const CatalogueTopic& topic) const;
    Json rankList(const CatalogueRankList& list) const;

    // A person's or an account's picture: its own, else the drawn avatar
    // the server serves for it.
    std::string head(int64_t uid) const;
    // The background of a person's centre: the one they set, else one of
    // the photographs the build drew, by uid.
    std::string backImage(const CataloguePerson& person) const;
    // A topic's picture: the cover of its first video.
    std::string topicPicture(const CatalogueTopic& topic) const;
    // A category's picture: the emblem the build drew for its place in the
    // catalogue.
    std::string categoryPicture(const CatalogueCategory& category) const;

private:
    const Catalogue& catalogue_;
    const MediaLinks& links_;
    int64_t viewer_;
};
