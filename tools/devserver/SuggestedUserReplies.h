#pragma once
// The follow tab's suggested people ("GetRecommendUserList"): the
// catalogue's people the viewer does not follow yet (never the viewer),
// in the catalogue's order, paged by "from" and "cnt". Each comes with
// their ten newest videos and one to three coloured tags taken from the
// labels of those videos (their category's name when none has a label).
// A person's first tag is on the accent red; the others take a colour that
// follows from their text.
#include <cstdint>
#include <string>

#include "ReplyTable.h"

namespace SuggestedUserReplies {

inline constexpr std::size_t kVideosPerPerson = 10;
inline constexpr std::size_t kMostTags = 3;
// The tag colours, 24-bit RGB; the first is the app's accent red.
inline constexpr uint32_t kTagColours[] = {15091004, 0x4A90E2, 0xF5A623, 0x2DC100, 0x9B59B6, 0x12B7F5};

// The colour of the tag at `position` (from 0) of a person's tags.
uint32_t tagColour(const std::string& text, std::size_t position);

Json recommendUserList(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace SuggestedUserReplies
