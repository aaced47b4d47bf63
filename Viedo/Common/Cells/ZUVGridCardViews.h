#pragma once
// What every card of a two-column grid is built on: a white card with
// rounded corners filling the cell, the picture across its top (aspect
// fill, clipped, a shade along its lower edge) and a round avatar over the
// picture's lower edge, 5 points in from the left. The picture's height
// constraint is the card's to update.
#include <memory>

#include "UIImageView.h"
#include "UIView.h"

struct ZUVGridCardViews {
    static constexpr double kAvatarSide = 30;

    UIViewPtr card;
    std::shared_ptr<UIImageView> picture;
    std::shared_ptr<UIImageView> avatar;

    static ZUVGridCardViews addTo(const UIViewPtr& contentView, double pictureHeight);
};
