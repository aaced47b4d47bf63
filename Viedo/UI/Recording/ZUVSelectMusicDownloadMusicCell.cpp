/*
 * Adds a download indicator and a length label to the plain row. The base initWithStyle calls the
 * virtual buildUI, so this class needs no init of its own. Each override runs the base version
 * first and then adjusts its result; setMusic picks tick, spinning dot or neither from the song's
 * musicSelected and downloaded flags.
 */
#include "UI/Recording/ZUVSelectMusicDownloadMusicCell.h"

#include <cmath>
#include <cstdio>

#include "AVAsset.h"
#include "CABasicAnimation.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UIFont.h"
#include "UIImage.h"

void ZUVSelectMusicDownloadMusicCell::buildUI() {
    ZUVSelectMusicNonMusicCell::buildUI();
    const auto& content = contentView();
    auto dot = UIImageView::create();
    dot->setImage(UIImage::imageNamed("xuan_zhuan_"));
    dot->setHidden(true);
    content->addSubview(dot);
    dotView_ = dot;

    auto length = UILabel::create();
    length->setTextColor(UIColor_Extend::colorWithHexString("999999"));
    length->setFont(UIFont::systemFontOfSize(15));
    content->addSubview(length);
    timeLength_ = length;
}

void ZUVSelectMusicDownloadMusicCell::layoutSubviews() {
    ZUVSelectMusicNonMusicCell::layoutSubviews();
    const CGSize size = contentView()->bounds().size;
    // The dot has exactly the tick's frame; setMusic never shows both at once.
    if (auto dot = dotView()) dot->setFrame(CGRectMake(kIconLeft, (size.height - kIconSide) / 2, kIconSide, kIconSide));
    // In a row 320 wide and 44 high the label starts at x 266 and y 15.
    if (auto length = timeLength()) length->setFrame(CGRectMake(size.width - 10 - 44, (size.height - 14) / 2, 44, 14));
}

void ZUVSelectMusicDownloadMusicCell::setMusic(const ZUVMusicEntityPtr& music) {
    ZUVSelectMusicNonMusicCell::setMusic(music);
    auto length = timeLength();
    auto dot = dotView();
    auto icon = iconView();
    if (length) length->setText(music ? music->time : std::string());
    const bool selected = music && music->musicSelected;
    const bool downloaded = music && music->downloaded;
    // The base shows the tick for any chosen song; this narrows it to downloaded ones, so it must
    // come after the base call.
    if (icon) icon->setHidden(!(selected && downloaded));
    if (dot) {
        dot->setHidden(!(selected && !downloaded));
        if (selected && !downloaded) {
            startAnimation();
        } else {
            // Rows are reused, so a spin started for an earlier song has to be taken off here.
            dot->layer()->removeAnimationForKey(kLoadingAnimationKey);
        }
    }
    // Without a file the label keeps the song's own time text set above.
    if (!music || !music->fileUrl) return;
    if (auto file = music->appFileUrl(); file && length) length->setText(durationText(*file));
}

void ZUVSelectMusicDownloadMusicCell::startAnimation() {
    auto dot = dotView();
    if (!dot) return;
    auto spin = CABasicAnimation::animationWithKeyPath("transform.rotation.z");
    spin->toValue = CAAnimationValue(M_PI * 2);
    spin->duration = kSpinDuration;
    spin->cumulative = true;
    // 2147483648 turns of 0.8 s last about 54 years, in effect until the animation is removed.
    // Adding it again under the same key replaces the running one.
    spin->repeatCount = 2147483648.0f;
    dot->layer()->addAnimation(spin, kLoadingAnimationKey);
}

std::string ZUVSelectMusicDownloadMusicCell::durationText(const NSURL& file) {
    double seconds = 0;
    if (auto asset = AVAsset::assetWithURL(file)) {
        const double length = CMTimeGetSeconds(asset->duration());
        // An indefinite duration comes out as NaN, and casting that to long is undefined, so such
        // a length counts as 0.
        if (std::isfinite(length) && length > 0) seconds = length;
    }
    // 185.7 s gives 3 minutes and 185 - 180 = 5, so "03:05". Hours are not split off: 3725 s gives
    // "62:05".
    const long minutes = static_cast<long>(seconds / 60);
    const long rest = static_cast<long>(seconds) - minutes * 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", minutes, rest);
    return text;
}
