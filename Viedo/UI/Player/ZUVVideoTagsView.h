#pragma once
// The tag chips under a video's description. The chips themselves come with
// the tag lists; for now the view keeps the labels it is given.
#include <memory>
#include <vector>

#include "DataCenter/Model/ZUVVideoLabel.h"
#include "UIView.h"

class ZUVVideoTagsView : public UIView {
public:
    static std::shared_ptr<ZUVVideoTagsView> create() { return createObject<ZUVVideoTagsView>(); }

    void setLabels(std::vector<std::shared_ptr<ZUVVideoLabel>> labels) { labels_ = std::move(labels); }
    const std::vector<std::shared_ptr<ZUVVideoLabel>>& labels() const { return labels_; }

private:
    std::vector<std::shared_ptr<ZUVVideoLabel>> labels_;
};
