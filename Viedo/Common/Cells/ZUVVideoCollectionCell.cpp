#include "Common/Cells/ZUVVideoCollectionCell.h"

#include "Common/Cells/ZUVGridCardViews.h"
#include "Common/Helpers/UIImageView+RetryLoad.h"
#include "ConstraintMaker.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSNull+m.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/NSURL+Encode.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "DataCenter/Model/ZUVViedoInfo.h"
#include "NSMutableAttributedString.h"
#include "NSParagraphStyle.h"
#include "NSString+Trimming.h"
#include "TextAttributes.h"
#include "UIScreen.h"
#include "UITapGestureRecognizer.h"

namespace {
// Two columns and three gaps of 6 points across the screen.
constexpr double kGridMargins = 18;
constexpr double kDescriptionFontSize = 12;
constexpr double kDescriptionLineSpacing = 2;
}  // namespace

std::shared_ptr<ZUVVideoCollectionCell> ZUVVideoCollectionCell::create(CGRect frame) {
    return createObject<ZUVVideoCollectionCell>([&](ZUVVideoCollectionCell& cell) { return cell.initWithFrame(frame); });
}

bool ZUVVideoCollectionCell::initWithFrame(CGRect frame) {
    if (!ZUVBaseCollectionCell::initWithFrame(frame)) return false;
    buildViews();
    return true;
}

bool ZUVVideoCollectionCell::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVVideoCollectionCell> actions{
        {"clickViedoPerson", &ZUVVideoCollectionCell::personTapped}};
    return actions.find(this, name, handler) || ZUVBaseCollectionCell::lookupAction(name, handler);
}

double ZUVVideoCollectionCell::columnWidth() {
    return (UIScreen::mainScreen()->bounds().size.width - kGridMargins) / 2;
}

std::string ZUVVideoCollectionCell::displayText(const std::string& text) {
    return NSString_Trimming::stringByTrimmingWhitespaceAndNewlines(NSString_Extension::decoderEmoji(text));
}

double ZUVVideoCollectionCell::twoLineDescriptionHeight(const std::string& text) {
    auto font = MakeSystemFont(kDescriptionFontSize);
    double line = NSString_Extension::sizeWithFont(text, font).height;
    double wrapped = NSString_Extension::sizeWithFont(text, font, columnWidth() - 20).height;
    return (wrapped > line ? 2 * line + kDescriptionLineSpacing : line) + 0.5;
}

NSAttributedStringPtr ZUVVideoCollectionCell::twoLineDescriptionText(const std::string& text) {
    auto paragraph = NSMutableParagraphStyle::create();
    paragraph->lineSpacing = kDescriptionLineSpacing;
    paragraph->lineBreakMode = NSLineBreakByTruncatingTail;
    return NSMutableAttributedString::create(text, {{NSFontAttributeName, Value(MakeSystemFont(kDescriptionFontSize))},
                                                    {NSParagraphStyleAttributeName, Value(paragraph)}});
}

double ZUVVideoCollectionCell::cardHeight(double pictureHeight, double descriptionHeight) {
    return pictureHeight + kNicknameRowHeight + kDescriptionGap + descriptionHeight + kBottomMargin;
}

void ZUVVideoCollectionCell::buildViews() {
    setBackgroundColor(UIColor::clearColor());
    auto self = shared_from_this();
    auto grey = UIColor_Extend::colorWithRGBHex(0x999999);

    auto parts = ZUVGridCardViews::addTo(contentView(), columnWidth());
    container_ = parts.card;
    imageView_ = parts.picture;
    imageViewIcon_ = parts.avatar;
    imageViewIcon_->setUserInteractionEnabled(true);
    imageViewIcon_->addGestureRecognizer(UITapGestureRecognizer::create(self, "clickViedoPerson"));

    imageViewPivraBi_ = UIImageView::create();
    imageViewPivraBi_->setImage(UIImage::imageNamed("icon_pivrabi"));
    imageViewPivraBi_->setContentMode(UIViewContentModeScaleAspectFill);
    imageViewPivraBi_->setHidden(true);
    container_->addSubview(imageViewPivraBi_);
    imageViewPivraBi_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(container_).offset(2.5);
        make.top.equalTo(container_).offset(2.5);
        make.size.equalTo(CGSizeMake(20, 20));
    });

    imageViewVip_ = UIImageView::create();
    imageViewVip_->setImage(UIImage::imageNamed("user_vip"));
    imageViewVip_->setHidden(true);
    container_->addSubview(imageViewVip_);
    imageViewVip_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(imageViewIcon_->mas_right());
        make.bottom.equalTo(imageViewIcon_->mas_bottom());
        make.size.equalTo(CGSizeMake(12, 12));
    });

    // The row under the cover is placed by frames in layoutSubviews.
    labelNumberPlay_ = UILabel::create();
    labelNumberPlay_->setFont(MakeSystemFont(11));
    labelNumberPlay_->setTextColor(grey);
    container_->addSubview(labelNumberPlay_);

    imageViewPlay_ = UIImageView::create();
    imageViewPlay_->setImage(UIImage::imageNamed("icon_playnumber"));
    imageViewPlay_->setContentMode(UIViewContentModeCenter);
    container_->addSubview(imageViewPlay_);

    labelTitle_ = UILabel::create();
    labelTitle_->setFont(MakeSystemFont(11));
    labelTitle_->setTextColor(grey);
    labelTitle_->setUserInteractionEnabled(true);
    labelTitle_->addGestureRecognizer(UITapGestureRecognizer::create(self, "clickViedoPerson"));
    container_->addSubview(labelTitle_);

    labelDesc_ = UILabel::create();
    labelDesc_->setFont(MakeSystemFont(kDescriptionFontSize));
    labelDesc_->setTextColor(UIColor_Extend::colorWithRGBHex(0x333333));
    labelDesc_->setLineBreakMode(NSLineBreakByTruncatingTail);
    container_->addSubview(labelDesc_);
    labelDesc_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(container_).offset(10);
        make.right.equalTo(container_).offset(-10);
        make.top.equalTo(imageViewIcon_->mas_bottom()).offset(kDescriptionGap);
    });

    selectImageView_ = UIImageView::create();
    selectImageView_->setImage(UIImage::imageNamed("unSelect_image"));
    selectImageView_->setHidden(true);
    container_->addSubview(selectImageView_);
    selectImageView_->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(container_).offset(10);
        make.top.equalTo(container_).offset(10);
        make.size.equalTo(CGSizeMake(20, 20));
    });
}

