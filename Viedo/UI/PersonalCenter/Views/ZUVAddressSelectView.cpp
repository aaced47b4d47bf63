/*
 * Shows a sliding picker with three wheels, province, city and area, over a shade on the key
 * window. The wheels read the shared region lists through the selected indexes, and each turn
 * updates those indexes, reloads the wheels that depend on them and composes the address texts
 * anew. The lists should be loaded before the picker is made, since the first texts are composed
 * during initialisation. Either button copies its block, starts the closing animation and then
 * calls the copy; the end of the animation removes the views and drops the blocks.
 */
#include "UI/PersonalCenter/Views/ZUVAddressSelectView.h"

#include <array>

#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/UIColor+Extend.h"
#include "UI/PersonalCenter/Model/ZUVAddressManager.h"
#include "UIApplication.h"
#include "UILabel.h"
#include "UIScreen.h"
#include "UIWindow.h"

namespace {

// The values are the picker's component numbers, from left to right. Each wheel's rows depend on
// the wheels before it.
enum Wheel : int64_t { WheelProvince = 0, WheelCity = 1, WheelArea = 2, WheelCount = 3 };

constexpr uint32_t kPickerBackground = 0xFAFAFA;
constexpr uint32_t kPickerButtonColour = 0xE6453C;
constexpr double kPickerButtonInset = 15;
constexpr double kPickerButtonFontSize = 15;
constexpr double kPickerRowFontSize = 17;

std::shared_ptr<ZUVAddressManager> regionLists() { return ZUVAddressManager::shareInstanceManager(); }

}  // namespace

// The names must equal the action strings given to makeBarButton; other names go to UIView.
bool ZUVAddressSelectView::lookupAction(const std::string& name, ActionHandler* handler) {
    static const ActionTable<ZUVAddressSelectView> actions{
        {"buttonCommit", &ZUVAddressSelectView::buttonCommit},
        {"buttonCancel", &ZUVAddressSelectView::buttonCancel},
    };
    return actions.find(this, name, handler) || UIView::lookupAction(name, handler);
}

// Compares the whole name: "北京" matches, "北京市" doesn't.
bool ZUVAddressSelectView::isMunicipality(const std::string& provinceName) {
    static const std::array<const char*, 4> municipalities{"北京", "上海", "天津", "重庆"};
    for (const char* name : municipalities)
        if (provinceName == name) return true;
    return false;
}

bool ZUVAddressSelectView::initWithFrame(CGRect frame) {
    if (!UIView::initWithFrame(frame)) return false;
    // Composed here so that a commit without turning a wheel gives the first province, city and
    // area.
    composeTexts();
    setBackgroundColor(UIColor_Extend::colorWithRGBHex(kPickerBackground));

    auto bar = UIView::create(CGRectMake(0, 0, frame.size.width, kBarHeight));
    bar->setBackgroundColor(UIColor::whiteColor());
    addSubview(bar);
    cancelButton_ = makeBarButton("取消", "buttonCancel");
    cancelButton_->setFrame(CGRectMake(kPickerButtonInset, 0, cancelButton_->frame().size.width, kBarHeight));
    bar->addSubview(cancelButton_);
    commitButton_ = makeBarButton("完成", "buttonCommit");
    // makeBarButton has sized the button to its title; this width places it at the right edge.
    const double commitWidth = commitButton_->frame().size.width;
    commitButton_->setFrame(CGRectMake(frame.size.width - kPickerButtonInset - commitWidth, 0, commitWidth, kBarHeight));
    bar->addSubview(commitButton_);

    // The wheels take the height below the bar, and a frame lower than the bar gives them 0, not a
    // negative height.
    pickView_ = UIPickerView::create(
        CGRectMake(0, kBarHeight, frame.size.width, std::max(0.0, frame.size.height - kBarHeight)));
    // shared_from_this needs a shared pointer to own the view already, so it can't be made on the
    // stack or called from a constructor.
    auto self = std::static_pointer_cast<ZUVAddressSelectView>(shared_from_this());
    pickView_->setDataSource(std::static_pointer_cast<UIPickerViewDataSource>(self));
    pickView_->setDelegate(std::static_pointer_cast<UIPickerViewDelegate>(self));
    addSubview(pickView_);
    return true;
}

