/*
 * Keeps a scene's objects, draws them and moves them all through one world matrix. Update steps
 * the objects, then the animation groups, then the mouse pan and gesture zoom, which change the
 * matrix and hand it to the objects and click areas through ApplyWorldTransform. The timed zoom of
 * UpdateZoom has to be stepped separately, and the pan rests while it runs. The object and click
 * area maps own what they hold; the render list refers to objects by name and the groups by plain
 * pointer. The scroll limits are stored already narrowed by half the view, so a change of view
 * size has to undo that first.
 */
#include "scenes/MovableScene.h"

#include <cmath>
#include <algorithm>
#include <cstdlib>

#include "core/BaseInputMouse.h"
#include "core/DevicePerformance.h"
#include "core/InputMouseWinPC.h"
#include "core/Random.h"
#include "gui/MouseCursor.h"
#include "play/Game.h"
#include "scene/Camera.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "render/BaseRenderSystem.h"
#include "scene/BaseGeometryObject.h"
#include "scene/BaseObject.h"
#include "effects/MaxAnim.h"
#include "particles/ParticleEffect.h"
#include "scene/TriangleObject3D.h"
#include "scenes/SceneManager.h"
#include "sound/GameSoundSystem.h"
#include "windows/GamePanel.h"
#include "windows/MapPanel.h"
#include "windows/Tutorial.h"
#include "mesh/BaseMeshManager.h"

namespace {

// Shared by all scenes and not owned; null makes CreateObject ask the game's host instead.
const CMovableScene::ObjectTypes* gTypes = nullptr;
CMovableScene::CursorPosition gCursorPosition;
CMovableScene::EffectControl gReplay;
CMovableScene::EffectControl gWait;
CMovableScene::EffectControl gLoop;

// Stays within 0 to 1 as long as zel::Rand stays within 0 to 32767.
float Random01() { return static_cast<float>(zel::Rand()) / 32767.0f; }

// The exported animation of a "MAX_ANIM" entry; null for any other object.
CMaxAnim* MaxAnimOf(zelgame::CBaseObject* object, const std::wstring& type) {
  return type == L"MAX_ANIM" ? dynamic_cast<CMaxAnim*>(object) : nullptr;
}

// Above the upper bound the upper bound, then below the lower bound the lower bound: where the
// bounds cross (a scene narrower than the view) the lower one holds, so the offset stays put.
float ClampOffset(float value, float lower, float upper) {
  // The order of the two tests matters when the bounds cross: with lower 5 and upper -5, a value
  // of 0 becomes -5 and then 5, and so does any other value.
  if (value > upper) value = upper;
  if (value < lower) value = lower;
  return value;
}

}  // namespace

CMovableScene::CMovableScene() {
  // Each limit sits in the cell of the world matrix that it bounds: m00 and m22 hold the zoom, m30
  // and m32 the offset along X and Z.
  m_view.upperLimits.m00 = 1.5f;
  m_view.upperLimits.m22 = 1.5f;
}

CMovableScene::~CMovableScene() {
  // Group entries point at these same objects, so they are deleted here alone. A slot may be null,
  // which delete accepts.
  for (auto& entry : m_objects) delete entry.second;
  m_objects.clear();
  for (auto& entry : m_pickAreas) delete entry.second;
  m_pickAreas.clear();
}

void CMovableScene::SetObjectTypes(const ObjectTypes* types) { gTypes = types; }
void CMovableScene::SetCursorPosition(CursorPosition position) { gCursorPosition = std::move(position); }
void CMovableScene::SetEffectControls(EffectControl replay, EffectControl wait, EffectControl loop) {
  gReplay = std::move(replay);
  gWait = std::move(wait);
  gLoop = std::move(loop);
}
// The fallback registry is looked up on each call and not stored, so one that appears later is
// still found. The caller owns the returned object.
zelgame::CBaseObject* CMovableScene::CreateObject(const std::wstring& type) {
  const ObjectTypes* types = gTypes;
  if (!types) {
    // The game's registry, which the controller fills when it starts.
    auto registry = CGame::Host().objectTypes;
    types = registry ? registry() : nullptr;
  }
  return types ? types->CreateObject(type.c_str()) : nullptr;
}
void CMovableScene::WaitEffect(zelgame::CBaseObject* object, const std::wstring& type) {
  // Exported animations are handled here and do not reach the hook; for other objects nothing
  // happens until a hook is set.
  if (CMaxAnim* anim = MaxAnimOf(object, type)) return anim->Stop();
  if (gWait) gWait(object, type);
}
void CMovableScene::LoopEffect(zelgame::CBaseObject* object, const std::wstring& type) {
  if (CMaxAnim* anim = MaxAnimOf(object, type)) return anim->PlayLoop();
  if (gLoop) gLoop(object, type);
}

