// The publish form: the checks of the publish button in their order, the
// description's count and limit, the draft it builds, the category chooser
// with the rows of both kinds of account, the share row, keeping a draft
// and the two ways the form closes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "../Account/AccountPageTestFixture.h"
#include "../Upload/DraftTestSupport.h"
#include "App/AppDelegate.h"
#include "ButtonTitled.h"
#include "DataCenter/Helpers/NSString+Extension.h"
#include "DataCenter/Helpers/ZUVReplyList.h"
#include "DeviceFacts.h"
#include "NSNotificationCenter.h"
#include "PanelHUD.h"
#include "Common/PopView/ZUVPopTool.h"
#include "UI/Account/ZUVLoginRegisterView.h"
#include "URLCache.h"
#include "UI/Publish/ZUVPublishViewCategoryCell.h"
#include "UI/Publish/ZUVPublishViewController.h"
#include "UI/Publish/ZUVPublishViewSelectCategoryCell.h"
#include "UI/Upload/ZUVUploadTask.h"
#include "NamedImages.h"
#include "SampleMedia.h"
#include "TestFiles.h"
#include "UIImage.h"
#include "UIScreen.h"

namespace {

using DraftTestSupport::coverJpeg;
using DraftTestSupport::videoFolder;

// One type has a plain picture name as its icon and the other a web address. They become rows 0
// and 1 of the chooser, followed by the form's own "其他分类" at 2 and "设为私密" at 3; the row numbers
// passed to choose() rely on this order.
const Json kTypes = Json::array({{{"vtid", 11}, {"name", "搞笑"}, {"imgUrl", "otherCategory"}},
                                 {{"vtid", 12}, {"name", "美食"}, {"imgUrl", "http://127.0.0.1:9/emblem.png"}}});

class PublishFormTest : public AccountPageTestFixture {
protected:
    void SetUp() override {
        AccountPageTestFixture::SetUp();
        // Both lists are stubbed before a form exists, so a test picks the kind of account through
        // wemediaFlag alone.
        answerRows(false, StubbedReply::json({{"errcode", 0}, {"data", kTypes}}));
        answerRows(true, StubbedReply::json({{"errcode", 0}, {"data", Json::array({{{"programid", 501}, {"name", "城市漫步"}},
                                                                                   {{"programid", 502}, {"name", "厨房"}}})}}));
        const auto emblem = coverJpeg();
        // The stub matches on the path, so the picture address in kTypes is answered here and
        // nothing has to listen on its port.
        stubs->stub(RequestStubs::pathIs("/emblem.png"),
                    StubbedReply::bytes(std::string(emblem.begin(), emblem.end()), "image/jpeg"));
        // The block captures the fixture, so the observer must be removed in TearDown before the
        // fixture is destroyed.
        NSNotificationCenter::defaultCenter()->addObserver(
            this, ZUVPublishViewController::kClosedNotification, [this](const auto&) { ++closedPosts; });
    }
    void TearDown() override {
        NSNotificationCenter::defaultCenter()->removeObserver(this);
        AccountPageTestFixture::TearDown();
    }

    // The reply to the categories' (or, for a we-media account, the
    // programmes') request from now on.
    void answerRows(bool weMedia, const StubbedReply& reply) {
        // A reference to the member for this kind of account, so the new id is stored there and
        // the next call can find it.
        int64_t& id = weMedia ? programmesStub : typesStub;
        // The earlier stub is removed before the new one is added, so two replies never compete
        // for the same path. An id of 0 means none has been set yet.
        if (id) stubs->remove(id);
        id = stubs->stub(RequestStubs::pathIs(weMedia ? "/qvapi/GetAllProgramsInfo" : "/qvapi/GetVideoTypes"), reply);
    }

    // A video file of `bytes` bytes in Documents/video.
    static std::string videoFile(const std::string& name, std::size_t bytes = 4096) {
        std::filesystem::create_directories(videoFolder());
        const std::string path = videoFolder() + "/" + name;
        NSFileManager::writeAtomically(path, std::string(bytes, 'v'));
        return path;
    }
    // Each call decodes a new image, so a test that compares images by pointer must hold on to one
    // result.
    static UIImagePtr picture() { return UIImage::imageWithData(coverJpeg()); }

