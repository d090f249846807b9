/*
 * Turns the player's progress into what an island map shows and lets the player act on it.
 * LoadScene looks up the scene objects that everything else works on, and OnEnter then compares
 * the points with the progress and decides which changes are to be played. Update runs these one
 * after another: arrival of the flag, point animations, a pending hop, and only then hovering and
 * clicks. m_currentPoint and m_targetPoint drive the flag; a target of -1 means that no hop is
 * pending. The island id has to be set before entry, since the level and craft lookups use it.
 */
#include "scenes/LocalMapScene.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <map>

#include "core/BaseInputKeyboard.h"
#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/InputKeyboardWinPC.h"
#include "core/InputMouseWinPC.h"
#include "core/Random.h"
#include "effects/MaxAnim.h"
#include "gui/MouseCursor.h"
#include "interface/WindowStack.h"
#include "particles/ParticleEffect.h"
#include "play/Game.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "scenes/SceneManager.h"
#include "table/ModelCache.h"
#include "video/VideoObject3D.h"
#include "windows/AnimatedWindow.h"
#include "windows/CentralMapPanel.h"
#include "windows/CraftIco.h"
#include "windows/CraftWindow.h"
#include "windows/FoundItemWindow.h"
#include "windows/MapPanel.h"
#include "windows/StartLevelWindow.h"