bool CMovableScene::TutorialCompleted() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  const CPlayer* player = players ? players->GetPlayer(players->GetCurrentIndex()) : nullptr;
  return player && player->tutorialDone != 0;
}

// Without a render system the size already stored stays in force.
void CMovableScene::TakeViewSize() {
  if (zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance()) {
    m_viewWidth = render->GetOrthoFovX();
    m_viewHeight = render->GetOrthoFovY();
  }
}

// Null means either an unknown name or a slot whose object was not loaded, so callers cannot tell
// the two apart.
zelgame::CBaseObject* CMovableScene::GetObject(const std::wstring& name) {
  const auto found = m_objects.find(name);
  return found == m_objects.end() ? nullptr : found->second;
}

zelgame::CTriangleObject3D* CMovableScene::GetRenderObject(const std::wstring& name) {
  const auto found = m_pickAreas.find(name);
  return found == m_pickAreas.end() ? nullptr : found->second;
}

// Drops the first entry with the name. The object itself stays in the scene and is still updated,
// and the other entries keep their keys, so the draw order holds.
void CMovableScene::RemoveFromRenderList(const std::wstring& name) {
  for (auto it = m_renderList.begin(); it != m_renderList.end(); ++it) {
    if (it->second.name == name) {
      m_renderList.erase(it);
      return;
    }
  }
}

void CMovableScene::SetCustomRender(const std::wstring& name) {
  for (auto& entry : m_renderList) {
    if (entry.second.name == name) {
      entry.second.customRender = true;
      return;
    }
  }
}

void CMovableScene::RenderObject(zelgame::CBaseObject* object, const std::wstring&) {
  if (object) object->Render();
}

void CMovableScene::Update(float dt, zelgame::CMouseCursor* cursor) {
  for (auto& entry : m_objects) {
    if (entry.second) entry.second->Update(dt, cursor);
  }
  for (SAnimationGroup& group : m_groups) UpdateGroup(group, dt);
  // A target of zero or more means a timed zoom is running; a pan in the same frame would change
  // the offset that the zoom is steering.
  if (!m_scrollingDisabled && m_zoomTarget < 0.0f) UpdateMouseScroll(dt, cursor);
}

// The qualified name makes this a direct call: a derived scene's own Update is not run, while
// virtual calls inside it, such as UpdateMouseScroll, still reach the derived class.
void CMovableScene::UpdateInputSuspended(float dt, zelgame::CMouseCursor* cursor) { CMovableScene::Update(dt, cursor); }

void CMovableScene::Render() {
  for (auto& entry : m_renderList) {
    // Names are resolved on each draw, so an entry whose object was erased or failed to load is
    // simply passed over.
    zelgame::CBaseObject* object = GetObject(entry.second.name);
    if (!object) continue;
    // Custom entries skip the visibility test; RenderObject or its override decides what a hidden
    // object does.
    if (entry.second.customRender)
      RenderObject(object, entry.second.name);
    else if (object->GetVisible())
      object->Render();
  }
}

void CMovableScene::EnableGroup(SAnimationGroup& group, bool enabled) {
  group.enabled = enabled;
  for (SAnimationEntry& entry : group.entries) {
    if (entry.object) entry.object->SetVisible(enabled ? 1 : 0);
  }
}

// The timer runs and wraps while the group is disabled too, so enabling it does not bring a
// backlog of triggers. Time beyond the period is dropped. Entries are triggered before they are
// stepped, so a trigger starts counting in the same frame.
void CMovableScene::UpdateGroup(SAnimationGroup& group, float dt) {
  group.elapsed += dt;
  if (group.elapsed >= group.period) {
    group.elapsed = 0.0f;
    if (group.enabled) {
      for (SAnimationEntry& entry : group.entries) entry.triggered = true;
    }
  }
  if (group.enabled) {
    for (SAnimationEntry& entry : group.entries) UpdateEntry(entry, dt);
  }
}