std::shared_ptr<UIButton> ZUVAddressSelectView::makeBarButton(const char* title, const char* action) {
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle(title, UIControlStateNormal);
    button->setTitleColor(UIColor_Extend::colorWithRGBHex(kPickerButtonColour), UIControlStateNormal);
    button->titleLabel()->setFont(MakeSystemFont(kPickerButtonFontSize));
    button->sizeToFit();
    button->addTarget(shared_from_this(), action, UIControlEventTouchUpInside);
    return button;
}

int64_t ZUVAddressSelectView::numberOfComponentsInPickerView(const std::shared_ptr<UIPickerView>&) {
    return WheelCount;
}

int64_t ZUVAddressSelectView::numberOfRowsInComponent(const std::shared_ptr<UIPickerView>&, int64_t component) {
    const auto manager = regionLists();
    switch (component) {
        case WheelProvince: return static_cast<int64_t>(manager->provinceArray.size());
        case WheelCity: {
            // With no provinces loaded this is null and the wheel has no rows; the area wheel does
            // the same without a city.
            const auto province = manager->provinceAt(selectProvinIndex_);
            return province ? static_cast<int64_t>(province->citiesArr.size()) : 0;
        }
        case WheelArea: {
            const auto city = ZUVAddressManager::cityAt(manager->provinceAt(selectProvinIndex_), selectCityIndex_);
            return city ? static_cast<int64_t>(manager->areasOfCity(*city).size()) : 0;
        }
        default: return 0;
    }
}

std::optional<double> ZUVAddressSelectView::rowHeightForComponent(const std::shared_ptr<UIPickerView>&, int64_t) {
    return kRowHeight;
}

// The wheel asked about uses `row`, and the wheels before it use their selected index. Row 2 of
// the city wheel with province 1 selected is city 2 of province 1. A row past the end gives an
// empty title.
std::string ZUVAddressSelectView::rowTitle(int64_t row, int64_t component) const {
    const auto manager = regionLists();
    const auto province = manager->provinceAt(component == WheelProvince ? row : selectProvinIndex_);
    if (component == WheelProvince) return province ? province->name : std::string();
    const auto city = ZUVAddressManager::cityAt(province, component == WheelCity ? row : selectCityIndex_);
    if (component == WheelCity) return city ? city->name : std::string();
    const auto area = manager->areaAt(city, row);
    return area ? area->name : std::string();
}

UIViewPtr ZUVAddressSelectView::viewForRow(const std::shared_ptr<UIPickerView>&, int64_t row, int64_t component,
                                           const UIViewPtr& view) {
    // A view handed back by the picker is used again if it is a label, so its style is set only on
    // new labels while the text is set each time.
    auto label = std::dynamic_pointer_cast<UILabel>(view);
    if (!label) {
        label = UILabel::create();
        label->setTextAlignment(NSTextAlignmentCenter);
        label->setFont(MakeSystemFont(kPickerRowFontSize));
    }
    label->setText(rowTitle(row, component));
    return label;
}

void ZUVAddressSelectView::didSelectRow(const std::shared_ptr<UIPickerView>& pickerView, int64_t row,
                                        int64_t component) {
    switch (component) {
        case WheelProvince:
            // The indexes change before the reloads, because the row counts and titles are
            // computed from them. City and area go back to 0, as the old positions belong to
            // another province and may lie past the end of the new lists.
            selectProvinIndex_ = row;
            selectCityIndex_ = 0;
            selectAreaIndex_ = 0;
            pickerView->reloadComponent(WheelCity);
            pickerView->reloadComponent(WheelArea);
            pickerView->selectRow(0, WheelCity, true);
            pickerView->selectRow(0, WheelArea, true);
            break;
        case WheelCity:
            // Only the areas depend on the city, so the province stays and the area goes back to
            // the first row.
            selectCityIndex_ = row;
            selectAreaIndex_ = 0;
            pickerView->reloadComponent(WheelArea);
            pickerView->selectRow(0, WheelArea, true);
            break;
        case WheelArea: selectAreaIndex_ = row; break;
        default: return;
    }
    composeTexts();
}

