#include "Common/Refresh/UIScrollView+ElasticRefresh.h"

namespace {
constexpr const char* kElasticViewKey = "UIScrollView_ElasticRefresh.elasticView";
}  // namespace

namespace UIScrollView_ElasticRefresh {

void pm_RefreshHeaderWithBlock(const std::shared_ptr<UIScrollView>& scrollView, std::function<void()> block) {
    if (!scrollView) return;
    auto view = PMElasticView::create(scrollView);
    if (!view) return;
    view->refreshBlock = std::move(block);
    setElasticView(*scrollView, view);
    scrollView->addSubview(view);
}

void endRefresh(UIScrollView& scrollView) {
    if (auto view = elasticView(scrollView)) view->endRefresh();
}

std::shared_ptr<PMElasticView> elasticView(const UIScrollView& scrollView) {
    return scrollView.attachedValue(kElasticViewKey).objectAs<PMElasticView>();
}

void setElasticView(UIScrollView& scrollView, const std::shared_ptr<PMElasticView>& view) {
    scrollView.setAttachedValue(kElasticViewKey, view ? Value(view) : Value());
}

}  // namespace UIScrollView_ElasticRefresh
