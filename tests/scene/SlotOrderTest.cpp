// The virtual operations of the object base, the geometry object and the camera lie in the
// virtual table in their fixed order, so that classes of the game built against these headers
// override the slots they mean. Read from pointers to virtual members, which on this platform's
// ABI hold one plus the slot's byte offset in the table; the destructor takes two entries.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "scene/BaseGeometryObject.h"
#include "scene/BaseObject.h"
#include "scene/Camera.h"
#include "scene/ModelAnimation3D.h"

using zelgame::CBaseGeometryObject;
using zelgame::CBaseObject;
using zelgame::CCamera;

namespace {

// Short names for the signatures in the casts below. A cast to a signature that no overload has
// does not compile, so these must stay the types the headers declare.
typedef zelmath::Vec3<float> Vec3;
typedef zelmath::Mat4<float> Mat4;
typedef zelmath::Vec2<float> Vec2;

// Turns a pointer to a virtual member into its index in the virtual table. No object is created
// and nothing is called, so abstract classes and pure operations can be examined too.
template <typename F>
long Entry(F member) {
  // The copy below reads exactly two words, so another layout of member pointers has to stop the
  // build instead of giving meaningless numbers.
  static_assert(sizeof(F) == 2 * sizeof(void*), "a pointer to member is a pointer and an adjustment");
  uintptr_t raw[2];
  std::memcpy(raw, &member, sizeof raw);
  // For a plain function the first word is its address, which is even, so a clear low bit marks
  // it. The -1 matches no expected entry, so an operation that stops being virtual fails its
  // check.
  if ((raw[0] & 1) == 0) return -1;  // not virtual
  // Taking off the one leaves a byte offset. With pointers of 8 bytes, a first word of 81 gives 80
  // / 8 = entry 10. The second word, the adjustment of the object pointer, is not needed.
  return long((raw[0] - 1) / sizeof(void*));
}

// One operation as a test lists it: the name serves only the failure message, the entry is what
// the compiler really assigned.
struct SSlot {
  const char* name;
  long entry;
};

// The table entry of a slot number: the destructor (slot 31) takes two entries.
long EntryOf(int slot) { return slot <= 31 ? slot : slot + 1; }

// Checks that the listed operations occupy consecutive slots starting at `first`. The position in
// the list is the expectation, so the order of the lists below matters. These are non-fatal
// checks: one operation inserted in a header shows up as a failure for each listed slot after it.
void ExpectInOrder(const std::vector<SSlot>& slots, int first) {
  int slot = first;
  for (const SSlot& s : slots) {
    EXPECT_EQ(s.entry, EntryOf(slot)) << "slot " << slot << " should be " << s.name;
    // No pointer can be taken to a destructor, so no list can hold slot 31; a list that runs past
    // slot 30 continues at 32.
    slot += slot == 30 ? 2 : 1;
  }
}

// For names with a single overload. The text of the name goes into the message, so a failure tells
// which operation was expected in the slot.
#define SLOT(Class, Name) SSlot{#Name, Entry(&Class::Name)}
// For overloaded names, where the cast picks the overload to measure. Overloads share one name in
// the messages; there the slot number tells them apart, as with the three Load operations in slots
// 2, 3 and 4.
#define SLOT_OF(Class, Name, Type) SSlot{#Name, Entry(static_cast<Type>(&Class::Name))}

// Names the protected slots through a derived class.
struct CGeometryView : CBaseGeometryObject {
  // A protected member's address may be taken only inside a derived class and through that class's
  // name. The view overrides nothing, so the entries are those of the geometry object. These nine
  // fill slots 32 to 40.
  static std::vector<SSlot> Protected() {
    return {SLOT(CGeometryView, UpdateScaleMatrix),
            SLOT(CGeometryView, UpdateOrientationMatrix),
            SLOT(CGeometryView, CalculateOrientationMatrixDir),
            SLOT(CGeometryView, CalculateOrientationMatrixUp),
            SLOT(CGeometryView, CalculateOrientationMatrixRight),
            SLOT(CGeometryView, CalculateOrientationMatrixDirUp),
            SLOT(CGeometryView, UpdateTranslateMatrix),
            SLOT(CGeometryView, UpdateTempMatrix),
            SLOT(CGeometryView, UpdateTempMatrix2D)};
  }
  // The first two slots of the object base, 0 and 1, reached through the geometry object because
  // the test itself cannot name protected members.
  static std::vector<SSlot> Base() {
    return {SLOT(CGeometryView, LoadProperty), SLOT(CGeometryView, GetAABBoxPr)};
  }
};

}  // namespace