void CMovableScene::UpdateEntry(SAnimationEntry& entry, float dt) {
  // A time2 of zero or less takes the entry out of the group's control. An entry counts time only
  // after a trigger, and one arriving while it still counts changes nothing.
  if (!entry.object || entry.time2 <= 0.0f || !entry.triggered) return;
  entry.elapsed += dt;
  if (entry.elapsed < entry.delay) return;
  entry.elapsed = 0.0f;
  entry.triggered = false;
  // The wait for the next trigger is drawn now: with time1 2, time2 5 and a draw of 0.5 it is 2 +
  // 3 * 0.5 = 3.5 s.
  entry.delay = entry.time1 + (entry.time2 - entry.time1) * Random01();
  if (CMaxAnim* anim = MaxAnimOf(entry.object, entry.type)) {
    anim->Stop();
    anim->Play();
    return;
  }
  if (entry.type == L"PARTICLE_EFFECT") {
    if (auto* effect = dynamic_cast<ParticleEngine::CParticleEffect*>(entry.object)) {
      effect->Stop(0);
      effect->Start(1, 0.0f);
    }
  } else if (entry.type == L"MAX_ANIM" && gReplay) {
    // Reached by a "MAX_ANIM" object that is not a CMaxAnim; objects of other types just get a new
    // delay.
    gReplay(entry.object, entry.type);
  }
}

void CMovableScene::DragStep(const Vec3& point, bool pressed, bool held) {
  const bool tutorialDone = TutorialCompleted();
  SView& v = m_view;
  // A press starts a drag by saving the current matrix and cursor point. The movement below is
  // measured from these, not from frame to frame, so a cursor that overshoots a limit and returns
  // finds the scene under it as before.
  if (tutorialDone && pressed) {
    v.dragging = true;
    v.dragStart = v.world;
    v.dragOffset = Mat4();
    v.dragDistance = 0.0f;
    v.dragStartPoint = point;
    v.lastCursorPoint = point;
  } else if (tutorialDone && v.dragging && !held) {
    v.dragging = false;
    // dragDistance sums each frame's distance from the start point: staying 10 away for five
    // frames gives 50. Above 40 the button state is cleared on release, so the mouse no longer
    // reports it to code that runs later.
    if (v.dragDistance > 40.0f) {
      if (zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance()) mouse->ClearStateButtons(false);
    }
  }
  if (v.dragging) {
    const Vec3 d = point - v.dragStartPoint;
    v.dragDistance += d.Length();
    v.dragOffset.m30 = d.x;
    v.dragOffset.m32 = d.z;
    const float halfW = m_viewWidth * 0.5f;
    const float halfH = m_viewHeight * 0.5f;
    // Adding half the view back gives the scene's full edges, which scale with the zoom, while the
    // view does not. With edges at -1000 and 1000 and a view 1000 wide, the stored limits are -500
    // and 500; at zoom 1.5 the offset may run from -1500 + 500 = -1000 to 1000.
    const float fullLowerX = v.lowerLimits.m30 - halfW, fullUpperX = v.upperLimits.m30 + halfW;
    const float fullLowerZ = v.lowerLimits.m32 - halfH, fullUpperZ = v.upperLimits.m32 + halfH;
    v.world.m30 = ClampOffset(v.dragStart.m30 + d.x, fullLowerX * v.world.m00 + halfW, fullUpperX * v.world.m00 - halfW);
    v.world.m32 = ClampOffset(v.dragStart.m32 + d.z, fullLowerZ * v.world.m22 + halfH, fullUpperZ * v.world.m22 - halfH);
  }
  v.lastCursorPoint = point;
}

void CMovableScene::GestureZoom(float delta, const Vec3& point) {
  if (std::fabs(delta) <= 0.001f) return;
  SView& v = m_view;
  const float oldX = v.world.m00, oldZ = v.world.m22;
  // The zoom is clamped before the offset is worked out, so at a zoom limit the old and new values
  // are equal and the offset stays still.
  const float newX = std::min(std::max(oldX + delta, v.lowerLimits.m00), v.upperLimits.m00);
  const float newZ = std::min(std::max(oldZ + delta, v.lowerLimits.m22), v.upperLimits.m22);
  v.world.m00 = newX;
  v.world.m22 = newZ;
  // The offset keeps the zoom centre in place; the scroll limits do not apply here.
  v.world.m30 += (oldX - newX) * point.x;
  v.world.m32 += (oldZ - newZ) * point.z;
}

