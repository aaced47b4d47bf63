#pragma once
// A picker: one wheel per component side by side, each a column of rows
// with the chosen row in the middle between two hairlines. The data source
// gives the counts, the delegate the sizes, the rows' titles or views, and
// hears when a wheel the person turned (or a row they tapped) comes to rest
// on another row. Rows chosen from code (selectRow) tell nothing. The data
// is read at the first layout or selectRow and again on each reload.
#include <cstdint>
#include <memory>
#include <vector>

#include "UIPickerViewDataSource.h"
#include "UIPickerViewDelegate.h"
#include "UIScrollViewDelegate.h"
#include "UIView.h"

class PickerWheel;
class UILabel;

class UIPickerView : public UIView, public UIScrollViewDelegate {
public:
    static constexpr double kDefaultRowHeight = 32;
    static constexpr double kDefaultHeight = 216;
    // Between two wheels.
    static constexpr double kComponentSpacing = 5;
    static constexpr double kTitleFontSize = 21;

    static std::shared_ptr<UIPickerView> create(CGRect frame = CGRectZero);
    bool initWithFrame(CGRect frame) override;

    std::shared_ptr<UIPickerViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::weak_ptr<UIPickerViewDataSource>& dataSource);
    std::shared_ptr<UIPickerViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::weak_ptr<UIPickerViewDelegate>& delegate);

    int64_t numberOfComponents() const;
    int64_t numberOfRowsInComponent(int64_t component) const;
    CGSize rowSizeForComponent(int64_t component) const;
    // Reads the counts and sizes again; a wheel keeps its row while it
    // still has it, else comes to its last row.
    void reloadAllComponents();
    void reloadComponent(int64_t component);
    void selectRow(int64_t row, int64_t component, bool animated);
    // -1 for a wheel without rows or a component that does not exist.
    int64_t selectedRowInComponent(int64_t component) const;
    // The view showing a row while it is in sight.
    UIViewPtr viewForRow(int64_t row, int64_t component) const;

    bool showsSelectionIndicator() const { return showsSelectionIndicator_; }
    void setShowsSelectionIndicator(bool shows);

    CGSize intrinsicContentSize() const override;
    CGSize sizeThatFits(CGSize size) const override;
    void layoutSubviews() override;

    void scrollViewDidEndDragging(const std::shared_ptr<UIScrollView>& scrollView, bool decelerate) override;
    void scrollViewDidEndDecelerating(const std::shared_ptr<UIScrollView>& scrollView) override;
    void scrollViewDidEndScrollingAnimation(const std::shared_ptr<UIScrollView>& scrollView) override;

protected:
    bool lookupAction(const std::string& name, ActionHandler* handler) override;

private:
    struct Component {
        std::shared_ptr<PickerWheel> wheel;
        int64_t selected = -1;
    };

    std::weak_ptr<UIPickerViewDataSource> dataSource_;
    std::weak_ptr<UIPickerViewDelegate> delegate_;
    std::vector<Component> components_;
    bool loaded_ = false;
    bool showsSelectionIndicator_ = true;
    UIViewPtr topLine_;
    UIViewPtr bottomLine_;

    std::shared_ptr<UIPickerView> sharedPicker() const;
    void loadIfNeeded();
    void loadComponent(int64_t component);
    std::shared_ptr<PickerWheel> makeWheel(int64_t component);
    UIViewPtr rowView(int64_t row, int64_t component, const UIViewPtr& reusable);
    int64_t componentOfWheel(const UIScrollView* wheel) const;
    // A wheel the person moved has come to rest.
    void wheelDidSettle(int64_t component);
    void wheelTapped(const NSObjectPtr& sender);
    void layoutWheels();
};
