/*
 * Checks the call order, the arguments and the list changes of an event that holds two kinds of
 * subscribers, delegate objects and plain functions. The subscribers write into the shared
 * g_calls, and Who() turns it into a list of names, which proves both who was called and in which
 * order. The fixture empties g_calls before each test, and the tests clear it again between raises
 * that they compare separately. The cursor test at the end stands apart and notes its call in a
 * static pointer.
 */
#include "core/EventDll.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using zelgame::CBaseObject;
using zelmath::Vec3;

namespace {

typedef zel::CEventDll<const CBaseObject*, const Vec3<float>&> CPointEvent;
typedef zel::CDelegate<const CBaseObject*, const Vec3<float>&> CPointDelegate;

// Every subscriber writes what it saw here, in call order.
struct SCall {
  std::string who;
  const CBaseObject* sender;
  Vec3<float> point;
  // Kept for comparison only. After the raise it may point at a copy that no longer exists, so it
  // must not be read through.
  const Vec3<float>* address;
};
std::vector<SCall> g_calls;

std::vector<std::string> Who() {
  std::vector<std::string> names;
  for (const SCall& c : g_calls) names.push_back(c.who);
  return names;
}

void Record(const char* who, const CBaseObject* sender, const Vec3<float>& point) {
  g_calls.push_back(SCall{who, sender, point, &point});
}
void F(const CBaseObject* s, const Vec3<float>& p) { Record("f", s, p); }
void G(const CBaseObject* s, const Vec3<float>& p) { Record("g", s, p); }
void H(const CBaseObject* s, const Vec3<float>& p) { Record("h", s, p); }

// A delegate that records its call and then, if m_event is set, changes that event from inside the
// raise. Recording comes first, so its name is listed even when it removes itself.
class CRecorder : public CPointDelegate {
 public:
  explicit CRecorder(const char* name) : m_name(name) {}
  void operator()(const CBaseObject* s, const Vec3<float>& p) override {
    Record(m_name, s, p);
    if (m_event && m_remove) *m_event -= m_remove;
    if (m_event && m_removeFunction) *m_event -= m_removeFunction;
    if (m_event && m_add) *m_event += m_add;
  }
  // What this delegate does to `event` when it is called.
  CPointEvent* m_event = nullptr;
  // May be this delegate itself.
  CPointDelegate* m_remove = nullptr;
  CPointEvent::Function m_removeFunction = nullptr;
  CPointDelegate* m_add = nullptr;

