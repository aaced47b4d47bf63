/*
 * Builds small view trees, installs constraints through ConstraintMaker, lays the trees out and
 * compares the resulting frames with numbers worked out by hand. The first fixture gives a test a
 * bare root view and labels of predictable size; the second adds a ready-made feed row for the
 * tests that ask for a fitting height. Many tests then change a text, constant, priority, frame or
 * parent and lay out again, because an updated tree has to end where a freshly built one would. A
 * change shows in the frames after layoutIfNeeded, or after runUntilIdle for a tree in a window,
 * so that call comes before the frames are read. The expected numbers rest on the fixed character
 * and line sizes of the test text engine.
 */
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ConstraintMaker.h"
#include "NSAttributedString.h"
#include "NSLayoutConstraint.h"
#include "TextLayoutEngine.h"
#include "UIButton.h"
#include "UIKitTest.h"
#include "UILabel.h"
#include "UITableViewCell.h"
#include "UIWindow.h"

namespace {

// With the test text engine a character at size 10 is 5 points wide and a
// line 12 points high; at size 15, 7.5 and 18.
class LayoutConstraintTest : public UIKitTest {
protected:
    void SetUp() override {
        UIKitTest::SetUp();
        // The root belongs to no window, so a test has to call layoutIfNeeded itself unless it
        // adds the root to one.
        root = UIView::create(CGRectMake(0, 0, 375, 667));
    }

    static std::shared_ptr<UILabel> makeLabel(const std::string& text, double fontSize = 10) {
        auto label = UILabel::create();
        label->setFont(UIFont::systemFontOfSize(fontSize));
        label->setText(text);
        return label;
    }

    // `count` nine-letter words.
    static std::string words(int count) {
        // The space goes before each word but the first, so no trailing space adds to the width:
        // `count` words make 10 * count - 1 characters, and a count of 0 gives an empty text.
        std::string text;
        for (int i = 0; i < count; ++i) text += i ? " abcdefghi" : "abcdefghi";
        return text;
    }

    UIViewPtr root;
};

TEST_F(LayoutConstraintTest, ALabelPinnedLeftWithAnAtMostWidth) {
    auto label = makeLabel("abcd");
    root->addSubview(label);
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(15);  // from the superview's left
        make.top.equalTo(root).offset(64);
        // Only a ceiling: no constraint names an exact width, so the label's own text decides
        // below it. Four characters give 4 * 5 = 20.
        make.width.lessThanOrEqualTo(200);
    });
    // Installing constraints has to switch this off for the label, or its old frame would be held
    // as constraints too and compete with the new ones.
    EXPECT_FALSE(label->translatesAutoresizingMaskIntoConstraints());
    root->layoutIfNeeded();
    EXPECT_EQ(label->frame(), CGRectMake(15, 64, 20, 12)) << "its own size within the limit";

    label->setText(std::string(60, 'a'));  // 300 points on one line
    root->layoutIfNeeded();
    EXPECT_EQ(label->frame(), CGRectMake(15, 64, 200, 12)) << "compression resistance gives way to the limit";

    // Ten words wrap at 200 points four to a line (195 points used): the
    // second pass measures the label at its solved width.
    label->setNumberOfLines(0);
    label->setText(words(10));
    root->layoutIfNeeded();
    // Lines of four, four and two words make 3 * 12 = 36 points. The width is that of the widest
    // line, 39 characters or 195 points, and not the limit of 200, since the label hugs the text
    // as it wrapped.
    EXPECT_EQ(label->frame(), CGRectMake(15, 64, 195, 36));
}

TEST_F(LayoutConstraintTest, AButtonCentredUnderALabelThatSizesToItsText) {
    auto window = UIWindow::create();
    window->makeKeyAndVisible();
    window->addSubview(root);
    auto title = makeLabel("abcd");
    auto button = UIButton::buttonWithType(UIButtonTypeCustom);
    button->setTitle("retry", UIControlStateNormal);
    root->addSubview(title);
    root->addSubview(button);
    title->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(root);
        make.top.equalTo(root).offset(100);
        // The offset applies to the root's width, so the limit is 375 - 30 = 345.
        make.width.lessThanOrEqualTo(root).offset(-30);
    });
    button->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(title);
        make.top.equalTo(title->mas_bottom()).offset(10);
    });
    runUntilIdle();  // the window's layout pass
    // The button's size is asked of the button rather than written out, and the check below makes
    // sure it is not empty, as a zero width would satisfy the frame comparison without showing
    // anything.
    CGSize buttonSize = button->intrinsicContentSize();
    ASSERT_GT(buttonSize.width, 0);
    // Centred on 375 / 2 = 187.5, a 20-point title starts at 177.5. The button follows at 100 + 12
    // + 10 = 122.
    EXPECT_EQ(title->frame(), CGRectMake(177.5, 100, 20, 12));
    EXPECT_EQ(button->frame(), CGRectMake(187.5 - buttonSize.width / 2, 122, buttonSize.width, buttonSize.height));

    title->setNumberOfLines(0);
    // Seven words are 69 characters, exactly 345 points, so twenty words wrap as seven, seven and
    // six. Three lines are 36 points high, which moves the button to 100 + 36 + 10 = 146.
    title->setText(words(20));  // wider than the screen: wraps at 345
    button->setTitle("try again later", UIControlStateNormal);
    runUntilIdle();
    CGRect titleFrame = title->frame();
    EXPECT_EQ(titleFrame.size.width, 345) << "seven words a line";
    EXPECT_EQ(titleFrame.size.height, 36);
    EXPECT_DOUBLE_EQ(CGRectGetMidX(titleFrame), 187.5);
    EXPECT_EQ(button->frame().size, button->intrinsicContentSize()) << "the new title resized the button";
    EXPECT_DOUBLE_EQ(CGRectGetMidX(button->frame()), 187.5);
    EXPECT_EQ(button->frame().origin.y, 146);
}

