/*
 * Drives CMMotionManager on the test clock and checks which gravity its samples carry and when
 * they come. The simulated device has one gravity, set through a static call and read by each
 * manager, while every manager here is started, stopped or destroyed on its own. Samples appear
 * only as advance() moves time on, apart from the first, which needs no time to pass.
 */
#include <vector>

#include "CMMotionManager.h"
#include "QuavelTest.h"

namespace {

class MotionManagerTest : public QuavelTest {};

TEST_F(MotionManagerTest, SamplesTheDevicesGravityAtItsIntervalUntilStopped) {
    auto manager = CMMotionManager::create();
    manager->setDeviceMotionUpdateInterval(0.5);
    EXPECT_FALSE(manager->isDeviceMotionActive());
    EXPECT_EQ(manager->deviceMotion(), nullptr);

    std::vector<CMAcceleration> samples;
    manager->startDeviceMotionUpdatesToQueue(nullptr, [&](const std::shared_ptr<CMDeviceMotion>& motion,
                                                          const std::shared_ptr<NSError>& error) {
        EXPECT_TRUE(isMainThread());
        EXPECT_EQ(error, nullptr);
        samples.push_back(motion->gravity);
    });
    EXPECT_TRUE(manager->isDeviceMotionActive());
    runUntilIdle();
    ASSERT_EQ(samples.size(), 1u) << "a sample at once";
    EXPECT_EQ(samples[0], (CMAcceleration{0, -1, 0})) << "held upright";

    // Tilted to the right: the next sample, half a second on, shows it.
    CMMotionManager::setDeviceGravity({0.7, -0.7, 0});
    // 0.4 s is short of the 0.5 s interval, so the new gravity is not seen yet; the 0.1 s that
    // follows completes it.
    advance(0.4);
    EXPECT_EQ(samples.size(), 1u);
    advance(0.1);
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1], (CMAcceleration{0.7, -0.7, 0}));
    // One more second holds two intervals of 0.5 s, taking the count from 2 to 4.
    advance(1);
    EXPECT_EQ(samples.size(), 4u);
    EXPECT_EQ(manager->deviceMotion()->gravity, (CMAcceleration{0.7, -0.7, 0}));

    manager->stopDeviceMotionUpdates();
    advance(2);
    EXPECT_EQ(samples.size(), 4u);
    EXPECT_FALSE(manager->isDeviceMotionActive());

    manager->setDeviceMotionUpdateInterval(0);
    EXPECT_EQ(manager->deviceMotionUpdateInterval(), 0.01) << "a zero interval would sample without end";
}

TEST_F(MotionManagerTest, EveryManagerReadsTheOneDevice) {
    EXPECT_EQ(CMMotionManager::deviceGravity(), (CMAcceleration{0, -1, 0})) << "each test starts upright";
    auto first = CMMotionManager::create();
    auto second = CMMotionManager::create();
    first->setDeviceMotionUpdateInterval(0.5);
    first->startDeviceMotionUpdates();
    second->startDeviceMotionUpdates();
    CMMotionManager::setDeviceGravity({-1, 0, 0});
    advance(0.5);
    EXPECT_EQ(first->deviceMotion()->gravity, (CMAcceleration{-1, 0, 0}));
    EXPECT_EQ(second->deviceMotion()->gravity, (CMAcceleration{-1, 0, 0}));
    first.reset();  // ends its updates
    // Two of the destroyed manager's intervals would fall due in this second, so a sample still
    // scheduled for it would run here.
    advance(1);
    EXPECT_EQ(second->deviceMotion()->gravity, (CMAcceleration{-1, 0, 0}));
}

}  // namespace
