/*
 * Runs the craft puzzle of the island the player has reached: found parts are dragged one after
 * another onto the object, and the last one opens the next island. LoadCraft sorts the models and
 * areas of the island's files into steps, and SyncWithPlayer brings them in line with the player's
 * counts before the window is shown. While the window is open, Update passes the pointer to
 * UpdateCraft, which handles hover, drag, flight back, press and hint in that order and calls
 * PlacePart on a good drop. The window owns the loaded pieces, and m_craft holds the state the
 * methods share.
 */
#include "windows/CraftWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "core/InputMouseWinPC.h"
#include "gui/MouseCursor.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "render/BaseRenderSystem.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "scenes/SceneManager.h"
#include "sound/GameSoundSystem.h"
#include "windows/CraftIco.h"

namespace Interface {

namespace {

const uint32_t kModelFlags = 0x10009;
const uint32_t kTriangleFlags = 9;
const int kStepCount = 5;
const float kPi = 3.14159265358979f;

void PlayNamedSound(const std::wstring& name) {
  if (zelgame::GlobalGameSoundSystemExists())
    zelgame::CGlobalGameSoundSystemGetInstance()->Play(name.c_str(), 0.0f, true);
}

CPlayer* CurrentPlayer() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  return players ? players->GetPlayer(players->GetCurrentIndex()) : nullptr;
}

// The step (0 to 4) whose "<prefix>NN" the name contains, the first that matches; -1 for none.
int StepOfName(const std::wstring& name, const wchar_t* prefix) {
  // The number is padded to two digits and searched for anywhere in the name: with the prefix
  // "S_Step_", a name containing "S_Step_03" gives step 2.
  for (int k = 1; k <= kStepCount; ++k) {
    wchar_t tag[32];
    std::swprintf(tag, 32, L"%ls%.2d", prefix, k);
    if (name.find(tag) != std::wstring::npos) return k - 1;
  }
  return -1;
}

bool Contains(const std::wstring& name, const wchar_t* part) { return name.find(part) != std::wstring::npos; }

zelgame::CStaticObject3D* LoadPiece(const std::wstring& file, const std::wstring& model) {
  auto* piece = new (std::nothrow) zelgame::CStaticObject3D();
  if (piece && piece->LoadModel(file.c_str(), model.c_str(), kModelFlags) != 1) {
    delete piece;
    return nullptr;
  }
  // Pieces start fully transparent; Update gives them their alpha from the dark backdrop, so they
  // appear together with it.
  if (piece) piece->SetAlpha(0.0f);
  return piece;
}

zelgame::CTriangleObject3D* LoadArea(const std::wstring& file, const std::wstring& model) {
  auto* area = new (std::nothrow) zelgame::CTriangleObject3D();
  if (area && area->LoadModel(file.c_str(), model.c_str(), kTriangleFlags) != 1) {
    delete area;
    return nullptr;
  }
  return area;
}

// A missing area counts as a miss. The height found by the pick is not needed and is dropped.
bool Hits(zelgame::CTriangleObject3D* area, const zelmath::Vec3<float>& point) {
  float y = 0.0f;
  return area && area->PickOrthoPointY(point, y) == 1;
}

void SetScaleXZ(zelgame::CStaticObject3D* model, float scale) {
  model->SetScaleX(scale);
  model->SetScaleZ(scale);
}

}  // namespace

CCraftWindow::CCraftWindow() {
  m_layer = 4;
  m_states = {16, 32};
}

CCraftWindow::~CCraftWindow() { ReleaseCraft(); }

// Calls f for each loaded piece that is drawn, skipping empty places. The click and drop areas are
// left out, since they are used for picking and not for drawing.
template <class F>
void CCraftWindow::ForEachModel(F f) {
  for (SCraftStep& step : m_craft.steps) {
    for (zelgame::CStaticObject3D* m : step.wholeModels) if (m) f(m);
    for (zelgame::CStaticObject3D* m : step.brokenModels) if (m) f(m);
    if (step.brokenHighlight) f(step.brokenHighlight);
    if (step.wholeHighlight) f(step.wholeHighlight);
  }
  if (m_craft.defaultModel) f(m_craft.defaultModel);
}