TEST_F(LayoutConstraintTest, RemakeReplacesEverythingAndUpdateChangesConstants) {
    auto box = UIView::create();
    root->addSubview(box);
    box->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top).equalTo(root).offset(10);
        // A size stands for two constraints, width and height, so this first make installs four in
        // all, with left and top.
        make.size.equalTo(CGSizeMake(50, 50));
    });
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), CGRectMake(10, 10, 50, 50));

    Constraint height;
    // The old left and top have to go, or the box would be pinned to both sides of the root while
    // also told to be 80 wide. Had they stayed, the count below would be eight.
    auto installed = box->mas_remakeConstraints([&](ConstraintMaker& make) {
        make.right.equalTo(root).offset(-10);
        make.bottom.equalTo(root->mas_bottom()).offset(-10);
        make.width.equalTo(80);
        // The handle outlives the block, so the height can be changed and uninstalled later
        // without going through a maker again.
        height = make.height.equalTo(30);
    });
    EXPECT_EQ(installed.size(), 4u);
    EXPECT_EQ(box->constraints().size(), 4u) << "nothing of the first make is left";
    root->layoutIfNeeded();
    // Placed from the far corner: 375 - 10 - 80 = 285 and 667 - 10 - 30 = 627.
    EXPECT_EQ(box->frame(), CGRectMake(285, 627, 80, 30));

    // An update looks for an installed constraint of the same kind, relation included. The
    // equality finds the width of 80 and turns it into 100; the upper limit finds no partner and
    // becomes the fifth constraint.
    box->mas_updateConstraints([&](ConstraintMaker& make) {
        make.width.equalTo(100);          // matches: a new constant
        make.width.lessThanOrEqualTo(90);  // matches nothing: added
    });
    EXPECT_EQ(box->constraints().size(), 5u);
    // On a constraint to a plain number, offset replaces the number and does not add to it: the
    // height goes from 30 to 60, and the top edge to 667 - 10 - 60 = 597.
    height.offset(60);  // the kept constraint changes in place
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame(), CGRectMake(265, 597, 100, 60)) << "a required <= 90 added later gives way to = 100";

    // The limit of 90 lost to the width of 100 but stayed installed. With 70 the two agree, so
    // both hold again.
    box->mas_updateConstraints([&](ConstraintMaker& make) { make.width.equalTo(70); });
    root->layoutIfNeeded();
    EXPECT_EQ(box->frame().size.width, 70) << "without the conflict the limit is whole again";

    height.uninstall();
    EXPECT_EQ(box->constraints().size(), 4u);
    EXPECT_FALSE(height.isInstalled());
}

