/*
 * Runs the world map: the islands with their locks, surf and tracks, the clouds, and the voyages
 * that carry a finished craft object to the next island. LoadScene builds the island records, and
 * InitFromProgress fills them with craft models and surf records borrowed from the island maps.
 * OpenIsland only notes a request; the next OnEnter prepares it, and Update then pans the view and
 * moves the craft until the scene changes. The clouds have their own view, m_cloudView, which has
 * to be brought in line whenever m_view moves or zooms.
 */
#include "scenes/MainMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwctype>

#include "core/BaseInputMouse.h"
#include "core/InputMouseWinPC.h"
#include "core/DebugLog.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "effects/MaxAnim.h"
#include "effects/ROMoveSpline.h"
#include "gui/MouseCursor.h"
#include "interface/WindowStack.h"
#include "play/Game.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "render/BaseRenderSystem.h"
#include "scene/PointObject3D.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "scenes/LocalMapScene.h"
#include "scenes/SceneManager.h"
#include "scenes/SceneXml.h"
#include "sound/GameSoundSystem.h"
#include "windows/CentralMapPanel.h"
#include "windows/CraftIco.h"
#include "windows/MapPanel.h"
#include "windows/MsgWindow.h"
#include "windows/StartLevelWindow.h"
#include "windows/ToolTipsWindow.h"
#include "windows/Tutorial.h"

namespace {

const wchar_t kSource[] = L"..\\Source\\Scene\\MainMap";
const wchar_t kInfoFile[] = L"Data/Info/MainMapInfo.xml";
const float kPi = 3.14159265358979f;

const wchar_t* const kClouds[] = {L"A_Oblako_37", L"A_Oblako_36", L"A_Oblako_35", L"A_Oblako_34",
                                  L"A_Oblako_33", L"A_Oblako_32", L"A_Oblako_31", L"A_Oblako_30",
                                  L"A_Oblako_29", L"A_Oblako_27", L"A_Oblako_26"};
const wchar_t* const kStorm[] = {
    L"A_TuchaGroza_09", L"A_TuchaGroza_08", L"A_TuchaGroza_07", L"A_TuchaGroza_06", L"A_ZasvetTucha_02",
    L"A_ZasvetTucha_01", L"A_ZasvetMolniya03_02", L"A_Molniya_03", L"A_ZasvetMolniya03_01", L"A_ZasvetMolniya_02",
    L"A_Molniya_02", L"A_ZasvetMolniya_01", L"A_Molniya_01", L"A_TuchaGroza_05", L"A_TuchaGroza_04",
    L"A_TuchaGroza_03", L"A_TuchaGroza_02", L"A_TuchaGroza_01"};
const wchar_t* const kCreatures[] = {L"A_Akula_effect_03", L"A_Akula_effect_04", L"A_Kasatka_effect_02",
                                     L"A_Akula_effect_02", L"A_Kasatka_effect_01", L"A_Kasatka_effect_04",
                                     L"A_Akula_effect_01", L"A_Kasatka_effect_03", L"A_Akula_effect_05"};
const wchar_t* const kRemovedFirst[] = {L"Coming_Soon_overlayZglaj", L"Coming_Soon_dis", L"Track_03", L"A_Pena4_01",
                                        L"A_Pena4_02", L"Tittle_Coming_Soon", L"A_MarkerComKrugi_effect"};
const wchar_t* const kRemovedTracks[] = {L"Track_02", L"Track_03", L"A_Alfa_01", L"A_Alfa_02", L"A_Alfa_03"};
// RenderObject has no branch for Musterious_Forest, so that entry draws nothing by itself. The
// models held in m_islands are drawn together at the Floating_Island entry.
const wchar_t* const kCustom[] = {L"Track_01", L"Floating_Island", L"Musterious_Forest", L"A_Water_01"};
const wchar_t* const kRemovedMovers[] = {L"A_Ship1_effect01", L"A_Ship2_effect01", L"A_ShipStatic_effect",
                                         L"A_Oblako_20"};
const wchar_t* const kTitles[] = {L"Tittle_Valley", L"Tittle_Floating_Island", L"Tittle_Musterious_Forest"};
const wchar_t* const kOverlays2D[] = {L"Valley_overlayZglaj", L"Musterious_Forest_overlayZglaj",
                                      L"Coming_Soon_overlayZglaj"};
const float kSurfScales[] = {0.47f, 0.55f, 0.5f};

void PlaySound(const wchar_t* name) {
  if (zelgame::CGameSoundSystem* sound = zelgame::CGlobalGameSoundSystemGetInstance()) sound->Play(name, 0.0f, true);
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

std::wstring Numbered(const wchar_t* format, int value) {
  wchar_t name[64];
  std::swprintf(name, 64, format, value);
  return name;
}

// Tests for the finished state alone, and needs a non-null animation; callers check the pointer
// first.
bool AnimStopped(const CMaxAnim* anim) { return anim->GetState() == CMaxAnim::STATE_FINISHED; }

CPlayer* CurrentPlayer() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  return players ? players->GetPlayer(players->GetCurrentIndex()) : nullptr;
}

// The direction of the segment from a to b, as the voyage turns the craft models.
float SegmentAngle(const zelmath::Vec3<float>& a, const zelmath::Vec3<float>& b) {
  const float dx = b.x - a.x;
  // A vertical segment would divide by zero, so it gets a fixed quarter turn.
  if (dx == 0.0f) return kPi / 2.0f;
  // The arctangent knows no sense of direction: (1, 1) and (-1, -1) both give pi/4. VoyageStep
  // corrects for this when it compares two segments.
  return std::atan((b.z - a.z) / dx);
}

}  // namespace

CMainMap::CMainMap() = default;
CMainMap::~CMainMap() = default;

// The result is the stride over the surf records: 1 takes each of them, 2 every second one. Later
// flags win, so with flag 2 off the stride is 4 whatever the other two say. It is never 0, which
// would keep the loops from advancing.
int32_t CMainMap::SurfStep() const {
  int32_t step = 1;
  if (!m_surfStepFlags[0]) step = 2;
  if (!m_surfStepFlags[1]) step = 3;
  if (!m_surfStepFlags[2]) step = 4;
  return step;
}

// The lock belongs to the island's map scene, so the island id is translated first; without the
// islands manager the id is used as it is. Without a scene manager the island counts as locked.
bool CMainMap::IslandLocked(const SMainMapIsland& island) const {
  CSceneManager* scenes = CSceneManager::Instance();
  CIslandsInfoManager* info = CIslandsInfoManager::GetInstance();
  const int32_t mapId = info ? info->GetLocalMapId(island.id) : island.id;
  return !scenes || scenes->IsSceneLocked(mapId);
}

