// The server's side of feedback and video reports: feedback needs an
// account and a text of reasonable length; a report is known as a repeat
// by the same account, also after a restart, and refused for a reason or
// video the service does not know.
#include <gtest/gtest.h>

#include <string>

#include "DataCenter/Login/ZUVLoginToken.h"
#include "DevServerTest.h"
#include "ReportReplies.h"

namespace {

class ReportRepliesTest : public DevServerTest {
protected:
    // Adds the token only when one is stored, so the same call speaks for a visitor before sign-in
    // and for the account afterwards.
    Json withToken(Json parameters) {
        if (auto token = ZUVLoginToken::getToken()) parameters["token"] = *token;
        return parameters;
    }
    // errcode and, on success, "flag".
    std::pair<int64_t, int64_t> report(int64_t type, int64_t vid) {
        auto call = callKey("VideoReport", withToken({{"type", type}, {"vid", vid}}));
        const Json& data = call.result->dataOriginal();
        // A refusal may carry no object, so -1 stands for a missing flag and cannot be confused
        // with 0 for a first report or 1 for a repeat.
        return {call.result->errcode, data.is_object() ? data.value("flag", int64_t{-1}) : -1};
    }
    int64_t firstVid() {
        return server->withCatalogue([](Catalogue& catalogue) { return catalogue.videos().front().vid; });
    }
};

TEST_F(ReportRepliesTest, FeedbackNeedsAnAccountAndATextOfReasonableLength) {
    // The text itself is acceptable, so the refusal can only come from the missing account. This
    // has to run before the sign-in below.
    EXPECT_EQ(callKey("Feedback", {{"content", "好"}}).result->errcode, ReportReplies::kNotSignedIn);
    const int64_t account = signInNewAccount();
    // Exactly the limit, in one-byte letters. One letter more is refused below and this length is
    // accepted, which pins the limit from both sides.
    const std::string longest(ReportReplies::kLongestFeedback, 'a');
    EXPECT_EQ(callKey("Feedback", withToken({{"content", longest + "b"}})).result->errcode, ReportReplies::kRefused);
    EXPECT_EQ(callKey("Feedback", withToken({{"content", std::string(1 << 20, 'x')}})).result->errcode,
              ReportReplies::kRefused);
    EXPECT_EQ(callKey("Feedback", withToken({{"content", ""}})).result->errcode, ReportReplies::kRefused);
    auto sent = callKey("Feedback", withToken({{"content", "  播放很流畅\n"}}));
    EXPECT_TRUE(sent.result->success);
    EXPECT_TRUE(callKey("Feedback", withToken({{"content", longest}})).result->success);
    auto kept = server->withCatalogue([](Catalogue& catalogue) { return catalogue.feedback(); });
    // Five texts were sent with a token or without one before this point and refused or accepted;
    // just the two accepted ones are stored, in the order they were sent.
    ASSERT_EQ(kept.size(), 2u);
    // The spaces and the line break around the text are kept as sent, not trimmed.
    EXPECT_EQ(kept[0], (std::pair<int64_t, std::string>{account, "  播放很流畅\n"}));
}

TEST_F(ReportRepliesTest, ARepeatedReportIsKnownAsOneAlsoAfterARestart) {
    // The state file is named before the server starts, so that the restart further down has the
    // earlier reports to read.
    stateFile = Sandbox::temporaryDirectory() + "/state.json";
    startServer(true);
    const int64_t vid = firstVid();
    EXPECT_EQ(report(2, vid), (std::pair<int64_t, int64_t>{0, 0})) << "a visitor's report is always a first";
    EXPECT_EQ(report(2, vid), (std::pair<int64_t, int64_t>{0, 0}));

    signInNewAccount();
    EXPECT_EQ(report(2, vid), (std::pair<int64_t, int64_t>{0, 0}));
    // Reason 5 follows reason 2 and still counts as a repeat: what is remembered is the account
    // and the video, not the reason.
    EXPECT_EQ(report(5, vid), (std::pair<int64_t, int64_t>{0, 1})) << "another reason, the same video";
    startServer(true);
    // The stored token is sent again after the restart, so this needs both the account and its
    // earlier report to have survived.
    EXPECT_EQ(report(1, vid), (std::pair<int64_t, int64_t>{0, 1}));

    // Reasons 0 and 7 are tried with a real video, and reason 3 with an unknown video, so each
    // report has one thing wrong with it.
    for (auto [type, target] : {std::pair<int64_t, int64_t>{0, vid}, {7, vid}, {3, 99}})
        EXPECT_EQ(report(type, target).first, ReportReplies::kRefused) << type << " " << target;
}

}  // namespace
