// The local server's catalogue: its size and shape, that every reference
// in it points at a record, and that actions keep the counts in step.
#include <gtest/gtest.h>

#include <set>

#include "Catalogue.h"
#include "CatalogueJson.h"

namespace {

// Handed to each catalogue here as its present moment, so the date checks compare against a fixed
// value and give the same result whenever the tests run. Comment times are whole seconds, hence
// the casts to int64_t further down.
constexpr double kNow = 1465963200.0;

TEST(CatalogueTest, HoldsPeopleVideosOfBothShapesFromAHandfulOfClipsAndTheirLists) {
    Catalogue catalogue(kNow);
    EXPECT_GE(catalogue.people().size(), 18u);
    EXPECT_GE(catalogue.videos().size(), 55u);
    EXPECT_LE(Catalogue::clips().size(), 8u);
    std::set<std::size_t> clipsUsed;
    bool portrait = false, landscape = false;
    for (const auto& clip : Catalogue::clips()) {
        EXPECT_GE(clip.seconds, 5);
        EXPECT_LE(clip.seconds, 40);
        // The flags gather over all clips, so one clip of each shape is enough. A square clip sets
        // neither flag.
        portrait |= clip.height > clip.width;
        landscape |= clip.width > clip.height;
    }
    EXPECT_TRUE(portrait && landscape);

    std::set<int64_t> vids, uids;
    // insert().second is false when the uid is already in the set, so a duplicate fails here and
    // prints itself. The vids below are checked the same way.
    for (const auto& person : catalogue.people()) EXPECT_TRUE(uids.insert(person.uid).second) << person.uid;
    for (const auto& video : catalogue.videos()) {
        EXPECT_TRUE(vids.insert(video.vid).second) << video.vid;
        EXPECT_TRUE(catalogue.person(video.uploader)) << video.vid;
        EXPECT_TRUE(catalogue.category(video.category)) << video.vid;
        // The bound is strict because seconds count from 0: a 5-second clip may take its cover
        // from second 4 but not from second 5.
        EXPECT_LT(video.coverSecond, catalogue.clipOf(video).seconds) << video.vid;
        EXPECT_LT(video.time, kNow);
        EXPECT_FALSE(video.title.empty());
        clipsUsed.insert(video.clip);
    }
    // The set holds the distinct clips that videos refer to. A clip no video uses leaves it
    // smaller than the clip list and fails the check.
    EXPECT_EQ(clipsUsed.size(), Catalogue::clips().size());
    EXPECT_GE(catalogue.categories().size(), 6u);
    for (const auto& category : catalogue.categories())
        EXPECT_FALSE(catalogue.videosInCategory(category.vtid).empty()) << category.name;
    EXPECT_GE(catalogue.topics().size(), 3u);
    for (const auto& topic : catalogue.topics()) {
        EXPECT_FALSE(topic.vids.empty()) << topic.name;
        for (int64_t vid : topic.vids) EXPECT_TRUE(catalogue.video(vid)) << topic.name;
    }
    ASSERT_FALSE(catalogue.rankLists().empty());
    auto mostPlayed = catalogue.ranked(catalogue.rankLists().front());
    // Ranking must reorder the videos without dropping one. The assertion stops the test on a
    // mismatch, before front() and back() are read.
    ASSERT_EQ(mostPlayed.size(), catalogue.videos().size());
    // Only the two ends are compared, so equal play counts pass and the order in between is not
    // checked.
    EXPECT_GE(mostPlayed.front()->playCount, mostPlayed.back()->playCount);
}

TEST(CatalogueTest, CommentsAndRepliesBelongToTheirVideo) {
    Catalogue catalogue(kNow);
    std::size_t comments = 0, replies = 0;
    for (const auto& video : catalogue.videos()) {
        for (const CatalogueComment* comment : catalogue.commentsOf(video.vid)) {
            ++comments;
            EXPECT_TRUE(catalogue.person(comment->uid));
            EXPECT_GT(comment->time, video.time);
            // A parentId of 0 marks a comment that answers no other. It counts towards comments
            // but not replies, and has no parent to look up.
            if (comment->parentId == 0) continue;
            ++replies;
            const CatalogueComment* parent = catalogue.comment(comment->parentId);
            // Stops the test on a missing parent, since the next line dereferences it.
            ASSERT_TRUE(parent);
            EXPECT_EQ(parent->vid, video.vid);
        }
    }
    EXPECT_GT(comments, 100u);
    EXPECT_GT(replies, 10u);

    const int64_t vid = catalogue.videos().front().vid;
    std::size_t before = catalogue.commentCount(vid);
    // The fourth argument is the id of the comment being answered, 0 for none. A null result means
    // the comment was refused.
    const CatalogueComment* added = catalogue.addComment(vid, 20002, "好看", 0, static_cast<int64_t>(kNow));
    ASSERT_TRUE(added);
    EXPECT_EQ(catalogue.commentCount(vid), before + 1);
    EXPECT_TRUE(catalogue.addComment(vid, 20003, "谢谢", added->cid, static_cast<int64_t>(kNow)));
    // A reply to another video's comment, or to nothing, or under no video is refused.
    const int64_t other = catalogue.videos().back().vid;
    EXPECT_FALSE(catalogue.addComment(other, 20003, "?", added->cid, 0));
    EXPECT_FALSE(catalogue.addComment(vid, 20003, "?", 99, 0));
    EXPECT_FALSE(catalogue.addComment(1, 20003, "?", 0, 0));
    // Two comments were accepted and three refused, so the count has risen by exactly 2. A refusal
    // that still counted under this video would show here.
    EXPECT_EQ(catalogue.commentCount(vid), before + 2);
}

// Both catalogues get the same moment, links and viewer, so a difference in the rendered JSON can
// only come from how the catalogue builds its content. Randomness without a fixed seed, or a read
// of the real clock, would break this.
TEST(CatalogueTest, IsTheSameOnEveryStart) {
    Catalogue first(kNow), second(kNow);
    // The loop below indexes both lists by the first one's size, so the sizes have to match before
    // it runs.
    ASSERT_EQ(first.videos().size(), second.videos().size());
    MediaLinks links("http://127.0.0.1:1");
    CatalogueJson one(first, links, 0), two(second, links, 0);
    for (std::size_t i = 0; i < first.videos().size(); ++i)
        EXPECT_EQ(one.video(first.videos()[i]), two.video(second.videos()[i]));
    for (std::size_t i = 0; i < first.people().size(); ++i)
        EXPECT_EQ(one.person(first.people()[i]), two.person(second.people()[i]));
}

TEST(CatalogueTest, ActionsChangeFlagsAndCountsOnceAndOnlyForTheirViewer) {
    Catalogue catalogue(kNow);
    const int64_t viewer = 100001;
    // Held by reference, so the count checks below see what setLike and setFavour change without
    // looking the video up again.
    const CatalogueVideo& video = catalogue.videos()[3];
    const int64_t likes = video.likeCount, favours = video.favorCount;
    // The setters return whether anything changed. The first like gives true and likes + 1, the
    // repeat gives false and leaves the count alone, and the unlike brings it back to likes.
    EXPECT_TRUE(catalogue.setLike(viewer, video.vid, true));
    EXPECT_FALSE(catalogue.setLike(viewer, video.vid, true)) << "a second like changes nothing";
    EXPECT_EQ(video.likeCount, likes + 1);
    EXPECT_TRUE(catalogue.likes(viewer, video.vid));
    EXPECT_FALSE(catalogue.likes(viewer + 1, video.vid));
    EXPECT_TRUE(catalogue.setLike(viewer, video.vid, false));
    EXPECT_EQ(video.likeCount, likes);
    EXPECT_TRUE(catalogue.setFavour(viewer, video.vid, true));
    EXPECT_EQ(video.favorCount, favours + 1);
    EXPECT_EQ(catalogue.favouriteCount(viewer), 1u);
    EXPECT_FALSE(catalogue.setLike(0, video.vid, true)) << "a visitor cannot like";
    EXPECT_FALSE(catalogue.setLike(viewer, 1, true)) << "no such video";

    const int64_t uid = video.uploader;
    const std::size_t fans = catalogue.fansCount(uid);
    // The relation is seen from the first argument's side and adds up: 1 if that person follows
    // the other, 2 if the other follows them, so 3 when both hold and 0 when neither does.
    EXPECT_EQ(catalogue.relation(viewer, uid), 0);
    EXPECT_TRUE(catalogue.setFollow(viewer, uid, true));
    EXPECT_EQ(catalogue.relation(viewer, uid), 1);
    EXPECT_EQ(catalogue.fansCount(uid), fans + 1);
    EXPECT_EQ(catalogue.followCount(viewer), 1u);
    EXPECT_FALSE(catalogue.setFollow(uid, uid, true)) << "nobody follows themselves";
    // Between catalogue people: 2 when only the other follows, 3 when both do.
    int64_t follower = 0;
    // Looks for somebody who follows the uploader without being followed back, the one case that
    // gives 2. The last match wins, and 0 remains if there is none, which the assertion below
    // catches.
    for (const auto& person : catalogue.people())
        if (catalogue.follows(person.uid, uid) && !catalogue.follows(uid, person.uid)) follower = person.uid;
    ASSERT_NE(follower, 0);
    EXPECT_EQ(catalogue.relation(uid, follower), 2);
    ASSERT_TRUE(catalogue.setFollow(uid, follower, true));
    EXPECT_EQ(catalogue.relation(uid, follower), 3);
}

TEST(CatalogueTest, EveryDateLiesBeforeTheMomentTheContentWasMade) {
    Catalogue catalogue(kNow);
    for (const auto& video : catalogue.videos()) {
        EXPECT_LT(video.time, kNow) << video.vid;
        for (const CatalogueComment* comment : catalogue.commentsOf(video.vid)) {
            // A comment may fall on the present moment itself, while a video has to lie strictly
            // before it.
            EXPECT_LE(comment->time, kNow) << comment->cid;
            EXPECT_GE(comment->time, video.time) << comment->cid;
            // Replies must not be older than what they answer. Comments with parentId 0 are
            // skipped because there is nothing to compare them with.
            if (comment->parentId) {
                EXPECT_GE(comment->time, catalogue.comment(comment->parentId)->time) << comment->cid;
            }
        }
    }
    for (const auto& category : catalogue.categories()) {
        EXPECT_LE(category.hotFlagTime, kNow);
        EXPECT_LE(category.newFlagTime, kNow);
    }
    // With no prizes the loop below would pass without checking anything.
    ASSERT_FALSE(catalogue.prizes().empty());
    for (const auto& prize : catalogue.prizes()) EXPECT_LT(prize.endTime, kNow);
}

// Makes changes of many kinds, saves them, and restores them into a freshly built catalogue. The
// two are then compared both as saved state and as the JSON a viewer gets, so a value that is
// stored but not applied to counts or flags is noticed too.
TEST(CatalogueTest, ARestoredCatalogueIsTheSameAsTheOneItWasSavedFrom) {
    Catalogue catalogue(kNow);
    const int64_t account = 100001;
    CataloguePerson profile;
    profile.uid = account;
    profile.nick = "开发用户";
    profile.type = 0;
    profile.phone = "13800000000";
    catalogue.addAccount(profile);
    const CatalogueVideo& video = catalogue.videos()[5];
    // The video at index 5 is still read through its reference after this one has been removed, so
    // the two must be different videos.
    const int64_t doomed = catalogue.videos()[6].vid;
    const CatalogueComment* first = catalogue.addComment(video.vid, account, "第一条", 0, static_cast<int64_t>(kNow));
    // Copied out because the comment is deleted below while its id is still needed afterwards.
    const int64_t firstId = first->cid;
    catalogue.addComment(video.vid, 20002, "回复", firstId, static_cast<int64_t>(kNow) + 1);
    const int64_t older = catalogue.commentsOf(video.vid).front()->cid;
    catalogue.setCommentLike(account, older, true);
    // This comment is liked, answered and then deleted, so the save has to cope with a deleted
    // comment that others still refer to.
    catalogue.setCommentLike(account, firstId, true);
    catalogue.deleteComment(account, firstId);
    catalogue.setLike(account, video.vid, true);
    catalogue.setFavour(account, video.vid, true);
    catalogue.setFollow(account, video.uploader, true);
    const int64_t unfollower = catalogue.people().front().uid;
    // Finds a follow the catalogue was built with. A new catalogue contains it again, so the saved
    // state must record the unfollowing itself; a list of added follows would not be enough.
    int64_t followed = 0;
    for (const auto& person : catalogue.people())
        if (catalogue.follows(unfollower, person.uid)) followed = person.uid;
    ASSERT_NE(followed, 0);
    catalogue.setFollow(unfollower, followed, false);
    catalogue.setCoins(account, 3);
    catalogue.setBought(account, video.vid);
    catalogue.removeVideo(doomed);

    Catalogue restored(kNow);
    // Going through dump and parse sends the state through text, so a value that does not survive
    // being written out and read back fails the comparisons below.
    restored.restore(Json::parse(catalogue.saved().dump()));
    EXPECT_EQ(restored.saved(), catalogue.saved());
    MediaLinks links("http://127.0.0.1:1");
    CatalogueJson before(catalogue, links, account), after(restored, links, account);
    EXPECT_EQ(after.video(*restored.video(video.vid)), before.video(video));
    EXPECT_EQ(after.person(*restored.person(account)), before.person(*catalogue.person(account)));
    EXPECT_EQ(after.person(*restored.person(followed)), before.person(*catalogue.person(followed)));
    ASSERT_EQ(restored.commentsOf(video.vid).size(), catalogue.commentsOf(video.vid).size());
    for (std::size_t i = 0; i < catalogue.commentsOf(video.vid).size(); ++i)
        EXPECT_EQ(after.comment(*restored.commentsOf(video.vid)[i]), before.comment(*catalogue.commentsOf(video.vid)[i]));
    EXPECT_FALSE(restored.video(doomed));
    EXPECT_EQ(restored.coins(account), 3);
    // The next comment gets an id of its own.
    EXPECT_GT(restored.addComment(video.vid, account, "又一条", 0, static_cast<int64_t>(kNow))->cid, firstId + 1);

    // What cannot be read is left out.
    Catalogue damaged(kNow);
    // The damage is of several kinds: a number in place of the accounts, a key that is no account
    // id, text where a list of likes belongs, and a comment whose vid is text. Restoring must
    // neither throw nor keep a part of it.
    damaged.restore({{"accounts", 5}, {"likes", {{"x", {1, 2}}, {"100001", "3"}}}, {"comments", {{{"vid", "?"}}}}});
    EXPECT_EQ(damaged.saved(), Catalogue(kNow).saved());
}

}  // namespace
