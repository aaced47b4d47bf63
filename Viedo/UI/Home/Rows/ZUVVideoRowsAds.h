#pragma once
// Placing a page reply's feed ads among its videos for the row lists. The
// mixing reads only the reply, so it runs on the global queue; the rows
// come back on the main queue, where the lists change.
#include <cstdint>
#include <functional>
#include <memory>

#include "DataCenter/Network/ZUVResult.h"
#include "Value.h"

namespace ZUVVideoRowsAds {

// `done` gets the videos with the reply's ads of `area` after the videos
// they name, and whether the reply held any video.
void mixAdsOffMain(std::shared_ptr<ZUVResult> result, Value::List videos, uint64_t area,
                   std::function<void(Value::List rows, bool replyHadVideos)> done);

// mixAdsOffMain for a paged list: the reply's videos ("data" of another
// shape counts as none) go with its ads to `install` of `page`, while the
// page is still there, with the page's own firstPage and ticket.
template <class Page, class Ticket>
void mixAdsIntoPage(const std::shared_ptr<ZUVResult>& result, uint64_t area, const std::weak_ptr<Page>& page,
                    void (Page::*install)(Value::List rows, bool firstPage, bool replyHadVideos, Ticket ticket),
                    bool firstPage, Ticket ticket) {
    Value::List videos = result->data.isList() ? result->data.list() : Value::List{};
    mixAdsOffMain(result, std::move(videos), area,
                  [page, install, firstPage, ticket](Value::List rows, bool replyHadVideos) {
                      if (auto held = page.lock())
                          ((*held).*install)(std::move(rows), firstPage, replyHadVideos, ticket);
                  });
}

}  // namespace ZUVVideoRowsAds