    // The cover is supplied here because the files from videoFile() contain no frame the form
    // could take instead.
    std::shared_ptr<ZUVPublishViewController> makeForm(const std::string& path) {
        auto form = ZUVPublishViewController::create();
        form->setCaptured(true);
        form->setVideoCover(picture());
        form->setUrl(NSURL::fileURLWithPath(path));
        return form;
    }
    std::shared_ptr<ZUVPublishViewController> open(const std::shared_ptr<ZUVPublishViewController>& form) {
        push(form);
        // Lets the stubbed reply with the categories arrive before layout, so the rows are known
        // when the form is returned.
        runUntilIdle();
        window->layoutIfNeeded();
        return form;
    }
    // insertText goes in at the cursor like the keyboard and so passes through the form's checks
    // on typed text; tests call setText where they want to put a starting text in place.
    static void type(const std::shared_ptr<ZUVPublishViewController>& form, const std::string& text) {
        auto comment = form->comment();
        comment->becomeFirstResponder();
        comment->insertText(text);
    }
    // Taps row `row` of the chooser, then its "确定".
    void choose(const std::shared_ptr<ZUVPublishViewController>& form, int64_t row) {
        form->expandSelectCatogory(true);
        // The extra 0.01 takes the clock past the end of the panel's slide, so the rows are at
        // rest when the finger taps them.
        advance(ZUVPublishViewController::kPanelDuration + 0.01);
        window->layoutIfNeeded();
        auto list = form->selectCategoryTableView();
        finger.tap(list->cellForRowAtIndexPath({0, row}));
        // A tap on a row only marks it; the confirm button makes the choice count and closes the
        // panel.
        finger.tap(form->confirmButton());
        advance(ZUVPublishViewController::kPanelDuration + 0.01);
    }
    // Reads the form's list rather than table cells, so rows scrolled out of sight are counted
    // too.
    std::vector<std::string> chooserNames(const std::shared_ptr<ZUVPublishViewController>& form) {
        std::vector<std::string> names;
        for (const auto& entity : form->categoryList()) names.push_back(entity->categoryName);
        return names;
    }
    std::string categoryTitle(const std::shared_ptr<ZUVPublishViewController>& form) {
        // Layout first, since the title button belongs to a table row and may not exist until the
        // row is laid out. A missing button or title reads as an empty string.
        window->layoutIfNeeded();
        return form->triggleCategory() ? form->triggleCategory()->titleForState(UIControlStateNormal).value_or("") : "";
    }
    static bool signInShown() {
        auto container = ZUVPopTool::shareInstance()->containerView();
        // A container that is not in a window is not on screen, so a sign-in view left inside it
        // does not count as shown.
        if (!container || !container->window()) return false;
        for (const auto& view : container->subviews())
            if (std::dynamic_pointer_cast<ZUVLoginRegisterView>(view)) return true;
        return false;
    }
    // With no HUD on the key window this gives an empty string, so a missing message fails a
    // comparison instead of crashing.
    static std::string hudText() {
        auto window = UIApplication::sharedApplication()->keyWindow();
        auto hud = PanelHUD::HUDForView(window);
        return hud ? hud->label()->text() : "";
    }

    int closedPosts = 0;
    int64_t typesStub = 0;
    int64_t programmesStub = 0;
};

// The form starts with several conditions unmet, and each stage puts right only the one that
// stopped the stage before. That makes the order of the checks visible: sign-in, description,
// category, then the user's state.
TEST_F(PublishFormTest, ThePublishChecksRunInOrderAndALimitedUserKeepsTheDraft) {
    auto form = open(makeForm(videoFile("take.mp4")));
    EXPECT_EQ(form->shareBtn()->titleForState(UIControlStateNormal), "发布并分享");
    EXPECT_EQ(categoryTitle(form), "选择分类");

    // Signed out with an empty description: only the sign-in pop-up.
    ZUVLoginToken::setLoginState(ZUVLoginStateSignedOut);
    finger.tap(form->shareBtn());
    EXPECT_TRUE(signInShown());
    // No toast and a closed chooser show that the description and category checks were not
    // reached.
    EXPECT_EQ(toast(), "");
    EXPECT_FALSE(form->isChooserOpen());
    // The pop-up has to go before the next tap, or it could cover the publish button.
    ZUVPopTool::shareInstance()->hideAnimated(false, nullptr);
    runUntilIdle();

    ZUVLoginToken::setLoginState(ZUVLoginStateSignedIn);
    type(form, " \n");
    // Text made up of spaces is as good as empty, because the description is trimmed before it is
    // checked.
    form->comment()->setText("   ");
    finger.tap(form->shareBtn());
    EXPECT_EQ(toast(), "视频描述不能为空");
    EXPECT_FALSE(form->isChooserOpen());

    // Nothing confirmed: the chooser opens, and nothing is kept either.
    form->comment()->setText("第一条");
    finger.tap(form->shareBtn());
    EXPECT_TRUE(form->isChooserOpen());
    advance(ZUVPublishViewController::kPanelDuration + 0.01);
    // Full opacity, and a panel whose lower edge meets the bottom of the navigation view, mean the
    // opening slide has finished.
    EXPECT_DOUBLE_EQ(form->maskView()->alpha(), 1);
    EXPECT_DOUBLE_EQ(CGRectGetMaxY(form->categoryPadView()->frame()), navigation->view()->bounds().size.height);
    finger.tap(CGPointMake(187, 100));  // the dimming layer confirms what was chosen: nothing
    advance(ZUVPublishViewController::kPanelDuration + 0.01);
    EXPECT_FALSE(form->isChooserOpen());
    EXPECT_DOUBLE_EQ(form->maskView()->alpha(), 0);
    // Keeping a draft needs a confirmed category too: without one it opens the chooser again and
    // stores nothing.
    form->saveToDrafts();
    EXPECT_TRUE(form->isChooserOpen());
    EXPECT_TRUE(ZUVUploadTask::sharedInstance()->draftsArr().empty());
    // Confirms with nothing chosen, which just closes the chooser; choose() below starts by
    // opening it.
    form->conformSelectCategory();
    advance(ZUVPublishViewController::kPanelDuration + 0.01);

    // A user in state -3: the alert, whose button keeps the draft.
    choose(form, 0);
    EXPECT_EQ(categoryTitle(form), "搞笑");
    // Set only now, so the earlier stages ran for a user without this limit and the alert can be
    // put down to the state alone.
    myself->state = -3;
    finger.tap(form->shareBtn());
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), std::optional<std::string>(ZUVPublishViewController::kUnAllowedMessage));
    // The alert takes the place of the upload; it does not come on top of one already started.
    EXPECT_FALSE(ZUVUploadTask::sharedInstance()->uploading());
    // Gives the alert time to finish appearing, so its button can receive the tap.
    advance(0.5);
    auto confirm = buttonTitled(alert, "确定");
    ASSERT_TRUE(confirm);
    finger.tap(confirm);
    ASSERT_EQ(ZUVUploadTask::sharedInstance()->draftsArr().size(), 1u);
    EXPECT_EQ(hudText(), "成功保存到草稿箱");
}