TEST(SlotOrderTest, ObjectBase) {
  // The protected pair has to come first: the public operations appended below continue from slot
  // 2.
  std::vector<SSlot> slots = CGeometryView::Base();
  const std::vector<SSlot> rest = {
      SLOT_OF(CBaseObject, Load, int (CBaseObject::*)(uint32_t)),
      SLOT_OF(CBaseObject, Load, HRESULT (CBaseObject::*)(zelgame::TiXmlElement*, const wchar_t*, uint32_t)),
      SLOT_OF(CBaseObject, Load, HRESULT (CBaseObject::*)(zelgame::TiXmlElement*, uint32_t)),
      SLOT(CBaseObject, Render), SLOT(CBaseObject, RenderEx), SLOT(CBaseObject, Update), SLOT(CBaseObject, ReInit),
      SLOT(CBaseObject, ReInitChangeFov), SLOT(CBaseObject, Release), SLOT(CBaseObject, SetVisible),
      SLOT(CBaseObject, GetVisible), SLOT(CBaseObject, GetName), SLOT(CBaseObject, SetName),
      SLOT(CBaseObject, UnLoad), SLOT(CBaseObject, LoadTransformForMesh), SLOT(CBaseObject, SetAlpha),
      SLOT(CBaseObject, GetAlpha), SLOT(CBaseObject, Stop), SLOT(CBaseObject, Pause), SLOT(CBaseObject, UnPause),
      SLOT(CBaseObject, OnEvent), SLOT(CBaseObject, SetPriority), SLOT(CBaseObject, IsUpdateForPriority),
      SLOT(CBaseObject, SetTypePerformance), SLOT(CBaseObject, GetTypePerformance),
      SLOT(CBaseObject, GetModelsNames), SLOT(CBaseObject, InRect), SLOT(CBaseObject, GetAABBox),
      SLOT(CBaseObject, GetRect)};
  slots.insert(slots.end(), rest.begin(), rest.end());
  // 2 + 29 operations fill slots 0 to 30, everything before the destructor. A wrong count stops
  // the test before the order is compared.
  ASSERT_EQ(slots.size(), 31u);
  ExpectInOrder(slots, 0);
}

