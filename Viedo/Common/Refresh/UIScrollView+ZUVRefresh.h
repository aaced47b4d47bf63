#pragma once
// The one way lists attach, start, stop and take off their refresh header
// and load-more footer. Target and action are what the header or footer
// sends when refreshing starts (the target is held weakly). Every
// operation on an empty slot does nothing.
#include <memory>
#include <optional>
#include <string>

#include "Common/Refresh/ZUVRefreshAutoFooter.h"
#include "Common/Refresh/ZUVRefreshGifHeader.h"
#include "Common/Refresh/ZUVRefreshHeader.h"
#include "UIScrollView.h"

namespace UIScrollView_ZUVRefresh {

// The chevron header.
std::shared_ptr<ZUVRefreshHeader> configRefreshHeaderTarget(UIScrollView& scrollView, const NSObjectPtr& target,
                                                            const std::string& selector);
// The 60-pt header with "下拉换一批".
void configRefreshStateHeaderTarget(UIScrollView& scrollView, const NSObjectPtr& target, const std::string& selector);
// A header that shows only the "myCenterRefresh" spinner while refreshing, no chevrons.
void configHeaderRefreshTarget(UIScrollView& scrollView, const NSObjectPtr& target, const std::string& selector);
// The frame-animation header with the "load_pull_NN" and "load_refresh_NN" frames that exist (NN 00...23).
std::shared_ptr<ZUVRefreshGifHeader> configRefreshGifHeaderTarget(UIScrollView& scrollView,
                                                                  const NSObjectPtr& target,
                                                                  const std::string& selector);
// The same, with `title` in its result label.
std::shared_ptr<ZUVRefreshGifHeader> configRefreshGifHeaderTargetTitle(UIScrollView& scrollView,
                                                                       const NSObjectPtr& target,
                                                                       const std::string& selector,
                                                                       const std::string& title);
// Starts reading the frame-animation header's frames off the main thread (the home feed
// makes one as soon as it shows); the header then takes them as read.
void preloadRefreshGifFrames();

// The automatic footer.
std::shared_ptr<ZUVRefreshAutoFooter> configRefreshFootTarget(UIScrollView& scrollView, const NSObjectPtr& target,
                                                              const std::string& selector);
// The same, with its own no-more-data text unless `text` is null-like.
void configRefreshFootTargetText(UIScrollView& scrollView, const NSObjectPtr& target,
                                 const std::optional<std::string>& text, const std::string& selector);
// The automatic footer for lists on a dark background.
std::shared_ptr<ZUVRefreshAutoFooter> configFooterRefreshTarget(UIScrollView& scrollView, const NSObjectPtr& target,
                                                                const std::string& selector);
// The footer that shows only when pulled up past the end.
void configRefreshNormalFootTarget(UIScrollView& scrollView, const NSObjectPtr& target, const std::string& selector);

void beginHeaderRefresh(UIScrollView& scrollView);
void stopRefreshHeader(UIScrollView& scrollView);
// Back to idle, ready for the next page.
void stopRefreshFooter(UIScrollView& scrollView);
// Shows that there is nothing more and loads no more.
void stopRefreshFooterNoData(UIScrollView& scrollView);
// Ready to load again (page one was reloaded).
void stopRefreshFooterResetNoData(UIScrollView& scrollView);
void removeHeaderRefresh(UIScrollView& scrollView);
void removeFooterRefresh(UIScrollView& scrollView);

}  // namespace UIScrollView_ZUVRefresh