HRESULT CCraftWindow::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  // The old pieces are deleted before loading, because LoadCraft overwrites its pointers and
  // appends to its lists without freeing what they held.
  ReleaseCraft();
  const CPlayer* player = CurrentPlayer();
  m_islandId = player ? player->maxIslandId : 0;
  if (CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance()) LoadCraft(islands->GetIslandName(m_islandId));
  return result;
}

int CCraftWindow::ReInitChangeFov() { return 1; }

void CCraftWindow::LoadCraft(const std::wstring& islandName) {
  if (islandName.empty()) return;
  const std::wstring modelFile = islandName + L"_Craft.ZELM";
  const std::wstring triangleFile = islandName + L"_Craft.ZELT";
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  const uint32_t models = render ? render->GetCountModel(modelFile.c_str()) : 0;
  // With no models for the island the steps stay without pieces, and the window works as a plain
  // form.
  if (models == 0) return;
  // The list fills as many names as it is long.
  std::vector<std::wstring> names(models);
  uint32_t count = 0;
  render->GetListNameModel(modelFile.c_str(), names, count);
  names.resize(count);
  m_craft.steps.resize(kStepCount);
  // The list is walked backwards, so the pieces of a step are drawn in the reverse of their order
  // in the file, and the front of brokenModels is the last one listed.
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    const int k = StepOfName(*name, L"S_Step_");
    if (k < 0) continue;
    zelgame::CStaticObject3D* piece = LoadPiece(modelFile, *name);
    if (!piece) continue;
    SCraftStep& step = m_craft.steps[size_t(k)];
    const bool broken = Contains(*name, L"broken"), sel = Contains(*name, L"Sel");
    // A name with both words is the highlight of the loose part, one with "Sel" alone marks the
    // place on the object, and the others go into the lists. So a step 02 name with "broken" and
    // "Sel" becomes steps[1].brokenHighlight.
    zelgame::CStaticObject3D** highlight = broken && sel ? &step.brokenHighlight : sel ? &step.wholeHighlight : nullptr;
    if (highlight) {
      // A step has one highlight of each kind; a second match replaces the first, which is deleted
      // here so that it does not leak.
      delete *highlight;
      *highlight = piece;
    } else {
      (broken ? step.brokenModels : step.wholeModels).push_back(piece);
    }
  }
  m_craft.defaultModel = LoadPiece(modelFile, L"S_Default");
  m_craft.dropArea = LoadArea(triangleFile, L"T_Push");
  std::vector<std::wstring> areas(render->GetCountModel(triangleFile.c_str()));
  count = 0;
  if (!areas.empty()) render->GetListNameModel(triangleFile.c_str(), areas, count);
  areas.resize(count);
  for (const std::wstring& name : areas) {
    const int k = StepOfName(name, L"T_Step_");
    if (k < 0) continue;
    SCraftStep& step = m_craft.steps[size_t(k)];
    delete step.clickArea;
    step.clickArea = LoadArea(triangleFile, name);
    // The area is laid over the highlight of the loose part, which is why the models have to be
    // loaded before the areas.
    if (step.clickArea && step.brokenHighlight) step.clickArea->SetPosition3D(step.brokenHighlight->GetPosition3D());
  }
}

// Deletes all the pieces and clears the pointers, so that a second call has nothing left to
// delete. The steps themselves remain, emptied, and a drag, flight or hint in progress ends, since
// it would refer to pieces that are gone.
void CCraftWindow::ReleaseCraft() {
  delete m_craft.defaultModel;
  m_craft.defaultModel = nullptr;
  delete m_craft.dropArea;
  m_craft.dropArea = nullptr;
  for (SCraftStep& step : m_craft.steps) {
    for (zelgame::CStaticObject3D* m : step.wholeModels) delete m;
    for (zelgame::CStaticObject3D* m : step.brokenModels) delete m;
    step.wholeModels.clear();
    step.brokenModels.clear();
    delete step.brokenHighlight;
    delete step.wholeHighlight;
    delete step.clickArea;
    step.brokenHighlight = step.wholeHighlight = nullptr;
    step.clickArea = nullptr;
  }
  m_craft.draggedStep = -1;
  m_craft.returning = false;
  m_craft.hintRunning = false;
}