// Widens the scroll limits with the zoom. At zoom 1 they are unchanged; with limits of -100 and
// 100, a half view of 50 and zoom 2 they become -250 and 250. If the limits ever cross, the upper
// one wins because it is tested first.
float CMainMap::LimitOffset(float value, float zoom, float lower, float upper, float half) {
  const float low = zoom * (lower - half) + half;
  const float high = zoom * (upper + half) - half;
  if (value > high) return high;
  if (value < low) return low;
  return value;
}

// ---- Loading ----

bool CMainMap::LoadScene(const std::wstring& path, uint32_t flags) {
  // The base loads the objects that the lookups below search by name. Island records come next,
  // then view limits, clouds and voyage markers; ReInitChangeFov closes the sequence because it
  // works on all of these.
  const bool result = CMovableScene::LoadScene(path, flags);
  m_gestureZoomDisabled = true;
  zelxml::TiXmlDocument document;
  if (!document.LoadFile(kInfoFile)) {
    ZEL_LOG_ERROR("", kSource, L"Load world map islands %ls", kInfoFile);
    return true;
  }
  m_islands.reserve(4);
  if (const zelxml::TiXmlElement* list = document.FirstChildElementUpper("MapIslands")) {
    // The position in the file matters: index 0 is where the journey begins and has neither lock
    // nor track, and a voyage to island i departs from island i - 1.
    int i = 0;
    for (const zelxml::TiXmlElement* element = list->FirstChildElementUpper("Island"); element;
         element = element->NextSiblingElementUpper("Island"), ++i) {
      SMainMapIsland island;
      if (const wchar_t* triangle = scenexml::Attr(element, "TriangleName")) {
        island.pickArea = GetRenderObject(triangle);
        // The islands at index 1 and 2 get fixed places here, overriding those loaded with the
        // scene. Surf placement, zooming and picking then follow the new position.
        if (island.pickArea && i == 1) island.pickArea->SetPosition3D(Vec3(-270.0f, 0.0f, 130.0f));
        if (island.pickArea && i == 2) island.pickArea->SetPosition3D(Vec3(225.0f, 0.0f, -30.0f));
      }
      m_islands.push_back(island);
      // The record is filled after it has been stored, so the reference has to be taken from the
      // vector and not from the local copy.
      SMainMapIsland& record = m_islands.back();
      if (const wchar_t* name = scenexml::Attr(element, "Name")) {
        const std::wstring stem = name;
        record.model = dynamic_cast<zelgame::CStaticObject3D*>(GetObject(stem));
        record.selection = dynamic_cast<zelgame::CStaticObject3D*>(GetObject(stem + L"_sel"));
        record.disabled = dynamic_cast<zelgame::CStaticObject3D*>(GetObject(stem + L"_dis"));
        record.lock = dynamic_cast<zelgame::CStaticObject3D*>(GetObject(stem + L"_Lock"));
        if (i != 2) RemoveFromRenderList(stem);
        // The selection starts transparent, in line with InitFromProgress, which resets its alpha
        // on each entry.
        if (record.selection) record.selection->SetAlpha(0.0f);
        if (i > 0) {
          // Lock and track objects are found by the island's index, so index 2 looks up
          // "A_Alfa_02" and "A_Zamok02". Track models are looked up for index 1 and 2 only.
          record.trackReveal = dynamic_cast<CMaxAnim*>(GetObject(Numbered(L"A_Alfa_%.2d", i)));
          record.lockOpening = dynamic_cast<CMaxAnim*>(GetObject(Numbered(L"A_Zamok%.2d", i)));
          record.lockArc = dynamic_cast<CMaxAnim*>(GetObject(Numbered(L"A_ZamokDuga%.2d", i)));
          if (i < 3) record.track = dynamic_cast<zelgame::CStaticObject3D*>(GetObject(Numbered(L"Track_%.2d", i)));
        }
      }
      if (scenexml::Attr(element, "Id")) record.id = scenexml::Int(element, "Id", -1);
    }
  }
  // The size check allows for a shorter list; islands beyond the third keep their default surf
  // scale.
  for (size_t i = 0; i < 3 && i < m_islands.size(); ++i) m_islands[i].surfScale = kSurfScales[i];
  // In the view matrices m30 is the horizontal offset and m32 the vertical one, while m00 and m22
  // hold the zoom.
  m_view.lowerLimits.m30 = -1024.0f;
  m_view.lowerLimits.m32 = -512.0f;
  m_view.upperLimits.m30 = 1024.0f;
  m_view.upperLimits.m32 = 388.0f;
  for (const wchar_t* title : kTitles) {
    if (auto* geometry = dynamic_cast<zelgame::CBaseGeometryObject*>(GetObject(title))) {
      geometry->SetScaleX(0.7f);
      geometry->SetScaleZ(0.7f);
    }
  }
  m_clouds.reserve(12);
  for (const wchar_t* cloud : kClouds) m_clouds.push_back(GetObject(cloud));
  for (const wchar_t* name : kRemovedFirst) RemoveFromRenderList(name);
  // Raises the left limit by 224 from the -1024 set above. m_cloudShiftX holds the same amount
  // with a minus sign, and ReInitChangeFov adds it when it places the clouds.
  m_view.lowerLimits.m30 = -800.0f;
  m_cloudShiftX = -224.0f;
  m_storm.reserve(20);
  for (const wchar_t* name : kStorm) m_storm.push_back(GetObject(name));
  TakeViewSize();
  NarrowScrollLimits();
  m_view.world.m32 = m_view.lowerLimits.m32;
  for (const wchar_t* name : kRemovedTracks) RemoveFromRenderList(name);
  for (const wchar_t* name : kCustom) SetCustomRender(name);
  for (const wchar_t* name : kCreatures) RemoveFromRenderList(name);
  for (const wchar_t* name : kRemovedMovers) RemoveFromRenderList(name);
  for (size_t i = 1; i < m_islands.size(); ++i) {
    // The ship spline is asked only whether it turns along its path; the craft on the voyage to
    // the same island follows that setting.
    if (auto* ship = dynamic_cast<CROMoveSpline*>(GetObject(Numbered(L"A_Ship%d_effect01", int(i)))))
      m_islands[i].turnAlongPath = ship->IsSmoothDir();
  }
  const wchar_t* const paths[3] = {L"P_Craft1_01", L"P_Craft2_01", L"P_Craft3_01"};
  for (int p = 0; p < 3; ++p) {
    std::vector<Vec3>* markers = nullptr;
    // The first two point models give the voyages to islands 1 and 2, the third the final voyage.
    // A voyage whose island is not in the list is skipped.
    if (p < 2 && m_islands.size() > size_t(p + 1)) markers = &m_islands[p + 1].voyageMarkers;
    if (p == 2) markers = &m_finalMarkers;
    if (!markers) continue;
    zelgame::CPointObject3D points;
    // A failed load leaves the markers empty, and the voyage code checks the count before it reads
    // any.
    if (points.LoadModel(L"Main_Map.ZELP", paths[p], 9) != 1) {
      ZEL_LOG_ERROR("", kSource, L"Load voyage points %ls", paths[p]);
      continue;
    }
    const int count = std::max(0, points.GetCountPoint());
    markers->resize(size_t(count));
    // The points are copied because the point object lives only for this pass of the loop.
    for (int k = 0; k < count; ++k) (*markers)[size_t(k)] = points.GetPoint(uint32_t(k), true);
  }
  // Taken out after the pointers were stored in m_storm; Render draws them from there, on top of
  // the map.
  for (const wchar_t* name : kStorm) RemoveFromRenderList(name);
  for (const wchar_t* name : kOverlays2D) {
    if (auto* overlay = dynamic_cast<zelgame::CStaticObject3D*>(GetObject(name))) overlay->SetRender2D(0);
  }
  ReInitChangeFov();
  return result;
}