TEST_F(LayoutConstraintTest, PrioritiesBreakAConflictTheExpectedWay) {
    // Two short labels share a 200-point row: the one that hugs less takes
    // the room left over.
    auto row = UIView::create(CGRectMake(0, 0, 200, 20));
    // On their own the labels are 20 and 10 points wide. With the gap of 10 that is 40 of the
    // row's 200, so one of them has to stretch by 160.
    auto left = makeLabel("abcd"), right = makeLabel("ab");
    row->addSubview(left);
    row->addSubview(right);
    left->mas_makeConstraints([&](ConstraintMaker& make) { (make.left | make.top).equalTo(row); });
    right->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.right | make.top).equalTo(row);
        make.left.equalTo(left->mas_right()).offset(10);
    });
    // One above the default of 250 that the right label keeps, which is enough to decide: the left
    // stays at 20 and the right gets 200 - 20 - 10 = 170.
    left->setContentHuggingPriority(251, UILayoutConstraintAxisHorizontal);
    row->layoutIfNeeded();
    EXPECT_EQ(left->frame().size.width, 20);
    EXPECT_EQ(right->frame(), CGRectMake(30, 0, 170, 12));

    // One below the default turns the result round: the right label keeps its 10 points and the
    // left grows to 200 - 10 - 10 = 180.
    left->setContentHuggingPriority(249, UILayoutConstraintAxisHorizontal);
    row->layoutIfNeeded();
    EXPECT_EQ(left->frame().size.width, 180);
    EXPECT_EQ(right->frame(), CGRectMake(190, 0, 10, 12));

    // Too long for the row together: the one that resists compression less
    // is cut.
    left->setText(std::string(30, 'a'));   // 150 points
    right->setText(std::string(24, 'b'));  // 120 points
    // Back to equal hugging, so that compression resistance alone settles the next case.
    left->setContentHuggingPriority(250, UILayoutConstraintAxisHorizontal);
    right->setContentCompressionResistancePriority(760, UILayoutConstraintAxisHorizontal);
    row->layoutIfNeeded();
    // The texts and the gap need 150 + 10 + 120 = 280 points, 80 more than the row has. The right
    // label at 760 beats the left at its default, so the left bears the whole cut: 150 - 80 = 70.
    EXPECT_EQ(left->frame().size.width, 70);
    EXPECT_EQ(right->frame().size.width, 120);

    // Explicit priorities: a wish at 750 loses to a required limit and wins
    // over a low one.
    auto box = UIView::create();
    root->addSubview(box);
    box->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top).equalTo(root);
        make.height.equalTo(10);
        make.width.equalTo(300).priorityHigh();
        make.width.equalTo(100).priorityLow();
        // The multiplier applies to the root's width: 375 * 0.5 = 187.5.
        make.width.lessThanOrEqualTo(root).multipliedBy(0.5);
    });
    root->layoutIfNeeded();
    // The wish for 300 cannot be met, but it still pulls the width as near as the limit lets it.
    // The low wish for 100 would fit, yet it loses to that stronger pull.
    EXPECT_EQ(box->frame().size.width, 187.5);
}

// A feed row: 15 + strip 30 + 15 + cover H + 15 + description D + 10 +
// actions 40 + 20, so 145 + H + D points high whatever the screen width.
class FeedRowTest : public LayoutConstraintTest {
protected:
    void SetUp() override {
        LayoutConstraintTest::SetUp();
        // The height of 44 is a placeholder, too small for the row's 145 fixed points. A test has
        // to set a frame with the fitting height before it lays the row out, or the required chain
        // could not hold.
        content = UIView::create(CGRectMake(0, 0, 375, 44));
        strip = UIView::create();
        cover = UIView::create();
        description = makeLabel("", 15);
        description->setNumberOfLines(0);
        actions = UIView::create();
        // The list needs a single element type, hence the cast of the label's pointer to a plain
        // view pointer.
        for (const auto& view : {strip, cover, static_cast<UIViewPtr>(description), actions}) content->addSubview(view);
        strip->mas_makeConstraints([&](ConstraintMaker& make) {
            (make.left | make.right).equalTo(content);
            make.top.equalTo(content).offset(15);
            make.height.equalTo(30);
        });
        cover->mas_makeConstraints([&](ConstraintMaker& make) {
            (make.left | make.right).equalTo(content);
            make.top.equalTo(strip->mas_bottom()).offset(15);
            // The tests keep this handle to give the cover another height through offset; 375
            // holds only until they do.
            coverHeight = make.height.equalTo(375);
        });
        description->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(content).offset(10);
            make.right.equalTo(content).offset(-10);
            make.top.equalTo(cover->mas_bottom()).offset(15);
        });
        actions->mas_makeConstraints([&](ConstraintMaker& make) {
            (make.left | make.right).equalTo(content);
            make.top.equalTo(description->mas_bottom()).offset(10);
            // This closes the chain from the content's top to its bottom. Without it nothing would
            // tie the content's height to what is inside, and there would be no fitting height to
            // find.
            make.bottom.equalTo(content).offset(-20);
            make.height.equalTo(40);
        });
    }

    // The width is required, while the target height of 0 is only a very weak pull. The height
    // therefore shrinks until the required chain of gaps, cover, text and actions stops it. With
    // no words and a cover of 200 it stops at 345.
    double fittingHeight(double width) {
        return content
            ->systemLayoutSizeFittingSizeWithHorizontalFittingPriority(CGSizeMake(width, 0), UILayoutPriorityRequired,
                                                                       UILayoutPriorityFittingSizeLevel)
            .height;
    }

    UIViewPtr content, strip, cover, actions;
    std::shared_ptr<UILabel> description;
    Constraint coverHeight;
};

