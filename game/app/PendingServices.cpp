#include "app/PendingServices.h"

#include "render/BaseRenderSystem.h"
#include "render/RGBColor.h"

namespace pending {

bool TextManagerExists() { return false; }
bool TextManagerLoad(const std::wstring&) { return false; }
void TextManagerAddGroupRoot(const std::wstring&) {}
void TextManagerRelease() {}
std::wstring TextManagerGetText(const wchar_t*, const wchar_t*) { return std::wstring(); }
bool TextManagerDestroy() { return false; }

bool VideoPlayerExists() { return false; }
void VideoPlayerInit() {}
void VideoPlayerSetDefaultVolumeIndex(int) {}
void VideoPlayerSetVolume(int, float) {}
void VideoPlayerFrozen() {}
void VideoPlayerUnFrozen() {}
void VideoPlayerUpdate(float) {}

void CreateSceneGlobals() {}
void DeleteSceneGlobals() {}
void DeleteObjectTypes() {}

bool InitGlobalLight() {
  // Without the light object only the render system's part of the light's set-up is done.
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (render) render->SetGlobalAmbient(zelcore::SRGBColor(1.0f, 1.0f, 1.0f, 1.0f));
  return true;
}

void RenderCursor() {}

bool ModelAnimationManagerDestroy() { return false; }
bool SkinnedAnimationManagerDestroy() { return false; }
bool ParticleEmiterStateManagerDestroy() { return false; }
void ClearGlobalCountRenderParticles() {}
int GetGlobalCountRenderParticles() { return 0; }

}  // namespace pending