// Needs the island maps to be loaded, since craft models and surf records are theirs and only
// borrowed here. An island without a map scene is skipped.
bool CMainMap::InitFromProgress() {
  CSceneManager* scenes = CSceneManager::Instance();
  CIslandsInfoManager* info = CIslandsInfoManager::GetInstance();
  for (SMainMapIsland& island : m_islands) {
    island.hovered = false;
    island.selectionAlpha = 0.0f;
    if (island.selection) island.selection->SetAlpha(0.0f);
    auto* map = scenes && info ? dynamic_cast<CLocalMapScene*>(scenes->GetScene(info->GetLocalMapId(island.id))) : nullptr;
    if (!map) continue;
    map->GetCraftModels(island.craftModels);
    // One offset is kept for each craft model, index for index. Entries that are null or not
    // geometry keep a zero offset.
    island.craftOffsets.assign(island.craftModels.size(), Vec3());
    auto* first = island.craftModels.empty() ? nullptr
                                             : dynamic_cast<zelgame::CBaseGeometryObject*>(island.craftModels[0]);
    for (size_t j = 0; j < island.craftModels.size(); ++j) {
      auto* model = dynamic_cast<zelgame::CBaseGeometryObject*>(island.craftModels[j]);
      // The offsets keep the models' arrangement around the first one at the reduced size. With
      // the first at x 10, another at x 14 and a scale of 0.5 the offset is -2; subtracted from a
      // marker, it puts the second model 2 to the right. They are taken from the present
      // positions, so this has to run before PendingOpening moves the models.
      if (first && model) island.craftOffsets[j] = (first->GetPosition3D() - model->GetPosition3D()) * m_craftScale;
    }
    map->GetSurfRecords(island.surfRecords);
  }
  return true;
}

void CMainMap::UpdateFromProgress() { UpdateIslandLocks(); }

// A locked island shows its lock and its disabled model, an open one its normal model. The
// disabled model's alpha is set back to 1 in case it was changed while shown earlier.
void CMainMap::UpdateIslandLocks() {
  CSceneManager* scenes = CSceneManager::Instance();
  for (SMainMapIsland& island : m_islands) {
    island.hovered = false;
    const bool locked = !scenes || scenes->IsSceneLocked(island.id);
    if (!locked) {
      if (island.lock) island.lock->SetVisible(0);
      if (island.disabled) island.disabled->SetVisible(0);
      if (island.model) island.model->SetVisible(1);
    } else {
      if (island.lock) island.lock->SetVisible(1);
      if (island.disabled) {
        island.disabled->SetVisible(1);
        island.disabled->SetAlpha(1.0f);
      }
      if (island.model) island.model->SetVisible(0);
    }
  }
}

void CMainMap::DebugCommand(const std::vector<std::wstring>& words) {
  CMovableScene::DebugCommand(words);
  if (words.empty()) return;
  // Only the command word is lowered; the second word keeps its case, since it can be a player
  // name.
  const std::wstring word = Lower(words[0]);
  const std::wstring second = words.size() > 1 ? words[1] : std::wstring();
  if (word == L"water") {
    ToggleNamed(L"A_Water");
  } else if (word == L"scale") {
    const long n = std::wcstol(second.c_str(), nullptr, 10);
    // The number is in tenths, so "scale 5" gives 1.5.
    if (Interface::CMapPanel* panel = Interface::CMapPanel::Instance())
      panel->SetDropdownScale(1.0f + static_cast<float>(n) / 10.0f);
  } else if (word == L"create") {
    if (CPlayerManager* players = CPlayerManager::GetInstance()) players->CreatePlayer(second);
  } else if (word == L"load") {
    if (CPlayerManager* players = CPlayerManager::GetInstance()) players->SelectPlayer(second);
  } else if (word == L"clouds") {
    ToggleNamed(L"A_Oblako_");
  } else if (word == L"mark") {
    ToggleNamed(L"Marker");
  } else if (word == L"wave") {
    m_showSurf = !m_showSurf;
  } else if (word == L"update") {
    // Stops Update as a whole, including hovering and clicks, until the command is given again.
    m_runUpdate = !m_runUpdate;
  } else if (word.size() == 7 && word.compare(0, 6, L"update") == 0 && word[6] >= L'1' && word[6] <= L'4') {
    // The length and digit checks keep the index within 0 to 3. Switching flag 2 off with
    // "update3" makes SurfStep return 4.
    bool& flag = m_surfStepFlags[word[6] - L'1'];
    flag = !flag;
  }
}

void CMainMap::ToggleNamed(const std::wstring& part) {
  for (auto& entry : m_objects) {
    // Each match is flipped on its own, so a mixture of shown and hidden objects is swapped and
    // not evened out. The part is matched with exact case.
    if (entry.second && entry.first.find(part) != std::wstring::npos)
      entry.second->SetVisible(entry.second->GetVisible() ? 0 : 1);
  }
}

