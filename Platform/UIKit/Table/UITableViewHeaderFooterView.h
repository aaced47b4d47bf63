#pragma once
// A section header or footer that tables reuse by identifier: a content
// view for subclasses and a text label for a section title.
#include <memory>
#include <string>

#include "UILabel.h"
#include "UIView.h"

class UITableViewHeaderFooterView : public UIView {
public:
    static std::shared_ptr<UITableViewHeaderFooterView> create(const std::string& reuseIdentifier = {});
    bool init() override { return initWithReuseIdentifier({}); }
    virtual bool initWithReuseIdentifier(const std::string& reuseIdentifier);

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    const UIViewPtr& contentView() const { return contentView_; }
    std::shared_ptr<UILabel> textLabel();
    UIViewPtr backgroundView() const { return backgroundView_; }
    void setBackgroundView(const UIViewPtr& view);

    virtual void prepareForReuse() {}
    void layoutSubviews() override;

private:
    std::string reuseIdentifier_;
    UIViewPtr contentView_;
    UIViewPtr backgroundView_;
    std::shared_ptr<UILabel> textLabel_;
};
