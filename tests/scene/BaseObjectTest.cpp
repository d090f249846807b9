// The object base: the load protocol through the virtual table, the common attributes, the
// performance gate and what copies take.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "core/DevicePerformance.h"
#include "core/xml/XmlElement.h"

using scene_test::CPlainObject;
using zelgame::EObjectPriority;
using zelxml::TiXmlElement;

namespace {

// Overrides only LoadProperty: every Load form that takes an element must end here.
class CPropertyProbe : public CPlainObject {
 public:
  // Counts the arrivals, so a Load form that skipped LoadProperty or ran it twice would show in
  // the test.
  int calls = 0;
  TiXmlElement* element = nullptr;
  uint32_t flags = 0;

 protected:
  HRESULT LoadProperty(TiXmlElement* e, uint32_t f) override {
    ++calls;
    element = e;
    flags = f;
    // 7 is unlike the 0, 1 and E_FAIL that the loads in the other tests answer, so getting it back
    // from Load shows that the override's own result is passed through.
    return 7;
  }
};

// Overrides only Render and GetAABBoxPr: the forwarding slots must reach them.
class CForwardProbe : public CPlainObject {
 public:
  int renders = 0;
  // The result is also the running count: a first call through RenderEx has to answer 1.
  HRESULT Render() override { return ++renders; }

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override { return zelmath::AABBox3<float>(1, 2, 3, 4, 5, 6); }
};

}  // namespace

TEST(BaseObjectTest, ForwardingSlotsReachTheOverrides) {
  CPropertyProbe probe;
  TiXmlElement element("Object");
  EXPECT_EQ(probe.Load(&element, 0x10009u), 7);
  EXPECT_EQ(probe.calls, 1);
  EXPECT_EQ(probe.element, &element);
  EXPECT_EQ(probe.flags, 0x10009u);
  // The form with a path ends in the same override. The flags change from 0x10009 to 0x8, so a
  // value left over from the first call can't pass.
  EXPECT_EQ(probe.Load(&element, L"data/scene.xml", 0x8u), 7);
  EXPECT_EQ(probe.calls, 2);
  EXPECT_EQ(probe.flags, 0x8u);

  CForwardProbe forward;
  EXPECT_EQ(forward.RenderEx(1, 2, 3, 4, 5, 6), 1);
  EXPECT_EQ(forward.renders, 1);
  // The frame number makes no difference to the forwarding: a negative one and 9 both get the box
  // of the override.
  for (int frame : {-1, 0, 1, 2, 9}) EXPECT_EQ(forward.GetAABBox(frame), zelmath::AABBox3<float>(1, 2, 3, 4, 5, 6));
}

TEST(BaseObjectTest, DefaultsOfANewObject) {
  CPlainObject object;
  EXPECT_STREQ(object.GetName(), L"");
  EXPECT_EQ(object.GetPriority(), zelgame::OBJECT_PRIORITY_NORMAL);
  EXPECT_EQ(object.GetTypePerformance(), 1);
  EXPECT_EQ(object.GetVisible(), 1);
  // Load with flags alone answers 1, while a load from an element answers 0 on success, so the two
  // results can't be tested the same way.
  EXPECT_EQ(object.Load(0u), 1);
  EXPECT_EQ(object.UnLoad(0u), 1);
  EXPECT_EQ(object.ReInit(), 0);
  EXPECT_EQ(object.ReInitChangeFov(), 1);
  EXPECT_EQ(object.GetAlpha(), 1.0f);
  EXPECT_EQ(object.InRect(zelmath::Rect2<float>(0, 0, 1, 1)), 1);
  // A null name is accepted and reads back as an empty string, not as null.
  object.SetName(nullptr);
  EXPECT_STREQ(object.GetName(), L"");
  // No models: the count is 0 and the caller's array is left as it was.
  zel_string names[2];
  EXPECT_EQ(object.GetModelsNames(names, 2), 0);
  EXPECT_TRUE(names[0].empty());
  EXPECT_EQ(object.GetAABBox(1), zelmath::AABBox3<float>());
  for (int space : {0, 1, 2, 5}) {
    const zelmath::Rect2<float> rect = object.GetRect(space, 1);
    EXPECT_EQ(rect, zelmath::Rect2<float>());
    EXPECT_EQ(rect.width, 0.0f);
    EXPECT_EQ(rect.height, 0.0f);
    EXPECT_EQ(rect.scaleX, 1.0f);
    EXPECT_EQ(rect.scaleY, 1.0f);
    EXPECT_EQ(rect.extra, 0.0f);
  }
}

TEST(BaseObjectTest, NullElementIsLoggedOnceAndChangesNothing) {
  scene_test::CCapturedLog log("null_element");
  CPlainObject object;
  // Values unlike the defaults (an empty name, visibility 1), so that a failed load which reset
  // the object would be seen.
  object.SetName(L"kept");
  object.SetVisible(3);
  EXPECT_EQ(object.Load(nullptr, 0u), E_FAIL);
  EXPECT_EQ(log.Count("Null xml element."), 1);
  EXPECT_EQ(log.Count("BaseObject"), 1);
  EXPECT_STREQ(object.GetName(), L"kept");
  EXPECT_EQ(object.GetVisible(), 3);
}