// ---- View and clouds ----

void CMainMap::ApplyCloudMinimum() {
  // Shrinks the clouds' horizontal range by the parallax factor, measured from the upper limit.
  // With limits of -300 and 100 and a factor of 0.5 the lower one becomes -100.
  SView& c = m_cloudView;
  c.lowerLimits.m30 = c.upperLimits.m30 - (c.upperLimits.m30 - c.lowerLimits.m30) * m_cloudParallax;
}

void CMainMap::ApplyCloudOffset() {
  // Carries the view's distance from its lower limit over to the smaller cloud range. With a view
  // range of -300 to 100, a factor of 0.5 and a cloud minimum of -100, a view at 100 puts the
  // clouds at 100 too, so both reach the end together.
  m_cloudView.world.m30 =
      (m_view.world.m30 - m_view.lowerLimits.m30) * m_cloudParallax + m_cloudView.lowerLimits.m30;
}

void CMainMap::CopyCloudView() {
  // Copies the zoom, offsets and limits of the main view and narrows the range afterwards. The
  // horizontal offset is still the main view's; ApplyCloudOffset is what converts it.
  m_cloudView = m_view;
  ApplyCloudMinimum();
}

void CMainMap::ApplyCloudMatrix() {
  // Goes by name and not by m_clouds, so it also reaches cloud objects outside that list, such as
  // A_Oblako_20.
  for (auto& entry : m_objects) {
    if (entry.first.find(L"A_Oblako_") == std::wstring::npos) continue;
    if (auto* geometry = dynamic_cast<zelgame::CBaseGeometryObject*>(entry.second))
      geometry->SetWorldMatrix3D(m_cloudView.world);
  }
}

void CMainMap::PlaceSurf(const SMainMapIsland& island, CMaxAnim* anim) const {
  if (!anim || !island.pickArea) return;
  Mat4 world = m_view.world;
  const Vec3 p = island.pickArea->GetPosition3D();
  // The island's position is scaled by the view's zoom before the surf scale is applied; otherwise
  // the surf would drift off the island. At zoom 1.2, with the island at x 100 and a surf scale of
  // 0.5, the offset grows by 120 and the drawn scale is 0.6.
  world.m30 += p.x * m_view.world.m00;
  world.m32 += p.z * m_view.world.m22;
  world.m00 *= island.surfScale;
  world.m22 *= island.surfScale;
  anim->SetWorldMatrix3D(world);
}

void CMainMap::PlaceAllSurf() {
  for (const SMainMapIsland& island : m_islands) {
    for (SSurfRecord* record : island.surfRecords) {
      if (!record) continue;
      PlaceSurf(island, record->first);
      PlaceSurf(island, record->second);
    }
  }
}

// Surf has a matrix of its own for each island, so it has to be placed again after the base has
// changed the view.
void CMainMap::SetWorldTransform(float zoom, const Vec3& pivot) {
  CMovableScene::SetWorldTransform(zoom, pivot);
  PlaceAllSurf();
}

// Only sets up the zoom; UpdateZoom carries it out. The pivot is kept afterwards, so the next
// OnEnter zooms out from the island that was clicked.
void CMainMap::ZoomInToPoint(float x, float y, float z) {
  m_zoomStart = m_view.world.m00;
  m_zoomTarget = 1.2f;
  m_zoomProgress = 0.0f;
  m_cloudZoomStart = m_cloudView.world.m00;
  m_cloudZoomTarget = m_cloudParallax * 1.2f;
  m_zoomPivot = Vec3(x, y, z);
}

void CMainMap::ZoomOutToPoint(float x, float y, float z) {
  m_zoomStart = m_view.world.m00;
  m_zoomTarget = 1.0f;
  m_cloudZoomStart = m_cloudView.world.m00;
  m_cloudZoomTarget = 1.0f;
  m_zoomProgress = 0.0f;
  m_zoomPivot = Vec3(x, y, z);
  // Within 0.03 of normal size there is nothing worth animating, so the view jumps to the pivot at
  // once.
  if (std::fabs(m_zoomStart - 1.0f) >= 0.03f) return;
  m_zoomTarget = 0.0f;
  m_zoomStart = 1.0f;
  const float w = m_viewWidth * 0.5f, h = m_viewHeight * 0.5f;
  // The offset is the negated position, because moving the map by -225 brings the point at x 225
  // to the centre. LimitOffset keeps the view inside the map near its edges.
  m_view.world.m30 = LimitOffset(-x, m_view.world.m00, m_view.lowerLimits.m30, m_view.upperLimits.m30, w);
  m_view.world.m32 = LimitOffset(-z, m_view.world.m22, m_view.lowerLimits.m32, m_view.upperLimits.m32, h);
  // The order matters: the copy sets up the cloud range that ApplyCloudOffset converts into, and
  // the matrices are handed out last.
  CopyCloudView();
  ApplyCloudOffset();
  ApplyWorldTransform();
  ApplyCloudMatrix();
}

void CMainMap::UpdateZoom(float dt) {
  if (m_zoomTarget < 0.0f) return;
  // The progress is read before and after the base step. If it did not grow, the base has finished
  // and reset it, which is treated like reaching 1.
  const float p0 = m_zoomProgress;
  CMovableScene::UpdateZoom(dt);
  const float p = m_zoomProgress;
  m_cloudView.world.m32 = m_view.world.m32;
  if (p >= 1.0f || p <= p0) {
    // The target value is taken over before it is set to -1 on the next line, so the clouds end
    // exactly at it.
    m_cloudView.world.m00 = m_cloudView.world.m22 = m_cloudZoomStart = m_cloudZoomTarget;
    m_cloudZoomTarget = -1.0f;
  } else {
    m_cloudView.world.m00 = m_cloudView.world.m22 = m_cloudZoomStart + (m_cloudZoomTarget - m_cloudZoomStart) * p;
  }
  ApplyCloudOffset();
  PlaceAllSurf();
  ApplyCloudMatrix();
}

