/*
 * Builds the list of suggested people: recommendUserList filters the catalogue's people, cuts out
 * the requested page and only then gathers videos and tags for those on it. tagsOf collects the
 * tag texts and tagColour gives each its colour from position and text, so the same tags look the
 * same in every reply.
 */
#include "SuggestedUserReplies.h"

#include <algorithm>
#include <vector>

#include "DevServerReplies.h"
#include "ReplyParameters.h"

namespace SuggestedUserReplies {

namespace {

Json tagsOf(const Catalogue& catalogue, const std::vector<const CatalogueVideo*>& videos) {
    std::vector<std::string> texts;
    auto add = [&texts](const std::string& text) {
        // Skips empty and repeated texts and stops at three: labels a, b, a, c, d leave a, b, c.
        if (!text.empty() && texts.size() < kMostTags && std::find(texts.begin(), texts.end(), text) == texts.end())
            texts.push_back(text);
    };
    for (const CatalogueVideo* video : videos)
        for (const CatalogueLabel& label : video->labels) add(label.text);
    // Category names step in only when no label gave a text; a single label is enough to keep them
    // out.
    if (texts.empty())
        for (const CatalogueVideo* video : videos)
            if (const CatalogueCategory* category = catalogue.category(video->category)) add(category->name);
    Json tags = Json::array();
    for (std::size_t i = 0; i < texts.size(); ++i)
        tags.push_back({{"label", texts[i]}, {"color", tagColour(texts[i], i)}});
    return tags;
}

}  // namespace

uint32_t tagColour(const std::string& text, std::size_t position) {
    if (position == 0) return kTagColours[0];
    // FNV-1a: stable across runs and builds, unlike std::hash.
    uint32_t hash = 2166136261u;
    for (unsigned char byte : text) hash = (hash ^ byte) * 16777619u;
    // The remainder by 5 is 0 to 4, and adding 1 skips the accent red at index 0. A hash of 12
    // gives 2, so index 3, 0x2DC100.
    return kTagColours[1 + hash % (std::size(kTagColours) - 1)];
}

Json recommendUserList(const ReplyContext& context) {
    std::vector<const CataloguePerson*> suggested;
    // Filtering comes before paging, so "from" counts suggested people and not all people;
    // following someone between two pages moves the later ones up.
    for (const CataloguePerson& person : context.catalogue.people())
        if (person.uid != context.viewer && !context.catalogue.follows(context.viewer, person.uid))
            suggested.push_back(&person);

    const CatalogueJson json = context.json();
    Json people = Json::array();
    for (const CataloguePerson* person : ReplyParameters::slice(suggested, ReplyParameters::page(context.parameters))) {
        std::vector<const CatalogueVideo*> videos = context.catalogue.videosOf(person->uid, context.viewer);
        // Cut before both uses below, so the tags come from the same videos that are shown.
        if (videos.size() > kVideosPerPerson) videos.resize(kVideosPerPerson);
        Json entry = json.person(*person);
        entry["videoList"] = json.videos(videos);
        entry["labelList"] = tagsOf(context.catalogue, videos);
        people.push_back(std::move(entry));
    }
    return DevServerReplies::success(people);
}

void registerReplies(ReplyTable& table) { table.add("GetRecommendUserList", recommendUserList); }

}  // namespace SuggestedUserReplies