CMovableScene::Vec3 CMovableScene::CursorWorldPosition(zelgame::CMouseCursor* cursor) {
  if (gCursorPosition) return gCursorPosition(cursor);
  return cursor ? cursor->GetPosition3D(1) : Vec3();
}

// The gesture zoom comes first, so a drag in the same frame is clamped with the new zoom. The
// matrix is handed out at the end even when there is no mouse or cursor.
void CMovableScene::UpdateMouseScroll(float, zelgame::CMouseCursor* cursor) {
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  if (mouse && cursor && !m_gestureZoomDisabled && mouse->IsActiveTouch() && TutorialCompleted() && mouse->IsZoom()) {
    auto camera = CGame::Host().camera;
    if (zelgame::CCamera* view = camera ? camera() : nullptr) {
      const auto centre = mouse->GetZoomCenter();
      GestureZoom(mouse->GetDeltaZoom(), view->OrthoScreenToWorld(zelmath::Vec2<float>(centre.x, centre.y), 0));
    }
  }
  if (cursor && mouse) DragStep(CursorWorldPosition(cursor), mouse->IsButton(0, 1), mouse->IsButton(0, 2));
  ApplyWorldTransform();
}

void CMovableScene::SetWorldTransform(float zoom, const Vec3& pivot) {
  SView& v = m_view;
  const float oldX = v.world.m00, oldZ = v.world.m22;
  const float newX = std::min(std::max(zoom, v.lowerLimits.m00), v.upperLimits.m00);
  const float newZ = std::min(std::max(zoom, v.lowerLimits.m22), v.upperLimits.m22);
  v.world.m00 = newX;
  v.world.m22 = newZ;
  // Keeps the scene point at the pivot where it is. From zoom 1 to 1.25 with the pivot at 200 the
  // offset drops by 50, and 200 * 1.25 - 50 is 200 again.
  v.world.m30 += (oldX - newX) * pivot.x;
  v.world.m32 += (oldZ - newZ) * pivot.z;
  // Each limit times the new zoom is both the bound and the value taken.
  v.world.m32 = ClampOffset(v.world.m32, v.lowerLimits.m32 * newZ, v.upperLimits.m32 * newZ);
  ApplyWorldTransform();
}

// Moves the zoom in a straight line over one second: from 1 to 1.5, it is at 1.25 after half a
// second.
void CMovableScene::UpdateZoom(float dt) {
  if (m_zoomTarget < 0.0f) return;
  m_zoomProgress += dt;
  if (m_zoomProgress < 1.0f) {
    SetWorldTransform(m_zoomStart + (m_zoomTarget - m_zoomStart) * m_zoomProgress, m_zoomPivot);
  } else {
    // The last step takes the target itself, so no rounding or overshoot remains. Setting the
    // target to -1 afterwards lets Update pan again.
    SetWorldTransform(m_zoomTarget, m_zoomPivot);
    m_zoomProgress = 0.0f;
    m_zoomStart = m_zoomTarget;
    m_zoomTarget = -1.0f;
  }
}

void CMovableScene::NarrowScrollLimits() {
  SView& v = m_view;
  v.lowerLimits.m30 += m_viewWidth * 0.5f;
  v.upperLimits.m30 -= m_viewWidth * 0.5f;
  v.lowerLimits.m32 += m_viewHeight * 0.5f;
  v.upperLimits.m32 -= m_viewHeight * 0.5f;
  // An axis with almost no room left is pinned to one value: -1 and 1.5 become -1 and -1. Limits
  // crossed by 3 or more stay crossed, and ClampOffset then returns the lower one.
  if (std::fabs(v.upperLimits.m30 - v.lowerLimits.m30) < 3.0f) v.upperLimits.m30 = v.lowerLimits.m30;
  if (std::fabs(v.upperLimits.m32 - v.lowerLimits.m32) < 3.0f) v.upperLimits.m32 = v.lowerLimits.m32;
}