TEST(SlotOrderTest, GeometryObject) {
  typedef CBaseGeometryObject G;
  // The geometry object's own slots begin with the protected ones, so SetPosition, the first
  // public operation, is expected in slot 41.
  std::vector<SSlot> slots = CGeometryView::Protected();
  const std::vector<SSlot> rest = {
      SLOT(G, SetPosition), SLOT(G, SetPosition3D), SLOT(G, SetPositionX), SLOT(G, SetPositionX3D),
      SLOT(G, SetPositionY), SLOT(G, SetPositionY3D), SLOT(G, SetPositionZ), SLOT(G, SetPositionZ3D),
      SLOT(G, AddPosition), SLOT(G, AddPosition3D), SLOT(G, AddPositionX3D), SLOT(G, AddPositionY3D),
      SLOT(G, AddPositionZ3D), SLOT(G, SetDirection), SLOT(G, SetDirection3D), SLOT(G, SetUp3D),
      SLOT(G, GetPosition), SLOT(G, GetPosition3D), SLOT(G, GetDirection), SLOT(G, GetDirection3D),
      SLOT(G, GetRight3D), SLOT(G, GetUp3D), SLOT(G, SetNewOpornPoint), SLOT(G, SetNewOpornPoint3D),
      SLOT(G, GetOpornPoint), SLOT(G, GetOpornPoint3D), SLOT(G, SetOrientation3D), SLOT(G, GetOrientation3D),
      SLOT(G, SetScaleX), SLOT(G, SetScaleY), SLOT(G, SetScaleZ),
      SLOT_OF(G, SetScale, void (G::*)(float, float, float)), SLOT_OF(G, SetScale, void (G::*)(const Vec3&)),
      SLOT(G, AddScale), SLOT(G, MultiplyScale), SLOT(G, GetScaleX), SLOT(G, GetScaleY), SLOT(G, GetScaleZ),
      SLOT(G, GetScale), SLOT(G, SetWorldMatrix3D), SLOT(G, SetWorldMatrix), SLOT(G, SetLocationMatrix3D),
      SLOT(G, SetLocationMatrix), SLOT(G, SetOrientationMatrix3D), SLOT(G, SetOrientationMatrix),
      SLOT(G, SetTranslateMatrix3D), SLOT(G, SetTranslateMatrix),
      SLOT_OF(G, GetWorldMatrix3D, Mat4 (G::*)() const), SLOT_OF(G, GetWorldMatrix3D, void (G::*)(Mat4&) const),
      SLOT_OF(G, GetWorldMatrix, Mat4 (G::*)(int) const), SLOT_OF(G, GetWorldMatrix, void (G::*)(Mat4&, int) const),
      SLOT_OF(G, GetTempMatrix3D, Mat4 (G::*)() const), SLOT_OF(G, GetTempMatrix3D, void (G::*)(Mat4&) const),
      SLOT_OF(G, GetTempMatrix, Mat4 (G::*)(int) const), SLOT_OF(G, GetTempMatrix, void (G::*)(Mat4&, int) const),
      SLOT_OF(G, GetLocationMatrix3D, Mat4 (G::*)() const),
      SLOT_OF(G, GetLocationMatrix3D, void (G::*)(Mat4&) const),
      SLOT_OF(G, GetLocationMatrix, Mat4 (G::*)(int) const),
      SLOT_OF(G, GetLocationMatrix, void (G::*)(Mat4&, int) const),
      SLOT_OF(G, GetOrientationMatrix3D, Mat4 (G::*)() const),
      SLOT_OF(G, GetOrientationMatrix3D, void (G::*)(Mat4&) const),
      SLOT_OF(G, GetOrientationMatrix, Mat4 (G::*)(int) const),
      SLOT_OF(G, GetOrientationMatrix, void (G::*)(Mat4&, int) const),
      SLOT_OF(G, GetTranslateMatrix3D, Mat4 (G::*)() const),
      SLOT_OF(G, GetTranslateMatrix3D, void (G::*)(Mat4&) const),
      SLOT_OF(G, GetTranslateMatrix, Mat4 (G::*)(int) const),
      SLOT_OF(G, GetTranslateMatrix, void (G::*)(Mat4&, int) const),
      SLOT(G, Rotate2D), SLOT(G, RotateAxis), SLOT(G, RotateAxisZ), SLOT(G, RotateAxisY), SLOT(G, RotateAxisX),
      SLOT(G, SetAngleAxisZ), SLOT(G, SetAngleAxisY), SLOT(G, SetAngleAxisX), SLOT(G, GetAngleAxisZ),
      SLOT(G, GetAngleAxisY), SLOT(G, GetAngleAxisX), SLOT(G, RotateWorld2D), SLOT(G, RotateWorldAxisZ),
      SLOT(G, RotateWorldAxisY), SLOT(G, RotateWorldAxisX), SLOT(G, RotateWorldAxis), SLOT(G, SetRender2D),
      SLOT(G, GetRender2D), SLOT(G, SavePos), SLOT(G, SavePosX), SLOT(G, SavePosY), SLOT(G, SavePosZ),
      SLOT(G, LoadPos), SLOT(G, LoadPosX), SLOT(G, LoadPosY), SLOT(G, LoadPosZ), SLOT(G, GetSavePos),
      SLOT(G, GetSavePosX), SLOT(G, GetSavePosY), SLOT(G, GetSavePosZ), SLOT(G, IsSavePos)};
  slots.insert(slots.end(), rest.begin(), rest.end());
  // 9 protected and 98 public operations make slots 32 to 138. An operation added at the end of
  // the class is not noticed by this count, which covers only the list.
  ASSERT_EQ(slots.size(), 107u);
  // Slot 32 is the first after the destructor and lies in entry 33; the last one, slot 138, lies
  // in entry 139.
  ExpectInOrder(slots, 32);
  // Overriding a base slot adds none.
  EXPECT_EQ(Entry(&G::GetRect), EntryOf(30));
  // An override keeps the entry of the base operation, so Release is still found in slot 10, where
  // the ObjectBase test expects it.
  EXPECT_EQ(Entry(&G::Release), EntryOf(10));
}