void CCraftWindow::SyncWithPlayer() {
  const CPlayer* player = CurrentPlayer();
  const int32_t reached = player ? player->maxIslandId : 0;
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  // The files are loaded again only when the player has reached another island; otherwise the
  // pieces are kept and merely reset below.
  if (m_islandId != reached) {
    ReleaseCraft();
    m_islandId = reached;
    if (islands) LoadCraft(islands->GetIslandName(m_islandId));
  }
  const int32_t found = player ? player->craftPartsFound : 0;
  m_craft.placedCount = player ? player->craftPartsPlaced : 0;
  for (size_t i = 0; i < m_craft.steps.size(); ++i) {
    SCraftStep& step = m_craft.steps[i];
    if (islands) step.soundName = islands->GetStepSoundName(m_islandId, int32_t(i));
    // Parts are found in step order, so a count is enough: 3 found parts mark steps 0, 1 and 2.
    step.found = int32_t(i) < found;
    for (auto* list : {&step.wholeModels, &step.brokenModels}) {
      for (zelgame::CStaticObject3D* m : *list) {
        if (!m) continue;
        // Undoes what a drag or a hint of an earlier showing may have left: the piece returns to
        // its saved place, at normal size.
        m->SetPosition3D(m->GetSavePos());
        m->SetAlpha(0.0f);
        SetScaleXZ(m, 1.0f);
        // The found items window draws the part it borrows in 3D; it is a 2D piece here.
        m->SetRender2D(1);
      }
    }
  }
}

void CCraftWindow::Show(CWSBase* previousTop) {
  // Done before the base shows the window, so that it starts with the present counts and pieces.
  SyncWithPlayer();
  CWSBase::Show(previousTop);
}

// The first loose model of the step, or null for a step out of range or without one. The window
// still owns it, and ReleaseCraft makes the pointer invalid, so a borrower must not keep it across
// a change of island.
zelgame::CStaticObject3D* CCraftWindow::GetStepObject(int32_t step) {
  if (step < 0 || step >= int32_t(m_craft.steps.size())) return nullptr;
  const auto& broken = m_craft.steps[size_t(step)].brokenModels;
  return broken.empty() ? nullptr : broken.front();
}

HRESULT CCraftWindow::Render() {
  const HRESULT result = CAnimatedWindow::Render();
  if (!GetVisible()) return result;
  if (m_craft.defaultModel) m_craft.defaultModel->Render();
  for (size_t i = 0; i < m_craft.steps.size(); ++i) {
    SCraftStep& step = m_craft.steps[i];
    const int32_t index = int32_t(i);
    // With 2 parts placed and 4 found, steps 0 and 1 are drawn whole, step 2 shows its marked
    // place and its loose part, step 3 its loose part alone, and step 4 nothing.
    if (index < m_craft.placedCount) {
      for (zelgame::CStaticObject3D* m : step.wholeModels) if (m) m->Render();
      continue;
    }
    if (index == m_craft.placedCount && step.wholeHighlight) step.wholeHighlight->Render();
    if (step.found)
      for (zelgame::CStaticObject3D* m : step.brokenModels) if (m) m->Render();
  }
  // A second pass, so that the highlight of a hovered part is drawn after the pieces of all the
  // steps and not before those of later ones.
  for (SCraftStep& step : m_craft.steps)
    if (step.hovered && step.brokenHighlight) step.brokenHighlight->Render();
  return result;
}

HRESULT CCraftWindow::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  if (m_state == kOpen) UpdateCraft(frameTime, cursor);
  // UpdateCraft only leaves a request, and the closing starts here, after it has finished with the
  // steps.
  if (m_craft.closeRequested) {
    m_craft.closeRequested = false;
    Hide();
  }
  if (zelgame::CStaticObject3D* dark = GetDarkModel()) {
    // The backdrop's alpha of 0.7 is taken as full strength: 0.35 gives the pieces 0.5, and 0.7
    // gives them 1.
    const float alpha = dark->GetAlpha() / 0.7f;
    ForEachModel([alpha](zelgame::CStaticObject3D* m) { m->SetAlpha(alpha); });
  }
  return CAnimatedWindow::Update(frameTime, cursor);
}

