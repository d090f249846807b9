// The found items window on the pack's models (recording render system), time given per frame:
// a null part, the goods' icons and row, the part's growth, pulse and arc, the goods' flight, and
// the crafting window opened at the end.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/StaticObject3D.h"
#include "windows/CentralMapPanel.h"
#include "windows/CraftWindow.h"
#include "windows/FoundItemWindow.h"
#include "windows/MapPanel.h"
#include "game-windows/PackWindowFixture.h"

namespace {

using Interface::CFoundItemWindow;

const float kPi = 3.14159265358979f;

// An icon that counts its draws and reports a rectangle of the given width.
class CCountingIcon : public zelgame::CStaticObject3D {
 public:
  explicit CCountingIcon(float width) : m_width(width) {}
  HRESULT Render() override {
    ++draws;
    return 0;
  }
  zelmath::Rect2<float> GetRect(int, int) override {
    zelmath::Rect2<float> r(-m_width / 2, 20.0f, m_width / 2, -20.0f);
    r.width = m_width;
    r.height = 40.0f;
    return r;
  }
  int draws = 0;

 private:
  float m_width;
};

class FoundItemWindowTest : public windows_test::CPackWindowTest {
 protected:
  void SetUp() override {
    windows_test::CPackWindowTest::SetUp();
    if (HasFatalFailure()) return;
    m_window = CFoundItemWindow::GetInstance();
    ASSERT_GE(m_window->Load(L"Data/Interface/FoundItemWindow.xml", 0x10009), 0) << Log();
    m_part = new zelgame::CStaticObject3D();
    ASSERT_EQ(m_part->LoadModel(L"Sea_Craft.ZELM", L"S_Step_01_broken", 0x10009), 1) << Log();
  }
  void TearDown() override {
    delete m_part;
    CFoundItemWindow::DestroyInstance();
    Interface::CCraftWindow::DestroyInstance();
    Interface::CMapPanel::DestroyInstance();
    Interface::CCentralMapPanel::DestroyInstance();
    windows_test::CPackWindowTest::TearDown();
  }
  // A panel whose only element is a label of the name at (x, 0, z).
  template <class T>
  void LoadPanelWith(const char* element, float x, float z) {
    const std::string path = moru_test::TestOutDir() + "/found_items_" + element + ".xml";
    moru_test::WriteFile(path, std::string("<Form Name=\"P\"><BaseProperty/><Component><Label Name=\"") + element +
                                   "\"><BaseProperty><Transform><Position x=\"" + std::to_string(x) +
                                   "\" y=\"0\" z=\"" + std::to_string(z) +
                                   "\"/></Transform></BaseProperty><Font Name=\"Sans16\"/><Text Value=\"\"/></Label>"
                                   "</Component></Form>");
    ASSERT_GE(T::GetInstance()->Load(moru_test::Wide(path).c_str(), 0), 0) << Log();
  }
  void Step(float dt, bool released = false) { m_window->UpdateItems(dt, released, nullptr); }

