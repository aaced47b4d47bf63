/*
 * Issues tickets: a first page gets 1, the next page after it also 1, and another first page gets
 * 2, which makes both stale.
 */
#include "UI/Home/Rows/ZUVPageRequests.h"

ZUVPageRequests::Ticket ZUVPageRequests::sent(bool firstPage) {
    if (firstPage) ++rows_;
    return rows_;
}