// Takes back the half view that NarrowScrollLimits removed, so the view size must still be the one
// used there. A collapsed axis stays collapsed relative to that size.
void CMovableScene::WidenScrollLimits() {
  SView& v = m_view;
  v.lowerLimits.m30 -= m_viewWidth * 0.5f;
  v.upperLimits.m30 += m_viewWidth * 0.5f;
  v.lowerLimits.m32 -= m_viewHeight * 0.5f;
  v.upperLimits.m32 += m_viewHeight * 0.5f;
}

bool CMovableScene::ReInitChangeFov() {
  // The old view size must be undone before TakeViewSize replaces it, or the limits would drift
  // with each change of view.
  WidenScrollLimits();
  TakeViewSize();
  NarrowScrollLimits();
  SView& v = m_view;
  // The new offset reaches the objects at the next ApplyWorldTransform.
  v.world.m30 = ClampOffset(v.world.m30, v.lowerLimits.m30, v.upperLimits.m30);
  v.world.m32 = ClampOffset(v.world.m32, v.lowerLimits.m32, v.upperLimits.m32);
  return true;
}

bool CMovableScene::InitFromProgress() { return true; }

// Frees vertex and texture data but keeps the objects, so pointers held by the groups stay valid.
bool CMovableScene::UnLoadObjects() {
  for (auto& entry : m_objects) {
    if (entry.second) entry.second->UnLoad(zelcore::MESH_LOAD_VERTEX | zelcore::MESH_LOAD_TEXTURES);
  }
  return true;
}

void CMovableScene::OnEnter() {
  if (zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance())
    performance->SaveLastPerformanceDynamic();
  if (Interface::CMapPanel* panel = Interface::CMapPanel::Instance()) panel->ResetDropdownMenu();
}

void CMovableScene::OnLeave() {}
void CMovableScene::SetName(const std::wstring& name) { m_name = name; }
void CMovableScene::SetId(int32_t id) { m_id = id; }
bool CMovableScene::IsLocked() const { return m_locked; }
void CMovableScene::SetLocked(bool locked) { m_locked = locked; }
void CMovableScene::UpdateFromProgress() {}

// Click areas get the same matrix as the models, so a click lands on what is drawn. The cast
// yields null for empty slots and for objects without geometry, which are passed over.
void CMovableScene::ApplyWorldTransform() {
  for (auto& entry : m_objects) {
    if (auto* geometry = dynamic_cast<zelgame::CBaseGeometryObject*>(entry.second)) geometry->SetWorldMatrix3D(m_view.world);
  }
  for (auto& entry : m_pickAreas) {
    if (entry.second) entry.second->SetWorldMatrix3D(m_view.world);
  }
}

void CMovableScene::PlayAmbientSounds() {
  zelgame::CGameSoundSystem* sound = zelgame::CGlobalGameSoundSystemGetInstance();
  if (!sound) return;
  for (const std::wstring& name : m_ambientSounds) sound->PlayLoop(name.c_str(), 0.0f, true);
}

void CMovableScene::StopAmbientSounds() {
  zelgame::CGameSoundSystem* sound = zelgame::CGlobalGameSoundSystemGetInstance();
  if (!sound) return;
  // The names stay in the list, so PlayAmbientSounds can start the same loops again.
  for (const std::wstring& name : m_ambientSounds) sound->Stop(name.c_str(), 0.0f);
}

void CMovableScene::SetAmbientVolume(float volume) {
  zelgame::CGameSoundSystem* sound = zelgame::CGlobalGameSoundSystemGetInstance();
  if (!sound) return;
  for (const std::wstring& name : m_ambientSounds) sound->SetVolume(name.c_str(), volume);
}