void CCraftWindow::UpdateCraft(float dt, zelgame::CMouseCursor* cursor) {
  if (!cursor) return;
  SPointer pointer;
  pointer.point = cursor->GetPosition3D(1);
  if (zelcore::GlobalMouseExists()) {
    const zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
    pointer.held = mouse->IsButton(0, 2);
    pointer.pressed = mouse->IsButton(0, 1);
    pointer.released = mouse->IsButton(0, 4);
    pointer.touch = mouse->IsActiveTouch();
  }
  UpdateCraft(dt, pointer);
}

// Needs a valid draggedStep. The click area travels with the models, because the drop test and the
// start of the flight back read the position from it.
void CCraftWindow::MoveDragged(const Vec3& point) {
  SCraftStep& step = m_craft.steps[size_t(m_craft.draggedStep)];
  for (zelgame::CStaticObject3D* m : step.brokenModels) if (m) m->SetPosition3D(point);
  if (step.clickArea) step.clickArea->SetPosition3D(point);
}

void CCraftWindow::SnapHome() {
  MoveDragged(m_craft.homePosition);
  m_craft.returnProgress = 0.0f;
  m_craft.returning = false;
  // Cleared last, since MoveDragged above still needs the index to know which part to move.
  m_craft.draggedStep = -1;
}

void CCraftWindow::UpdateCraft(float dt, const SPointer& pointer) {
  SCraftState& c = m_craft;
  const int32_t steps = int32_t(c.steps.size());
  if (c.draggedStep >= steps) c.draggedStep = -1;
  if (!c.hintRunning) {
    // Hover is renewed only for parts not yet placed, and not during a drag or under a touch.
    if (c.draggedStep < 0 && !pointer.touch) {
      for (int32_t i = std::max<int32_t>(c.placedCount, 0); i < steps; ++i) {
        SCraftStep& step = c.steps[size_t(i)];
        step.hovered = step.found && step.clickArea && Hits(step.clickArea, pointer.point);
      }
    }
    if (c.draggedStep >= 0 && !c.returning) {
      if (pointer.held) {
        // The offset taken at the press keeps the part at the same distance from the pointer, so
        // it does not jump to be centred on it.
        MoveDragged(pointer.point + c.grabOffset);
      } else {
        zelgame::CTriangleObject3D* area = c.steps[size_t(c.draggedStep)].clickArea;
        const Vec3 at = area ? area->GetPosition3D() : c.homePosition;
        // What counts is where the part lies, not where the pointer is.
        if (c.dropArea && Hits(c.dropArea, at)) {
          PlacePart();
        } else {
          c.returning = true;
          c.returnStart = at;
          // Both heights are set to 0, so the distance below is measured in the plane and the
          // flight stays level.
          c.returnStart.y = 0.0f;
          c.homePosition.y = 0.0f;
          const Vec3 d = c.homePosition - c.returnStart;
          // Compared as a square, so parts less than 10 units from home snap back without a
          // flight: an offset of 6 and 7 gives 85 and snaps, while 6 and 8 gives 100 and flies.
          if (d.x * d.x + d.y * d.y + d.z * d.z < 100.0f) SnapHome();
        }
      }
    }
  }
  if (c.returning) {
    // The flight takes a quarter of a second whatever its length: a frame of 0.05 s adds 0.2 of
    // the way. The position is worked out from the fixed start point, so rounding does not add up.
    c.returnProgress += dt * 4.0f;
    if (c.returnProgress < 1.0f)
      MoveDragged(c.returnStart + (c.homePosition - c.returnStart) * c.returnProgress);
    else
      SnapHome();
  }
  if (!c.hintRunning && !c.returning && c.draggedStep < 0 && pointer.pressed) {
    // A press closes the window unless a part below takes it back. A press on empty space or on
    // the area of a part already placed therefore leaves the request standing.
    c.closeRequested = true;
    for (int32_t i = 0; i < steps; ++i) {
      SCraftStep& step = c.steps[size_t(i)];
      if (!step.found || !step.clickArea || !Hits(step.clickArea, pointer.point)) continue;
      // Parts have to be placed in order: the next one can be grabbed, while a later one starts
      // the hint that points to the next.
      if (i == c.placedCount) {
        c.draggedStep = i;
        if (!step.brokenModels.empty() && step.brokenModels.front())
          c.grabOffset = step.brokenModels.front()->GetPosition3D() - pointer.point;
        step.hovered = false;
        c.closeRequested = false;
        c.homePosition = step.clickArea->GetPosition3D();
      } else if (i > c.placedCount) {
        step.hovered = false;
        c.closeRequested = false;
        c.hintRunning = true;
      }
      // The first area hit in step order decides, so overlapping areas do not react twice to one
      // press.
      break;
    }
  }
  UpdateHint(dt);
}

