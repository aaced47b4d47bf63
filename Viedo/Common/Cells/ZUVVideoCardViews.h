#pragma once
// A video card of the two-column grids: the grid card, and on it the coin
// mark at the picture's top left, the VIP mark on the avatar, the row under
// the picture (the uploader's nickname, the play icon and the play count,
// placed by layoutRow), the description under the avatar, and the check
// mark of the edit mode (hidden). The nickname and the avatar send
// "clickViedoPerson" to the card's cell when they take touches.
#include <memory>

#include "Common/Cells/ZUVGridCardViews.h"
#include "NSObject.h"
#include "UIImageView.h"
#include "UILabel.h"

struct ZUVVideoCardViews {
    ZUVGridCardViews grid;
    std::shared_ptr<UIImageView> pivraBi;
    std::shared_ptr<UIImageView> vip;
    std::shared_ptr<UILabel> numberPlay;
    std::shared_ptr<UIImageView> play;
    std::shared_ptr<UILabel> title;
    std::shared_ptr<UILabel> desc;
    std::shared_ptr<UIImageView> select;

    // The card in `cell`'s content view, its picture `pictureHeight` high;
    // `descriptionGap` parts the description from the avatar.
    static ZUVVideoCardViews addTo(const UIViewPtr& contentView, double pictureHeight, const NSObjectPtr& cell,
                                   double descriptionGap);

    // Places the row `rowHeight` high at `top` of a card `width` wide: the
    // count at the right, the icon before it, the nickname from the avatar's
    // right up to the icon.
    void layoutRow(double top, double width, double rowHeight) const;
};