TEST(BaseObjectTest, CommonAttributesAreFoundWithoutRegardToCase) {
  struct SCase {
    const char* nameAttribute;
    const char* name;
    const char* visibleAttribute;
    const char* visible;
    const wchar_t* expectedName;
    int expectedVisible;
  };
  // Each row gives the spelling of both attributes, their text and the expected result. The third
  // name is UTF-8 that must arrive as wide characters: the bytes D0 BB become 0x43B. Visibility is
  // kept as the number read, so 7 and -2 are not reduced to 0 or 1.
  const SCase cases[] = {
      {"Name", "lamp", "Visible", "0", L"lamp", 0},
      {"NAME", "lamp", "visible", "1", L"lamp", 1},
      {"name", "\xD0\xBB\xD0\xB0\xD0\xBC\xD0\xBF\xD0\xB0", "VISIBLE", "7", L"\x43B\x430\x43C\x43F\x430", 7},
      {"Name", "", "Visible", "-2", L"", -2},
      {nullptr, nullptr, nullptr, nullptr, L"before", 5},  // neither: nothing changes
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.nameAttribute ? c.nameAttribute : "no attributes");
    CPlainObject object;
    // Both fields start from values that the rows with attributes replace, so an attribute that
    // was not recognised leaves "before" or 5 behind.
    object.SetName(L"before");
    object.SetVisible(5);
    TiXmlElement element("Object");
    if (c.nameAttribute) element.SetAttribute(c.nameAttribute, c.name);
    if (c.visibleAttribute) element.SetAttribute(c.visibleAttribute, c.visible);
    EXPECT_EQ(object.Load(&element, 0u), 0);
    EXPECT_STREQ(object.GetName(), c.expectedName);
    EXPECT_EQ(object.GetVisible(), c.expectedVisible);
  }
}

class PerformanceGateTest : public ::testing::Test {
 protected:
  // The performance object is global. Destroying it keeps the levels set in one test from reaching
  // the next.
  void TearDown() override { zelcore::GlobalDevicePerformanceDestroy(); }
};

TEST_F(PerformanceGateTest, LevelsAgainstPriorities) {
  zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
  ASSERT_NE(performance, nullptr);
  // Lowest priority that passes, by level; level 0 lets everything through like 3 to 5.
  const int lowestPassing[6] = {-100, 3, 2, -100, -100, -100};
  // At level 1 only priorities 3 and 4 of the tested range pass, and at level 2 those from 2 up.
  // The -100 lies below every tested priority, so those levels expect true throughout.
  for (int level = 0; level <= 5; ++level) {
    performance->SetPerformance(1, level);
    for (int priority = -1; priority <= 4; ++priority) {
      SCOPED_TRACE(testing::Message() << "level " << level << ", priority " << priority);
      // A new object reads slot 1, the one whose level was just set. The priorities -1 to 4 are
      // cast so that the gate is tried as a plain comparison of numbers.
      CPlainObject object;
      object.SetPriority(static_cast<EObjectPriority>(priority));
      EXPECT_EQ(object.IsUpdateForPriority(), priority >= lowestPassing[level]);
    }
  }
}

TEST_F(PerformanceGateTest, SlotTwoFollowsTheDynamicLevel) {
  zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
  ASSERT_NE(performance, nullptr);
  // The two slots get opposite answers for a low priority: level 5 lets it through, level 1 does
  // not. Objects that read the wrong slot would swap the results.
  performance->SetPerformance(1, 5);
  performance->SetPerformance(2, 1);
  CPlainObject configured, dynamic;
  configured.SetPriority(zelgame::OBJECT_PRIORITY_LOW);
  dynamic.SetPriority(zelgame::OBJECT_PRIORITY_LOW);
  dynamic.SetTypePerformance(2);
  EXPECT_EQ(dynamic.GetTypePerformance(), 2);
  EXPECT_TRUE(configured.IsUpdateForPriority());
  EXPECT_FALSE(dynamic.IsUpdateForPriority());
  // The object itself is not touched: the gate reads the level when asked, so a change of the slot
  // shows at the next call.
  performance->SetPerformance(2, 2);
  EXPECT_TRUE(dynamic.IsUpdateForPriority());
}

TEST(BaseObjectTest, CopiesTakeNamePriorityAndVisibilityButNotTheSlot) {
  CPlainObject source;
  source.SetName(L"tree");
  source.SetPriority(zelgame::OBJECT_PRIORITY_HIGHT);
  source.SetVisible(0);
  // Slot 3 is neither the default 1 nor the 2 used for the assignment below, so each possible
  // source of the slot can be told apart.
  source.SetTypePerformance(3);

  CPlainObject copy(source);
  EXPECT_STREQ(copy.GetName(), L"tree");
  EXPECT_EQ(copy.GetPriority(), zelgame::OBJECT_PRIORITY_HIGHT);
  EXPECT_EQ(copy.GetVisible(), 0);
  // A copy constructed object starts on the default slot 1 and does not take the source's 3.
  EXPECT_EQ(copy.GetTypePerformance(), 1);

  CPlainObject assigned;
  // With 2 set beforehand, the last check separates three outcomes: 2 is kept, 1 would be a reset
  // and 3 a copy.
  assigned.SetTypePerformance(2);
  assigned = source;
  EXPECT_STREQ(assigned.GetName(), L"tree");
  EXPECT_EQ(assigned.GetPriority(), zelgame::OBJECT_PRIORITY_HIGHT);
  EXPECT_EQ(assigned.GetVisible(), 0);
  EXPECT_EQ(assigned.GetTypePerformance(), 2);
}
