// The factory template on a family of its own (not scene objects): names keyed exactly, the
// first class of a name kept, a creator found by name, and a creation whose allocation fails
// answering null instead of throwing.
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "scene/FabrikObject.h"

namespace {

struct SEmitter {
  virtual ~SEmitter() = default;
  virtual int Kind() const = 0;
};
struct SLineEmitter : SEmitter {
  int Kind() const override { return 1; }
};
struct SSplineEmitter : SEmitter {
  int Kind() const override { return 2; }
};
struct SHungryEmitter : SEmitter {
  SHungryEmitter() { throw std::bad_alloc(); }
  int Kind() const override { return 3; }
};

}  // namespace

TEST(FabrikObjectTest, AnyFamilyKeyedByExactNames) {
  zelgame::CFabrikObject<SEmitter> registry;
  EXPECT_EQ(registry.Register<SLineEmitter>(L"LINE"), 0);
  EXPECT_EQ(registry.Register<SSplineEmitter>(L"SPLINE"), 0);
  EXPECT_EQ(static_cast<uint32_t>(registry.Register<SSplineEmitter>(L"LINE")), 0x80004005u);
  EXPECT_EQ(registry.Register<SSplineEmitter>(L"line"), 0) << "another name";

  std::unique_ptr<SEmitter> line(registry.CreateObject(L"LINE"));
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Kind(), 1);
  std::unique_ptr<SEmitter> lower(registry.CreateObject(L"line"));
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower->Kind(), 2);

  zelgame::CFabrikObjectAbstract<SEmitter>* creator = registry.Find(L"SPLINE");
  ASSERT_NE(creator, nullptr);
  std::unique_ptr<SEmitter> a(creator->Create()), b(creator->Create());
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(a->Kind(), 2);
  EXPECT_EQ(registry.Find(L"LIN"), nullptr);
  EXPECT_EQ(registry.Find(L"LINE\x0301"), nullptr) << "no normalisation";

  EXPECT_EQ(registry.Register<SHungryEmitter>(L"HUNGRY"), 0);
  EXPECT_EQ(registry.CreateObject(L"HUNGRY"), nullptr);
}
