#include "effects/ObjectTypes.h"

#include "effects/AnimObject3D.h"
#include "effects/AnimTexture3D.h"
#include "effects/Blesk.h"
#include "effects/Derevo.h"
#include "effects/Fire.h"
#include "effects/FirePart.h"
#include "effects/Lampa.h"
#include "effects/LuchiPil.h"
#include "effects/MaxAnim.h"
#include "effects/Meduza.h"
#include "effects/MolniiElektr.h"
#include "effects/MoveMask.h"
#include "effects/Oblaka.h"
#include "effects/ROAnimModelLoop.h"
#include "effects/ROAnimTextureLoop.h"
#include "effects/ROBliki.h"
#include "effects/ROListopad.h"
#include "effects/ROLuchi.h"
#include "effects/ROModelAnimatoinList.h"
#include "effects/ROMolnia.h"
#include "effects/ROMoveSpline.h"
#include "effects/ROMoveTexture.h"
#include "effects/ROOtragenie.h"
#include "effects/ROPlavaet.h"
#include "effects/RORain.h"
#include "effects/ROSimpleDerevo.h"
#include "effects/SimpleFrameAnim.h"
#include "effects/Struya.h"
#include "particles/ParticleEffect.h"
#include "video/VideoObject3D.h"

namespace {

struct SObjectType {
  const wchar_t* name;
  HRESULT (*registerInto)(CSceneObjectTypes& registry, const wchar_t* name);
};

template <class T>
HRESULT RegisterType(CSceneObjectTypes& registry, const wchar_t* name) {
  return registry.Register<T>(name);
}

// The full list, in its order; the names are spelled as the scene files spell them:
//   FIRE CFire, DEREVO CDerevo, MOLNII_ELEKTR CMolniiElektr, LUCHIPIL CLuchiPil,
//   STRUYA CStruya, OBLAKA COblaka, ANIMATION3D CAnimObject3D, ANIMTEXTURE3D CAnimTexture3D,
//   LAMPA CLampa, BLESK CBlesk, KACHANIE CROSimpleDerevo, MOVE_SPLINE CROMoveSpline,
//   ANIM_TEXTURE_LOOP CROAnimTextureLoop, ROBLIKI CROBliki,
//   MODEL_ANIMATOIN_LIST CROModelAnimatoinList, LUCHI CROLuchi,
//   ANIM_MODEL_LOOP CROAnimModelLoop, FRAME_ANIM CSimpleFrameAnim, MOLNIA CROMolnia,
//   RAIN CRORain, OTRAGENIE CROOtragenie, FIRE_PART CFirePart, PLAVAET CROPlavaet,
//   LISTOPAD CROListopad, MAX_ANIM CMaxAnim, VIDEO_OBJ zelgame::CVideoObject3D,
//   PARTICLE_EFFECT ParticleEngine::CParticleEffect, MEDUZA_ANIM CMeduza,
//   MOVE_TEXTURE CROMoveTexture, MOVE_MASK CMoveMask.
// A row stands here once its class is complete, in that order.
const SObjectType kObjectTypes[] = {
    {L"FIRE", &RegisterType<CFire>},
    {L"DEREVO", &RegisterType<CDerevo>},
    {L"MOLNII_ELEKTR", &RegisterType<CMolniiElektr>},
    {L"LUCHIPIL", &RegisterType<CLuchiPil>},
    {L"STRUYA", &RegisterType<CStruya>},
    {L"OBLAKA", &RegisterType<COblaka>},
    {L"ANIMATION3D", &RegisterType<CAnimObject3D>},
    {L"ANIMTEXTURE3D", &RegisterType<CAnimTexture3D>},
    {L"LAMPA", &RegisterType<CLampa>},
    {L"BLESK", &RegisterType<CBlesk>},
    {L"KACHANIE", &RegisterType<CROSimpleDerevo>},
    {L"MOVE_SPLINE", &RegisterType<CROMoveSpline>},
    {L"ANIM_TEXTURE_LOOP", &RegisterType<CROAnimTextureLoop>},
    {L"ROBLIKI", &RegisterType<CROBliki>},
    {L"MODEL_ANIMATOIN_LIST", &RegisterType<CROModelAnimatoinList>},
    {L"LUCHI", &RegisterType<CROLuchi>},
    {L"ANIM_MODEL_LOOP", &RegisterType<CROAnimModelLoop>},
    {L"FRAME_ANIM", &RegisterType<CSimpleFrameAnim>},
    {L"MOLNIA", &RegisterType<CROMolnia>},
    {L"RAIN", &RegisterType<CRORain>},
    {L"OTRAGENIE", &RegisterType<CROOtragenie>},
    {L"FIRE_PART", &RegisterType<CFirePart>},
    {L"PLAVAET", &RegisterType<CROPlavaet>},
    {L"LISTOPAD", &RegisterType<CROListopad>},
    {L"MAX_ANIM", &RegisterType<CMaxAnim>},
    {L"VIDEO_OBJ", &RegisterType<zelgame::CVideoObject3D>},
    {L"PARTICLE_EFFECT", &RegisterType<ParticleEngine::CParticleEffect>},
    {L"MEDUZA_ANIM", &RegisterType<CMeduza>},
    {L"MOVE_TEXTURE", &RegisterType<CROMoveTexture>},
    {L"MOVE_MASK", &RegisterType<CMoveMask>},
};

}  // namespace

void RegisterSceneObjectTypes(CSceneObjectTypes* registry) {
  if (!registry) return;
  for (const SObjectType& type : kObjectTypes) type.registerInto(*registry, type.name);
}