// Lets the clouds follow the drag that the base applies to the map, with horizontal movement
// reduced by the parallax factor.
void CMainMap::UpdateMouseScroll(float dt, zelgame::CMouseCursor* cursor) {
  CMovableScene::UpdateMouseScroll(dt, cursor);
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  if (cursor && mouse) {
    SView& c = m_cloudView;
    const Vec3 point = CursorWorldPosition(cursor);
    if (mouse->IsButton(0, 1)) {
      c.dragging = true;
      // The drag is measured from the matrix and point stored here, not added up frame by frame,
      // so rounding and clamping do not build up.
      c.dragStart = c.world;
      c.dragStartPoint = point;
    } else if (c.dragging && !mouse->IsButton(0, 2)) {
      c.dragging = false;
    }
    if (c.dragging) {
      const float dx = point.x - c.dragStartPoint.x, dz = point.z - c.dragStartPoint.z;
      const float w = m_viewWidth * 0.5f, h = m_viewHeight * 0.5f;
      // With a factor of 0.5, dragging the map by 100 moves the clouds by 50. Vertical movement is
      // taken in full.
      c.world.m30 = LimitOffset(c.dragStart.m30 + m_cloudParallax * dx, c.world.m00, c.lowerLimits.m30,
                                c.upperLimits.m30, w);
      c.world.m32 = LimitOffset(c.dragStart.m32 + dz, c.world.m22, c.lowerLimits.m32, c.upperLimits.m32, h);
    }
  }
  m_cloudView.world.m00 = m_view.world.m00;
  m_cloudView.world.m22 = m_view.world.m22;
  ApplyCloudMatrix();
}

bool CMainMap::ReInitChangeFov() {
  m_cloudView = m_view;
  // The old half sizes must be read before TakeViewSize replaces them, because they are needed to
  // undo the earlier narrowing of the limits.
  const float w0 = m_viewWidth * 0.5f, h0 = m_viewHeight * 0.5f;
  CMovableScene::ReInitChangeFov();
  SView& c = m_cloudView;
  // Widens the copied limits by the old half view, giving back the edges of the map; they are
  // narrowed again below by the new one. With an old half width of 512 a limit of -288 goes back
  // to -800, and a new half width of 400 makes it -400.
  c.lowerLimits.m30 -= w0;
  c.lowerLimits.m32 -= h0;
  c.upperLimits.m30 += w0;
  c.upperLimits.m32 += h0;
  TakeViewSize();
  const float w = m_viewWidth * 0.5f, h = m_viewHeight * 0.5f;
  m_view.world.m30 = m_view.upperLimits.m30;
  m_view.world.m00 = m_view.lowerLimits.m00;
  m_view.world.m22 = m_view.lowerLimits.m22;
  c.world.m00 = c.lowerLimits.m00;
  c.world.m22 = c.lowerLimits.m22;
  c.upperLimits.m30 -= w;
  c.world.m30 = c.upperLimits.m30;
  c.lowerLimits.m32 += h;
  c.upperLimits.m32 -= h;
  // The new half width is added within the formula, and the resulting range is then shrunk by the
  // parallax factor from its upper end, as in ApplyCloudMinimum.
  c.lowerLimits.m30 = c.upperLimits.m30 - (c.upperLimits.m30 - (c.lowerLimits.m30 + w)) * m_cloudParallax;
  // If the view is wider than the cloud range the limits cross, and the lower one is used.
  if (c.upperLimits.m30 < c.lowerLimits.m30) c.world.m30 = c.lowerLimits.m30;
  if (c.world.m32 > c.upperLimits.m32) c.world.m32 = c.upperLimits.m32;
  if (c.world.m32 < c.lowerLimits.m32) c.world.m32 = c.lowerLimits.m32;
  const float shift = (m_view.lowerLimits.m30 - c.lowerLimits.m30) + m_cloudShiftX;
  for (zelgame::CBaseObject* cloud : m_clouds) {
    auto* geometry = dynamic_cast<zelgame::CBaseGeometryObject*>(cloud);
    if (!geometry) continue;
    // Starting from the saved position keeps repeated calls from adding one shift to another.
    geometry->SetPosition3D(geometry->GetSavePos());
    geometry->AddPositionX3D(shift);
  }
  ApplyWorldTransform();
  ApplyCloudMatrix();
  return true;
}

// ---- Opening and voyages ----

void CMainMap::OpenIsland(int32_t islandId) {
  // Nothing is played yet: the request waits for OnEnter, which passes it to PendingOpening. The
  // id -1 stands for the final voyage, which has no island as its destination.
  m_openingPending = true;
  m_openingIsland = islandId;
  if (islandId == -1) {
    // A repeated final voyage starts again from its first marker.
    m_finalVoyage = true;
    m_finalSegment = 0;
    m_finalProgress = 0.0f;
    if (m_islands.size() >= 2) {
      // The travelling models belong to the last island but one, which is index 2 in a list of
      // four.
      for (zelgame::CBaseObject* craft : m_islands[m_islands.size() - 2].craftModels) {
        if (craft) craft->SetVisible(1);
      }
    }
    return;
  }
  for (SMainMapIsland& island : m_islands) {
    if (island.id == islandId) {
      island.StartOpening();
      return;
    }
  }
}

void CMainMap::PendingOpening() {
  PlaySound(L"Peremeschaemsya");
  // Cleared at once so that the next entry refreshes the locks as usual.
  m_openingPending = false;
  // An earlier voyage leaves this faded out, and DrawCraft would draw the new craft invisible.
  m_craftAlpha = 1.0f;
  if (m_finalVoyage) return;
  for (size_t i = 0; i < m_islands.size(); ++i) {
    SMainMapIsland& island = m_islands[i];
    if (!island.opening) continue;
    if (i > 0 && !island.voyageMarkers.empty()) {
      // The pan covers half the horizontal distance between first and last marker: from -600 to
      // 400 it is 500.
      m_panSpan = (island.voyageMarkers.back().x - island.voyageMarkers.front().x) * 0.5f;
      SMainMapIsland& from = m_islands[i - 1];
      const size_t k = size_t(std::max(0, island.voyageSegment));
      // The clamp keeps the index within the list if the stored segment is larger than the marker
      // count allows.
      const Vec3 marker = island.voyageMarkers[std::min(k, island.voyageMarkers.size() - 1)];
      for (size_t j = 0; j < from.craftModels.size(); ++j) {
        auto* craft = dynamic_cast<zelgame::CBaseGeometryObject*>(from.craftModels[j]);
        if (!craft) continue;
        craft->SetVisible(1);
        craft->SetAlpha(1.0f);
        // Puts the craft on the starting marker before the first frame is drawn, so it does not
        // show up in its place on the island map.
        craft->SetPosition3D(marker - from.craftOffsets[j]);
        craft->SetWorldMatrix3D(m_view.world);
      }
    }
    break;
  }
}