TEST_F(FeedRowTest, AFittingHeightMeasuresTheDescriptionAtItsWidth) {
    struct Case {
        int words;
        double width, coverHeight, expected;
    };
    // Nine-letter words at size 15 are 67.5 points (a space 7.5): four fit
    // the 325 points of a 345-point row, three the 280 of a 300-point one.
    for (const Case& c : {Case{0, 345, 200, 145 + 200}, Case{3, 345, 200, 145 + 200 + 18},
                          Case{10, 345, 200, 145 + 200 + 54}, Case{10, 300, 178.5, 145 + 178.5 + 72}}) {
        description->setText(words(c.words));
        coverHeight.offset(c.coverHeight);
        // Ten words wrap as 4 + 4 + 2 in the wider row, 3 * 18 = 54 points, and as 3 + 3 + 3 + 1
        // in the narrower one, 4 * 18 = 72. No words take no line, so the description adds 0.
        EXPECT_EQ(fittingHeight(c.width), c.expected) << c.words << " words at " << c.width;
    }
    EXPECT_EQ(content->frame(), CGRectMake(0, 0, 375, 44)) << "asking for the size moves nothing";
    // The description was measured for each case, but measuring writes no frame: it has yet to be
    // laid out.
    EXPECT_EQ(description->frame(), CGRectZero);

    // The last case of the loop still applies, so the height is 145 + 178.5 + 72 = 395.5. The
    // description starts at 15 + 30 + 15 + 178.5 + 15 = 253.5, and the actions 10 points below its
    // end, at 335.5.
    content->setFrame(CGRectMake(0, 0, 300, fittingHeight(300)));
    content->layoutIfNeeded();
    EXPECT_EQ(description->frame(), CGRectMake(10, 253.5, 280, 72));
    EXPECT_EQ(actions->frame(), CGRectMake(0, 335.5, 300, 40));
}

// The deterministic engine, noting each width a text is laid out at.
class WidthRecordingEngine : public TextLayoutEngine {
public:
    FontMetrics metricsOfFont(const UIFont& font) override { return inner->metricsOfFont(font); }
    // Notes the width and passes the call on unchanged, so sizes come out as they do with the
    // plain fixed engine.
    std::shared_ptr<TextLayout> layout(const NSAttributedString& text, const TextLayoutOptions& options) override {
        // Only the watched text counts, so layouts of other texts cannot blur the list.
        if (text.string() == recorded) widths.push_back(options.width);
        return inner->layout(text, options);
    }
    std::shared_ptr<TextLayoutEngine> inner = TextLayoutEngine::fixed();
    std::string recorded;
    std::vector<double> widths;
};

TEST_F(FeedRowTest, ADescriptionPinnedOnBothSidesIsMeasuredOnlyAtItsWidth) {
    auto engine = std::make_shared<WidthRecordingEngine>();
    engine->recorded = words(10);
    // The engine goes in before the text is set, so that no layout of the watched text can escape
    // the record.
    TextLayoutEngine::setCurrent(engine);
    description->setText(words(10));
    coverHeight.offset(178.5);

    // The row's width holds the description's: no line of unbounded width.
    content->setFrame(CGRectMake(0, 0, 300, fittingHeight(300)));
    content->layoutIfNeeded();
    EXPECT_EQ(description->frame(), CGRectMake(10, 253.5, 280, 72));
    // A single entry covers both the fitting question and the layout pass after it: the pass needs
    // the text at the same 280 points and must not lay it out again.
    EXPECT_EQ(engine->widths, std::vector<double>{280});

    content->setFrame(CGRectMake(0, 0, 345, fittingHeight(345)));
    content->layoutIfNeeded();
    EXPECT_EQ(description->frame(), CGRectMake(10, 253.5, 325, 54));
    // The list keeps growing across both rows, so the new width adds exactly one entry: 345 - 10 -
    // 10 = 325.
    EXPECT_EQ(engine->widths, (std::vector<double>{280, 325}));

    // A row free to take its width from its content needs the text's own.
    engine->widths.clear();
    // Both targets are weak pulls to zero here. Nothing fixes the row's width, so the description
    // keeps its whole text on one line, 18 points high.
    CGSize free = content->systemLayoutSizeFittingSizeWithHorizontalFittingPriority(
        CGSizeMake(0, 0), UILayoutPriorityFittingSizeLevel, UILayoutPriorityFittingSizeLevel);
    EXPECT_EQ(free.height, 145 + 178.5 + 18) << "one line";
    // An assertion and not an expectation, because front() on an empty vector is undefined.
    ASSERT_FALSE(engine->widths.empty());
    // A width of 0 asks for a layout without a limit, which gives the text's natural width.
    EXPECT_EQ(engine->widths.front(), 0);
}