 private:
  const char* m_name;
};

// Makes a sender address out of a local int. No object lives there, so the pointer may be compared
// but not used.
const CBaseObject* FakeSender(int& slot) { return reinterpret_cast<const CBaseObject*>(&slot); }

class EventTest : public ::testing::Test {
 protected:
  void SetUp() override { g_calls.clear(); }
  CPointEvent event;
  // The event keeps the addresses of these, as GetDelegates() shows, so they have to be alive at
  // each raise.
  CRecorder d1{"d1"}, d2{"d2"}, d3{"d3"};
};

TEST_F(EventTest, DelegatesFirstThenFunctionsWithSenderAndPoint) {
  int owner = 0;
  const Vec3<float> point(1, 2, 3);
  event(FakeSender(owner), point);  // no subscribers: nothing happens
  EXPECT_TRUE(g_calls.empty());

  // The two kinds are added in turn to show that the order between them does not matter: delegates
  // run first, and within each kind the order of adding holds.
  event += F;
  event += &d2;
  event += G;
  event += &d1;
  event(FakeSender(owner), point);
  EXPECT_EQ(Who(), (std::vector<std::string>{"d2", "d1", "f", "g"}));
  for (const SCall& c : g_calls) {
    EXPECT_EQ(c.sender, FakeSender(owner)) << c.who;
    EXPECT_EQ(c.point, point) << c.who;
  }
  // The delegates share one copy of the point; the functions get the caller's.
  EXPECT_EQ(g_calls[0].address, g_calls[1].address);
  EXPECT_NE(g_calls[0].address, &point);
  EXPECT_EQ(g_calls[2].address, &point);
}

TEST_F(EventTest, SubscribingTwiceAndRemoving) {
  // Duplicates and nulls are dropped, and removing an unknown subscriber does nothing, so these
  // eight calls leave one delegate and one function.
  event += F;
  event += F;
  event += &d1;
  event += &d1;
  event += static_cast<CPointDelegate*>(nullptr);
  event += static_cast<CPointEvent::Function>(nullptr);
  event -= &d2;  // never added
  event -= G;
  event(nullptr, Vec3<float>());
  EXPECT_EQ(Who(), (std::vector<std::string>{"d1", "f"}));

  // The lists grow to d1, d2, d3 and F, G. Taking one from the middle and one from the front keeps
  // the order of the rest.
  event += &d2;
  event += &d3;
  event += G;
  event -= &d2;
  event -= F;
  g_calls.clear();
  event(nullptr, Vec3<float>());
  EXPECT_EQ(Who(), (std::vector<std::string>{"d1", "d3", "g"}));

  event.ClearDelegates();
  g_calls.clear();
  event(nullptr, Vec3<float>());
  EXPECT_EQ(Who(), std::vector<std::string>{"g"});
  event += &d1;
  event.ClearFunctions();
  g_calls.clear();
  event(nullptr, Vec3<float>());
  EXPECT_EQ(Who(), std::vector<std::string>{"d1"});
  event.ClearAll();
  g_calls.clear();
  event(nullptr, Vec3<float>());
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(EventTest, CopyAndAssignment) {
  CPointEvent source;
  source += F;
  source += G;
  source += &d1;
  event += H;
  event += &d2;
  // Assignment replaces both lists instead of adding to them, so H and d2 are gone afterwards.
  event = source;
  EXPECT_EQ(event.GetFunctions(), (std::vector<CPointEvent::Function>{F, G}));
  EXPECT_EQ(event.GetDelegates(), std::vector<CPointDelegate*>{&d1});

  CPointEvent& same = event;
  event = same;  // self-assignment keeps the subscribers
  EXPECT_EQ(event.GetFunctions().size(), 2u);

  // The source is cleared before the raise, which shows that a copy has lists of its own. The
  // second copy is made from a const event.
  const CPointEvent copy(source);
  source.ClearAll();
  g_calls.clear();
  CPointEvent second(copy);
  second(nullptr, Vec3<float>());
  EXPECT_EQ(Who(), (std::vector<std::string>{"d1", "f", "g"}));
}

// Subscribers changing the event while it is raised: a removed subscriber is not called any
// more in that raise, an added one only from the next raise on.
struct SChangeCase {
  // The flags choose what d1 does to the event while it is called; first and second are the names
  // expected from that raise and from the one after it.
  const char* name;
  bool removeLaterDelegate;
  bool removeSelf;
  bool removeFunction;
  bool addDelegate;
  std::vector<std::string> first;
  std::vector<std::string> second;
};

// gtest finds this function by its name and prints the case name instead of the bytes of the
// struct.
void PrintTo(const SChangeCase& c, std::ostream* os) { *os << c.name; }

class EventChangeWhileRaisingTest : public EventTest,
                                    public ::testing::WithParamInterface<SChangeCase> {};

TEST_P(EventChangeWhileRaisingTest, RemovedAreSkippedAddedWaitForNextRaise) {
  const SChangeCase& c = GetParam();
  event += &d1;
  event += &d2;
  event += F;
  event += G;
  // d1 was added first and so runs first: d2 and both functions are still waiting when it changes
  // the event.
  d1.m_event = &event;
  // This flag and the next one share m_remove, so a case may set only one of them.
  if (c.removeLaterDelegate) d1.m_remove = &d2;
  if (c.removeSelf) d1.m_remove = &d1;
  if (c.removeFunction) d1.m_removeFunction = F;
  if (c.addDelegate) d1.m_add = &d3;
  event(nullptr, Vec3<float>());
  EXPECT_EQ(Who(), c.first);
  // Without m_event d1 only records, so the second raise shows the lists just as the first one
  // left them.
  d1.m_event = nullptr;
  g_calls.clear();
  event(nullptr, Vec3<float>());
  EXPECT_EQ(Who(), c.second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventChangeWhileRaisingTest,
    ::testing::Values(
        SChangeCase{"RemoveLaterDelegate", true, false, false, false, {"d1", "f", "g"},
                    {"d1", "f", "g"}},
        SChangeCase{"RemoveSelf", false, true, false, false, {"d1", "d2", "f", "g"},
                    {"d2", "f", "g"}},
        SChangeCase{"RemoveFunction", false, false, true, false, {"d1", "d2", "g"},
                    {"d1", "d2", "g"}},
        SChangeCase{"AddDelegate", false, false, false, true, {"d1", "d2", "f", "g"},
                    {"d1", "d2", "d3", "f", "g"}}),
    [](const ::testing::TestParamInfo<SChangeCase>& info) { return info.param.name; });

TEST(EventCursorTest, CursorFormPassesPointers) {
  typedef zel::CEventDll<const CBaseObject*, const zelgame::CMouseCursor*> CCursorEvent;
  // Static because only a lambda without captures converts to a plain function pointer, and such a
  // lambda can write to a static but not to an ordinary local.
  static const zelgame::CMouseCursor* seen = nullptr;
  int sender = 0, cursor = 0;
  CCursorEvent event;
  event += [](const CBaseObject*, const zelgame::CMouseCursor* c) { seen = c; };
  const auto* fakeCursor = reinterpret_cast<const zelgame::CMouseCursor*>(&cursor);
  event(FakeSender(sender), fakeCursor);
  EXPECT_EQ(seen, fakeCursor);
  // Clearing through the base reference has to empty the derived event too, so the next raise
  // leaves seen null.
  zel::CEvent<const CBaseObject*, const zelgame::CMouseCursor*>& base = event;
  base.ClearAll();
  seen = nullptr;
  event(FakeSender(sender), fakeCursor);
  EXPECT_EQ(seen, nullptr);
}

}  // namespace