  CFoundItemWindow* m_window = nullptr;
  zelgame::CStaticObject3D* m_part = nullptr;
};

TEST_F(FoundItemWindowTest, ANullPartClosesTheWindowAtItsFirstOpenFrame) {
  m_window->ArrangeItems(nullptr);
  CWindowStack::GetInstance()->PushTop(m_window);
  for (int i = 0; i < 40 && m_window->GetState() != Interface::CAnimatedWindow::kOpen; ++i) m_window->Update(0.02f, nullptr);
  ASSERT_EQ(m_window->GetState(), Interface::CAnimatedWindow::kOpen);
  EXPECT_TRUE(m_window->GetPart().active);
  m_window->Update(0.02f, nullptr);
  EXPECT_FALSE(m_window->GetPart().active);
  EXPECT_EQ(m_window->GetState(), Interface::CAnimatedWindow::kClosing);
}

TEST_F(FoundItemWindowTest, GoodsTakeTheirBonusIconsAndLineUpBelowThePart) {
  // The pack's icons load, and an id outside 101 to 105 has none.
  ASSERT_EQ(m_window->GetIcons().size(), 5u);
  for (auto* icon : m_window->GetIcons()) ASSERT_NE(icon, nullptr) << Log();
  EXPECT_EQ(m_window->GetIcons()[0]->GetRender2D(), 0);
  const struct {
    int32_t id;
    int icon;
  } table[] = {{101, 1}, {102, 4}, {103, 0}, {104, 2}, {105, 3}, {7, -1}};
  for (const auto& t : table) {
    m_window->SetFoundItems(t.id, -1, -1);
    ASSERT_EQ(m_window->GetGoods().size(), 1u);
    EXPECT_EQ(m_window->GetGoods()[0].icon, t.icon < 0 ? nullptr : m_window->GetIcons()[size_t(t.icon)]) << t.id;
  }
  // Two goods of 103 share "Bonus1", and both are drawn.
  auto* bonus1 = new CCountingIcon(60.0f);
  m_window->SetIcon(0, bonus1);
  m_window->SetFoundItems(-1, 103, 103);
  ASSERT_EQ(m_window->GetGoods().size(), 2u);
  EXPECT_EQ(m_window->GetGoods()[0].icon, bonus1);
  EXPECT_EQ(m_window->GetGoods()[1].icon, bonus1);
  for (auto& good : m_window->Goods()) good.Render();
  EXPECT_EQ(bonus1->draws, 2);
  // Three goods of an icon 60 wide: 90 apart, at -90, 0 and 90, below the part; they fly to the
  // player's photo.
  LoadPanelWith<Interface::CCentralMapPanel>("BkgUserPhoto", -500.0f, 400.0f);
  m_window->SetIcon(1, new CCountingIcon(60.0f));
  m_window->SetFoundItems(103, 101, 103);
  m_window->ArrangeItems(m_part);
  const float k = 1.0f / m_part->GetScaleX();
  const float z = m_part->GetRect(2, 1).bottom * k - 150.0f;
  const float xs[] = {-90.0f, 0.0f, 90.0f};
  ASSERT_EQ(m_window->GetGoods().size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    const auto& good = m_window->GetGoods()[i];
    EXPECT_FLOAT_EQ(good.GetBasePosition().x, xs[i]);
    EXPECT_FLOAT_EQ(good.GetBasePosition().z, z);
    EXPECT_FLOAT_EQ(good.flightStart.x, xs[i]);
    EXPECT_FLOAT_EQ(good.flightTarget.x, -500.0f);
    EXPECT_FLOAT_EQ(good.flightTarget.z, 400.0f);
  }
  auto* title2 = m_window->GetChild(L"LblTitle2");
  ASSERT_NE(title2, nullptr);
  EXPECT_FLOAT_EQ(title2->GetPosition3D().z, z + 120.0f);
}

TEST_F(FoundItemWindowTest, ThePartGrowsPulsesAndFliesInAnArcToTheMapButton) {
  // The map panel lifts its left group by 70 units: the button stands at (-600, 365).
  LoadPanelWith<Interface::CMapPanel>("BtnMap", -600.0f, 295.0f);
  m_window->ArrangeItems(m_part);
  EXPECT_FLOAT_EQ(m_part->GetScaleX(), 0.1f);
  // Growth: 0.1 to 0.9 in 1/3 s with the alpha, drawn in 3D.
  for (int i = 0; i < 10; ++i) Step(1.0f / 30.0f);
  EXPECT_EQ(m_part->GetRender2D(), 0);
  EXPECT_NEAR(m_part->GetScaleX(), 0.9f, 1e-4);
  EXPECT_NEAR(m_part->GetAlpha(), 1.0f, 1e-4);
  // Then a pulse between 0.9 and 0.7 once a second.
  float low = 1.0f, high = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Step(1.0f / 60.0f);
    low = std::min(low, m_part->GetScaleX());
    high = std::max(high, m_part->GetScaleX());
  }
  EXPECT_NEAR(low, 0.7f, 0.01f);
  EXPECT_NEAR(high, 0.9f, 0.01f);
  EXPECT_TRUE(m_window->GetPart().floating);
  // The release starts the flight from the scale reached; the arc leaves the straight line by
  // -200 sin(pi t) across the direction turned a quarter.
  Step(0.0f, true);
  const float full = m_window->GetPart().fullScale;
  EXPECT_FALSE(m_window->GetPart().floating);
  const float dx = 600.0f, dz = -365.0f, length = std::sqrt(dx * dx + dz * dz);
  const float px = -dz / length, pz = dx / length;  // (d.x cos - d.z sin, d.x sin + d.z cos)
  float t = 0.0f;
  for (float dt : {0.05f, 0.1f, 0.1f}) {
    Step(dt);
    t += dt * 3.0f;
    const float a = -200.0f * std::sin(kPi * t);
    SCOPED_TRACE(t);
    EXPECT_NEAR(m_part->GetPosition3D().x, -600.0f * t + a * px, 0.01f);
    EXPECT_NEAR(m_part->GetPosition3D().z, 365.0f * t + a * pz, 0.01f);
    EXPECT_NEAR(m_part->GetScaleX(), full + (0.2f - full) * t, 1e-4);
    EXPECT_NEAR(m_part->GetAlpha(), 1.0f - t, 1e-4);
  }
  // At its end: on the button, closed, the crafting window on top.
  Step(0.1f);
  EXPECT_FALSE(m_window->GetPart().active);
  EXPECT_FLOAT_EQ(m_part->GetPosition3D().x, -600.0f);
  EXPECT_FLOAT_EQ(m_part->GetScaleX(), 0.2f);
  EXPECT_FLOAT_EQ(m_part->GetAlpha(), 0.0f);
  EXPECT_EQ(m_window->GetState(), Interface::CAnimatedWindow::kClosing);
  ASSERT_NE(Interface::CCraftWindow::Instance(), nullptr);
  EXPECT_TRUE(CWindowStack::GetInstance()->Contains(Interface::CCraftWindow::Instance()));
}

