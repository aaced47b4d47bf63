#pragma once
// A person's coloured tags in one row, each a small white-on-colour label,
// 5 points apart. Whatever lies beyond the view's width is clipped, so a
// person with thousands of tags shows only what fits.
#include <memory>
#include <vector>

#include "UIView.h"

class ZUVLabelTagInfo;

class ZUVTagsView : public UIView {
public:
    static constexpr double kGap = 5;
    static constexpr double kFontSize = 10;
    static constexpr double kTextPadding = 4;
    static constexpr double kCornerRadius = 2.5;

    static std::shared_ptr<ZUVTagsView> create(CGRect frame = CGRectZero) {
        return createObject<ZUVTagsView>([&](ZUVTagsView& view) { return view.initWithFrame(frame); });
    }
    bool initWithFrame(CGRect frame) override;

    // Replaces the labels with one per tag whose text is not blank and
    // answers the width they take (0 for none). The gap before a tag counts
    // by its place in the list, so a skipped first tag still leaves one.
    double configWidthFromItems(const std::vector<std::shared_ptr<ZUVLabelTagInfo>>& items);

    void layoutSubviews() override;

private:
    // Labels past this running x are not made: they could never be seen.
    static constexpr double kWidestRow = 4096;
};
