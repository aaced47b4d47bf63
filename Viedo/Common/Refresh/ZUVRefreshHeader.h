#pragma once
// The lists' standard refresh header (54 pt): while the list is pulled,
// three small chevrons grow one after the other from the bottom up; while
// it refreshes, a spinner turns in their place.
#include <memory>

#include "RefreshHeader.h"
#include "UIImageView.h"

class ZUVRefreshHeader : public RefreshHeader {
public:
    static std::shared_ptr<ZUVRefreshHeader> create() { return createObject<ZUVRefreshHeader>(); }

    // Each made on first read when empty: zero frame, its image set.
    // Emptying a chevron leaves the placed one where it was; a view made
    // by a later read is never placed in the header.
    std::shared_ptr<UIImageView> imageViewLoad();  // "refresh_load", the spinner
    std::shared_ptr<UIImageView> imageViewTop();   // "refresh_direction"
    std::shared_ptr<UIImageView> imageViewMiddle();
    std::shared_ptr<UIImageView> imageViewBottom();
    void setImageViewLoad(std::shared_ptr<UIImageView> view) { imageViewLoad_ = std::move(view); }
    void setImageViewTop(std::shared_ptr<UIImageView> view) { imageViewTop_ = std::move(view); }
    void setImageViewMiddle(std::shared_ptr<UIImageView> view) { imageViewMiddle_ = std::move(view); }
    void setImageViewBottom(std::shared_ptr<UIImageView> view) { imageViewBottom_ = std::move(view); }

    // The rectangle of that size centred horizontally in the header, its top at `topY`.
    CGRect frameSize(double width, double height, double topY) const;

    void startAnimation();
    void endAnimation();

    // A change to the state it already has is ignored entirely.
    void setState(RefreshState state) override;
    void setPullingPercent(double percent) override;

protected:
    // Where the chevrons sit and when they grow: their row is centred at
    // rowFactor x height; the bottom one grows from pull fraction `start`
    // over `step`, then the middle one, then the top one; all are full
    // from a fraction of 1.
    struct ChevronSteps {
        double rowFactor;
        double start;
        double step;
    };
    virtual ChevronSteps chevronSteps() const { return {0.5, 0.4, 0.2}; }
    // Views besides the chevrons that show while idle and hide while refreshing.
    virtual void setIdleLooksAlpha(double alpha) { (void)alpha; }

    void prepare() override;
    void placeSubviews() override;

private:
    std::shared_ptr<UIImageView> imageViewLoad_;
    std::shared_ptr<UIImageView> imageViewTop_;
    std::shared_ptr<UIImageView> imageViewMiddle_;
    std::shared_ptr<UIImageView> imageViewBottom_;

    void placeChevrons();
};
