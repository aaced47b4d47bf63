// The play screen's two small views: the quick-comment wheel (its phrases,
// the first handed over at once, a settled row handed over) and the tag
// chips (their widths and the tag list a tap opens).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../App/RouterTestFixture.h"
#include "DataCenter/Helpers/MakeSystemFont.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/ZUVCommonDefine.h"
#include "Finger.h"
#include "UI/Home/ZUVVideoListTagController.h"
#include "UI/Player/Discuss/ZUVDiscussTipsView.h"
#include "UI/Player/Info/ZUVCollectionViewLabelCell.h"
#include "UI/Player/ZUVVideoTagsView.h"
#include "UILabel.h"

namespace {

// Keeps each phrase the wheel hands to its delegate, in order, so a test can check both what was
// handed over and how often.
class PhraseLog : public ZUVDiscussTipsViewDelegate {
public:
    void discussTipsViewSelected(const std::string& text) override { phrases.push_back(text); }
    std::vector<std::string> phrases;
};

class QuickCommentTest : public RouterTestFixture {
protected:
    void SetUp() override {
        RouterTestFixture::SetUp();
        tips = ZUVDiscussTipsView::create(CGRectMake(0, 417, 375, 250));
        log = std::make_shared<PhraseLog>();
        // The delegate is set before any setArrayItems call, because that call hands over the
        // first phrase before it returns.
        tips->setDelegate(log);
        window->addSubview(tips);
        window->layoutIfNeeded();
    }
    void TearDown() override {
        tips->removeFromSuperview();
        RouterTestFixture::TearDown();
    }

    std::string rowText(int64_t row) const {
        auto label = std::dynamic_pointer_cast<UILabel>(tips->pickView()->viewForRow(row, 0));
        return label ? label->text() : "<none>";
    }

    std::shared_ptr<ZUVDiscussTipsView> tips;
    std::shared_ptr<PhraseLog> log;
};

TEST_F(QuickCommentTest, NoPhrasesOfItsOwnGiveTheSevenDefaultsAndTheFirstGoesOutAtOnce) {
    const std::vector<std::string> defaults = {"厉害了，Word的哥！",  "蓝瘦！香菇！",     "全程高能笑哭！",
                                               "沙发瓜子二锅头！",    "哈哈~简直太Pivra了！", "看完整个人都懵逼了",
                                               "裤子都脱了你就给我看这个？"};
    EXPECT_EQ(tips->arrayItems(), defaults) << "from the start";
    tips->setArrayItems({});
    // Comparing the whole log also shows that creating and laying out the view handed nothing over
    // before this call.
    EXPECT_EQ(log->phrases, std::vector<std::string>{"厉害了，Word的哥！"});
    EXPECT_EQ(tips->pickView()->numberOfRowsInComponent(0), 7);
    EXPECT_EQ(rowText(1), "蓝瘦！香菇！");
    // 355 is the view's width of 375 less 20.
    EXPECT_DOUBLE_EQ(tips->pickView()->rowSizeForComponent(0).width, 355);
    // The scaled height has a floor: where changeHeight(55) falls below 40, the row stays 40 high.
    EXPECT_DOUBLE_EQ(tips->pickView()->rowSizeForComponent(0).height,
                     std::max(ZUVCommonDefine::changeHeight(55), 40.0));

    // Its own phrases only, in their order.
    tips->setArrayItems({"好好看", "再来一个"});
    EXPECT_EQ(log->phrases.back(), "好好看");
    EXPECT_EQ(tips->pickView()->numberOfRowsInComponent(0), 2);
    EXPECT_EQ(rowText(1), "再来一个");
}

TEST_F(QuickCommentTest, AWheelTurnedToAnotherRowHandsThatPhrase) {
    tips->setArrayItems({});
    // Drops the phrase handed over by setArrayItems; otherwise the check for a non-empty log would
    // pass without any drag.
    log->phrases.clear();
    const double row = tips->pickView()->rowSizeForComponent(0).height;
    Finger finger;
    // Two rows up from the middle of the wheel, then let it settle.
    const CGPoint middle = CGPointMake(187, 417 + 125);
    // Moving the finger up brings later rows to the middle.
    finger.drag(middle, CGPointMake(187, middle.y - 2 * row), 0.5, 10, 0.2);
    advance(3);
    ASSERT_FALSE(log->phrases.empty());
    // The phrase is compared with whichever row the wheel settled on, so the test does not depend
    // on how far the drag carries it; the next check only rules out the starting row.
    EXPECT_EQ(log->phrases.back(), tips->arrayItems()[tips->pickView()->selectedRowInComponent(0)]);
    EXPECT_NE(tips->pickView()->selectedRowInComponent(0), 0);
}

using TagChipsTest = RouterTestFixture;

std::shared_ptr<ZUVVideoLabel> makeLabel(const std::string& text, uint32_t id) {
    auto label = ZUVVideoLabel::create();
    label->label = text;
    label->label_id = id;
    return label;
}

TEST_F(TagChipsTest, ChipsAreTheirTextPlusTwentyAtLeastFortyAndATapOpensTheTagList) {
    // The strip sits in a pushed controller so that the tap at the end has a navigation stack on
    // which the tag list can open.
    auto host = UIViewController::create();
    navigation->pushViewController(host, false);
    runUntilIdle();
    auto strip = ZUVVideoTagsView::create(CGRectMake(0, 100, 375, 30));
    host->view()->addSubview(strip);
    EXPECT_EQ(strip->collectionView()->numberOfItemsInSection(0), 0) << "no tags, no chips";

    strip->setLabels({makeLabel("猫", 501), makeLabel("一个很长很长的标签", 502)});
    host->view()->layoutIfNeeded();
    // One character at 14 points plus 20 comes to about 34, so the minimum of 40 applies.
    EXPECT_DOUBLE_EQ(ZUVVideoTagsView::chipWidth("猫"), 40);
    const double wide = NSString_Extension::sizeWithFont("一个很长很长的标签", MakeSystemFont(14)).width + 20;
    EXPECT_DOUBLE_EQ(ZUVVideoTagsView::chipWidth("一个很长很长的标签"), wide);
    ASSERT_EQ(strip->collectionView()->numberOfItemsInSection(0), 2);
    auto first = std::dynamic_pointer_cast<ZUVCollectionViewLabelCell>(
        strip->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0)));
    auto second = std::dynamic_pointer_cast<ZUVCollectionViewLabelCell>(
        strip->collectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->label()->text(), "猫");
    EXPECT_DOUBLE_EQ(first->frame().size.width, 40);
    EXPECT_DOUBLE_EQ(first->frame().size.height, 30);
    // The first chip spans 0 to 40, so with the gap of 10 the second starts at 50.
    EXPECT_DOUBLE_EQ(CGRectGetMinX(second->frame()), 40 + 10) << "ten apart";

    // Stubbed before the tap, so the list's request finds an empty page waiting as soon as the
    // list opens.
    stubs->stub(RequestStubs::pathIs("/qvapi/GetVideoListOfLabel"),
                StubbedReply::json({{"errcode", 0}, {"data", Json::array()}}));
    // Tapping the second chip shows that its own tag is passed on: 502, not the 501 of the first.
    Finger().tap(second);
    advance(1);
    auto list = top<ZUVVideoListTagController>();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->labelItem()->label_id, 502u);
}

}  // namespace
