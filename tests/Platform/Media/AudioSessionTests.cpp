/*
 * Checks the shared audio session: its route when headphones come and go, its category, its
 * volume, and its reset between tests. State changes inside the setter itself, while the route
 * notification arrives later on the main queue, so the tests read the state at once and the
 * notifications after runUntilIdle. Because the session is one shared object, the last test
 * depends on the fixture restoring its defaults.
 */
#include <cmath>
#include <string>
#include <vector>

#include "AVAudioSession.h"
#include "NSNotificationCenter.h"
#include "QuavelTest.h"

namespace {

class AudioSessionTest : public QuavelTest {
protected:
    // The defaulted comparison lets a whole vector of recorded changes be checked in one
    // EXPECT_EQ, order and count included.
    struct RouteChange {
        std::int64_t reason;
        std::string previousOutput;
        bool operator==(const RouteChange&) const = default;
    };
};

TEST_F(AudioSessionTest, PluggingAndPullingHeadphonesChangesTheRouteAndSaysWhy) {
    auto session = AVAudioSession::sharedInstance();
    ASSERT_EQ(session, AVAudioSession::sharedInstance());
    ASSERT_EQ(session->currentRoute().outputs.size(), 1u);
    EXPECT_EQ(session->currentRoute().outputs[0].portType, AVAudioSessionPortBuiltInSpeaker);

    std::vector<RouteChange> changes;
    // The observer is limited to notifications from this session. Its block writes to the local
    // vector, so it must be removed before the vector goes out of scope.
    auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
        AVAudioSessionRouteChangeNotification, session, [&](const std::shared_ptr<NSNotification>& note) {
            EXPECT_TRUE(isMainThread());
            // The route that was left travels in the notification as a map; the port type of its
            // first output is what gets recorded.
            auto previous = note->userInfoValue(AVAudioSessionRouteChangePreviousRouteKey).map();
            changes.push_back({note->userInfoValue(AVAudioSessionRouteChangeReasonKey).json().get<std::int64_t>(),
                               previous.at("outputs").list().at(0).map().at("portType").json().get<std::string>()});
        });

    session->setHeadphonesPluggedIn(true);
    EXPECT_TRUE(changes.empty()) << "announced on the main queue, not inside the setter";
    EXPECT_EQ(session->currentRoute().outputs[0].portType, AVAudioSessionPortHeadphones) << "the route changes at once";
    runUntilIdle();
    session->setHeadphonesPluggedIn(true);  // already so: nothing to announce
    // Headphones went in once and came out once, so exactly two changes are expected although the
    // setter ran three times.
    session->setHeadphonesPluggedIn(false);
    runUntilIdle();
    EXPECT_EQ(changes, (std::vector<RouteChange>{
                           {AVAudioSessionRouteChangeReasonNewDeviceAvailable, AVAudioSessionPortBuiltInSpeaker},
                           {AVAudioSessionRouteChangeReasonOldDeviceUnavailable, AVAudioSessionPortHeadphones},
                       }));
    EXPECT_EQ(session->currentRoute(), AVAudioSession::speakerRoute());
    NSNotificationCenter::defaultCenter()->removeObserver(token.get());
}

TEST_F(AudioSessionTest, CategoryAndSystemVolume) {
    auto session = AVAudioSession::sharedInstance();
    std::shared_ptr<NSError> error;
    EXPECT_TRUE(session->setCategory(AVAudioSessionCategoryPlayback, &error));
    EXPECT_EQ(session->category(), AVAudioSessionCategoryPlayback);
    EXPECT_FALSE(session->setCategory("", &error));
    EXPECT_NE(error, nullptr);
    EXPECT_EQ(session->category(), AVAudioSessionCategoryPlayback) << "a refused category changes nothing";

    std::vector<double> volumes;
    auto observation = session->observeValueForKeyPath(
        "outputVolume", NSKeyValueObservingOptionNew,
        [&](const KeyValueChange& change) { volumes.push_back(change.newValue.json().get<double>()); });
    // Five calls give three changes. The first goes from the default 0.5 to 0.8, the repeat is
    // silent, 1.5 is cut to 1, NAN is ignored, and -2 is cut to 0.
    session->setOutputVolume(0.8f);
    session->setOutputVolume(0.8f);
    session->setOutputVolume(1.5f);
    session->setOutputVolume(NAN);
    session->setOutputVolume(-2);
    ASSERT_EQ(volumes.size(), 3u) << "only real changes are told";
    // 0.8f widened to double is about 0.800000012, so it cannot be compared exactly; the clamped 1
    // and 0 can.
    EXPECT_NEAR(volumes[0], 0.8, 1e-6);
    EXPECT_EQ(volumes[1], 1) << "kept within 0...1";
    EXPECT_EQ(volumes[2], 0);
    EXPECT_EQ(session->outputVolume(), 0);
}

TEST_F(AudioSessionTest, TestsStartFromAFreshSession) {
    // The test above sets the category to playback and the volume to 0. These defaults hold after
    // it in the same process only if the session is reset in between.
    auto session = AVAudioSession::sharedInstance();
    EXPECT_EQ(session->category(), AVAudioSessionCategorySoloAmbient);
    // 0.5 has an exact binary form, so plain equality is enough.
    EXPECT_EQ(session->outputVolume(), 0.5f);
    EXPECT_EQ(session->currentRoute(), AVAudioSession::speakerRoute());
}

}  // namespace