TEST(SlotOrderTest, Camera) {
  typedef CCamera C;
  // The camera's own operations start at slot 32, like those of the geometry object. The two
  // classes extend the object base separately, so the same numbers mean different operations in
  // each.
  const std::vector<SSlot> slots = {
      SLOT(C, SetProjectionType), SLOT(C, SetFovY), SLOT(C, SetFovX), SLOT(C, SetNearDist), SLOT(C, SetFarDist),
      SLOT(C, SetWideKoef), SLOT(C, SetOrientationScreen), SLOT(C, GetProjectionType), SLOT(C, GetFovY),
      SLOT(C, GetFovX), SLOT(C, GetNearDist), SLOT(C, GetFarDist), SLOT(C, GetWideKoefX), SLOT(C, GetWideKoefY),
      SLOT(C, GetOrientationScreen), SLOT(C, SetDirection), SLOT(C, SetPosition), SLOT(C, GetDirection),
      SLOT(C, GetUp), SLOT(C, GetRight), SLOT(C, GetPosition), SLOT(C, GetProjectionMatrix),
      SLOT(C, GetViewMatrix),
      SLOT_OF(C, OrthoScreenToWorld, Vec3 (C::*)(const Vec2&, int)),
      SLOT_OF(C, OrthoScreenToWorld, Vec3 (C::*)(float, float, const Vec2&, int)), SLOT(C, ScreenToWorld),
      SLOT_OF(C, WorldToOrthoScreen, Vec2 (C::*)(const Vec3&, int)),
      SLOT_OF(C, WorldToOrthoScreen, Vec2 (C::*)(float, float, const Vec3&, int)), SLOT(C, WorldToScreen),
      SLOT(C, UpdateMatrix)};
  // 30 operations from slot 32 on end at slot 61, which is entry 62.
  ASSERT_EQ(slots.size(), 30u);
  ExpectInOrder(slots, 32);
  // Load needs the cast because the name is overloaded; this is the form with an element and a
  // number, the third Load of the base, in slot 4.
  EXPECT_EQ(Entry(static_cast<HRESULT (C::*)(zelgame::TiXmlElement*, uint32_t)>(&C::Load)), EntryOf(4));
}

namespace {
// Names the player's protected slots.
struct CPlayerView : zelgame::CModelAnimation3D {
  // These abbreviations keep the casts short. E is passed by reference and C by constant
  // reference, and the casts have to repeat that exactly to find the overload.
  typedef zelgame::CModelAnimation3D P;
  typedef zelgame::SInfoPlayAnimModel E;
  typedef zelcore::SRGBColor C;
  // The 19 protected operations, in slots 139 to 157. Overloads without a colour come before those
  // with one, and swapping such a pair would fail both checks, since each has its own entry.
  static std::vector<SSlot> Protected() {
    return {SLOT(CPlayerView, FindFreeAnimation), SLOT(CPlayerView, UpdatePlayAnimation),
            SLOT(CPlayerView, RenderAnimation), SLOT(CPlayerView, InitPlayAnimation),
            SLOT(CPlayerView, DeletePlayAnimation), SLOT(CPlayerView, PlayAnim), SLOT(CPlayerView, GetNextCadrAnim),
            SLOT(CPlayerView, UpdateBlendMesh),
            SLOT_OF(CPlayerView, RenderAnimationAsOverlay, void (P::*)(E&, float)),
            SLOT_OF(CPlayerView, RenderAnimationAsOverlay, void (P::*)(E&, float, const C&)),
            SLOT_OF(CPlayerView, RenderAnimationAsOverlayZ, void (P::*)(E&, float)),
            SLOT_OF(CPlayerView, RenderAnimationAsOverlayZ, void (P::*)(E&, float, const C&)),
            SLOT_OF(CPlayerView, RenderAnimationShadow, void (P::*)(E&, float)),
            SLOT_OF(CPlayerView, RenderAnimationShadow, void (P::*)(E&, float, const C&)),
            SLOT_OF(CPlayerView, RenderAnimationColor, void (P::*)(E&, const C&)),
            SLOT_OF(CPlayerView, RenderAnimationColor, void (P::*)(E&, float, const C&)),
            SLOT(CPlayerView, RenderAnimationTruncateTexture), SLOT(CPlayerView, RenderAnimationTruncateDiffuse),
            SLOT(CPlayerView, BindTransform)};
  }
};
}  // namespace

