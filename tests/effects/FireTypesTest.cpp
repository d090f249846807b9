// The registry's rows of the fire, rain, leaves, lamp and shaft objects: each name makes its
// class, and a second registration of a name keeps the first.
#include <gtest/gtest.h>

#include <memory>

#include "effects/Fire.h"
#include "effects/FirePart.h"
#include "effects/Lampa.h"
#include "effects/LuchiPil.h"
#include "effects/ObjectTypes.h"
#include "effects/ROListopad.h"
#include "effects/RORain.h"

namespace {

class COtherFire : public CFire {};

template <class T>
bool Makes(CSceneObjectTypes& registry, const wchar_t* name) {
  std::unique_ptr<zelgame::CBaseObject> made(registry.CreateObject(name));
  return dynamic_cast<T*>(made.get()) != nullptr;
}

}  // namespace

TEST(FireTypesTest, EachNameMakesItsClass) {
  CSceneObjectTypes registry;
  RegisterSceneObjectTypes(&registry);
  EXPECT_TRUE(Makes<CFire>(registry, L"FIRE"));
  EXPECT_TRUE(Makes<CFirePart>(registry, L"FIRE_PART"));
  EXPECT_TRUE(Makes<CLuchiPil>(registry, L"LUCHIPIL"));
  EXPECT_TRUE(Makes<CLampa>(registry, L"LAMPA"));
  EXPECT_TRUE(Makes<CRORain>(registry, L"RAIN"));
  EXPECT_TRUE(Makes<CROListopad>(registry, L"LISTOPAD"));
  EXPECT_EQ(registry.Register<COtherFire>(L"FIRE"), HRESULT(0x80004005));
  std::unique_ptr<zelgame::CBaseObject> again(registry.CreateObject(L"FIRE"));
  EXPECT_EQ(dynamic_cast<COtherFire*>(again.get()), nullptr);
  EXPECT_EQ(registry.CreateObject(L"fire"), nullptr);
}
