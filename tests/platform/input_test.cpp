#include <gtest/gtest.h>

#include "platform/engine.h"

namespace {

// Device finger ids can be any number; the game sees phone-style ids: the lowest free one.
TEST(Input, DeviceFingersTakeTheLowestFreeIdUntilTheyLift) {
    eng::Input in;
    in.multiTouchEnabled = true;
    auto ids = [&] {
        std::vector<int> v;
        for (int i = 0; i < in.touchCount(); ++i) v.push_back(in.getTouch(i).fingerId);
        return v;
    };
    in.queueDeviceTouch(90001, {10, 10}, eng::TouchPhase::Began);
    in.queueDeviceTouch(-7, {900, 10}, eng::TouchPhase::Began);
    in.deliver();
    EXPECT_EQ(ids(), (std::vector<int>{0, 1}));
    in.queueDeviceTouch(90001, {10, 10}, eng::TouchPhase::Ended);
    in.deliver();
    in.deliver();  // the lifted finger is gone
    EXPECT_EQ(ids(), (std::vector<int>{1}));
    in.queueDeviceTouch(555, {20, 20}, eng::TouchPhase::Began);    // takes 0 again
    in.queueDeviceTouch(31337, {30, 30}, eng::TouchPhase::Moved);  // never came down: ignored
    in.deliver();
    EXPECT_EQ(ids(), (std::vector<int>{1, 0}));
    in.queueDeviceTouch(-7, {905, 12}, eng::TouchPhase::Moved);
    in.deliver();
    EXPECT_EQ(in.getTouch(0).phase, eng::TouchPhase::Moved);
    EXPECT_FLOAT_EQ(in.getTouch(0).position.x, 905.0f);
}

}  // namespace