void CCraftWindow::UpdateHint(float dt) {
  SCraftState& c = m_craft;
  if (!c.hintRunning || c.placedCount < 0 || c.placedCount >= int32_t(c.steps.size())) return;
  // The part that swells is the one to be placed next, not the one that was pressed.
  std::vector<zelgame::CStaticObject3D*>& models = c.steps[size_t(c.placedCount)].brokenModels;
  // A phase of 0 marks the first frame of a hint, so the sound plays once and the pieces leave 2D
  // drawing once. The end below sets the phase back to 0 for the next hint.
  if (c.hintPhase <= 0.0f) {
    PlayNamedSound(L"Klikaem_po_predmetu");
    for (zelgame::CStaticObject3D* m : models) if (m) m->SetRender2D(0);
  }
  c.hintPhase += dt * 1.3f;
  if (c.hintPhase >= 1.0f) {
    for (zelgame::CStaticObject3D* m : models) {
      if (!m) continue;
      SetScaleXZ(m, 1.0f);
      m->SetRender2D(1);
    }
    c.hintPhase = 0.0f;
    c.hintRunning = false;
    return;
  }
  // The absolute sine gives two swells per hint: scale 1.1 at phases 0.25 and 0.75, and 1 at 0,
  // 0.5 and 1. At 1.3 a second the hint lasts about 0.77 s.
  const float scale = 1.0f + 0.1f * std::fabs(std::sin(2.0f * kPi * c.hintPhase));
  for (zelgame::CStaticObject3D* m : models) if (m) SetScaleXZ(m, scale);
}

// Counts the dropped part in the window and in the player. The last one also opens the first level
// of the next island, closes the window and leads to scene 0. Needs a valid draggedStep, which
// names the sound to play.
void CCraftWindow::PlacePart() {
  SCraftState& c = m_craft;
  PlayNamedSound(c.steps[size_t(c.draggedStep)].soundName);
  ++c.placedCount;
  CPlayerManager* players = CPlayerManager::GetInstance();
  CPlayer* player = CurrentPlayer();
  CSceneManager* scenes = CSceneManager::Instance();
  if (c.placedCount == int32_t(c.steps.size())) {
    CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
    const int32_t next = (player ? player->maxIslandId : 0) + 1;
    const int32_t mapId = islands ? islands->GetLocalMapId(next) : -1;
    if (players && islands) players->SetLevelOpen(islands->GetLevelId(next, 0), true);
    // Read before the locks are updated, so that the main map hears of an island only if this very
    // part unlocked it; afterwards the earlier state could no longer be told. The level has to be
    // opened before that update too.
    const bool wasLocked = scenes ? scenes->IsSceneLocked(mapId) : true;
    if (islands) islands->UpdateLocalMapLocks();
    if (scenes) {
      if (mapId == -1)
        scenes->NotifyMainMapIsland(-1);
      else if (wasLocked && !scenes->IsSceneLocked(mapId))
        scenes->NotifyMainMapIsland(mapId);
    }
    Hide();
    if (player) ++player->craftPartsPlaced;
    if (scenes) scenes->UpdateCurrentIslandMap();
    // Scene 0 is entered only from another scene, so that it is not loaded again over itself.
    if (scenes && scenes->GetCurrentId() != 0) scenes->ChangeScene(0);
  } else if (player) {
    ++player->craftPartsPlaced;
  }
  if (CCraftIco* icon = CCraftIco::Instance()) icon->SetCounter(player ? player->craftPartsPlaced : c.placedCount);
  // Ends the drag. If the index stayed, the next update would find the button still up and handle
  // the same drop again.
  c.draggedStep = -1;
  if (scenes) scenes->UpdateCurrentIslandMap();
}

}  // namespace Interface