double ZUVVideoCollectionCell::coverHeight() const {
    return item_ ? item_->heightRealForImage : columnWidth();
}

void ZUVVideoCollectionCell::layoutSubviews() {
    ZUVBaseCollectionCell::layoutSubviews();
    double top = coverHeight();
    double width = bounds().size.width;
    double countWidth = labelNumberPlay_->sizeThatFits(CGSizeMake(1000, kNicknameRowHeight)).width;
    labelNumberPlay_->setFrame(CGRectMake(width - 5 - countWidth, top, countWidth, kNicknameRowHeight));
    double iconX = labelNumberPlay_->frame().origin.x - 3 - 7;
    imageViewPlay_->setFrame(CGRectMake(iconX, top, 7, kNicknameRowHeight));
    double nicknameX = 40;
    labelTitle_->setFrame(CGRectMake(nicknameX, top, iconX - 3 - nicknameX, kNicknameRowHeight));
}

void ZUVVideoCollectionCell::setItem(const NSObjectPtr& object) {
    auto item = std::dynamic_pointer_cast<ZUVViedoInfo>(object);
    if (!item) return;
    item_ = item;

    // Avatars change under the same address: the loader asks the server
    // again when its cache rules say so.
    UIImageView_RetryLoad::loadImageWithURL_Retry(imageViewIcon_, NSURL_Encode::URLWithEncodeString(item->userHead),
                                                  UIImage::imageNamed("placeholder_person"),
                                                  ImageLoaderOptionRefreshCached);
    imageViewVip_->setHidden(!item->vipFlag);
    // Shown for a video still to be paid and for one already bought.
    imageViewPivraBi_->setHidden(item->price == 0);
    labelNumberPlay_->setText(ZUVCommonDefine::stringForPlayCountSimple(item->playCount));
    labelTitle_->setText(item->userNick);

    configItem(item, isCalculationHeight, showDescOP);
    double cover = item->heightRealForImage;
    // The cover is decoded for the place it fills, known before layout.
    UIImageView_RetryLoad::loadImageWithURL_RetryShownAt(imageView_, NSURL_Encode::URLWithEncodeString(item->imgUrl),
                                                         CGSizeMake(columnWidth(), cover),
                                                         UIImage::imageNamed("placeholder_viedo"));
    imageView_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(cover); });

    std::string text = NSNull_m::replaceNull(item->textShowDesc, "");
    if (isCalculationHeight) {
        labelDesc_->setNumberOfLines(0);
        labelDesc_->setAttributedText(twoLineDescriptionText(text));
        double height = item->heightRealForDesc;
        labelDesc_->mas_updateConstraints([&](ConstraintMaker& make) { make.height.equalTo(height); });
    } else {
        labelDesc_->setNumberOfLines(1);
        labelDesc_->setText(text);
    }
    setNeedsLayout();
}

void ZUVVideoCollectionCell::configItem(const std::shared_ptr<ZUVViedoInfo>& item, bool isCalculationHeight,
                                        bool showDescOP) {
    if (!item) return;
    double column = columnWidth();
    if (NSNull_m::isNull(item->textShowDesc)) {
        item->textShowDesc = displayText(
            NSNull_m::replaceNull(showDescOP ? item->showDescriptionOP() : item->showDescription(), ""));
    }
    if (item->heightRealForDesc <= kUncachedPartHeight) {
        if (isCalculationHeight) {
            item->heightRealForDesc = twoLineDescriptionHeight(item->textShowDesc);
        } else {
            item->heightRealForDesc = kFixedDescriptionHeight;
        }
    }
    if (item->heightRealForImage <= kUncachedPartHeight) {
        item->heightRealForImage = isCalculationHeight ? item->calculationHeightWithWidth(column) : column;
    }
}

double ZUVVideoCollectionCell::heightCellForItem(const std::shared_ptr<ZUVViedoInfo>& item, bool isCalculationHeight,
                                                 bool showDescOP) {
    if (!item) return 0;
    configItem(item, isCalculationHeight, showDescOP);
    if (item->heightRealForCell > kUncachedCellHeight) return item->heightRealForCell;
    item->heightRealForCell = cardHeight(item->heightRealForImage, item->heightRealForDesc);
    return item->heightRealForCell;
}

void ZUVVideoCollectionCell::prepareForReuse() {
    ZUVBaseCollectionCell::prepareForReuse();
    updateCheckImage();
}

void ZUVVideoCollectionCell::setSelected(bool selected) {
    ZUVBaseCollectionCell::setSelected(selected);
    updateCheckImage();
}

void ZUVVideoCollectionCell::updateCheckImage() {
    selectImageView_->setImage(UIImage::imageNamed(isSelected() ? "select_image" : "unSelect_image"));
}

void ZUVVideoCollectionCell::personTapped(const NSObjectPtr&) { clickViedoPerson(); }

void ZUVVideoCollectionCell::clickViedoPerson() {
    if (blockPersonDidClick) blockPersonDidClick(item_);
}
