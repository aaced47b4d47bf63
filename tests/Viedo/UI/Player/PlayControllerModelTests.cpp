// The play screen's companion: the cleaning of a comment before it is sent
// and the follow changes made elsewhere, applied to the screen's video on
// the main queue after the notification.
#include <gtest/gtest.h>

#include <string>

#include "DataCenter/Model/ZUVViedoInfo.h"
#include "DataCenter/Network/ZUVDataManager.h"
#include "NSNotificationCenter.h"
#include "QuavelTest.h"
#include "UI/Player/ZUVPlayControllerModel.h"

namespace {

using PlayControllerModelTest = QuavelTest;

// Ends and middle treat different characters. A tab goes when it stands at an end, as in "\n\t a",
// but stays between two letters. Inside the text a run of spaces and line feeds, mixed or not,
// becomes one space: in the second case " \n " between b and c shrinks to a single blank. Text
// made of blanks alone comes back empty.
TEST_F(PlayControllerModelTest, CleaningTrimsTheEndsAndFoldsRunsOfBlanks) {
    struct Case {
        const char* text;
        const char* cleaned;
    };
    const Case cases[] = {
        {"  好看\n\n真的  ", "好看 真的"},
        {"\n\t a  b \n c\n", "a b c"},
        {"一 二", "一 二"},
        {"a\t\tb", "a\t\tb"},  // only spaces and line feeds fold
        {" \n \n ", ""},
        {"", ""},
        {"[/d83dde00/]  [/d83dde01/]", "[/d83dde00/] [/d83dde01/]"},
    };
    for (const auto& check : cases)
        EXPECT_EQ(ZUVPlayControllerModel::textPublishRemoveWhiteSpace(check.text), check.cleaned) << check.text;
}

class FollowChangeTest : public QuavelTest {
protected:
    void SetUp() override {
        QuavelTest::SetUp();
        model = ZUVPlayControllerModel::create();
        video = ZUVViedoInfo::create();
        video->uid = 777;
    }

    // Builds the notification by hand and calls the handler directly, so no posting or observer
    // registration takes part. The handler gets the video as an argument and compares its uid,
    // 777, with the one in the user info.
    void tell(int64_t uid, bool follow) {
        auto note = NSNotification::create(KeyNotification_FollowUnFollow, nullptr,
                                           {{KeyInfo_Uid, Value(Json(uid))}, {KeyInfo_IsFollow, Value(Json(follow))}});
        model->changeFollowStatusNotification(note, video);
    }

    std::shared_ptr<ZUVPlayControllerModel> model;
    std::shared_ptr<ZUVViedoInfo> video;
};

TEST_F(FollowChangeTest, TheUploadersRelationChangesOnTheMainQueueAfterTheNotification) {
    struct Case {
        int32_t before;
        bool follow;
        int32_t after;
        bool reload;
    };
    // A follow turns 0 into 1 and 2 into 3, an unfollow does the reverse. A relation that already
    // says so, or the 5 in the last row, stays and asks for no reload.
    const Case cases[] = {
        {0, true, 1, true},   {2, true, 3, true},   {1, true, 1, false}, {3, true, 3, false},
        {1, false, 0, true},  {3, false, 2, true},  {0, false, 0, false}, {2, false, 2, false},
        {5, true, 5, false},
    };
    for (const auto& check : cases) {
        // The video and the model are shared by all rows, so each row starts by clearing both
        // flags. Otherwise {2, true, 3, true} would leave needReloadData set and the next row,
        // which expects false, would fail.
        video->userRelation = check.before;
        video->followBecauseOneClick = false;
        model->needReloadData = false;
        tell(777, check.follow);
        EXPECT_EQ(video->userRelation, check.before) << "not while the notification is handled";
        runUntilIdle();
        EXPECT_EQ(video->userRelation, check.after) << check.before << " " << check.follow;
        EXPECT_EQ(model->needReloadData, check.reload) << check.before << " " << check.follow;
        // The flag needs both a real change and a follow; an unfollow from 1 to 0 reloads but
        // leaves it false.
        EXPECT_EQ(video->followBecauseOneClick, check.reload && check.follow);
    }

    // Someone else, or no one, changes nothing.
    video->userRelation = 0;
    tell(778, true);
    tell(0, true);
    runUntilIdle();
    EXPECT_EQ(video->userRelation, 0);
    EXPECT_FALSE(model->needReloadData);
}

}  // namespace
