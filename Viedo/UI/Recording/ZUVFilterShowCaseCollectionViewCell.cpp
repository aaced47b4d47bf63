/*
 * Builds the cell's views once in initWithFrame and afterwards only changes their content. The
 * view tree owns the views and the cell keeps weak references, so each setter stores its value
 * first and then passes it on if the view is still there. The selected background lies behind the
 * content, so its red shows just in the narrow margin left around the picture and looks like a
 * frame.
 */
#include "UI/Recording/ZUVFilterShowCaseCollectionViewCell.h"

#include "ConstraintMaker.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIFont.h"

bool ZUVFilterShowCaseCollectionViewCell::initWithFrame(CGRect frame) {
    if (!UICollectionViewCell::initWithFrame(frame)) return false;
    const UIViewPtr content = contentView();

    auto image = UIImageView::create();
    image->setContentMode(UIViewContentModeScaleToFill);
    image->setClipsToBounds(true);
    content->addSubview(image);
    image->mas_makeConstraints([&](ConstraintMaker& make) {
        // This 2-point margin is the width of the selection frame; with no inset the picture would
        // cover the red completely.
        make.edges.equalTo(content).insets(UIEdgeInsetsMake(2, 2, 2, 2));
    });
    imageView_ = image;

    auto title = UILabel::create();
    title->setFont(UIFont::systemFontOfSize(11));
    title->setTextColor(UIColor::whiteColor());
    title->setTextAlignment(NSTextAlignmentCenter);
    title->setBackgroundColor(UIColor::colorWithPatternImage(UIImage::imageNamed("filterShowcaseMask")));
    content->addSubview(title);
    // The title uses the same margin, so it stays inside the frame: in a cell 60 wide and 80 high
    // it spans x 2 to 58 and y 58 to 78.
    title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(content).offset(2);
        make.right.equalTo(content).offset(-2);
        make.bottom.equalTo(content).offset(-2);
        make.height.equalTo(20);
    });
    titleLabel_ = title;

    auto selected = UIView::create();
    selected->setBackgroundColor(UIColor_Extend::colorWithHexString("e6453c"));
    setSelectedBackgroundView(selected);
    return true;
}

void ZUVFilterShowCaseCollectionViewCell::setFilterName(const std::string& name) {
    filterName_ = name;
    if (auto title = titleLabel()) title->setText(name);
}

void ZUVFilterShowCaseCollectionViewCell::setFilterCaseImage(const UIImagePtr& image) {
    filterCaseImage_ = image;
    if (auto view = imageView()) view->setImage(image);
}