TEST_F(PublishFormTest, TheDescriptionCountsTrimmedCharactersUpTo120AndTheReturnKeyOnlyEndsEditing) {
    auto form = open(makeForm(videoFile("take.mp4")));
    auto comment = form->comment();
    // The label shows the limit while the description is empty and the number of characters used
    // once there is text, so it is not a countdown.
    EXPECT_EQ(form->characterCountLabel()->text(), "120");
    EXPECT_FALSE(form->placeholder()->isHidden());

    // Only the count is trimmed: "  ab " counts as 2, while the text view keeps its spaces, as the
    // check after the return key shows.
    type(form, "  ab ");
    EXPECT_EQ(form->characterCountLabel()->text(), "2");
    EXPECT_TRUE(form->placeholder()->isHidden());

    // The return key ends editing and adds nothing.
    comment->insertText("\n");
    EXPECT_EQ(comment->text(), "  ab ");
    // The return key arrives as an inserted line break; the form swallows it and gives up the
    // focus.
    EXPECT_FALSE(comment->isFirstResponder());

    struct Case {
        std::string before;
        std::string typed;
        // The length expected for the whole text afterwards, in UTF-16 units, where this emoji
        // takes two.
        std::size_t keptUnits;
    };
    // With 118 letters an emoji just fits: 118 + 2 = 120. With one more letter it would reach 121,
    // so the whole emoji is dropped and 119 remain; cutting at 120 would leave half a character.
    const std::string a118(118, 'a');
    std::string emojiArticle;
    // 50000 emoji make 100000 units. After "ab" there is room for 118 units, which is exactly 59
    // emoji, so the text ends at 120 with none split.
    for (int i = 0; i < 50000; ++i) emojiArticle += "😀";
    for (const Case& c : std::vector<Case>{{std::string(120, 'x'), "y", 120},    // a 121st character
                                           {"", std::string(200, 'p'), 120},     // a long paste
                                           // Whole articles, cut in a few passes rather than one a character.
                                           {"", std::string(300000, 'p'), 120},
                                           {"ab", emojiArticle, 120},
                                           {a118 + "b", "😀", 119},              // an emoji past the limit goes whole
                                           {a118, "😀", 120}}) {                 // one that fits stays
        comment->setText(c.before);
        type(form, c.typed);
        EXPECT_EQ(UTF16::length(comment->text()), c.keptUnits) << c.typed;
        // None of these texts has spaces at its ends, so the trimmed count shown equals the length
        // kept.
        EXPECT_EQ(form->characterCountLabel()->text(), std::to_string(c.keptUnits)) << c.typed;
    }

    // Composition in progress is left alone until it is committed.
    comment->setText(std::string(120, 'x'));
    comment->becomeFirstResponder();
    // The two marked letters come after 120 committed ones, so 122 is over the limit on purpose.
    // Cutting the text here would break an input method in the middle of a word.
    comment->setMarkedText("zh", NSMakeRange(2, 0));
    EXPECT_EQ(UTF16::length(comment->text()), 122u);
}