void CMainMap::CameraPan(float dt) {
  // Waits for the zoom to finish, as both would write the view's offsets. The pan itself takes
  // about 2.9 s.
  if (m_zoomTarget >= 0.0f) return;
  if (m_panProgress <= 0.0f) m_panStart = m_view.world.m30;
  m_panProgress += 0.35f * dt;
  const float p = m_panProgress;
  float offset;
  if (p < 1.0f) {
    m_scrollingDisabled = true;
    // The sine lifts the zoom to 1.2 in the middle of the pan and brings it back to 1 at the end.
    const float z = 1.0f + 0.2f * std::sin(p * kPi);
    SetWorldTransform(z, Vec3());
    m_cloudView.world.m00 = m_cloudView.world.m22 = z;
    offset = m_panStart - m_panSpan * p;
    m_cloudView.world.m32 = m_view.world.m32;
  } else {
    m_scrollingDisabled = false;
    SetWorldTransform(1.0f, Vec3());
    offset = m_panStart - m_panSpan;
  }
  // Written after SetWorldTransform, which changes the view as well, and clamped so that a long
  // span does not run off the map. The clouds are derived from the result.
  m_view.world.m30 = std::min(std::max(offset, m_view.lowerLimits.m30), m_view.upperLimits.m30);
  ApplyWorldTransform();
  ApplyCloudOffset();
  ApplyCloudMatrix();
}

void CMainMap::VoyageStep(size_t i, float dt) {
  // The first island has no predecessor for a craft to come from.
  if (i == 0) return;
  SMainMapIsland& island = m_islands[i];
  SMainMapIsland& from = m_islands[i - 1];
  const int32_t m = int32_t(island.voyageMarkers.size());
  int32_t& k = island.voyageSegment;
  float& u = island.voyageProgress;
  // The voyage stops one marker short of the last. With six markers it runs the legs that start at
  // 0 to 3 and ends at marker 4.
  if (island.opening && k < m - 2) {
    // The more markers, the shorter each leg: 4.08 s divided by their number, or 0.68 s with six.
    u += dt * float(m) / 4.08f;
    const Vec3& a = island.voyageMarkers[size_t(k)];
    const Vec3& b = island.voyageMarkers[size_t(k + 1)];
    if (u < 1.0f) {
      const float angle = island.voyageStartAngle + (island.voyageEndAngle - island.voyageStartAngle) * u;
      const Vec3 p = a + (b - a) * u;
      for (size_t j = 0; j < from.craftModels.size(); ++j) {
        auto* craft = dynamic_cast<zelgame::CBaseGeometryObject*>(from.craftModels[j]);
        if (!craft) continue;
        // The island map's own refresh hides craft models of islands the player has left; the
        // voyaging ones stay on view until the voyage ends.
        craft->SetVisible(1);
        craft->SetWorldMatrix3D(m_view.world);
        craft->SetPosition3D(p - from.craftOffsets[j]);
        if (island.turnAlongPath) craft->SetAngleAxisY(angle);
        // The last leg fades the craft out. m_craftAlpha has to change as well, because DrawCraft
        // sets the alpha again from it.
        if (k == m - 3) {
          m_craftAlpha = 1.0f - u;
          craft->SetAlpha(1.0f - u);
        }
      }
    } else {
      for (size_t j = 0; j < from.craftModels.size(); ++j) {
        auto* craft = dynamic_cast<zelgame::CBaseGeometryObject*>(from.craftModels[j]);
        if (!craft) continue;
        // Ends the leg exactly on its marker, as the progress can overshoot 1.
        craft->SetPosition3D(b - from.craftOffsets[j]);
        craft->SetWorldMatrix3D(m_view.world);
        if (island.turnAlongPath) craft->SetAngleAxisY(island.voyageEndAngle);
      }
      u = 0.0f;
      ++k;
      if (k == m - 2) {
        // No leg follows, so the angles are cleared for a later voyage.
        island.voyageStartAngle = island.voyageEndAngle = 0.0f;
      } else if (island.turnAlongPath) {
        island.voyageStartAngle = island.voyageEndAngle;
        // Angles are relative to the first segment, which is the direction the models face when
        // unturned.
        const float a0 = SegmentAngle(island.voyageMarkers[0], island.voyageMarkers[1]);
        const float a1 = SegmentAngle(island.voyageMarkers[size_t(k)], island.voyageMarkers[size_t(k + 1)]);
        float end = a1 - a0;
        // Makes up for the half turn lost in SegmentAngle. Going from 1.4 to -1.4 gives -2.8, but
        // adding pi leaves the small real turn of about 0.34.
        if (end > 1.0f)
          end -= kPi;
        else if (end < -1.0f)
          end += kPi;
        island.voyageEndAngle = end;
      }
    }
    return;
  }
  // Runs once, when the island has finished opening after at least one leg. Setting k back to 0
  // keeps it from repeating.
  if (!island.opening && k > 0) {
    for (zelgame::CBaseObject* craft : from.craftModels) {
      if (!craft) continue;
      craft->SetVisible(0);
      // The models belong to the island map, so the faded alpha is restored once they are hidden.
      craft->SetAlpha(1.0f);
    }
    k = 0;
    const Vec3 target = island.pickArea ? island.pickArea->GetPosition3D() : Vec3();
    ZoomInToPoint(target.x, target.y, target.z);
    if (CSceneManager* scenes = CSceneManager::Instance()) scenes->ChangeScene(island.id);
  }
}

void CMainMap::FinalVoyageStep(float dt) {
  if (!m_finalVoyage) return;
  const int32_t count = int32_t(m_finalMarkers.size());
  int32_t& s = m_finalSegment;
  float& u = m_finalProgress;
  SMainMapIsland* from = m_islands.size() >= 2 ? &m_islands[m_islands.size() - 2] : nullptr;
  // Also true when the stored segment is out of range, so the marker accesses below stay within
  // the list.
  bool arrived = count < 2 || s < 0 || s >= count - 1;
  if (!arrived) {
    // Each leg takes 3 s whatever its length, and the last marker is reached here: four markers
    // make three legs and 9 s.
    u += dt / 3.0f;
    const Vec3& a = m_finalMarkers[size_t(s)];
    const Vec3& b = m_finalMarkers[size_t(s + 1)];
    const Vec3 p = u < 1.0f ? a + (b - a) * u : b;
    if (from) {
      for (size_t j = 0; j < from->craftModels.size(); ++j) {
        auto* craft = dynamic_cast<zelgame::CBaseGeometryObject*>(from->craftModels[j]);
        if (!craft) continue;
        craft->SetWorldMatrix3D(m_view.world);
        craft->SetPosition3D(p - from->craftOffsets[j]);
      }
    }
    if (u >= 1.0f) {
      ++s;
      u = 0.0f;
      arrived = s == count - 1;
    }
  }
  // Fewer than two markers: the voyage has nowhere to go and ends as at its last marker.
  if (!arrived) return;
  if (CSceneManager* scenes = CSceneManager::Instance()) scenes->ChangeScene(1002);
  // Picked up by OnEnter, which shows the closing message the next time the map is entered.
  m_completionDue = true;
  if (CPlayer* player = CurrentPlayer()) ++player->craftIsland;
  m_finalVoyage = false;
}