TEST_F(FoundItemWindowTest, AReleaseWhileGrowingFliesFromTheScaleReachedAndTheGoodsBulgeOutward) {
  LoadPanelWith<Interface::CCentralMapPanel>("BkgUserPhoto", 0.0f, 400.0f);
  m_window->SetIcon(0, new CCountingIcon(60.0f));
  m_window->SetFoundItems(103, 103, 103);
  m_window->ArrangeItems(m_part);
  Step(0.05f);
  Step(0.05f, true);
  // time 0.3: 0.1 + 0.8 x 0.3.
  EXPECT_NEAR(m_window->GetPart().fullScale, 0.34f, 1e-4);
  // The goods start flying in the release's frame (0.15 of the way), half way 0.35 / 3 s later.
  Step(0.35f / 3.0f);
  const auto& goods = m_window->GetGoods();
  ASSERT_EQ(goods.size(), 3u);
  // Half way: the straight line's x (half the start's) plus twice the start's x.
  EXPECT_NEAR(goods[0].GetBasePosition().x, -45.0f - 180.0f, 0.01f);
  EXPECT_NEAR(goods[1].GetBasePosition().x, 0.0f, 0.01f);
  EXPECT_NEAR(goods[2].GetBasePosition().x, 45.0f + 180.0f, 0.01f);
  EXPECT_NEAR(goods[0].progress, 0.5f, 1e-4);
  Step(0.2f);
  EXPECT_FLOAT_EQ(goods[0].GetBasePosition().z, 400.0f);
  EXPECT_FLOAT_EQ(goods[2].GetBasePosition().x, 0.0f);
}

}  // namespace
