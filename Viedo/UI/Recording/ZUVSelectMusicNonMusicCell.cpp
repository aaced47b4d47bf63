/*
 * Builds the row's tick, title and bottom line once, places them by hand on each layout pass and
 * recolours them in setMusic. buildUI is virtual and runs from initWithStyle, so a derived row can
 * add its own views there after calling this one.
 */
#include "UI/Recording/ZUVSelectMusicNonMusicCell.h"

#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIFont.h"
#include "UIImage.h"

bool ZUVSelectMusicNonMusicCell::initWithStyle(UITableViewCellStyle style, const std::string& reuseIdentifier) {
    if (!UITableViewCell::initWithStyle(style, reuseIdentifier)) return false;
    buildUI();
    return true;
}

void ZUVSelectMusicNonMusicCell::buildUI() {
    // The system highlight is off because setMusic marks the choice itself, by title colour and
    // tick.
    selectionStyle = UITableViewCellSelectionStyleNone;
    const auto& content = contentView();
    content->setBackgroundColor(UIColor_Extend::colorWithHexString("242424"));

    auto icon = UIImageView::create();
    icon->setImage(UIImage::imageNamed("multiSelecteOff"));
    content->addSubview(icon);
    iconView_ = icon;

    auto title = UILabel::create();
    title->setFont(UIFont::systemFontOfSize(15));
    title->setTextColor(UIColor_Extend::colorWithHexString("ffffff"));
    title->setText(ZUVMusicEntity::kNonMusicName);
    content->addSubview(title);
    musicTitle_ = title;

    auto bottom = UIView::create();
    bottom->setBackgroundColor(UIColor_Extend::colorWithHexString("1c1c1c"));
    content->addSubview(bottom);
    line_ = bottom;
}

void ZUVSelectMusicNonMusicCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    if (auto icon = iconView()) icon->setFrame(CGRectMake(kIconLeft, (size.height - kIconSide) / 2, kIconSide, kIconSide));
    // The title gets what is left between the two margins: 320 - 50 - 55 = 215. Before the cell
    // has a size the sum is negative, and max turns it into 0.
    if (auto title = musicTitle())
        title->setFrame(CGRectMake(kTitleLeft, (size.height - 15) / 2, std::max(0.0, size.width - kTitleLeft - kTitleRightSpace), 15));
    if (auto bottom = line()) bottom->setFrame(CGRectMake(kTitleLeft, size.height - 0.5, std::max(0.0, size.width - kTitleLeft), 0.5));
}

// Sets text, colour and tick on every call, chosen or not, since a reused row still shows its last
// song. Null gives an empty title without a tick.
void ZUVSelectMusicNonMusicCell::setMusic(const ZUVMusicEntityPtr& music) {
    music_ = music;
    const bool selected = music && music->musicSelected;
    if (auto title = musicTitle()) {
        title->setText(music ? music->name : std::string());
        title->setTextColor(UIColor_Extend::colorWithHexString(selected ? "e6453c" : "ffffff"));
    }
    if (auto icon = iconView()) icon->setHidden(!selected);
}