// A row whose texts and their settings change after it was laid out lays
// out as a row made with them at once would: a name and a tag sharing the
// width above a description pinned on both sides, and a footer below it.
TEST_F(LayoutConstraintTest, ARowGivenNewTextsLaysOutAsAFreshOneWould) {
    // The defaults let a step name only what it changes. A name hugging of 251 is just above a
    // label's default, so the name keeps its own width and the tag takes the rest.
    struct Texts {
        std::string name, tag, description;
        int64_t descriptionLines = 0;
        UILayoutPriority nameHugging = 251;
        UILayoutPriority descriptionCompression = UILayoutPriorityDefaultHigh;
    };
    struct Row {
        UIViewPtr content, footer;
        std::shared_ptr<UILabel> name, tag, description;

        // Sets each text and each setting every time, defaults included, so nothing from an
        // earlier step lingers in a reused row.
        void show(const Texts& texts) {
            name->setText(texts.name);
            tag->setText(texts.tag);
            description->setText(texts.description);
            description->setNumberOfLines(texts.descriptionLines);
            name->setContentHuggingPriority(texts.nameHugging, UILayoutConstraintAxisHorizontal);
            description->setContentCompressionResistancePriority(texts.descriptionCompression,
                                                                  UILayoutConstraintAxisHorizontal);
        }
        // The frames come in the order the views were added, which is the same for every row made
        // here, so two lists can be compared entry by entry.
        std::vector<CGRect> frames() const {
            std::vector<CGRect> all;
            for (const auto& view : content->subviews()) all.push_back(view->frame());
            return all;
        }
    };
    auto makeRow = [](const Texts& texts) {
        Row row;
        row.content = UIView::create(CGRectMake(0, 0, 375, 300));
        row.name = makeLabel("");
        row.tag = makeLabel("");
        row.description = makeLabel("", 15);
        row.footer = UIView::create();
        for (const UIViewPtr& view : std::vector<UIViewPtr>{row.name, row.tag, row.description, row.footer})
            row.content->addSubview(view);
        row.name->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(row.content).offset(10);
            make.top.equalTo(row.content).offset(10);
        });
        row.tag->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(row.name->mas_right()).offset(8);
            // With both outer edges pinned, name and tag share 375 - 10 - 8 - 10 = 347 points. For
            // "abcd" the name takes 20 and the tag 327. When the name's hugging drops to 200, the
            // twelve-character tag keeps its 60 and the name stretches to 287.
            make.right.equalTo(row.content).offset(-10);
            make.centerY.equalTo(row.name);
        });
        row.description->mas_makeConstraints([&](ConstraintMaker& make) {
            make.left.equalTo(row.content).offset(10);
            make.right.equalTo(row.content).offset(-10);
            make.top.equalTo(row.name->mas_bottom()).offset(10);
        });
        row.footer->mas_makeConstraints([&](ConstraintMaker& make) {
            (make.left | make.right).equalTo(row.content);
            make.top.equalTo(row.description->mas_bottom()).offset(10);
            make.height.equalTo(40);
        });
        row.show(texts);
        row.content->layoutIfNeeded();
        // The copy handed back shares its views with the one built here, since the row holds
        // shared pointers.
        return row;
    };

    const std::vector<Texts> steps = {
        {"abcd", "tag", words(3)},
        {"abcdefghijkl", "tag", words(3)},         // a longer name pushes the tag
        {"abcdefghijkl", "tag", words(10)},        // a wrapping text of more lines moves the footer
        {"ab", "a longer tag", words(10), 1},      // the description stops wrapping
        {"ab", "a longer tag", words(12), 0},      // and wraps again
        {"ab", "a longer tag", words(12), 0, 200}, // the name gives way for the width instead of the tag
        // the description's compression resistance made required
        {"ab", "a longer tag", words(12), 0, 200, UILayoutPriorityRequired},
        {"", "", ""},
    };
    // The reused row is laid out once with the first step, so each later step starts from a solved
    // layout.
    Row reused = makeRow(steps.front());
    for (std::size_t i = 1; i < steps.size(); ++i) {
        reused.show(steps[i]);
        reused.content->layoutIfNeeded();
        // The fresh row has seen no other texts. Any difference is therefore something the reused
        // row carried over from an earlier step.
        EXPECT_EQ(reused.frames(), makeRow(steps[i]).frames()) << "step " << i;
    }
    EXPECT_EQ(reused.description->frame().size.height, 0);
    EXPECT_EQ(reused.footer->frame().origin.y, 30) << "10 + 10 + 10 under the empty name and description";
}