// ---- Frame update ----

void CMainMap::SurfTiming(SSurfRecord& record, float dt) const {
  // The timer adds up across frames, and the first animation starts again whenever it has finished
  // after its delay. The second one, if there is one, joins 3.5 s later while the first is
  // playing.
  record.timer += dt;
  if (record.timer >= record.delay && record.first && AnimStopped(record.first)) {
    record.first->PlayLoop();
  } else if (record.timer >= record.delay + 3.5f && record.first && record.first->IsPlaying() && record.second &&
             !record.second->IsPlaying()) {
    record.second->PlayLoop();
  }
}

void CMainMap::Update(float dt, zelgame::CMouseCursor* cursor) {
  if (!m_runUpdate) return;
  CMovableScene::Update(dt, cursor);
  // Found anew on each frame; it decides between reading the mouse and panning the camera.
  m_islandOpeningNow = false;
  const size_t step = size_t(SurfStep());
  for (SMainMapIsland& island : m_islands) {
    if (m_showSurf && island.model && island.model->GetVisible()) {
      for (size_t j = 0; j < island.surfRecords.size(); j += step) {
        SSurfRecord* record = island.surfRecords[j];
        if (!record || !record->first) continue;
        record->first->Update(dt, cursor);
        PlaceSurf(island, record->first);
        SurfTiming(*record, dt);
      }
    }
    if (island.opening) {
      m_islandOpeningNow = true;
      // Leaving the loop here means that the surf of the islands after the opening one pauses for
      // that time.
      break;
    }
  }
  // Hovering and clicks are ignored while an island opens, so the voyage cannot be cut short by
  // entering another map.
  if (cursor && !m_islandOpeningNow) {
    zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
    const bool released = mouse && mouse->IsButton(0, 4);
    const Vec3 point = CursorWorldPosition(cursor);
    CIslandsInfoManager* info = CIslandsInfoManager::GetInstance();
    CSceneManager* scenes = CSceneManager::Instance();
    int32_t lockedUnder = -1;
    for (SMainMapIsland& island : m_islands) {
      const int32_t mapId = info ? info->GetLocalMapId(island.id) : island.id;
      float y = 0.0f;
      if (!island.pickArea || !island.pickArea->PickOrthoPointY(point, y)) {
        island.hovered = false;
        continue;
      }
      if (scenes && !scenes->IsSceneLocked(mapId)) island.hovered = true;
      if (!island.hovered) lockedUnder = island.id;
      // Releasing the button over a locked island shakes its lock and does not change the scene.
      if (!island.hovered && released) island.ShakeLock();
      if (island.hovered && released) {
        if (scenes) scenes->ChangeScene(mapId);
        PlaySound(L"Perehodim_s_karty_1");
        const Vec3 target = island.pickArea->GetPosition3D();
        ZoomInToPoint(target.x, target.y, target.z);
        island.hovered = false;
      }
    }
    // Coming over a locked island shows, once, the tip that says how it opens.
    if (lockedUnder != m_lockedTipIsland) {
      // Remembering the island keeps the tip from being shown again on each frame. Moving off sets
      // the value back to -1, so coming over it again shows the tip once more.
      m_lockedTipIsland = lockedUnder;
      Interface::CToolTipsWindow* tips = Interface::CToolTipsWindow::Instance();
      if (lockedUnder >= 0 && tips && !released) tips->ShowAt(cursor->GetPosition3D(1), L"t_mm_locked_island", L"k_tutorial_window");
    }
  } else if (m_islandOpeningNow) {
    CameraPan(dt);
  }
  for (size_t i = 0; i < m_islands.size(); ++i) {
    // The island is updated before its voyage step, so an opening that ends in this frame is
    // noticed by VoyageStep at once.
    m_islands[i].Update(dt);
    VoyageStep(i, dt);
  }
  FinalVoyageStep(dt);
}

void CMainMap::UpdateInputSuspended(float dt, zelgame::CMouseCursor* cursor) {
  CMovableScene::UpdateInputSuspended(dt, cursor);
  // Without input just the surf goes on, with both animations of a record and no stride. Voyages,
  // panning and hovering wait.
  for (SMainMapIsland& island : m_islands) {
    for (SSurfRecord* record : island.surfRecords) {
      if (!record) continue;
      if (record->first) record->first->Update(dt, cursor);
      if (record->second) record->second->Update(dt, cursor);
      PlaceSurf(island, record->first);
      PlaceSurf(island, record->second);
      SurfTiming(*record, dt);
    }
  }
}

// ---- Entering ----

