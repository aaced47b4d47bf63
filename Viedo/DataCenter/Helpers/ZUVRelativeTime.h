#pragma once
// The relative time of a server time (seconds since 1970) against the
// device clock on the local calendar, as notices and charge records show
// it: "刚刚", "%d分钟前", "%d小时前" today, "昨天 HH:mm", "MM-dd HH:mm" this
// year, else "yyyy-MM-dd HH:mm". The year test comes first, so yesterday in
// last year shows the full date. A time that is no number shows 1970's
// first day; one beyond the calendar's ends the nearer end.
#include <string>

namespace ZUVRelativeTime {

std::string textSince1970(double seconds);

}  // namespace ZUVRelativeTime
