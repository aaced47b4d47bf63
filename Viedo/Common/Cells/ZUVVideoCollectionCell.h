#pragma once
// The cell of every two-column video grid: the cover, the uploader's round
// avatar over the cover's lower edge, the nickname and play count in a row
// under the cover, and one or two lines of description.
//
// It also owns the grid's height rule. The cover, description and cell
// heights and the description's display text are computed once per video
// and kept on the record itself (a height counts as not yet computed while
// it is 5 or less, the cell's while 10 or less), so a grid's item-size
// callback stays cheap on every later pass. The values keep the flags of
// the first computation.
#include <functional>
#include <memory>
#include <string>

#include "Common/Base/ZUVBaseCollectionCell.h"
#include "Common/Cells/ZUVVideoCardViews.h"
#include "NSAttributedString.h"
#include "UIImageView.h"
#include "UILabel.h"

class ZUVViedoInfo;

class ZUVVideoCollectionCell : public ZUVBaseCollectionCell {
public:
    using PersonClickBlock = std::function<void(const std::shared_ptr<ZUVViedoInfo>& item)>;

    // Rows and margins of the cell, in points.
    static constexpr double kNicknameRowHeight = 20;
    static constexpr double kDescriptionGap = 8;
    static constexpr double kBottomMargin = 10;
    // The description without measuring (one line).
    static constexpr double kFixedDescriptionHeight = 14;

    static std::shared_ptr<ZUVVideoCollectionCell> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    // Shows a video; anything but a video record (or null) leaves the cell
    // as it was. Set the two flags first.
    void setItem(const NSObjectPtr& item);
    const std::shared_ptr<ZUVViedoInfo>& item() const { return item_; }

    // The column width of the two-column grid on the main screen.
    static double columnWidth();
    // A caption as the grid shows it: emoji escapes decoded, white space
    // and line breaks trimmed at both ends.
    static std::string displayText(const std::string& text);
    // The height of a caption of at most two lines across a column (2
    // points between the lines, half a point to spare).
    static double twoLineDescriptionHeight(const std::string& text);
    // The height of that caption `width` wide by the font's line height:
    // one line, or two with their spacing and a point to spare (the
    // square-cover cells).
    static double twoLineDescriptionHeightAt(const std::string& text, double width);
    // The caption's text as a two-line cell shows it (12 points, lines 2
    // points apart, cut at the end).
    static NSAttributedStringPtr twoLineDescriptionText(const std::string& text);
    // A grid card's height: the picture, the name row, the gap, the
    // caption and the bottom margin.
    static double cardHeight(double pictureHeight, double descriptionHeight);
    // Cached heights at or below these are not computed yet.
    static constexpr double kUncachedPartHeight = 5;
    static constexpr double kUncachedCellHeight = 10;
    // Computes and keeps on the record what is not yet there: the
    // description's display text, its height and the cover height.
    static void configItem(const std::shared_ptr<ZUVViedoInfo>& item, bool isCalculationHeight, bool showDescOP);
    // The cell's height for the record (0 for none), computed once.
    static double heightCellForItem(const std::shared_ptr<ZUVViedoInfo>& item, bool isCalculationHeight,
                                    bool showDescOP);

    void prepareForReuse() override;
    void setSelected(bool selected) override;
    void updateCheckImage();
    // The avatar or nickname was tapped.
    void clickViedoPerson();

    // The video's title (else its description) instead of its description.
    bool showDescOP = false;
    // Cover by the video's shape and up to two lines of description, instead
    // of a square cover and one line.
    bool isCalculationHeight = false;
    PersonClickBlock blockPersonDidClick;

    const std::shared_ptr<UIImageView>& imageView() const { return card_.grid.picture; }
    const std::shared_ptr<UIImageView>& imageViewIcon() const { return card_.grid.avatar; }
    const std::shared_ptr<UIImageView>& imageViewVip() const { return card_.vip; }
    const std::shared_ptr<UIImageView>& imageViewPivraBi() const { return card_.pivraBi; }
    const std::shared_ptr<UIImageView>& selectImageView() const { return card_.select; }
    const std::shared_ptr<UILabel>& labelTitle() const { return card_.title; }
    const std::shared_ptr<UIImageView>& imageViewPlay() const { return card_.play; }
    const std::shared_ptr<UILabel>& labelNumberPlay() const { return card_.numberPlay; }
    const std::shared_ptr<UILabel>& labelDesc() const { return card_.desc; }

    void layoutSubviews() override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    std::shared_ptr<ZUVViedoInfo> item_;
    ZUVVideoCardViews card_;

    void buildViews();
    void personTapped(const NSObjectPtr& sender);
    // The cover's height now: the record's, or the square before a record.
    double coverHeight() const;
};
