#include <memory>
#include <string>
#include <vector>

#include "Finger.h"
#include "SoftwareKeyboard.h"
#include "UIKitTest.h"
#include "UISearchBar.h"
#include "UIWindow.h"

namespace {

// Writes down, in order, what the bar told it.
class SearchBarTestDelegate : public UISearchBarDelegate {
public:
    std::vector<std::string> calls;
    bool allowBegin = true;

    bool searchBarShouldBeginEditing(const std::shared_ptr<UISearchBar>&) override {
        calls.push_back("shouldBegin");
        return allowBegin;
    }
    void searchBarTextDidBeginEditing(const std::shared_ptr<UISearchBar>&) override { calls.push_back("didBegin"); }
    void textDidChange(const std::shared_ptr<UISearchBar>&, const std::string& text) override {
        calls.push_back("change:" + text);
    }
    void searchBarSearchButtonClicked(const std::shared_ptr<UISearchBar>& bar) override {
        calls.push_back("search:" + bar->text());
    }
};

class SearchBarTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        window = UIWindow::create();
        window->makeKeyAndVisible();
        bar = UISearchBar::create(CGRectMake(0, 20, 325, 44));
        bar->setDelegate(delegate);
        window->addSubview(bar);
        window->layoutIfNeeded();
    }

    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UISearchBar> bar;
    std::shared_ptr<SearchBarTestDelegate> delegate = std::make_shared<SearchBarTestDelegate>();
    Finger finger;
};

TEST_F(SearchBarTest, TellsTheDelegateWhatThePersonDoesAndKeepsTheKeyboardOnSearch) {
    bar->setPlaceholder("搜索视频/作者");
    bar->setText("code");
    EXPECT_TRUE(delegate->calls.empty()) << "text set in code tells nothing";
    EXPECT_EQ(bar->searchField()->displayedText(), "code");
    bar->setText("");
    EXPECT_TRUE(bar->searchField()->isShowingPlaceholder());

    EXPECT_TRUE(bar->becomeFirstResponder());
    EXPECT_TRUE(bar->isSearchFieldFirstResponder());
    EXPECT_TRUE(SoftwareKeyboard::shared()->isVisible());
    Finger::type("猫");
    Finger::type("\n");
    EXPECT_EQ(delegate->calls,
              (std::vector<std::string>{"shouldBegin", "didBegin", "change:猫", "search:猫"}));
    EXPECT_TRUE(bar->isSearchFieldFirstResponder()) << "the delegate, not the bar, puts the keyboard away";
    EXPECT_TRUE(bar->resignFirstResponder());
    EXPECT_FALSE(bar->isSearchFieldFirstResponder());
}

TEST_F(SearchBarTest, ARefusedBeginKeepsTheFieldIdleAndTheLookIsTheOwners) {
    delegate->allowBegin = false;
    finger.tap(bar->searchField());
    EXPECT_FALSE(bar->isSearchFieldFirstResponder());
    EXPECT_EQ(delegate->calls, (std::vector<std::string>{"shouldBegin"}));

    auto tint = UIColor::colorWithRGBValue(0x272729);
    bar->setBarTintColor(tint);
    EXPECT_EQ(bar->backgroundColor(), tint);
    auto icon = UIImage::imageFilledWithColor(UIColor::redColor(), CGSizeMake(14, 14));
    bar->setSearchIconImage(icon);
    EXPECT_EQ(bar->searchIconImage(), icon);
    EXPECT_EQ(bar->searchField()->leftView()->frame().size.height > 0, true);
    bar->setSearchFieldFont(UIFont::systemFontOfSize(12));
    EXPECT_EQ(bar->searchFieldFont()->pointSize(), 12);
    EXPECT_GT(bar->searchField()->frame().size.width, 300) << "the field fills the bar less its margins";
}

}  // namespace
