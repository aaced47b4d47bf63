#include <memory>
#include <string>

#include "NSMutableAttributedString.h"
#include "TextLayoutCache.h"
#include "TextLayoutEngine.h"
#include "UIKitTest.h"
#include "UILabel.h"
#include "UIWindow.h"

namespace {

// The deterministic engine, counting the layouts it is asked for.
class CountingEngine : public TextLayoutEngine {
public:
    FontMetrics metricsOfFont(const UIFont& font) override { return inner->metricsOfFont(font); }
    std::shared_ptr<TextLayout> layout(const NSAttributedString& text, const TextLayoutOptions& options) override {
        ++layouts;
        return inner->layout(text, options);
    }
    std::shared_ptr<TextLayoutEngine> inner = TextLayoutEngine::fixed();
    int layouts = 0;
};

class TextLayoutCacheTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        TextLayoutEngine::setCurrent(engine);
    }
    std::shared_ptr<CountingEngine> engine = std::make_shared<CountingEngine>();
};

TEST_F(TextLayoutCacheTest, ALabelMeasuresOncePerChange) {
    auto label = UILabel::create(CGRectMake(0, 0, 100, 20));
    label->setText("hello");
    CGSize size = label->intrinsicContentSize();
    EXPECT_EQ(label->sizeThatFits(CGSizeZero), size);
    label->intrinsicContentSize();
    EXPECT_EQ(engine->layouts, 1);

    label->setText("hello, world");
    EXPECT_GT(label->intrinsicContentSize().width, size.width);
    label->intrinsicContentSize();
    EXPECT_EQ(engine->layouts, 2);

    label->setFont(UIFont::systemFontOfSize(30));
    EXPECT_GT(label->intrinsicContentSize().height, size.height) << "a new font is measured afresh";
    EXPECT_EQ(engine->layouts, 3);
}

TEST_F(TextLayoutCacheTest, TheSameTextWithEqualAttributesIsLaidOutOnce) {
    auto style = NSParagraphStyle::create();
    style->lineSpacing = 4;
    NSAttributes attributes{{NSFontAttributeName, UIFont::systemFontOfSize(14)}, {NSParagraphStyleAttributeName, style}};
    TextLayoutOptions options;
    options.width = 60;
    auto first = layoutText(*NSAttributedString::create("a text that wraps at sixty points", attributes), options);
    // Other objects of equal value: the same layout.
    auto sameStyle = style->copy();
    NSAttributes equal{{NSFontAttributeName, UIFont::systemFontOfSize(14)}, {NSParagraphStyleAttributeName, sameStyle}};
    EXPECT_EQ(layoutText(*NSAttributedString::create("a text that wraps at sixty points", equal), options), first);
    EXPECT_EQ(engine->layouts, 1);

    // Any difference that shapes the layout is laid out anew.
    sameStyle->lineSpacing = 8;
    auto spaced = layoutText(*NSAttributedString::create("a text that wraps at sixty points", equal), options);
    EXPECT_NE(spaced, first);
    options.width = 80;
    EXPECT_NE(layoutText(*NSAttributedString::create("a text that wraps at sixty points", attributes), options), first);
    NSAttributes coloured = attributes;
    coloured[NSForegroundColorAttributeName] = UIColor::redColor();
    options.width = 60;
    EXPECT_NE(layoutText(*NSAttributedString::create("a text that wraps at sixty points", coloured), options), first);
    EXPECT_EQ(engine->layouts, 4);
}

TEST_F(TextLayoutCacheTest, KeepsOnlyTheMostRecentlyUsedLayouts) {
    TextLayoutOptions options;
    auto first = layoutText(*NSAttributedString::create("first"), options);
    for (std::size_t i = 0; i < TextLayoutCache::kCapacity; ++i) {
        layoutText(*NSAttributedString::create("text " + std::to_string(i)), options);
    }
    EXPECT_EQ(TextLayoutCache::count(), TextLayoutCache::kCapacity);
    int before = engine->layouts;
    EXPECT_NE(layoutText(*NSAttributedString::create("first"), options), first) << "the oldest went";
    EXPECT_EQ(engine->layouts, before + 1);
}

// A label on screen whose text changes (a count-down) gives the text it
// showed back: the cache keeps no pile of seconds. A text another label
// found there stays, and so does the text of a label outside the window (a
// list row made ready for another row), for when it shows again.
TEST_F(TextLayoutCacheTest, ALabelOnScreenLetsGoOfTheTextItShowedUnlessOthersFoundIt) {
    const CGRect frame = CGRectMake(0, 0, 150, 20);
    auto laysOutAgain = [&](const std::string& text) {
        auto other = UILabel::create(frame);
        other->setText(text);
        int before = engine->layouts;
        render(other);
        return engine->layouts > before;
    };
    auto window = UIWindow::create(CGRectMake(0, 0, 200, 100));
    window->setHidden(false);
    auto label = UILabel::create(frame);
    window->addSubview(label);
    label->setText("倒计时 00:10");
    render(window);
    const std::size_t kept = TextLayoutCache::count();
    ASSERT_EQ(kept, 1u);
    for (const char* second : {"倒计时 00:09", "倒计时 00:08", "倒计时 00:07"}) {
        label->setText(second);
        render(window);
        EXPECT_EQ(TextLayoutCache::count(), kept) << second;
    }
    EXPECT_TRUE(laysOutAgain("倒计时 00:08"));

    // Found by another label: kept.
    label->setText("关注");
    render(window);
    EXPECT_FALSE(laysOutAgain("关注"));
    label->setText("已关注");
    render(window);
    EXPECT_FALSE(laysOutAgain("关注"));

    // Outside the window: kept.
    auto row = UILabel::create(frame);
    row->setText("第一行");
    render(row);
    row->setText("第二行");
    render(row);
    EXPECT_FALSE(laysOutAgain("第一行"));
}

}  // namespace