// Composes the text to show and the comma-separated one. 浙江省, 杭州市 and 西湖区 give "浙江省杭州市西湖区" and
// "浙江省,杭州市,西湖区"; a municipality leaves its province out.
void ZUVAddressSelectView::composeTexts() {
    const auto manager = regionLists();
    const auto province = manager->provinceAt(selectProvinIndex_);
    const auto city = ZUVAddressManager::cityAt(province, selectCityIndex_);
    const auto area = manager->areaAt(city, selectAreaIndex_);
    // An area exists only when its province and city do, so this one test covers all three.
    // Without an area both texts are emptied, so no earlier choice remains.
    if (!area) {
        selectAddress_.clear();
        sepAddress_.clear();
        return;
    }
    if (isMunicipality(province->name)) {
        selectAddress_ = city->name + area->name;
        sepAddress_ = city->name + "," + area->name;
    } else {
        selectAddress_ = province->name + city->name + area->name;
        sepAddress_ = province->name + "," + city->name + "," + area->name;
    }
}

void ZUVAddressSelectView::showWithCommitBlock(CommitBlock commit, CancelBlock cancel) {
    commitBlock_ = std::move(commit);
    cancelBlock_ = std::move(cancel);
    auto window = UIApplication::sharedApplication()->keyWindow();
    if (!window) return;
    shadeView_ = UIView::create(window->bounds());
    shadeView_->setBackgroundColor(UIColor::blackColor());
    shadeView_->setAlpha(0);
    // The shade goes in first so that the picker lies above it.
    window->addSubview(shadeView_);
    window->addSubview(sharedView());

    const double screenHeight = UIScreen::mainScreen()->bounds().size.height;
    // Weak, so the opening animation doesn't keep the picker alive.
    std::weak_ptr<ZUVAddressSelectView> weak = std::static_pointer_cast<ZUVAddressSelectView>(sharedView());
    UIView::animateWithDuration(kAnimationDuration, [weak, screenHeight] {
        auto picker = weak.lock();
        if (!picker) return;
        CGRect frame = picker->frame();
        // The slide starts from the frame the picker already has, as none is set here. A picker
        // 260 high on a screen 667 high comes to rest at y 407.
        frame.origin.y = screenHeight - frame.size.height;
        picker->setFrame(frame);
        picker->shadeView_->setAlpha(kShadeAlpha);
    });
}

void ZUVAddressSelectView::buttonCommit(const NSObjectPtr&) {
    // Once closing has begun, further taps on either button do nothing, so one closing calls at
    // most one block.
    if (closing_) return;
    // Copied because the end of the closing animation clears the member.
    const CommitBlock commit = commitBlock_;
    dismiss();
    if (commit) commit(selectAddress_, sepAddress_);
}

void ZUVAddressSelectView::buttonCancel(const NSObjectPtr&) {
    if (closing_) return;
    const CancelBlock cancel = cancelBlock_;
    dismiss();
    if (cancel) cancel();
}

void ZUVAddressSelectView::dismiss() {
    // Set before the animation starts, so that a tap while the picker slides out is ignored.
    closing_ = true;
    const double screenHeight = UIScreen::mainScreen()->bounds().size.height;
    // The closing animation keeps the picker until its end.
    auto self = std::static_pointer_cast<ZUVAddressSelectView>(sharedView());
    UIView::animateWithDuration(
        kAnimationDuration,
        [self, screenHeight] {
            CGRect frame = self->frame();
            frame.origin.y = screenHeight;
            self->setFrame(frame);
            // There is no shade when the picker was shown without a key window.
            if (self->shadeView_) self->shadeView_->setAlpha(0);
        },
        [self](bool) {
            // The views go only after the slide has ended, or the picker would vanish at once.
            self->removeFromSuperview();
            if (self->shadeView_) self->shadeView_->removeFromSuperview();
            // The blocks hold the page that showed the picker.
            self->commitBlock_ = nullptr;
            self->cancelBlock_ = nullptr;
        });
}
