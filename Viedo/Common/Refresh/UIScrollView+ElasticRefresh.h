#pragma once
// Gives a scroll view the elastic pull shape and ends its refresh.
#include <functional>
#include <memory>

#include "Common/Refresh/PMElasticView.h"
#include "UIScrollView.h"

namespace UIScrollView_ElasticRefresh {

// Makes the elastic view for this scroll view with `block`, keeps it and adds it as a subview.
void pm_RefreshHeaderWithBlock(const std::shared_ptr<UIScrollView>& scrollView, std::function<void()> block);
void endRefresh(UIScrollView& scrollView);
std::shared_ptr<PMElasticView> elasticView(const UIScrollView& scrollView);
void setElasticView(UIScrollView& scrollView, const std::shared_ptr<PMElasticView>& view);

}  // namespace UIScrollView_ElasticRefresh