TEST_F(LayoutConstraintTest, AViewAskedForItsFittingSizeAgainAnswersAsAFreshOneWould) {
    // A card: a title over a wrapping body, a badge beside the title.
    struct Card {
        UIViewPtr content = UIView::create(CGRectMake(0, 0, 375, 44));
        std::shared_ptr<UILabel> title = makeLabel("标题");
        std::shared_ptr<UILabel> body = makeLabel("");
        UIViewPtr badge = UIView::create();
        Constraint badgeWidth, bodyTop;

        Card() {
            body->setNumberOfLines(0);
            for (const auto& view : {static_cast<UIViewPtr>(title), static_cast<UIViewPtr>(body), badge})
                content->addSubview(view);
            title->mas_makeConstraints([&](ConstraintMaker& make) {
                (make.left | make.top).equalTo(content).offset(10);
            });
            badge->mas_makeConstraints([&](ConstraintMaker& make) {
                make.left.equalTo(title->mas_right()).offset(5);
                make.centerY.equalTo(title);
                // No constraint of the badge reaches the content, so changing this width must
                // leave the fitted size as it was.
                badgeWidth = make.width.equalTo(20);
                make.height.equalTo(14);
            });
            body->mas_makeConstraints([&](ConstraintMaker& make) {
                make.left.equalTo(content).offset(10);
                make.right.equalTo(content).offset(-10);
                bodyTop = make.top.equalTo(title->mas_bottom()).offset(6);
                make.bottom.equalTo(content).offset(-10);
            });
        }
        // The horizontal priority decides what the target width means: required, it fixes the
        // width; at the fitting-size level it is a weak pull, and the texts set the width.
        CGSize fit(CGSize target, UILayoutPriority horizontal) {
            return content->systemLayoutSizeFittingSizeWithHorizontalFittingPriority(target, horizontal,
                                                                                     UILayoutPriorityFittingSizeLevel);
        }
    };
    struct Step {
        const char* name;
        std::function<void(Card&)> change;
        CGSize target;
        UILayoutPriority horizontal;
    };
    const std::vector<Step> steps = {
        {"first", [](Card&) {}, {375, 0}, UILayoutPriorityRequired},
        {"longer body", [](Card& card) { card.body->setText(std::string(180, 'x')); }, {375, 0}, UILayoutPriorityRequired},
        {"narrower", [](Card&) {}, {200, 0}, UILayoutPriorityRequired},
        {"constants", [](Card& card) { card.badgeWidth.offset(60); card.bodyTop.offset(20); }, {200, 0}, UILayoutPriorityRequired},
        {"free width", [](Card&) {}, {0, 0}, UILayoutPriorityFittingSizeLevel},
        {"badge gone", [](Card& card) { card.badge->removeFromSuperview(); }, {300, 0}, UILayoutPriorityRequired},
        {"body remade", [](Card& card) {
             // The remake drops the constraint behind bodyTop, so no step after this one may
             // change it through that handle.
             card.body->mas_remakeConstraints([&](ConstraintMaker& make) {
                 (make.left | make.right).equalTo(card.content);
                 make.top.equalTo(card.title->mas_bottom());
                 make.bottom.equalTo(card.content).offset(-40);
             });
         }, {300, 0}, UILayoutPriorityRequired},
        {"shorter text", [](Card& card) { card.body->setText("短"); card.title->setText("一个更长的标题"); }, {300, 0},
         UILayoutPriorityRequired},
    };
    Card asked;
    for (std::size_t k = 0; k < steps.size(); ++k) {
        steps[k].change(asked);
        CGSize again = asked.fit(steps[k].target, steps[k].horizontal);
        Card fresh;
        // The fresh card gets the changes of all steps up to this one but is asked only once, at
        // the end. For step 3 it takes the changes of steps 0 to 3 and answers for 200 points,
        // while the other card has already answered three times before.
        for (std::size_t i = 0; i <= k; ++i) steps[i].change(fresh);
        EXPECT_EQ(again, fresh.fit(steps[k].target, steps[k].horizontal)) << steps[k].name;
    }
}

TEST_F(LayoutConstraintTest, AHeaderResizedByItsConstraints) {
    auto header = UIView::create(CGRectMake(0, 0, 375, 100));
    auto avatar = UIView::create();
    auto nick = makeLabel("nick");
    auto sign = makeLabel("short sign");
    sign->setNumberOfLines(0);
    for (const auto& view : {avatar, static_cast<UIViewPtr>(nick), static_cast<UIViewPtr>(sign)}) {
        header->addSubview(view);
    }
    avatar->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(header);
        make.top.equalTo(header).offset(20);
        make.size.equalTo(CGSizeMake(60, 60));
    });
    nick->mas_makeConstraints([&](ConstraintMaker& make) {
        make.centerX.equalTo(avatar);
        make.top.equalTo(avatar->mas_bottom()).offset(10);
    });
    sign->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(nick->mas_bottom()).offset(8);
        make.left.equalTo(header).offset(15);
        make.right.equalTo(header).offset(-15);
        make.bottom.equalTo(header).offset(-12);
    });
    // The order matters: the fitting height becomes the frame before the layout runs. The required
    // chain from top to bottom needs 134 points at first and could not hold in the original 100.
    auto resize = [&] {
        CGSize size = header->systemLayoutSizeFittingSizeWithHorizontalFittingPriority(
            CGSizeMake(375, 0), UILayoutPriorityRequired, UILayoutPriorityFittingSizeLevel);
        header->setFrame(CGRectMake(0, 0, size.width, size.height));
        header->layoutIfNeeded();
    };
    resize();
    EXPECT_EQ(header->frame().size.height, 20 + 60 + 10 + 12 + 8 + 12 + 12);
    EXPECT_EQ(sign->frame(), CGRectMake(15, 110, 345, 12));

    // The text takes two lines now, and the one extra line of 12 points goes straight into the
    // header's height.
    sign->setText(words(12));  // six words a line at 345 points
    resize();
    EXPECT_EQ(header->frame().size.height, 134 + 12);
    EXPECT_EQ(sign->frame(), CGRectMake(15, 110, 345, 24));
}