TEST_F(PublishFormTest, TheDraftOfARecordedVideoCarriesTheFormAndItsCoverFileIsNamedAfterTheVideo) {
    // The size is 3 * 1024 * 1024 bytes and returns below as the string "3145728". The name's stem
    // is used again for the cover file.
    const std::string path = videoFile("20261215083000merge.mp4", 3145728);
    auto form = open(makeForm(path));
    // Row 1 is "美食", the type with vtid 12.
    choose(form, 1);
    type(form, "看😀");
    auto draft = form->buildDraft();
    ASSERT_TRUE(draft);
    const Json& parameters = draft->parameterDic;
    // The JSON comparison is strict about types: lengths and dimensions must be strings, while
    // uploadFlag and vtid must be numbers.
    EXPECT_EQ(parameters["videoFileLen"], "3145728");
    EXPECT_EQ(parameters["videoTimeLen"], "0") << "bytes that are no video";
    EXPECT_EQ(parameters["uploadFlag"], 1);
    EXPECT_EQ(parameters["vtid"], 12);
    EXPECT_EQ(parameters["private"], false);
    EXPECT_EQ(parameters["myuid"], kUid);
    // The description is encoded before it goes into the draft, and the same encoded text serves
    // as both title and desc.
    EXPECT_EQ(parameters["title"], NSString_Extension::encoderEmoji("看😀"));
    EXPECT_EQ(parameters["desc"], parameters["title"]);
    // The file's bytes are no video, so 32 by 48 cannot have been read from it.
    EXPECT_EQ(parameters["width"], "32");
    EXPECT_EQ(parameters["height"], "48");
    // A normal account sends vtid; programid belongs to we-media accounts.
    EXPECT_FALSE(parameters.contains("programid"));

    ASSERT_EQ(draft->filesArr.size(), 2u);
    const auto& video = draft->filesArr[0];
    EXPECT_EQ(video->uploadName, "video");
    EXPECT_EQ(video->fileName, "original.mp4");
    EXPECT_EQ(video->mimeType, "video/mp4");
    EXPECT_EQ(video->fileUrl->path(), path);
    const auto& cover = draft->filesArr[1];
    EXPECT_EQ(cover->uploadName, "img");
    EXPECT_EQ(cover->fileName, "original.jpg");
    EXPECT_EQ(cover->mimeType, "image/jpeg");
    ASSERT_TRUE(cover->fileUrl);
    // On disk the cover lies beside the video, with .mp4 replaced by .jpeg. The name sent along
    // with the upload, original.jpg, is independent of that.
    EXPECT_EQ(cover->fileUrl->path(), videoFolder() + "/20261215083000merge.jpeg");
    ASSERT_TRUE(cover->fileData);
    // The cover is held twice, in the file and in memory, and both copies and coverSize must
    // agree.
    EXPECT_EQ(std::filesystem::file_size(cover->fileUrl->path()), cover->fileData->size());
    EXPECT_EQ(draft->coverSize, static_cast<int64_t>(cover->fileData->size()));
    EXPECT_FALSE(draft->failure);
    // The text depends on the time of the run, so only its length is compared with a sample in the
    // same format: 16 characters.
    EXPECT_EQ(draft->dateString.size(), std::string("2026-12-15 08:30").size());

    // Kept, the draft holds no token.
    ZUVUploadTask::sharedInstance()->saveDraft(draft);
    auto stored = ZUVUploadTask::sharedInstance()->draftsArr();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_FALSE(stored[0]->parameterDic.contains("token"));

    // A missing video is refused with a toast.
    std::filesystem::remove(path);
    EXPECT_FALSE(form->buildDraft());
    EXPECT_EQ(toast(), ZUVPublishViewController::kMissingVideoText);
}

