/*
 * Turns each catalogue topic into a programme entry, in the catalogue's order and without paging.
 */
#include "ProgramReplies.h"

#include "DevServerReplies.h"

namespace ProgramReplies {

Json allProgramsInfo(const ReplyContext& context) {
    CatalogueJson json = context.json();
    Json programmes = Json::array();
    for (const auto& topic : context.catalogue.topics()) {
        // The topic is rendered in full just to take its "imgUrl", so a programme shows the same
        // picture address as the topic's own record.
        const Json shown = json.topic(topic, 0);
        programmes.push_back({{"programid", topic.tid}, {"name", topic.name}, {"head", shown.value("imgUrl", "")}});
    }
    return DevServerReplies::success(std::move(programmes));
}

void registerReplies(ReplyTable& table) { table.add("GetAllProgramsInfo", allProgramsInfo); }

}  // namespace ProgramReplies