TEST_F(LayoutConstraintTest, FramesSetDirectlyStayFixedAndMoveWhatHangsOnThem) {
    // No constraints are made for this view, so its frame stands as given and the label can hang
    // on it.
    auto badge = UIView::create(CGRectMake(20, 30, 40, 40));  // placed by hand
    auto label = makeLabel("abcd");
    root->addSubview(badge);
    root->addSubview(label);
    label->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(badge->mas_right()).offset(8);
        make.centerY.equalTo(badge);
    });
    root->layoutIfNeeded();
    EXPECT_EQ(badge->frame(), CGRectMake(20, 30, 40, 40));
    // The left edge is 20 + 40 + 8 = 68. The badge's middle is at 30 + 20 = 50, so a 12-point
    // label starts at 44.
    EXPECT_EQ(label->frame(), CGRectMake(68, 44, 20, 12));

    badge->setFrame(CGRectMake(100, 200, 20, 20));
    root->layoutIfNeeded();
    EXPECT_EQ(label->frame(), CGRectMake(128, 204, 20, 12));

    // A transform leaves the alignment rectangle alone.
    badge->setTransform(CGAffineTransformMakeScale(3, 3));
    root->layoutIfNeeded();
    // The scaled badge covers 60 points around the same centre, from 80 to 140. Measured from
    // there the label would start at 148; it stays at 128 because the unscaled edge counts.
    EXPECT_EQ(label->frame(), CGRectMake(128, 204, 20, 12));
}

TEST_F(LayoutConstraintTest, ConstraintsFollowTheirViewsBetweenTrees) {
    auto card = UIView::create(CGRectMake(0, 0, 100, 100));
    auto label = makeLabel("abcd");
    card->addSubview(label);
    label->mas_makeConstraints([&](ConstraintMaker& make) { (make.right | make.bottom).equalTo(card); });
    card->layoutIfNeeded();  // a tree outside any window lays out too
    EXPECT_EQ(label->frame(), CGRectMake(80, 88, 20, 12));

    auto other = UIView::create(CGRectMake(0, 0, 200, 50));
    auto tag = makeLabel("ab");
    other->addSubview(tag);
    tag->mas_makeConstraints([&](ConstraintMaker& make) {
        make.left.equalTo(label->mas_right());  // a view in another tree: left out
        make.top.equalTo(other);
    });
    other->layoutIfNeeded();
    // With its left constraint left out, nothing places the tag horizontally and it stays at 0.
    EXPECT_EQ(tag->frame(), CGRectMake(0, 0, 10, 12)) << "only the constraint it can use";

    card->setFrame(CGRectMake(0, 0, 120, 60));
    other->addSubview(card);  // now they share a tree
    other->layoutIfNeeded();
    EXPECT_EQ(label->frame(), CGRectMake(100, 48, 20, 12));
    // The constraint skipped earlier was kept and takes effect without being made again: the label
    // ends at 100 + 20 = 120, where the tag now begins.
    EXPECT_EQ(tag->frame(), CGRectMake(120, 0, 10, 12));

    card->removeFromSuperview();
    card->setFrame(CGRectMake(0, 0, 50, 50));
    card->layoutIfNeeded();
    // Alone again, the card solves with its new size: 50 - 20 = 30 and 50 - 12 = 38.
    EXPECT_EQ(label->frame(), CGRectMake(30, 38, 20, 12));
}

TEST_F(LayoutConstraintTest, AViewThatComesBackIsMeasuredAgain) {
    // As a table reuses a cell: taken out, given new texts, put back.
    auto cell = UIView::create(CGRectMake(0, 0, 200, 50));
    auto title = makeLabel("abcd");
    auto number = makeLabel("");
    cell->addSubview(title);
    cell->addSubview(number);
    title->mas_makeConstraints([&](ConstraintMaker& make) { (make.left | make.top).equalTo(cell); });
    number->mas_makeConstraints([&](ConstraintMaker& make) { (make.right | make.top).equalTo(cell); });
    root->addSubview(cell);
    root->layoutIfNeeded();
    EXPECT_EQ(title->frame().size.width, 20);
    EXPECT_EQ(number->frame().size.width, 0);

    cell->removeFromSuperview();
    // The texts change while the cell has no parent, so the root cannot hear of it then. Putting
    // the cell back has to be enough to have both labels measured anew.
    title->setText("abcdefgh");
    number->setText("123456");
    root->addSubview(cell);
    root->layoutIfNeeded();
    EXPECT_EQ(title->frame(), CGRectMake(0, 0, 40, 12));
    // Six characters are 30 points wide, and pinned right in 200 they start at 170. A width
    // remembered from the empty text would leave the number invisible.
    EXPECT_EQ(number->frame(), CGRectMake(170, 0, 30, 12));
}

