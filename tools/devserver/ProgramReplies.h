#pragma once
// The programmes a we-media account publishes into ("GetAllProgramsInfo"):
// the catalogue's topics, each as "programid", "name" and its picture as
// "head". A published video names one as "programid".
#include "ReplyTable.h"

namespace ProgramReplies {

Json allProgramsInfo(const ReplyContext& context);

void registerReplies(ReplyTable& table);

}  // namespace ProgramReplies
