/*
 * Drives the back light with a fake clock to show that lit calls stop once the idle time since
 * On() passes the set limit, and that both global getters share one instance, which can be made
 * again after it is destroyed.
 */
#include <gtest/gtest.h>

#include "core/DeviceBackLightWinPC.h"
#include "support/TestSupport.h"

using namespace zelcore;

TEST(DeviceBackLightTest, LitForTheDefaultTimeAfterOn) {
  moru_test::CFakeClock clock;
  CDeviceBackLightWinPC light;
  EXPECT_FLOAT_EQ(light.GetDefTimeLight(), 20.0f);
  // A negative time is refused, so the 20 s set before it stays.
  light.SetDefTimeLight(-1.0f);
  EXPECT_FLOAT_EQ(light.GetDefTimeLight(), 20.0f);
  light.SetDefTimeLight(2.0f);
  light.On();
  clock.Advance(1.5);
  light.Update();
  EXPECT_EQ(light.GetLitCalls(), 1);
  clock.Advance(1.0);  // 2.5 s idle: no longer lit
  light.Update();
  EXPECT_EQ(light.GetLitCalls(), 1);
  light.On();
  light.Update();
  EXPECT_EQ(light.GetLitCalls(), 2);
}

TEST(DeviceBackLightTest, SingletonIsCreatedOnce) {
  CBaseDeviceBackLight* a = CGlobalDeviceBackLightGetInstance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, CGlobalDeviceBackLightGetInstance2());
  GlobalDeviceBackLightDestroy();
  EXPECT_NE(CGlobalDeviceBackLightGetInstance(), nullptr);
  GlobalDeviceBackLightDestroy();
}