namespace {

const wchar_t kSource[] = L"..\\Source\\Scene\\LocalMapScene";
const float kPi = 3.14159265358979f;

// The precision in formats such as "Level_%.2d" pads to two digits, so 7 gives "Level_07". Format
// and number together must fit 32 characters with the terminator.
std::wstring Numbered(const wchar_t* format, int32_t n) {
  wchar_t text[32];
  std::swprintf(text, sizeof text / sizeof text[0], format, n);
  return text;
}

// The lengths are compared first, so the loop can index both strings by i without running past
// either end.
bool SameNoCase(const std::wstring& a, const wchar_t* b) {
  const size_t n = std::wcslen(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

CPlayer* CurrentPlayer() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  return players ? players->GetPlayer(players->GetCurrentIndex()) : nullptr;
}

// Level ids count from 1 and the records from 0, so level 1 reads levels[0]. An id outside 1 to
// LEVEL_COUNT, or no current player, gives null, which callers have to check.
SLevelProgress* LevelRecord(int32_t levelId) {
  CPlayer* player = CurrentPlayer();
  if (!player || levelId < 1 || levelId > LEVEL_COUNT) return nullptr;
  return &player->levels[levelId - 1];
}

void ScaleXZ(zelgame::CBaseGeometryObject* object, float scale) {
  object->SetScaleX(scale);
  object->SetScaleZ(scale);
}

}  // namespace

CLocalMapScene::CLocalMapScene() : m_points(kPointCount) {}

// Only the level effect and the second surf animations are deleted here. The flag effect comes
// from the model cache and the other pointers refer to scene objects, so deleting them here would
// free what this class does not own.
CLocalMapScene::~CLocalMapScene() {
  delete m_levelEffect;
  for (SSurfRecord& surf : m_surf) delete surf.second;
}

// The base loading has to come first because the lookups below search the objects it creates. The
// return value is the base's alone: a level effect that fails to load is logged and left null, and
// the map runs without it.
bool CLocalMapScene::LoadScene(const std::wstring& path, uint32_t flags) {
  const bool result = CMovableScene::LoadScene(path, flags);
  for (auto& entry : m_objects) {
    const std::wstring& name = entry.first;
    // Both parts must occur in the name, with exact case.
    if (name.find(L"A_Priboy") == std::wstring::npos || name.find(L"anim") == std::wstring::npos) continue;
    SSurfRecord surf;
    // A matching object that is not a CMaxAnim still gets a record, with a null first animation,
    // so users of the records test the pointer.
    surf.first = dynamic_cast<CMaxAnim*>(entry.second);
    if (surf.first) surf.first->Stop();
    m_surf.push_back(surf);
  }
  if (auto* overlay = dynamic_cast<zelgame::CStaticObject3D*>(GetObject(L"OstrovOverlayZglaj"))) overlay->SetRender2D(0);
  auto model = [this](const std::wstring& name) { return dynamic_cast<zelgame::CStaticObject3D*>(GetObject(name)); };
  static const wchar_t* const kOutlines[3] = {L"Star1_def", L"Star2_def", L"Star3_def"};
  static const wchar_t* const kStars[3] = {L"Star1_sel", L"Star2_sel", L"Star3_sel"};
  for (int32_t i = 0; i < kPointCount; ++i) {
    // The points look up the same base, overlay and star models by the same names; just the number
    // model and the pick area belong to one point. Index 0 gets "Level_01" and "T_Level_01".
    SLevelPoint& point = m_points[i];
    point.baseModel = model(L"Level_sel");
    point.starOverlay = model(L"Stars_sel");
    for (int k = 0; k < 3; ++k) {
      point.slots[k].outline = model(kOutlines[k]);
      point.slots[k].star = model(kStars[k]);
    }
    const std::wstring number = Numbered(L"Level_%.2d", i + 1);
    point.numberModel = model(number);
    // The number model leaves the render list because the points are drawn from RenderObject.
    RemoveFromRenderList(number);
    point.pickArea = GetRenderObject(Numbered(L"T_Level_%.2d", i + 1));
  }
  m_flag = dynamic_cast<zelgame::CVideoObject3D*>(GetObject(L"A_VideoFlag"));
  m_craftHighlight = model(L"craf_sel");
  static const wchar_t* const kTakenOut[] = {L"Stars_sel", L"Level_sel", L"Star1_def", L"Star2_def",
                                             L"Star3_def", L"Star1_sel", L"Star2_sel", L"Star3_sel",
                                             L"A_VideoFlag", L"A_WaterOverlay", L"A_PriboyPlot_01", L"A_PriboyPlot_02"};
  for (const wchar_t* name : kTakenOut) RemoveFromRenderList(name);
  SetCustomRender(L"craf_sel");
  m_levelEffect = new ParticleEngine::CParticleEffect();
  // On failure the pointer goes back to null, and code that uses the effect tests for that.
  // UpdateHop then simply has nothing to wait for.
  if (!m_levelEffect->LoadEffect(L"Data/Particles/Zadezuved_Map_Level", 0, nullptr, 0x10009)) {
    ZEL_LOG_ERROR("", kSource, L"Island map %d: load level effect Data/Particles/Zadezuved_Map_Level", m_islandId);
    delete m_levelEffect;
    m_levelEffect = nullptr;
  } else {
    m_levelEffect->Stop(0);
  }
  if (CModelCache* cache = CModelCache::GetInstance()) m_flagEffect = cache->GetMapFlagEffect();
  m_craftClickArea = GetRenderObject(L"T_Craft");
  m_craftIconAnchor = GetRenderObject(L"Marker_Craft_ico");
  return result;
}

// Collects the island's craft model names in render-list order, places the models, and leaves the
// final choice of what is visible to UpdateCraftModels.
bool CLocalMapScene::InitFromProgress() {
  std::map<std::wstring, int32_t> visibility;
  if (CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance()) islands->FillModelVisibility(visibility, m_islandId);
  // One slot is made for each name in the visibility map. Names that the render list lacks leave
  // empty strings at the end of the list.
  m_craftModels.assign(visibility.size(), std::wstring());
  size_t k = 0;
  for (const auto& entry : m_renderList) {
    // Stops once the slots are filled, which also keeps a name that occurs twice in the render
    // list from writing past the end.
    if (k >= m_craftModels.size()) break;
    const auto found = visibility.find(entry.second.name);
    if (found == visibility.end()) continue;
    m_craftModels[k] = entry.second.name;
    if (auto* object = dynamic_cast<zelgame::CBaseGeometryObject*>(GetObject(entry.second.name))) {
      object->SetVisible(found->second != 0 ? 1 : 0);
      if (m_craftClickArea) {
        const Vec3 saved = object->GetSavePos();
        // A saved position of exactly (0, 0, 0) counts as none, and the model is put on the craft
        // click area instead.
        if (saved.x == 0.0f && saved.y == 0.0f && saved.z == 0.0f)
          object->SetPosition3D(m_craftClickArea->GetPosition3D());
        else
          object->SetPosition3D(saved);
      }
    }
    ++k;
  }
  // Has to come last: it hides every listed model and shows those of the current stage, overriding
  // the visibility set in the loop.
  UpdateCraftModels();
  return true;
}

void CLocalMapScene::UpdateCraftModels() {
  std::vector<std::wstring> names;
  if (ReachedThisIsland()) {
    if (CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance())
      islands->GetStepModelNames(names, m_islandId, PlacedParts());
  }
  // Hiding comes before showing because a model of the current stage can also be in the full list;
  // in the other order it would end up hidden. Away from the reached island the second list is
  // empty, so nothing is shown again.
  for (const std::wstring& name : m_craftModels) {
    if (zelgame::CBaseObject* object = GetObject(name)) object->SetVisible(0);
  }
  for (const std::wstring& name : names) {
    if (zelgame::CBaseObject* object = GetObject(name)) object->SetVisible(1);
  }
}

void CLocalMapScene::GetCraftModels(std::vector<zelgame::CBaseObject*>& out) {
  out.clear();
  // Absent objects stay in the output as null so that indices match the craft model list.
  for (const std::wstring& name : m_craftModels) out.push_back(GetObject(name));
}

void CLocalMapScene::GetSurfRecords(std::vector<SSurfRecord*>& out) {
  out.clear();
  // The pointers lead into m_surf itself and hold only while that vector does not grow. LoadScene
  // is where it is filled, so records are to be fetched after loading.
  for (SSurfRecord& surf : m_surf) out.push_back(&surf);
}

void CLocalMapScene::UpdateFromProgress() {
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (!islands || !players) return;
  for (int32_t i = 0; i < kPointCount; ++i) {
    const int32_t level = islands->GetLevelId(m_islandId, i);
    // Closed points are passed over and keep their state; OnEnter is what resets them.
    if (players->IsLevelOpen(level)) m_points[i].SetProgress(players->GetLevelStars(level));
  }
}

void CLocalMapScene::OnEnter() {
  CMovableScene::OnEnter();
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (Interface::CStartLevelWindow* start = Interface::CStartLevelWindow::Instance()) start->SetVisible(0);
  if (Interface::CCentralMapPanel* panel = Interface::CCentralMapPanel::Instance()) {
    panel->SnapPanelPosition();
    panel->SetMarkerObject(m_points[0].slots[0].star);
  }
  if (players) players->SetCurrentIsland(m_islandId);
  if (m_flagEffect) m_flagEffect->Stop(0);
  gRequestedGameState = kGameStateMaps;
  m_craftHover = 0.0f;

  CSceneManager* scenes = CSceneManager::Instance();
  // Scene id 0 is the world map. Coming from there, the point animations are skipped and the
  // flag's arrival is played instead.
  const bool cameFromMap = scenes && scenes->GetPreviousId() == 0;
  for (int32_t i = 0; i < kPointCount && islands && players; ++i) {
    SLevelPoint& point = m_points[i];
    const int32_t level = islands->GetLevelId(m_islandId, i);
    if (players->IsLevelOpen(level)) {
      if (!point.opened && !cameFromMap) point.StartAppearing();
      point.opened = true;
      // The old star count must be saved before it is overwritten, since the difference starts the
      // flight: a point that had 1 star and now has 3 gets shownStars 1 and stars 3.
      point.shownStars = point.stars;
      point.stars = players->GetLevelStars(level);
      if (point.shownStars < point.stars && !cameFromMap) point.StartStarFlight();
    } else {
      point.opened = false;
      point.stars = 0;
      point.shownStars = 0;
      point.flownStar = 0;
      point.time = 0.0f;
    }
  }

  // The index is the distance from the island's first level id: with a first level of 21 and a
  // current level of 25 the flag stands on point 4. This relies on the ids of an island being
  // consecutive.
  m_currentPoint = islands ? islands->GetCurrentLevelId(m_islandId) - islands->GetLevelId(m_islandId, 0) : 0;
  const bool currentInside = m_currentPoint >= 0 && m_currentPoint < kPointCount;
  if (currentInside && m_flag && m_points[m_currentPoint].pickArea)
    m_flag->SetPosition3D(m_points[m_currentPoint].pickArea->GetPosition3D());

  // The stored opening position asks for a hop. It is dropped if the flag is already there, and
  // also when the current level has been won more than once, so replaying a level does not move
  // the flag on again.
  m_targetPoint = islands ? islands->GetOpeningPosition() : -1;
  if (m_targetPoint == m_currentPoint) {
    m_targetPoint = -1;
    if (islands) islands->SetOpeningPosition(-1);
  } else if (m_targetPoint >= 0 && m_targetPoint < kPointCount) {
    const SLevelProgress* record = islands ? LevelRecord(islands->GetLevelId(m_islandId, m_currentPoint)) : nullptr;
    if (record && record->wins > 1) {
      m_targetPoint = -1;
      islands->SetOpeningPosition(-1);
    } else if (m_levelEffect) {
      if (zelgame::CStaticObject3D* number = m_points[m_targetPoint].numberModel) {
        // The effect plays at the number of the target point, and UpdateHop holds the flag back
        // while it starts.
        m_levelEffect->SetPosition3D(number->GetPosition3D());
        m_levelEffect->Start(1, 0.0f);
      } else {
        ZEL_LOG_ERROR("", kSource, L"Island map %d: level point %d has no number model \"Level_%.2d\"; no level effect",
                      m_islandId, m_targetPoint + 1, m_targetPoint + 1);
      }
    }
  }
  if (players) players->SetCurrentLocation(m_islandId, m_currentPoint);

  for (SSurfRecord& surf : m_surf) {
    if (surf.first) {
      surf.first->Stop();
      surf.first->SetWorldMatrix3D(m_view.world);
    }
    // A random delay puts the surf animations out of step with one another. Each is run ahead by
    // its delay in steps of 0.05, so a delay of 4.0 takes about 80 updates within this call.
    surf.delay = static_cast<float>(zel::Rand()) / 32767.0f * 5.0f;
    if (surf.first) {
      surf.first->PlayLoop();
      for (float run = 0.0f; surf.delay > run; run += 0.05f) surf.first->Update(0.05f, nullptr);
    }
    // Shortened only after the run-ahead, which needs the full value: 4.0 becomes 1.5. The world
    // map uses the remaining delay for its own timing.
    if (surf.delay > 2.5f) surf.delay -= 2.5f;
  }

  if (islands && players && currentInside) {
    const int32_t level = islands->GetLevelId(m_islandId, m_currentPoint);
    SLevelProgress* record = LevelRecord(level);
    const int32_t step = level > 0 ? islands->GetStepIndexByLevel(m_islandId, level) : -1;
    // The granted flag makes the found-item window appear once per level, however often it is won.
    // Step 0 is valid; a negative index means that the level has no craft step.
    if (record && !record->craftStepGranted && record->wins >= 1 && step >= 0) {
      record->craftStepGranted = true;
      Interface::CFoundItemWindow* found = Interface::CFoundItemWindow::Instance();
      Interface::CCraftWindow* craft = Interface::CCraftWindow::Instance();
      if (found) {
        found->ArrangeItems(craft ? craft->GetStepObject(step) : nullptr);
        CWindowStack::GetInstance()->PushBottom(found);
      }
    }
  }

  InitFromProgress();
  if (scenes) scenes->UpdateCurrentIslandMap();
  if (Interface::CMapPanel* panel = Interface::CMapPanel::Instance()) panel->OnActivate();
  if (Interface::CCentralMapPanel* panel = Interface::CCentralMapPanel::Instance()) panel->OnActivate();

  if (ReachedThisIsland()) {
    if (Interface::CCraftIco* icon = Interface::CCraftIco::Instance()) {
      CWindowStack::GetInstance()->PushBottom(icon);
      if (m_craftIconAnchor) icon->SetPosition3D(m_craftIconAnchor->GetPosition3D());
      icon->SetCounter(PlacedParts());
    }
  }

  // The flag already stands on its point, so that position becomes the target. It starts 150 units
  // away in x and in z, transparent and five times as large: a target of (100, 0, 50) gives a
  // start of (250, 0, 200). UpdateArrival brings it in.
  if (cameFromMap && m_flag) {
    m_flag->SetRender2D(0);
    m_arrivalTime = 0.0f;
    m_arrivalTarget = m_flag->GetPosition3D();
    m_arrivalStart = m_arrivalTarget + Vec3(150.0f, 0.0f, 150.0f);
    m_arrivalStartAlpha = 0.0f;
    m_arrivalStartScale = 5.0f;
    m_arrivalRunning = true;
    m_flag->SetPosition3D(m_arrivalStart);
    m_flag->SetAlpha(0.0f);
    ScaleXZ(m_flag, 5.0f);
  }
  if (m_flag) m_flag->PlayLoop(0.0f);
}

void CLocalMapScene::OnLeave() {
  if (m_flag) m_flag->Stop(0, 0.0f);
}

// Stops at the first point that is still animating, so later points wait for it. If points 3 and 4
// both have something to play, 4 begins after 3 has finished.
bool CLocalMapScene::UpdatePoints(float dt) {
  for (SLevelPoint& point : m_points) {
    point.Update(dt);
    if (point.IsAnimating()) return true;
  }
  return false;
}

// Each stage holds back those after it: an open craft or found-item window stops everything below,
// then the arrival and the point animations, then a pending hop. Input on points and craft site is
// read only when none of them is running.
void CLocalMapScene::Update(float dt, zelgame::CMouseCursor* cursor) {
  CMovableScene::Update(dt, cursor);
  // Done before the window check so that the icon keeps following the map while a window is open.
  if (Interface::CCraftIco* icon = Interface::CCraftIco::Instance()) icon->SetWorldMatrix3D(m_view.world);
  if (CraftOrFoundWindowVisible()) return;
  UpdateArrival(dt);
  const bool animating = UpdatePoints(dt);
  if (m_flagEffect) {
    m_flagEffect->Update(dt);
    m_flagEffect->SetWorldMatrix3D(m_view.world);
  }
  if (m_arrivalRunning || animating) return;
  if (FoundParts() > PlacedParts()) {
    m_craftPulse += dt;
    // Subtracting 1 instead of setting 0 keeps the remainder, so the pulse holds its one-second
    // period whatever the frame length.
    if (m_craftPulse > 1.0f) m_craftPulse -= 1.0f;
  }
  if (m_levelEffect) m_levelEffect->Update(dt, cursor);
  zelcore::CBaseInputKeyboard* keys = zelcore::CGlobalKeyboardGetInstance();
  if (keys && keys->IsVKey(0x1B, 4)) {
    if (CSceneManager* scenes = CSceneManager::Instance()) scenes->ChangeScene(0);
  }
  if (m_targetPoint >= 0) {
    UpdateHop(dt);
    return;
  }
  // Hovering has to be refreshed before UpdateClick, which picks the point by its hovered flag.
  for (SLevelPoint& point : m_points) point.UpdateHover(dt, cursor);
  UpdateClick(cursor);
  UpdateCraftSite(dt, cursor);
}

// Arrival, point animations and effects go on without input, but hops, hovering and clicks do not.
// A pending hop keeps its target and starts when normal updates return.
void CLocalMapScene::UpdateInputSuspended(float dt, zelgame::CMouseCursor* cursor) {
  CMovableScene::UpdateInputSuspended(dt, cursor);
  if (Interface::CCraftIco* icon = Interface::CCraftIco::Instance()) icon->SetWorldMatrix3D(m_view.world);
  if (CraftOrFoundWindowVisible()) return;
  UpdateArrival(dt);
  const bool animating = UpdatePoints(dt);
  if (m_flagEffect) {
    m_flagEffect->Update(dt);
    m_flagEffect->SetWorldMatrix3D(m_view.world);
  }
  if (m_arrivalRunning || animating) return;
  if (m_levelEffect) m_levelEffect->Update(dt, cursor);
}

// Time runs at double speed, so the arrival lasts half a second. A time of zero marks the first
// step, which plays the sound.
void CLocalMapScene::UpdateArrival(float dt) {
  if (!m_arrivalRunning) return;
  if (m_arrivalTime <= 0.0f) SLevelPoint::PlaySound(L"Stavitsya_lokatciya");
  m_arrivalTime += 2.0f * dt;
  if (m_arrivalTime < 1.0f) {
    if (!m_flag) return;
    // The cosine makes the flag start slowly and land fast. Halfway in time f is about 0.29, while
    // alpha and scale change evenly and stand at 0.5 and 3.
    const float f = 1.0f - std::cos(m_arrivalTime * kPi / 2.0f);
    m_flag->SetPosition3D(m_arrivalStart + (m_arrivalTarget - m_arrivalStart) * f);
    m_flag->SetAlpha(m_arrivalStartAlpha + (1.0f - m_arrivalStartAlpha) * m_arrivalTime);
    ScaleXZ(m_flag, m_arrivalStartScale + (1.0f - m_arrivalStartScale) * m_arrivalTime);
    return;
  }
  // The last step usually overshoots 1, so the exact end values are set here.
  if (m_flag) {
    m_flag->SetPosition3D(m_arrivalTarget);
    m_flag->SetAlpha(1.0f);
    ScaleXZ(m_flag, 1.0f);
    m_flag->SetRender2D(1);
  }
  if (m_flagEffect) {
    m_flagEffect->SetPosition3D(m_arrivalTarget);
    m_flagEffect->Start(1, 0.0f);
  }
  m_arrivalTime = 0.0f;
  m_arrivalRunning = false;
}

bool CLocalMapScene::HasPlace(int32_t point) const {
  return point >= 0 && point < kPointCount && m_points[point].pickArea;
}

void CLocalMapScene::UpdateHop(float dt) {
  // An index outside the points cancels the hop. A negative target does not get here, because
  // Update checks it before calling.
  if (m_currentPoint < 0 || m_currentPoint >= kPointCount || m_targetPoint >= kPointCount) {
    m_targetPoint = -1;
    m_hopTime = 0.0f;
    return;
  }
  // The wait ends when the effect is over or after more than 0.5 s. m_effectTime is reset only
  // when the hop is done, so the wait does not begin again during the flight.
  if (m_levelEffect && !m_levelEffect->IsEffectWorkEnd()) {
    m_effectTime += dt;
    m_levelEffect->SetWorldMatrix3D(m_view.world);
    if (m_effectTime <= 0.5f) return;
  }
  const bool placed = HasPlace(m_currentPoint) && HasPlace(m_targetPoint);
  Vec3 b;
  if (placed) {
    const Vec3 a = m_points[m_currentPoint].pickArea->GetPosition3D();
    b = m_points[m_targetPoint].pickArea->GetPosition3D();
    if (m_hopTime <= 0.0f && m_flag) {
      SLevelPoint::PlaySound(L"Pereskakivaem_na_lokatciyu");
      m_flag->SetRender2D(0);
    }
    m_hopTime += 2.0f * dt;
    if (m_hopTime < 1.0f) {
      if (m_flag) {
        m_flag->SetPosition3D(a + (b - a) * m_hopTime);
        // The sine swells the flag to 1.4 times its size in mid-flight and brings it back to 1 on
        // landing.
        ScaleXZ(m_flag, 1.0f + 0.4f * std::sin(kPi * m_hopTime));
      }
      return;
    }
  } else {
    // Without a place to hop from or to, the flag stays; the target still becomes current and
    // the window grows from the centre of the view.
    const int32_t missing = HasPlace(m_currentPoint) ? m_targetPoint : m_currentPoint;
    ZEL_LOG_ERROR("", kSource, L"Island map %d: level point %d has no pick area \"T_Level_%.2d\"; the flag does not hop",
                  m_islandId, missing + 1, missing + 1);
  }
  if (CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance()) {
    // Clearing the opening position as the level becomes current keeps the next entry from asking
    // for the same hop again.
    islands->SetCurrentLevel(m_islandId, islands->GetLevelId(m_islandId, m_targetPoint));
    islands->SetOpeningPosition(-1);
  }
  if (m_flag && placed) {
    m_flag->SetPosition3D(b);
    ScaleXZ(m_flag, 1.0f);
  }
  // Must precede OpenStartWindow, which reports m_currentPoint as the player's location.
  m_currentPoint = m_targetPoint;
  m_targetPoint = -1;
  m_hopTime = 0.0f;
  OpenStartWindow(b);
  if (m_flag && placed) m_flag->SetRender2D(1);
  m_effectTime = 0.0f;
}

void CLocalMapScene::OpenStartWindow(const Vec3& from) {
  if (CPlayerManager* players = CPlayerManager::GetInstance()) players->SetCurrentLocation(m_islandId, m_currentPoint);
  Interface::CStartLevelWindow* window = Interface::CStartLevelWindow::Instance();
  // The start position and the count are recorded even if there is no window to open.
  m_windowStart = from;
  ++m_windowOpenings;
  if (!window) return;
  window->SetIslandId(m_islandId);
  if (auto* popup = dynamic_cast<Interface::CAnimatedWindow*>(window)) {
    popup->SetStartPosition(from);
    popup->m_endPoint = Vec3();
  }
  CWindowStack::GetInstance()->PushTop(window);
}

void CLocalMapScene::UpdateClick(zelgame::CMouseCursor* cursor) {
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  if (!cursor || !mouse || !mouse->IsButton(0, 4)) return;
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  CPlayerManager* players = CPlayerManager::GetInstance();
  if (!islands || !players) return;
  for (int32_t p = 0; p < kPointCount; ++p) {
    // Only the first hovered point is handled; if its level is closed, the click ends there.
    if (!m_points[p].hovered) continue;
    const int32_t level = islands->GetLevelId(m_islandId, p);
    if (!players->IsLevelOpen(level)) return;
    islands->SetCurrentLevel(m_islandId, level);
    if (p != m_currentPoint) {
      // Another point is only made the target, and the next Update begins the hop. The point under
      // the flag opens its window at once.
      m_targetPoint = p;
    } else {
      OpenStartWindow(m_points[p].pickArea->GetPosition3D());
    }
    return;
  }
}

void CLocalMapScene::UpdateCraftSite(float dt, zelgame::CMouseCursor* cursor) {
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  float y = 0.0f;
  if (cursor && m_craftClickArea && m_craftClickArea->PickOrthoPointY(cursor->GetPosition3D(1), y) != 0 &&
      ReachedThisIsland()) {
    // An active touch does not light up the site, though releasing it there still opens the craft
    // window.
    m_craftHovered = !(mouse && mouse->IsActiveTouch());
    if (mouse && mouse->IsButton(0, 4)) {
      if (Interface::CCraftWindow* craft = Interface::CCraftWindow::Instance()) CWindowStack::GetInstance()->PushTop(craft);
    }
  } else {
    m_craftHovered = false;
  }
  if (m_craftHovered) {
    // The highlight fades in within 0.25 s and out within 0.5 s, clamped to the range 0 to 1.
    if (m_craftHover < 1.0f) m_craftHover = std::min(m_craftHover + 4.0f * dt, 1.0f);
  } else if (m_craftHover > 0.0f) {
    m_craftHover = std::max(m_craftHover - 2.0f * dt, 0.0f);
  }
}

void CLocalMapScene::Render() {
  CMovableScene::Render();
  if (m_craftHover > 0.0f && m_craftHighlight) {
    m_craftHighlight->SetAlpha(m_craftHover);
    m_craftHighlight->Render();
  } else if (FoundParts() > PlacedParts() && FoundParts() == 5 && ReachedThisIsland() && m_craftHighlight) {
    m_craftHighlight->SetAlpha(std::sin(m_craftPulse * kPi));
    m_craftHighlight->Render();
  }
}

void CLocalMapScene::RenderObject(zelgame::CBaseObject* object, const std::wstring& name) {
  if (!object || !SameNoCase(name, L"craf_sel")) return;
  // Calls run from bottom to top: points, effects, then the flag over them. The named object
  // itself is not drawn here; Render draws it as the craft highlight.
  for (SLevelPoint& point : m_points) point.Render();
  if (m_levelEffect) m_levelEffect->Render();
  if (m_flagEffect) m_flagEffect->Render();
  if (m_flag) m_flag->Render();
}

void CLocalMapScene::DebugCommand(const std::vector<std::wstring>& words) {
  CMovableScene::DebugCommand(words);
  if (!words.empty() && SameNoCase(words[0], L"water")) {
    RemoveFromRenderList(L"A_WaterOverlay_01");
    RemoveFromRenderList(L"A_WaterOverlay_02");
  }
}

bool CLocalMapScene::ReachedThisIsland() const {
  const CPlayer* player = CurrentPlayer();
  // Equality is intended by the callers' checks: once the player has reached island 3, island 2 no
  // longer shows its craft stage or icon.
  return player && player->maxIslandId == m_islandId;
}

int32_t CLocalMapScene::FoundParts() const {
  const CPlayer* player = CurrentPlayer();
  // Without a player both part counts are 0, so the found-more-than-placed checks come out false.
  return player ? player->craftPartsFound : 0;
}

int32_t CLocalMapScene::PlacedParts() const {
  const CPlayer* player = CurrentPlayer();
  return player ? player->craftPartsPlaced : 0;
}

bool CLocalMapScene::CraftOrFoundWindowVisible() const {
  const Interface::CCraftWindow* craft = Interface::CCraftWindow::Instance();
  const Interface::CFoundItemWindow* found = Interface::CFoundItemWindow::Instance();
  return (craft && craft->GetVisible()) || (found && found->GetVisible());
}