void CMainMap::OnEnter() {
  CMovableScene::OnEnter();
  // Has to come before PendingOpening below, which places the craft with the offsets worked out
  // here.
  InitFromProgress();
  if (Interface::CStartLevelWindow* start = Interface::CStartLevelWindow::Instance()) start->SetVisible(0);
  if (Interface::CMapPanel* panel = Interface::CMapPanel::Instance()) {
    panel->UpdateMapButton(true);
    panel->OnActivate();
  }
  CWindowStack* stack = CWindowStack::GetInstance();
  if (Interface::CCraftIco* craft = Interface::CCraftIco::Instance()) {
    // The craft icon is put on the stack by the island maps and has no place here.
    if (stack) stack->Remove(craft);
  }
  if (Interface::CCentralMapPanel* central = Interface::CCentralMapPanel::Instance()) {
    central->OnActivate();
    central->SnapPanelPosition();
  }
  m_panProgress = 0.0f;
  m_panSpan = 0.0f;
  // A pivot of exactly zero means that no zoom has set one yet. In that case, and in the story
  // state, the view goes to the player's current island.
  const bool noFocus = m_zoomPivot.x == 0.0f && m_zoomPivot.y == 0.0f && m_zoomPivot.z == 0.0f;
  if (noFocus || gCurrentGameState == kGameStateStory) {
    CPlayerManager* players = CPlayerManager::GetInstance();
    const int32_t current = players ? players->GetCurrentIslandId() : -1;
    for (const SMainMapIsland& island : m_islands) {
      if (island.id == current && island.pickArea) {
        m_zoomPivot = island.pickArea->GetPosition3D();
        break;
      }
    }
  }
  // With an opening pending, the locks are not refreshed, because that would show the island as
  // open before its opening has played.
  if (!m_openingPending)
    UpdateIslandLocks();
  else
    PendingOpening();
  gRequestedGameState = kGameStateMaps;
  if (!TutorialCompleted()) {
    m_view.world.m30 = m_view.upperLimits.m30;
    m_view.world.m32 = m_view.upperLimits.m32;
    m_view.world.m00 = m_view.lowerLimits.m00;
    m_view.world.m22 = m_view.lowerLimits.m22;
    // Cancels a zoom left over from the last visit, so the view stays where the tutorial puts it.
    m_zoomTarget = -1.0f;
    ApplyWorldTransform();
    if (Interface::CTutorial* tutorial = Interface::CTutorial::Instance()) {
      if (stack) stack->PushTop(tutorial);
    }
    if (Interface::CMapPanel* panel = Interface::CMapPanel::Instance()) panel->ResetDropdownMenu();
  } else {
    ZoomOutToPoint(m_zoomPivot.x, m_zoomPivot.y, m_zoomPivot.z);
  }
  if (m_completionDue) {
    // Cleared first, so the message is shown for one entry only.
    m_completionDue = false;
    if (Interface::CMsgWindow* message = Interface::CMsgWindow::Instance()) {
      message->SetTextKey(L"t_win_text", L"k_message_window");
      message->SetTitleKey(L"t_win_title", L"k_message_window");
      message->SetButtonMode(0);
      if (stack) stack->PushTop(message);
    }
  }
  CopyCloudView();
  // The copy brings the main view's drag state along; clearing it keeps the clouds from following
  // a drag that began before this entry.
  m_cloudView.dragging = false;
  ApplyCloudMatrix();
  if (m_finalVoyage) {
    m_view.world.m30 = m_view.lowerLimits.m30;
    m_cloudView.world.m30 = m_cloudView.lowerLimits.m30;
  }
}

// ---- Drawing ----

void CMainMap::DrawCraft(SMainMapIsland& island, bool setAlpha) {
  for (zelgame::CBaseObject* object : island.craftModels) {
    auto* craft = dynamic_cast<zelgame::CBaseGeometryObject*>(object);
    if (!craft || !craft->GetVisible()) continue;
    craft->SetRender2D(0);
    craft->SetScaleX(m_craftScale);
    craft->SetScaleZ(m_craftScale);
    // The voyage between islands fades through m_craftAlpha; the final voyage passes false and
    // keeps the models' own alpha.
    if (setAlpha) craft->SetAlpha(m_craftAlpha);
    craft->SetWorldMatrix3D(m_view.world);
    craft->Render();
    // The same objects appear on the island map at full size, so the scale is put back after
    // drawing.
    craft->SetScaleX(1.0f);
    craft->SetScaleZ(1.0f);
  }
}

void CMainMap::Render() {
  CMovableScene::Render();
  // Writing i + 1 on the left avoids the wrap-around that size() - 1 would give for an empty list.
  for (size_t i = 0; i + 1 < m_islands.size(); ++i) {
    if (m_islands[i + 1].opening && !m_islands[i].craftModels.empty()) DrawCraft(m_islands[i], true);
  }
  if (m_finalVoyage && m_finalProgress > 0.0f && m_islands.size() >= 2) DrawCraft(m_islands[m_islands.size() - 2], false);
  // Drawn last, so the storm lies over the islands and the travelling craft.
  for (zelgame::CBaseObject* storm : m_storm) {
    if (storm) storm->Render();
  }
}

void CMainMap::DrawTracks() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  for (SMainMapIsland& island : m_islands) {
    if (IslandLocked(island)) continue;
    // An open island shows its whole track. While it is opening, the reveal animation's model is
    // drawn first with the depth test on, and the track after it.
    if (!island.opening) {
      if (island.track) island.track->Render();
    } else if (island.trackReveal) {
      if (render) render->SetGlobalZEnable(1, true);
      if (zelgame::CStaticObject3D* mask = island.trackReveal->GetModel()) mask->RenderTruncateTexture();
      if (island.track && !AnimStopped(island.trackReveal)) island.track->Render();
      // The depth test off again, the value pushed above dropped, so the switch's stack is as
      // deep as before the frame.
      if (render) {
        render->PopGlobalZEnable();
        render->SetGlobalZEnable(0, false);
      }
    }
  }
}

void CMainMap::RenderObject(zelgame::CBaseObject* object, const std::wstring& name) {
  if (!object) return;
  // Names are compared in lower case, so the spelling in the render list may differ in case from
  // the one used here.
  const std::wstring lower = Lower(name);
  if (lower == L"track_01") {
    DrawTracks();
  } else if (lower == L"a_water_01") {
    const zelcore::SRGBColor colour(0.1f, 0.2f, 0.454f, 1.0f);
    // The creatures have to be drawn before the water object so that it covers them. They were
    // taken out of the render list, so this is where they appear.
    for (const wchar_t* creature : kCreatures) {
      if (auto* mover = dynamic_cast<CROMoveSpline*>(GetObject(creature))) mover->RenderColor(0.3f, colour);
    }
    if (object->GetVisible()) object->Render();
  } else if (lower == L"floating_island") {
    const size_t step = size_t(SurfStep());
    // Goes through the islands in list order and draws the surf before each model, so the island
    // covers the inner edge of its surf. The glow is laid over the model last.
    for (SMainMapIsland& island : m_islands) {
      if (m_showSurf && island.model && island.model->GetVisible()) {
        for (size_t j = 0; j < island.surfRecords.size(); j += step) {
          if (island.surfRecords[j] && island.surfRecords[j]->first) island.surfRecords[j]->first->Render();
        }
      }
      if (island.model) {
        island.model->Render();
        if (island.glowAlpha > 0.0f) island.model->RenderAsOverlay(island.glowAlpha);
      }
    }
  }
}