TEST(SlotOrderTest, ModelAnimationPlayer) {
  typedef zelgame::CModelAnimation3D P;
  typedef zelcore::SRGBColor C;
  typedef zelgame::AnimationCallback F;
  // Protected operations lead here too, so the first public one, RenderAsOverlay with a single
  // float, is expected in slot 158.
  std::vector<SSlot> slots = CPlayerView::Protected();
  const std::vector<SSlot> rest = {
      SLOT_OF(P, RenderAsOverlay, void (P::*)(float)), SLOT_OF(P, RenderAsOverlay, void (P::*)(float, const C&)),
      SLOT_OF(P, RenderAsOverlayZ, void (P::*)(float)), SLOT_OF(P, RenderAsOverlayZ, void (P::*)(float, const C&)),
      SLOT_OF(P, RenderShadow, void (P::*)(float, float, float)),
      SLOT_OF(P, RenderShadow, void (P::*)(float, float, float, const C&)),
      SLOT_OF(P, RenderColor, void (P::*)(const C&)), SLOT_OF(P, RenderColor, void (P::*)(float, const C&)),
      SLOT(P, RenderTruncateTexture), SLOT(P, RenderTruncateDiffuse), SLOT(P, LoadAnimation),
      SLOT(P, DeleteAnimation), SLOT_OF(P, Play, int (P::*)(int)),
      SLOT_OF(P, Play, int (P::*)(const wchar_t*, bool, bool, float, F, F)), SLOT(P, PlayCadr), SLOT(P, PlayLoop),
      SLOT(P, PlayCadrLoop), SLOT(P, PlayBlend), SLOT(P, PlayBlendCadr), SLOT(P, PlayBlendLoop),
      SLOT(P, PlayBlendCadrLoop), SLOT(P, IsState), SLOT(P, GetTempAnimation), SLOT(P, GetEndAnimation),
      SLOT(P, GetTempAnimationCadr), SLOT(P, GetCountCadr), SLOT(P, GetCountPlayListAnimation), SLOT(P, Clear),
      SLOT_OF(P, SetAlpha, void (P::*)(const wchar_t*, float)), SLOT_OF(P, GetAlpha, float (P::*)(const wchar_t*)),
      SLOT(P, GetRenderSettings), SLOT(P, SetRenderSettings), SLOT(P, SetTypeSmooth), SLOT(P, SetAllTypeSmooth),
      SLOT(P, GetTypeSmooth), SLOT(P, SetTextureClamp), SLOT(P, SetAllTextureClamp), SLOT(P, GetTextureClamp),
      SLOT_OF(P, GetAABBox, zelmath::AABBox3<float> (P::*)(const wchar_t*, int)), SLOT(P, GetTransformFirstMesh),
      SLOT(P, SetTexture), SLOT(P, UpdateAnimationByNewValues)};
  slots.insert(slots.end(), rest.begin(), rest.end());
  // 19 protected and 42 public operations, the last of them in slot 199.
  ASSERT_EQ(slots.size(), 61u);
  // The player continues the geometry object's table, whose last slot is 138. A virtual operation
  // added to the geometry object would therefore shift all of the player's own slots and fail here
  // as well.
  ExpectInOrder(slots, 139);
  // The base slots it overrides add none.
  EXPECT_EQ(Entry(static_cast<int (P::*)(uint32_t)>(&P::Load)), EntryOf(2));
  EXPECT_EQ(Entry(&P::Render), EntryOf(5));
  EXPECT_EQ(Entry(&P::Update), EntryOf(7));
  // This one-argument SetAlpha is the base's operation in slot 17. The overload that also takes a
  // name is the player's own and is checked in the list above.
  EXPECT_EQ(Entry(static_cast<void (P::*)(float)>(&P::SetAlpha)), EntryOf(17));
  // SetRender2D comes from the geometry object: 83 public operations precede it there, and 41 + 83
  // = 124.
  EXPECT_EQ(Entry(&P::SetRender2D), EntryOf(124));
}
