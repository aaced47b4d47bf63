/*
 * Stores each kind of content in its own map from state mask to value. The current... getters look
 * the value up from state() on every call, so nothing has to be refreshed in the maps when the
 * state changes; only the subviews need it. Layout is split into virtual rectangle methods, from
 * bounds to content rectangle to image and title, so a subclass can move one part and keep the
 * rest.
 */
#pragma once
// A button: per-state title, title colour, attributed title, image and
// background image (normal, highlighted, selected, disabled; a state with
// nothing of its own shows the normal one), laid out as image then title,
// aligned in the content rectangle with edge insets.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "NSAttributedString.h"
#include "UIControl.h"
#include "UIImage.h"
#include "UIImageView.h"
#include "UILabel.h"

// RoundedRect has the same value as System, so the two compare equal and cannot both be cases of
// one switch.
enum UIButtonType : int64_t {
    UIButtonTypeCustom = 0,
    UIButtonTypeSystem = 1,
    UIButtonTypeDetailDisclosure = 2,
    UIButtonTypeInfoLight = 3,
    UIButtonTypeInfoDark = 4,
    UIButtonTypeContactAdd = 5,
    UIButtonTypeRoundedRect = UIButtonTypeSystem,
};

class UIButton : public UIControl {
public:
    static std::shared_ptr<UIButton> buttonWithType(UIButtonType type);
    static std::shared_ptr<UIButton> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    UIButtonType buttonType() const { return type_; }

    // std::nullopt (or a null pointer) removes the state's own value.
    void setTitle(const std::optional<std::string>& title, uint64_t state);
    void setTitleColor(const UIColorPtr& color, uint64_t state);
    void setAttributedTitle(const NSAttributedStringPtr& title, uint64_t state);
    void setImage(const UIImagePtr& image, uint64_t state);
    void setBackgroundImage(const UIImagePtr& image, uint64_t state);

    // These give the value the button would show in that state, after falling back to the normal
    // one, so a result does not prove that the state has an entry of its own.
    std::optional<std::string> titleForState(uint64_t state) const;
    // Unlike the other lookups this one does not stop at the maps: with no stored colour it
    // supplies a default from the type, the state and the tint.
    UIColorPtr titleColorForState(uint64_t state) const;
    NSAttributedStringPtr attributedTitleForState(uint64_t state) const;
    UIImagePtr imageForState(uint64_t state) const;
    UIImagePtr backgroundImageForState(uint64_t state) const;

    std::optional<std::string> currentTitle() const { return titleForState(state()); }
    UIColorPtr currentTitleColor() const { return titleColorForState(state()); }
    NSAttributedStringPtr currentAttributedTitle() const { return attributedTitleForState(state()); }
    UIImagePtr currentImage() const { return imageForState(state()); }
    UIImagePtr currentBackgroundImage() const { return backgroundImageForState(state()); }

    // Made on first use; the label's font is the title font.
    std::shared_ptr<UILabel> titleLabel();
    std::shared_ptr<UIImageView> imageView();

    // Content insets shrink the rectangle that image and title share and add to the fitted size.
    // Title and image insets only shift their own element.
    UIEdgeInsets contentEdgeInsets() const { return contentEdgeInsets_; }
    void setContentEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets titleEdgeInsets() const { return titleEdgeInsets_; }
    void setTitleEdgeInsets(UIEdgeInsets insets);
    UIEdgeInsets imageEdgeInsets() const { return imageEdgeInsets_; }
    void setImageEdgeInsets(UIEdgeInsets insets);
    bool adjustsImageWhenHighlighted = true;
    bool adjustsImageWhenDisabled = true;

    virtual CGRect backgroundRectForBounds(CGRect bounds) const { return bounds; }
    // The result is the input of the two methods below, so an override here moves both image and
    // title, while the background keeps following the bounds.
    virtual CGRect contentRectForBounds(CGRect bounds) const;
    virtual CGRect titleRectForContentRect(CGRect contentRect) const;
    virtual CGRect imageRectForContentRect(CGRect contentRect) const;

    void layoutSubviews() override;
    CGSize sizeThatFits(CGSize size) const override;
    CGSize intrinsicContentSize() const override;
    void tintColorDidChange() override;

protected:
    void stateDidChange() override;

private:
    // Chooses the fallback title colour: white for custom, tint or grey for the rest.
    UIButtonType type_ = UIButtonTypeCustom;
    // The keys are complete state masks, so a combination such as selected plus highlighted is an
    // entry of its own.
    std::map<uint64_t, std::string> titles_;
    std::map<uint64_t, UIColorPtr> titleColors_;
    std::map<uint64_t, NSAttributedStringPtr> attributedTitles_;
    std::map<uint64_t, UIImagePtr> images_;
    std::map<uint64_t, UIImagePtr> backgroundImages_;
    // The three views stay null until there is something to show or, for label and image view,
    // until their accessor is called. Code using them directly has to check for null.
    std::shared_ptr<UILabel> titleLabel_;
    std::shared_ptr<UIImageView> imageView_;
    std::shared_ptr<UIImageView> backgroundView_;
    UIEdgeInsets contentEdgeInsets_;
    UIEdgeInsets titleEdgeInsets_;
    UIEdgeInsets imageEdgeInsets_;

    // Copies the current state's content into the subviews, creating those it needs.
    void updateContent();
    CGSize titleSize() const;
    CGSize imageSize() const;
    bool hasTitle() const;
    // The image's and the title's rectangles in the content rectangle.
    std::pair<CGRect, CGRect> placeContent(CGRect content) const;
};