TEST_F(PublishFormTest, TheChooserRowsOfBothKindsOfAccountKeepOnlyValidEntries) {
    struct Case {
        const char* name;
        bool weMedia;
        StubbedReply reply;
        std::vector<std::string> rows;
    };
    // Two entries survive: the plain one and the one whose vtid is the string "14", since a number
    // written as text is accepted. The entry without a name, the one without a vtid and the bare
    // string are dropped, and none of them spoils its neighbours.
    const Json mixed = Json::array({{{"vtid", 11}, {"name", "搞笑"}},
                                    {{"vtid", 13}},
                                    {{"name", "无号"}},
                                    "text",
                                    {{"vtid", "14"}, {"name", "旅行"}}});
    // A reply far longer than any chooser: the first rows only.
    Json huge = Json::array();
    std::vector<std::string> hugeRows;
    for (int id = 1; id <= 100000; ++id) huge.push_back({{"vtid", id}, {"name", "类" + std::to_string(id)}});
    for (std::size_t id = 1; id <= ZUVReplyList::kMostPerPage; ++id) hugeRows.push_back("类" + std::to_string(id));
    // The form's own two rows are added after the cut to kMostPerPage, so a very long reply cannot
    // push them out.
    hugeRows.insert(hugeRows.end(), {"其他分类", "设为私密"});
    const std::vector<Case> cases{
        {"normal", false, StubbedReply::json({{"errcode", 0}, {"data", kTypes}}), {"搞笑", "美食", "其他分类", "设为私密"}},
        {"failed", false, StubbedReply::failure(URLErrorKind::NotConnectedToInternet), {"其他分类", "设为私密"}},
        {"not an array", false, StubbedReply::json({{"errcode", 0}, {"data", {{"vtid", 11}}}}), {"其他分类", "设为私密"}},
        {"mixed", false, StubbedReply::json({{"errcode", 0}, {"data", mixed}}), {"搞笑", "旅行", "其他分类", "设为私密"}},
        {"huge", false, StubbedReply::json({{"errcode", 0}, {"data", huge}}), hugeRows},
        {"we-media", true, StubbedReply::json({{"errcode", 0}, {"data", Json::array({{{"programid", 501}, {"name", "城市漫步"}}})}}),
         {"城市漫步"}},
        {"we-media failed", true, StubbedReply::failure(URLErrorKind::NotConnectedToInternet), {}},
    };
    for (const Case& c : cases) {
        // The flag is set before the form opens, because it decides which of the two lists the
        // form asks for.
        myself->wemediaFlag = c.weMedia ? 1 : 0;
        answerRows(c.weMedia, c.reply);
        // A failed request would be answered from the reply an earlier case cached.
        URLCache::sharedURLCache()->removeAllCachedResponses();
        auto form = open(makeForm(videoFile("take.mp4")));
        EXPECT_EQ(chooserNames(form), c.rows) << c.name;
        // A we-media chooser has no private row, so there is no entity for it; when its request
        // fails the chooser stays empty, while a normal account still has its two fixed rows.
        EXPECT_EQ(form->privateEntity() != nullptr, !c.weMedia) << c.name;
        EXPECT_FALSE(form->selectedCategory()) << c.name;
        EXPECT_EQ(categoryTitle(form), "选择分类") << c.name;
        // Each form is popped before the next case, so a case starts from the same navigation
        // stack.
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

// A server's icon text is a web picture or the plain name of a bundle
// picture; a path of any kind shows nothing.
TEST_F(PublishFormTest, ChooserIconsAreWebPicturesOrPlainBundleNamesOnly) {
    struct Case {
        const char* icon;
        bool shown;
    };
    // The first two cases must show a picture. The others hold a forward or backward slash, a
    // parent folder or a file address, and must leave the icon empty even where the last part
    // names a real picture.
    const std::vector<Case> cases{{"otherCategory", true},          {"http://127.0.0.1:9/emblem.png", true},
                                  {"Publish/otherCategory", false}, {"../otherCategory", false},
                                  {"..", false},                    {"/etc/hostname", false},
                                  {"file:///etc/hostname", false},  {"Publish\\otherCategory", false}};
    Json types = Json::array();
    // The position in the list gives the id, the name and the row: case 3 becomes vtid 23, "分类3"
    // and row 3. The title check below ties each icon to its case.
    for (size_t i = 0; i < cases.size(); ++i)
        types.push_back({{"vtid", 20 + i}, {"name", "分类" + std::to_string(i)}, {"imgUrl", cases[i].icon}});
    // Takes the place of the reply set in SetUp and has to come before the form asks for its
    // categories.
    answerRows(false, StubbedReply::json({{"errcode", 0}, {"data", types}}));
    auto form = open(makeForm(videoFile("take.mp4")));
    form->expandSelectCatogory(true);
    advance(ZUVPublishViewController::kPanelDuration + 0.01);
    auto list = form->selectCategoryTableView();
    for (size_t i = 0; i < cases.size(); ++i) {
        const NSIndexPath path{0, static_cast<int64_t>(i)};
        // A table has cells only for rows in view, so each row is scrolled in without animation.
        // Layout then creates the cell, and running until idle lets a web picture arrive before
        // the icon is read.
        list->scrollToRowAtIndexPath(path, UITableViewScrollPositionMiddle, false);
        window->layoutIfNeeded();
        runUntilIdle();
        auto row = std::dynamic_pointer_cast<ZUVPublishViewSelectCategoryCell>(list->cellForRowAtIndexPath(path));
        ASSERT_TRUE(row) << cases[i].icon;
        EXPECT_EQ(row->title()->text(), "分类" + std::to_string(i));
        EXPECT_EQ(row->icon()->image() != nullptr, cases[i].shown) << cases[i].icon;
    }
}

// Given no cover at all (and no standard picture in the bundle), the form
// takes a frame of the video at most 960 pixels a side, or shows the
// background cover when the video gives none.
TEST_F(PublishFormTest, WithoutACoverTheFormTakesAFrameOfTheVideoOrShowsTheBackground) {
    // Picture names are now looked up in the sandbox only. The assertion after it guards the test
    // itself: if "videoCover" were found, the form would have a cover and would not turn to the
    // video.
    NamedImages::shared()->setFolders({sandboxHome()});
    ASSERT_FALSE(UIImage::imageNamed("videoCover"));
    SampleMediaOptions options;
    // The clip is wider than the limit, so the frame must shrink: 1280 to 960 is a factor of 0.75,
    // which makes the height 720 * 0.75 = 540.
    options.width = 1280;
    options.height = 720;
    options.durationSeconds = 1;
    options.audio = false;
    std::shared_ptr<NSError> error;
    const std::string clip = SampleMedia::cachedSample(mediaSamplesDir(), options, &error);
    ASSERT_FALSE(clip.empty()) << (error ? error->localizedDescription() : "");
    // Kept in a variable because the cover is compared with it by pointer below; another call to
    // picture() would give a different object.
    const auto background = picture();
    // The second path names a file that is not created, so no frame can be taken and the
    // background cover is used.
    for (const std::string& path : {clip, videoFolder() + "/missing.mp4"}) {
        const bool framed = path == clip;
        auto form = ZUVPublishViewController::create();
        form->setCaptured(true);
        form->setBkCover(background);
        form->setUrl(NSURL::fileURLWithPath(path));
        open(form);
        auto cover = form->smallVideoCover();
        ASSERT_TRUE(cover) << path;
        EXPECT_EQ(cover == background, !framed) << path;
        if (framed) {
            EXPECT_EQ(cover->cgImage()->width(), 960);
            EXPECT_EQ(cover->cgImage()->height(), 540);
            // The sizes above are pixels. On a screen denser than 1 the image gets scale 2, so its
            // 960 pixels span 480 points.
            EXPECT_EQ(cover->scale(), UIScreen::mainScreen()->scale() > 1 ? 2.0 : 1.0);
        }
        EXPECT_EQ(form->imageView()->image(), form->videoCover()) << "the blurred copy behind";
        EXPECT_EQ(form->smallImage()->imageForState(UIControlStateNormal), cover);
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

TEST_F(PublishFormTest, APrivateChoiceGoesWithCategoryZeroAndAnotherChoiceMakesItPublicAgain) {
    auto form = open(makeForm(videoFile("take.mp4")));
    // Row 3 is "设为私密", after the two types from the server and "其他分类".
    choose(form, 3);
    EXPECT_EQ(categoryTitle(form), "设为私密");
    auto draft = form->buildDraft();
    // The private row and "其他分类" both send vtid 0, so the private flag is what tells them apart.
    EXPECT_EQ(draft->parameterDic["vtid"], 0);
    EXPECT_EQ(draft->parameterDic["private"], true);

    // Another row, confirmed through the dimming layer.
    form->expandSelectCatogory(true);
    advance(ZUVPublishViewController::kPanelDuration + 0.01);
    window->layoutIfNeeded();
    auto list = form->selectCategoryTableView();
    finger.tap(list->cellForRowAtIndexPath({0, 2}));
    // The cell is fetched again after the tap, so the tick is read from the view that now stands
    // for the row.
    auto row = std::dynamic_pointer_cast<ZUVPublishViewSelectCategoryCell>(list->cellForRowAtIndexPath({0, 2}));
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->selectedImageView()->isHidden());
    EXPECT_EQ(categoryTitle(form), "设为私密") << "only a confirmation retitles the row";
    // The point lies above the panel, on the dimming layer, which confirms the marked row just as
    // the button does.
    finger.tap(CGPointMake(187, 100));
    advance(ZUVPublishViewController::kPanelDuration + 0.01);
    EXPECT_EQ(categoryTitle(form), "其他分类");
    draft = form->buildDraft();
    EXPECT_EQ(draft->parameterDic["vtid"], 0);
    // The flag must be cleared along with the new choice; if it stayed, a public video would be
    // sent as private.
    EXPECT_EQ(draft->parameterDic["private"], false);
}

TEST_F(PublishFormTest, ADraftOpensWithItsCategoryOrProgrammeChosenWhenStillOffered) {
    struct Case {
        bool weMedia;
        Json parameters;
        std::string title;
    };
    // The title is what the form should show: a vtid or programid found among the offered rows
    // selects that row. An id of 0 matches no type from the server and is shared by the two fixed
    // rows, so nothing is chosen and the user has to pick again.
    for (const Case& c : std::vector<Case>{{false, {{"vtid", 12}, {"desc", "旧的描述"}}, "美食"},
                                           {false, {{"vtid", 0}, {"desc", "私密的"}}, "选择分类"},
                                           {true, {{"programid", 502}, {"desc", "节目"}}, "厨房"}}) {
        myself->wemediaFlag = c.weMedia ? 1 : 0;
        auto draft = DraftTestSupport::makeDraft(videoFolder() + "/old.mp4");
        draft->parameterDic = c.parameters;
        auto form = ZUVPublishViewController::create();
        // The draft stands in for the address and cover that makeForm() sets, so the description,
        // category and small picture must come from it.
        form->setDraft(draft);
        open(form);
        EXPECT_EQ(categoryTitle(form), c.title);
        EXPECT_EQ(form->comment()->text(), c.parameters["desc"]);
        EXPECT_TRUE(form->placeholder()->isHidden());
        EXPECT_FALSE(form->saveDraftBtn()) << "a draft is kept only through the alert";
        EXPECT_TRUE(form->smallVideoCover());
        auto built = form->buildDraft();
        ASSERT_TRUE(built);
        // 2 marks a form opened from a draft, against the 1 of a newly recorded video in the tests
        // above.
        EXPECT_EQ(built->parameterDic["uploadFlag"], 2);
        if (c.weMedia) {
            EXPECT_EQ(built->parameterDic["programid"], 502);
            // The two ids exclude each other: with a programme chosen, the draft must not carry a
            // vtid as well.
            EXPECT_FALSE(built->parameterDic.contains("vtid"));
        }
        navigation->popViewControllerAnimated(false);
        runUntilIdle();
    }
}

TEST_F(PublishFormTest, ShareTogglesKeepTheirOrderAndRetitleThePublishButton) {
    auto form = open(makeForm(videoFile("take.mp4")));
    auto share = std::dynamic_pointer_cast<ZUVPublishViewControllerCell>(form->tableView()->cellForRowAtIndexPath({1, 0}));
    ASSERT_TRUE(share);
    finger.tap(share->toggleForCode(1));
    finger.tap(share->toggleForCode(4));
    // The list follows the order of the taps, and the upload task is given these codes when the
    // form publishes.
    EXPECT_EQ(*form->shareList(), (std::vector<int64_t>{1, 4}));
    EXPECT_TRUE(share->toggleForCode(4)->isSelected());
    EXPECT_EQ(form->shareBtn()->titleForState(UIControlStateNormal), "发布并分享");
    // A second tap on a toggle takes its code out and leaves the rest of the list as it was.
    finger.tap(share->toggleForCode(1));
    EXPECT_EQ(*form->shareList(), (std::vector<int64_t>{4}));
    finger.tap(share->toggleForCode(4));
    EXPECT_TRUE(form->shareList()->empty());
    // The title speaks of sharing only while a code is selected, so it changes when the last one
    // is switched off.
    EXPECT_EQ(form->shareBtn()->titleForState(UIControlStateNormal), "发布");
}

// Presents the form in a flow of its own, so a test can tell a dismissed flow from a form that was
// only popped.
class PublishFormClosingTest : public PublishFormTest {
protected:
    // The recording flow as the tab bar presents it: the form pushed on a
    // navigation controller of its own.
    std::shared_ptr<ZUVPublishViewController> openPresented(const std::string& systemVersion) {
        // Set before the form is made, since the way it closes depends on the system version.
        DeviceFacts::shared()->setSystemVersion(systemVersion);
        auto form = makeForm(videoFile("take.mp4"));
        // A plain controller is the root and the form is pushed on top of it, so going back has a
        // screen to return to.
        auto recording = UINavigationController::createWithRootViewController(ZUVBaseViewController::create());
        navigation->presentViewController(recording, false, nullptr);
        recording->pushViewController(form, false);
        runUntilIdle();
        window->layoutIfNeeded();
        // The category and the description are filled in so that the form's checks pass and a tap
        // on keep or publish goes through.
        choose(form, 0);
        form->comment()->setText("好看");
        return form;
    }
    bool recordingShown() const { return navigation->presentedViewController() != nullptr; }
};

TEST_F(PublishFormClosingTest, KeepingShowsTheToastAndClosesAfterASecondAndAHalfOnBothSystems) {
    for (const char* version : {"10.3.1", "8.0.2"}) {
        closedPosts = 0;
        // Only a weak reference leaves the inner block. Once the flow is gone it must have
        // expired, or a timer, an observer or a callback is still keeping the form alive.
        std::weak_ptr<ZUVPublishViewController> weakForm;
        {
            auto form = openPresented(version);
            weakForm = form;
            finger.tap(form->saveDraftBtn());
        }
        EXPECT_EQ(hudText(), "成功保存到草稿箱") << version;
        // The notice is still missing after 1.2 seconds and present 0.2 later, which pins the
        // delay between the two. The toast therefore stays readable before the form goes.
        advance(1.2);
        EXPECT_EQ(closedPosts, 0) << version;
        EXPECT_TRUE(recordingShown()) << version;
        advance(0.2);
        EXPECT_EQ(closedPosts, 1) << version;
        advance(1);
        // Above 8 the form dismissed the flow itself; on 8 nobody here does.
        EXPECT_EQ(recordingShown(), std::string(version) == "8.0.2") << version;
        // On 8.0.2 the test dismisses the flow itself. This lets the form be released, and the
        // next step can check that doing so posts no second notice.
        if (recordingShown()) navigation->dismissViewControllerAnimated(false, nullptr);
        runUntilIdle();
        EXPECT_TRUE(weakForm.expired()) << version;
        EXPECT_EQ(closedPosts, 1) << version;
    }
    EXPECT_EQ(ZUVUploadTask::sharedInstance()->draftsArr().size(), 1u) << "the same video, kept in place";
}

TEST_F(PublishFormClosingTest, PublishingHandsTheDraftToTheUploadTaskAndTheFlowCloses) {
    answer("UploadVideo", [] {
        auto reply = StubbedReply::json({{"errcode", 0}, {"data", Json::object()}});
        // The reply is held back for 10 seconds, so the upload is still running while the checks
        // below look at it.
        reply.delay = 10;
        return reply;
    }());
    std::weak_ptr<ZUVPublishViewController> weakForm;
    {
        auto form = openPresented("10.3.1");
        weakForm = form;
        auto share = std::dynamic_pointer_cast<ZUVPublishViewControllerCell>(
            form->tableView()->cellForRowAtIndexPath({1, 0}));
        finger.tap(share->toggleForCode(3));
        finger.tap(form->shareBtn());
        // The button is disabled by the first tap, so a quick second one cannot hand the draft
        // over twice.
        EXPECT_FALSE(form->shareBtn()->isEnabled());
    }
    auto task = ZUVUploadTask::sharedInstance();
    EXPECT_TRUE(task->uploading());
    EXPECT_EQ(task->shares(), (std::vector<int64_t>{3}));
    // When publishing, the notice comes at once; the wait seen when keeping a draft does not apply
    // here.
    EXPECT_EQ(closedPosts, 1);
    advance(1);
    EXPECT_FALSE(recordingShown());
    // The form is gone while the upload goes on, so the task must hold what it needs without the
    // form.
    EXPECT_TRUE(weakForm.expired());
    EXPECT_EQ(closedPosts, 1);
    // The draft is already stored during the upload, without its token, so the work is kept
    // however the request ends.
    auto stored = task->draftsArr();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_FALSE(stored[0]->parameterDic.contains("token"));
    EXPECT_EQ(stored[0]->parameterDic["uploadFlag"], 1);
    // With the second advanced above this passes the reply's delay of 10, so the upload finishes
    // inside this test and not during tear-down.
    advance(10);
    runUntilIdle();
}

TEST_F(PublishFormClosingTest, BackWithoutADraftLeavesTheScreenBelowTooButNeverTheRoot) {
    DeviceFacts::shared()->setSystemVersion("10.3.1");
    // After an import: the trim screen goes with the form.
    push(ZUVBaseViewController::create());
    auto form = open(makeForm(videoFile("take.mp4")));
    form->backAction();
    advance(1);
    EXPECT_EQ(top(), opener);

    // After a recording the container is the root, and it stays.
    auto recording = UINavigationController::createWithRootViewController(ZUVBaseViewController::create());
    navigation->presentViewController(recording, false, nullptr);
    auto second = makeForm(videoFile("take.mp4"));
    recording->pushViewController(second, false);
    runUntilIdle();
    second->backAction();
    advance(1);
    // Here only the form lies above the root, so the form alone is popped. Removing the screen
    // below as well would leave the navigation controller empty.
    EXPECT_EQ(recording->viewControllers().size(), 1u);
    EXPECT_TRUE(recordingShown());
    // The flow is still presented at this point, so the test takes it down itself before
    // tear-down.
    recording->dismissViewControllerAnimated(false, nullptr);
}

}  // namespace