// The first word picks the command and the rest are its arguments; an unknown word does nothing.
void CMovableScene::DebugCommand(const std::vector<std::wstring>& words) {
  if (words.empty()) return;
  const std::wstring& word = words[0];
  const bool second = words.size() > 1;
  if (word == L"level") {
    if (!second) return;
    // Text that is not a number parses as 0 and is turned away with the negative values.
    const long n = std::wcstol(words[1].c_str(), nullptr, 10);
    if (n <= 0) return;
    CSceneManager* scenes = CSceneManager::GetInstance();
    if (n > 60) {
      // No level record lies there: only the world map.
      if (scenes) scenes->ChangeScene(0);
      return;
    }
    // Twenty levels to an island: level 20 gives island 1, level 21 island 2. Level 45 gives
    // island 3, location 45 - 1 - 40 = 4 and scene 103.
    const int32_t island = static_cast<int32_t>((n - 1) / 20 + 1);
    if (CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance())
      islands->SetCurrentLevel(island, static_cast<int32_t>(n));
    if (CPlayerManager* players = CPlayerManager::GetInstance())
      players->SetCurrentLocation(island, static_cast<int32_t>(n - 1 - 20 * (island - 1)));
    if (scenes) scenes->ChangeScene(100 + island);
  } else if (word == L"map") {
    if (CSceneManager* scenes = CSceneManager::GetInstance()) scenes->ChangeScene(0);
  } else if (word == L"animoff" || word == L"animon") {
    const bool show = word == L"animon";
    // Without a name, "animoff" hides objects by the first letter of their name, whether or not a
    // group holds them. The other forms touch just the entries of enabled groups.
    if (!second && !show) {
      for (auto& entry : m_objects) {
        if (entry.second && !entry.first.empty() && entry.first[0] == L'A') entry.second->SetVisible(0);
      }
      return;
    }
    for (SAnimationGroup& group : m_groups) {
      if (!group.enabled) continue;
      for (SAnimationEntry& entry : group.entries) {
        if (entry.object && (!second || entry.name == words[1])) entry.object->SetVisible(show ? 1 : 0);
      }
    }
  } else if (word == L"openall") {
    if (CPlayerManager* players = CPlayerManager::GetInstance()) players->OpenAllLevels();
    if (CSceneManager* scenes = CSceneManager::GetInstance()) {
      scenes->SetSceneLocked(2, false);
      scenes->SetSceneLocked(3, false);
    }
  } else if (word == L"openi") {
    if (CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance()) islands->OpenAllIslandLevels();
  } else if (word == L"tutor") {
    if (Interface::CTutorial* tutorial = Interface::CTutorial::Instance()) tutorial->Hide();
    if (CPlayerManager* players = CPlayerManager::GetInstance()) {
      // TutorialCompleted reads this field, so dragging and the gesture zoom work from the next
      // pan update.
      if (CPlayer* player = players->GetPlayer(players->GetCurrentIndex())) player->tutorialDone = 1;
    }
    // The buttons a new player finds locked open with the tutorial's end.
    if (Interface::CMapPanel* panel = Interface::CMapPanel::Instance()) panel->EnableButtons(true);
    if (Interface::CGamePanel* panel = Interface::CGamePanel::Instance()) panel->EnableButtons(true);
  } else if (word == L"additem") {
    if (!second || words[1].empty()) return;
    const long id = std::wcstol(words[1].c_str(), nullptr, 10);
    // A missing count means 1, but a count that is not a number becomes 0.
    long count = 1;
    if (words.size() > 2 && !words[2].empty()) count = std::wcstol(words[2].c_str(), nullptr, 10);
    if (CPlayerManager* players = CPlayerManager::GetInstance())
      players->AddItemCount(static_cast<int32_t>(id), static_cast<int32_t>(count));
  } else if (word == L"model") {
    if (!second) return;
    if (zelgame::CBaseObject* object = GetObject(words[1])) object->SetVisible(object->GetVisible() ? 0 : 1);
  } else if (word == L"models") {
    if (!second || words[1].empty()) return;
    for (auto& entry : m_objects) {
      if (entry.second && entry.first.find(words[1]) != std::wstring::npos)
        entry.second->SetVisible(entry.second->GetVisible() ? 0 : 1);
    }
  } else if (word == L"renderoff") {
    // Entries marked for custom drawing can still appear, since Render does not test their
    // visibility.
    for (auto& entry : m_objects) {
      if (entry.second) entry.second->SetVisible(0);
    }
  }
}

// Puts the suffix before the first dot: "Data/Map.xml" with "_anim" gives "Data/Map_anim.xml".
// Folder names in the path must therefore have no dot.
std::wstring CMovableScene::DerivedPath(const std::wstring& path, const wchar_t* suffix) {
  const size_t dot = path.find(L'.');
  // A path without '.' takes the suffix at its end.
  if (dot == std::wstring::npos) return path + suffix;
  return path.substr(0, dot) + suffix + path.substr(dot);
}