TEST_F(LayoutConstraintTest, ACellsConstraintsAreSolvedApartFromTheTreeAroundIt) {
    // A cell placed by frame keeps its subtree to itself: laying out the
    // tree lays out what is inside it, at its frame wherever it moves.
    // A pass solves before the cell's own layoutSubviews sizes its content
    // view, so a resize shows after the next pass.
    auto layOut = [&] {
        root->layoutIfNeeded();
        root->layoutIfNeeded();
    };
    auto cell = UITableViewCell::create(UITableViewCellStyleDefault, "row");
    EXPECT_TRUE(cell->laysOutSubtreeAlone());
    auto count = makeLabel("123");
    cell->contentView()->addSubview(count);
    count->mas_makeConstraints([&](ConstraintMaker& make) { (make.right | make.bottom).equalTo(cell->contentView()); });
    cell->setFrame(CGRectMake(0, 100, 375, 44));
    root->addSubview(cell);
    auto below = makeLabel("ab");
    root->addSubview(below);
    below->mas_makeConstraints([&](ConstraintMaker& make) {
        make.top.equalTo(cell->mas_bottom()).offset(4);  // the cell itself may be named
        make.left.equalTo(root).offset(10);
    });
    layOut();
    // In the corner of the content view: 375 - 15 = 360 and 44 - 12 = 32. The label below reads
    // the cell's frame in the root: 100 + 44 + 4 = 148.
    EXPECT_EQ(count->frame(), CGRectMake(360, 32, 15, 12));
    EXPECT_EQ(below->frame(), CGRectMake(10, 148, 10, 12));

    cell->setFrame(CGRectMake(0, 200, 300, 60));
    count->setText("12345");
    layOut();
    EXPECT_EQ(count->frame(), CGRectMake(275, 48, 25, 12));
    EXPECT_EQ(below->frame(), CGRectMake(10, 264, 10, 12));

    // Out of the tree and back, as a table reuses it.
    cell->removeFromSuperview();
    count->setText("1");
    // One pass is enough here, as the cell keeps its size and its content view already has it: 300
    // - 5 = 295.
    cell->layoutIfNeeded();
    EXPECT_EQ(count->frame(), CGRectMake(295, 48, 5, 12));
    root->insertSubviewAtIndex(cell, 0);
    layOut();
    EXPECT_EQ(below->frame(), CGRectMake(10, 264, 10, 12));

    // Given a new text, a new label and a new place while out, with no
    // layout before it is back.
    cell->removeFromSuperview();
    count->setText("1234");
    auto name = makeLabel("abc");
    cell->contentView()->addSubview(name);
    name->mas_makeConstraints([&](ConstraintMaker& make) { (make.left | make.top).equalTo(cell->contentView()); });
    cell->setFrame(CGRectMake(0, 300, 200, 40));
    root->insertSubviewAtIndex(cell, 0);
    layOut();
    // Both changes made while out have to show: the width of 200 and the four characters, 200 - 20
    // = 180. The new cell frame also moves the label below to 300 + 40 + 4 = 344.
    EXPECT_EQ(count->frame(), CGRectMake(180, 28, 20, 12));
    EXPECT_EQ(name->frame(), CGRectMake(0, 0, 15, 12));
    EXPECT_EQ(below->frame(), CGRectMake(10, 344, 10, 12));
    name->removeFromSuperview();
    count->setText("1");

    // Placed by constraints instead, it joins the tree around it.
    cell->mas_makeConstraints([&](ConstraintMaker& make) {
        (make.left | make.top).equalTo(root);
        make.size.equalTo(CGSizeMake(100, 30));
    });
    // Constraints on the cell itself end the separate solving, since its place now depends on the
    // root.
    EXPECT_FALSE(cell->laysOutSubtreeAlone());
    layOut();
    EXPECT_EQ(cell->frame(), CGRectMake(0, 0, 100, 30));
    EXPECT_EQ(count->frame(), CGRectMake(95, 18, 5, 12));
    // The constraint to the cell's bottom was never touched. It now follows the solved frame
    // instead of the one set by hand: 0 + 30 + 4 = 34.
    EXPECT_EQ(below->frame(), CGRectMake(10, 34, 10, 12));
}

}  // namespace
