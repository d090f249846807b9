/*
 * Runs the step-by-step tutorial and the one-time card hints as an overlay above the other
 * windows. LoadSteps fills the steps and hints from the form. NextStep enters a step and sets the
 * moving flags, Move glides panel, circle and arrow there, and Update then pulses the circle and
 * waits for the click that leads to the next step. FitTable checks menu, card and deck steps
 * against the game, and ReInit moves targets to where the controls are now. Past the last step the
 * player's done flag is saved, and the window serves hints.
 */
#include "windows/Tutorial.h"

#include <cmath>
#include <new>

#include "core/BaseInputMouse.h"
#include "core/DebugLog.h"
#include "core/InputMouseWinPC.h"
#include "core/xml/XmlElement.h"
#include "gui/GUILabel.h"
#include "gui/MouseCursor.h"
#include "gui/TextManager.h"
#include "interface/WindowStack.h"
#include "mesh/Mesh.h"
#include "progress/IslandsInfoManager.h"
#include "progress/Player.h"
#include "progress/PlayerManager.h"
#include "platform/d3d9/D3D9.h"
#include "render/BaseRenderSystem.h"
#include "render/RenderSystemWinPC.h"
#include "render/Texture.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "windows/ColourWrites.h"
#include "scenes/GameScene.h"
#include "scenes/SceneManager.h"
#include "sound/GameSoundSystem.h"
#include "table/Zadezuved.h"
#include "windows/GamePanel.h"
#include "windows/MapPanel.h"

namespace Interface {

namespace {

const wchar_t kSource[] = L"Tutorial.cpp";
const wchar_t kStepTexts[] = L"k_game_tutorial";
const wchar_t kHintTexts[] = L"k_tutorial_window";
const uint32_t kModelFlags = 0x10009;
const uint32_t kAreaFlags = 9;
const float kPi = 3.1415927f;
const float kHalfPi = 1.5707964f;
// With the target nearer to the panel than this, the arrow is turned by a quarter so that it does
// not lie along the line between the two.
const float kNearPanel = 400.0f;
// Where the arrow comes from when the step has no target.
const zelmath::Vec3<float> kFarPoint(2024.0f, 0.0f, 2024.0f);

typedef zelmath::Vec3<float> Vec3;

// The exact origin serves as "not found" in the position lookups below, so a control that really
// stood there would count as missing.
bool IsZero(const Vec3& p) { return p.x == 0.0f && p.y == 0.0f && p.z == 0.0f; }

float Sin(float product) { return static_cast<float>(std::sin(static_cast<double>(product))); }

// (x cos a - z sin a, 0, z cos a + x sin a) with a the float quarter turn: about (-z, 0, x).
Vec3 QuarterTurn(const Vec3& d) {
  // The direction (1, 0, 0) becomes about (0, 0, 1); Y is dropped.
  const double c = std::cos(static_cast<double>(kHalfPi)), s = std::sin(static_cast<double>(kHalfPi));
  return Vec3(static_cast<float>(d.x * c - d.z * s), 0.0f, static_cast<float>(d.z * c + d.x * s));
}

// The caller owns the result. Null means that the allocation or the load failed, and the overlay
// code tests for it before each use.
zelgame::CStaticObject3D* LoadOverlayModel(const wchar_t* file, const wchar_t* name) {
  zelgame::CStaticObject3D* model = new (std::nothrow) zelgame::CStaticObject3D();
  if (!model) return nullptr;
  if (model->LoadModel(file, name, kModelFlags) != 1) {
    ZEL_LOG_WARNING("", kSource, L"Tutorial: model %ls of %ls didn't load", name, file);
    delete model;
    return nullptr;
  }
  return model;
}

Vec3 MapPanelButtonPosition(const std::wstring& name) {
  CMapPanel* panel = CMapPanel::Instance();
  return panel ? panel->GetButtonPosition(name) : Vec3(0.0f, 0.0f, 0.0f);
}

CPlayer* CurrentPlayer() {
  CPlayerManager* players = CPlayerManager::GetInstance();
  return players ? &players->GetCurrentPlayer() : nullptr;
}

CZadezuved* CurrentTable() {
  CIslandsInfoManager* islands = CIslandsInfoManager::GetInstance();
  const CPlayer* player = CurrentPlayer();
  return islands && player ? islands->GetCurrentTable(player->islandId) : nullptr;
}

// The table while a level is played on screen: the level scene current (no switch running),
// its table dealt and in play; null otherwise.
CZadezuved* LevelTable() {
  CSceneManager* scenes = CSceneManager::Instance();
  if (!scenes || scenes->IsSwitching() || !dynamic_cast<CGameScene*>(scenes->GetScene(scenes->GetCurrentId())))
    return nullptr;
  CZadezuved* table = CurrentTable();
  return table && table->IsDealt() && table->GetState() == TABLE_PLAYING ? table : nullptr;
}

zelcore::CBaseInputMouse* Mouse() {
  return zelcore::GlobalMouseExists() ? zelcore::CGlobalMouseGetInstance() : nullptr;
}

// A place of the current table where the screen shows it: the table's fit moves its places by
// the table's screen transform.
Vec3 TablePosition(const CZadezuved& table, const std::wstring& name) {
  const Vec3 pos = table.GetObjectPosition(name);
  // A zero position is returned untransformed, since a shifted one would no longer be recognised
  // as "not found".
  return IsZero(pos) ? pos : table.GetScreenTransform().TransformPoint(pos);
}

// The circle's centre and scales of a step: X and Z of its target's world point (the origin
// without one).
Vec3 CircleCentre(const STutorialStep& step) {
  return step.target ? CTutorial::WorldPoint(*step.target) : Vec3(0.0f, 0.0f, 0.0f);
}

}  // namespace

CTutorial::CTutorial() {
  m_layer = 256;
  m_states = {8, 16, 32};
}

CTutorial::~CTutorial() {
  ReleaseSteps();
  for (zelgame::CStaticObject3D** model : {&m_dark, &m_mask, &m_shade, &m_arrow, &m_card}) {
    delete *model;
    *model = nullptr;
  }
}

CTutorial::Vec3 CTutorial::WorldPoint(const zelgame::CTriangleObject3D& object) {
  // Only X and Z take the world matrix's translation; Y stays the object's own. A position of (10,
  // 5, 20) with a translation of (100, 7, 50) gives (110, 5, 70).
  const Vec3 p = object.GetPosition3D();
  const zelmath::Mat4<float> world = object.GetWorldMatrix3D();
  return Vec3(p.x + world.m30, p.y, p.z + world.m32);
}

const STutorialStep* CTutorial::GetCardHint(int32_t kind) const {
  const auto found = m_cardHints.find(kind);
  return found == m_cardHints.end() ? nullptr : &found->second;
}

bool CTutorial::TutorialDone() const {
  const CPlayer* player = CurrentPlayer();
  // Without a player the tutorial counts as done, so Show starts no step and Update takes the path
  // of the hints.
  return !player || player->tutorialDone != 0;
}

void CTutorial::ShowText(const std::wstring& group, const std::wstring& key) {
  if (!m_label) return;
  zelgame::CTextManager* texts = zelgame::CGlobalTextManagerGetInstance();
  const wchar_t* text = texts ? texts->GetText(group, key) : nullptr;
  m_label->SetText(text ? text : L"");
}

void CTutorial::ReleaseSteps() {
  for (STutorialStep& step : m_steps) {
    // Only areas that ReadStep loaded from a file are owned. Targets found in a scene or handed to
    // ShowCardHint are borrowed and must not be deleted here.
    if (step.ownsTarget) delete step.target;
  }
  for (auto& hint : m_cardHints) {
    if (hint.second.ownsTarget) delete hint.second.target;
  }
  m_steps.clear();
  m_cardHints.clear();
}

HRESULT CTutorial::LoadProperty(zelxml::TiXmlElement* element, int root, uint32_t flags) {
  const HRESULT result = CAnimatedWindow::LoadProperty(element, root, flags);
  m_label = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblText"));
  // The overlay comes first, because ReadStep divides by the mask's size measured there.
  LoadOverlayModels();
  LoadSteps(element);
  return result;
}

void CTutorial::LoadOverlayModels() {
  for (zelgame::CStaticObject3D** model : {&m_dark, &m_mask, &m_shade, &m_arrow, &m_card}) {
    delete *model;
    *model = nullptr;
  }
  // The sizes stay at 1 when the mask is missing or flat, which keeps the divisions in ReadStep
  // defined.
  m_maskWidth = m_maskDepth = 1.0f;
  m_dark = LoadOverlayModel(L"Interface_dark.ZELM", L"dark");
  if (m_dark) {
    m_dark->SetAlpha(0.7f);
    m_dark->SetPositionY3D(700.0f);
  }
  m_arrow = LoadOverlayModel(L"Guide_Character.ZELM", L"Arrow");
  if (m_arrow) m_arrow->SetRender2D(0);
  m_mask = LoadOverlayModel(L"Guide_Character.ZELM", L"Alfa");
  if (m_mask && m_dark) {
    // The mask lies 5 above the dark plane, at 705 against 700. Render writes the mask's depth
    // first, and this difference is what keeps the plane from covering the spot.
    m_mask->SetPositionY3D(m_dark->GetPosition3D().y + 5.0f);
    const zelmath::AABBox3<float> box = m_mask->GetAABBox(1);
    const Vec3 size = box.Size();
    if (size.x > 0.0f) m_maskWidth = size.x;
    if (size.z > 0.0f) m_maskDepth = size.z;
  }
  m_shade = LoadOverlayModel(L"Guide_Character.ZELM", L"Zatemnyalka");
  if (m_shade) m_shade->SetAlpha(0.7f);
}

void CTutorial::ReadStep(zelxml::TiXmlElement* element, STutorialStep& step) {
  if (const wchar_t* v = element->AttributeUpper(L"ClickAreaName")) step.clickAreaName = v;
  if (const wchar_t* v = element->AttributeUpper(L"TextKey")) step.textKey = v;
  if (const wchar_t* v = element->AttributeUpper(L"InterfaceName")) step.interfaceName = v;
  int sceneId = -1;
  int value = 0;
  float number = 0.0f;
  bool flag = false;
  if (element->AttributeUpper(L"SceneId", &value)) sceneId = value;
  if (element->AttributeUpper(L"TextPosX", &number)) step.textPosRead.x = number;
  if (element->AttributeUpper(L"TextPosZ", &number)) step.textPosRead.z = number;
  if (element->AttributeUpper(L"Speed", &number)) step.speed = number;
  if (element->AttributeUpper(L"CircleScaleX", &number)) step.circleScaleX = number;
  if (element->AttributeUpper(L"CircleScaleZ", &number)) step.circleScaleZ = number;
  if (element->AttributeUpper(L"ClickAnywhere", &flag)) step.clickAnywhere = flag;
  if (element->AttributeUpper(L"SingleType", &value)) step.singleType = value;
  const wchar_t* fileName = element->AttributeUpper(L"FileName");

  // Move divides by the speed. The negated comparison also catches a value that is not a number.
  if (!(step.speed > 0.0f)) {
    ZEL_LOG_WARNING("", kSource, L"Tutorial step %ls: speed %g is not above 0, 1 taken", step.textKey.c_str(),
                    double(step.speed));
    step.speed = 1.0f;
  }
  // This is the index the step gets when it is appended. Card hints go to the map instead, so both
  // uses below first require a single type of 0.
  const int32_t index = static_cast<int32_t>(m_steps.size());
  if (!step.clickAreaName.empty()) {
    CSceneManager* scenes = CSceneManager::Instance();
    step.target = scenes ? scenes->GetSceneObject(step.clickAreaName, sceneId) : nullptr;
    // An object of the scene takes precedence; the model file is tried only when the scene has
    // none by that name.
    if (!step.target && fileName) {
      zelgame::CTriangleObject3D* area = new (std::nothrow) zelgame::CTriangleObject3D();
      if (area && area->LoadModel(fileName, step.clickAreaName.c_str(), kAreaFlags) == 1) {
        step.target = area;
        step.ownsTarget = true;
      } else {
        // Deleting null does nothing, so this branch serves a failed allocation as well as a
        // failed load.
        delete area;
      }
    }
    step.cardTarget = step.clickAreaName.find(L"Card") != std::wstring::npos;
    if (step.singleType == 0 && step.clickAreaName == L"Deck") m_deckStep = index;
  } else if (!step.clickAnywhere && step.singleType == 0) {
    // A step with neither an area nor a click anywhere waits for a NextStep call from outside, as
    // the level start window makes on play. If several such steps exist, the last one read becomes
    // the awaited one.
    m_awaitedStep = index;
  }

  // One negative scale is enough to have both computed from the target.
  if (step.circleScaleX < 0.0f || step.circleScaleZ < 0.0f) {
    if (step.target) {
      const Vec3 direction = step.target->GetDirection3D();
      // The box is measured with the object facing +Z, so that its rotation does not widen it, and
      // the direction is put back afterwards. A target 120 wide under a mask 100 wide gets the
      // scale 1.5 * 120 / 100 = 1.8.
      step.target->SetDirection3D(Vec3(0.0f, 0.0f, 1.0f));
      const Vec3 size = step.target->GetAABBox(1).Size();
      step.target->SetDirection3D(direction);
      step.circleScaleX = 1.5f * size.x / m_maskWidth;
      step.circleScaleZ = 1.5f * size.z / m_maskDepth;
    } else {
      step.circleScaleX = step.circleScaleZ = m_bigCircleScale;
    }
  }
  step.textPos = step.textPosRead;
}

void CTutorial::LoadSteps(zelxml::TiXmlElement* element) {
  ReleaseSteps();
  m_awaitedStep = 0;
  // This index holds until a step with the click area "Deck" is read; it may lie past the end of a
  // short list, so users check its range.
  m_deckStep = 11;
  m_currentStep = 0;
  zelxml::TiXmlElement* list = element ? element->FirstChildElementUpper("TutorilaSteps") : nullptr;
  if (!list) ZEL_LOG_WARNING("", kSource, L"Tutorial: no TutorilaSteps in the form, no steps");
  for (zelxml::TiXmlElement* e = list ? list->FirstChildElementUpper("Step") : nullptr; e;
       e = e->NextSiblingElementUpper("Step")) {
    STutorialStep step;
    ReadStep(e, step);
    if (step.singleType != 0) {
      STutorialStep& hint = m_cardHints[step.singleType];
      // A later hint of the same kind replaces the earlier one, whose owned target would leak
      // without this.
      if (hint.ownsTarget) delete hint.target;
      hint = step;
    } else {
      m_steps.push_back(step);
    }
  }
  // The order matters: the check needs the complete list and the final awaited index, ReInit then
  // moves the targets into place, and the card cut-out copies its X from the deck target placed by
  // it.
  CheckSteps();
  ReInit();
  LoadCardCutOut();
  for (STutorialStep& step : m_steps) {
    // This comes after ReadStep has measured the targets, so the circle sizes are not affected by
    // the smaller scale.
    if (step.cardTarget && step.target) step.target->SetScaleZ(0.95f);
  }
}

void CTutorial::CheckSteps() {
  const int32_t count = static_cast<int32_t>(m_steps.size());
  for (int32_t i = 0; i < count; ++i) {
    STutorialStep& step = m_steps[size_t(i)];
    // Update ignores clicks on a step that has no target and no click anywhere. Every such step
    // except the awaited one is therefore turned into a click-anywhere step, or the tutorial would
    // stop there.
    if (step.target || step.clickAnywhere) continue;
    if (!step.clickAreaName.empty()) {
      ZEL_LOG_WARNING("", kSource, L"Tutorial step %d: click area %ls found nowhere, a click anywhere advances it", i,
                      step.clickAreaName.c_str());
      step.clickAnywhere = true;
    } else if (i != m_awaitedStep) {
      ZEL_LOG_WARNING("", kSource,
                      L"Tutorial step %d waits but the awaited step is %d: a click anywhere advances it", i,
                      m_awaitedStep);
      step.clickAnywhere = true;
    }
  }
}

void CTutorial::LoadCardCutOut() {
  const bool deckTarget =
      m_deckStep >= 0 && m_deckStep < static_cast<int32_t>(m_steps.size()) && m_steps[size_t(m_deckStep)].target;
  if (!deckTarget) {
    bool cardSteps = false;
    for (const STutorialStep& step : m_steps) cardSteps = cardSteps || step.cardTarget;
    if (cardSteps)
      ZEL_LOG_WARNING("", kSource, L"Tutorial: the deck step %d has no target, no card cut-out", m_deckStep);
    return;
  }
  m_card = LoadOverlayModel(L"Card.ZELM", L"Card_Club_1");
  if (!m_card || !m_mask) return;
  zelcore::CTexture texture;
  if (m_mask->GetMesh().GetTexture(0, 0, texture)) m_card->GetMesh().SetTexture(0, 0, texture);
  // With the heights set in LoadOverlayModels this is 700 + 5 + 15 = 720, above the dark plane
  // like the mask.
  m_card->SetPositionY3D(m_mask->GetPosition3D().y + 15.0f);
  // X is fixed once here, whereas Render copies the deck's Z before each drawing of the card.
  m_card->SetPositionX3D(m_steps[size_t(m_deckStep)].target->GetPosition3D().x + 148.0f);
  m_card->SetScaleX(0.45f);
  m_card->SetScaleZ(0.65f);
}

void CTutorial::SetCircleScale(float scaleX, float scaleZ) {
  // Mask and shade are always scaled together, so that the hole and its shading keep the same
  // outline.
  for (zelgame::CStaticObject3D* circle : {m_mask, m_shade}) {
    if (!circle) continue;
    circle->SetScaleX(scaleX);
    circle->SetScaleZ(scaleZ);
  }
}

void CTutorial::SetCircle(float x, float z, float scaleX, float scaleZ) {
  for (zelgame::CStaticObject3D* circle : {m_mask, m_shade}) {
    if (!circle) continue;
    circle->SetPositionX3D(x);
    circle->SetPositionZ3D(z);
  }
  SetCircleScale(scaleX, scaleZ);
}

// Needs a record with a target. The arrow stands 50 units back from it along the line from the
// panel: panel (0, 0, 0) and target (500, 0, 0) give (450, 0, 0). For a target at (300, 0, 0) the
// distance is under 400, the direction turns to about (0, 0, 1) and the arrow goes to (300, 0,
// -50).
void CTutorial::PlaceAt(const STutorialStep& record) {
  const Vec3 p = WorldPoint(*record.target);
  const Vec3 q = m_panelTarget;
  const float d = (p - q).Length();
  Vec3 direction(p.x - q.x, 0.0f, p.z - q.z);
  direction.Normalize();
  if (d < kNearPanel) direction = QuarterTurn(direction);
  if (m_arrow) {
    m_arrow->SetDirection3D(direction);
    m_arrow->SetPosition3D(p - direction * 50.0f);
  }
  if (m_shade) m_shade->SetPosition3D(p);
  SetCircle(p.x, p.z, record.circleScaleX, record.circleScaleZ);
}

void CTutorial::Show(CWSBase* previousTop) {
  CAnimatedWindow::Show(previousTop);
  if (!TutorialDone()) {
    // Starting from -1 lets NextStep enter step 0, so each push of the window during the tutorial
    // begins again at the first step.
    m_currentStep = -1;
    NextStep();
  }
}

void CTutorial::NextStep() {
  ++m_nextStepCount;
  const int32_t count = static_cast<int32_t>(m_steps.size());
  // The index stops at the step count: with 12 steps it goes from 11 to 12, and further calls
  // leave it there and take the ending branch again.
  if (m_currentStep < count) ++m_currentStep;
  m_moving = m_panelMoving = m_circleMoving = m_arrowMoving = true;
  m_pressedOnTarget = false;
  m_deckWaiting = false;
  // The aimed place belongs to the card step being left; kept, it would make the next card step
  // look for the wrong card.
  m_aimedPlace.clear();
  if (m_currentStep < 0 || m_currentStep >= count) {
    // Nothing moves past the last step.
    m_moving = m_panelMoving = m_circleMoving = m_arrowMoving = false;
    if (CPlayerManager* players = CPlayerManager::GetInstance()) {
      players->GetCurrentPlayer().tutorialDone = 1;
      players->SaveCurrentPlayer();
    }
    Hide();
    ReInit();
    return;
  }
  const STutorialStep& step = m_steps[size_t(m_currentStep)];
  // The panel sets out from where it is now, so a call in the middle of a movement causes no jump.
  m_panelStart = GetPosition3D();
  m_panelTarget = step.textPos;
  m_textTimer = m_circleTimer = m_arrowTimer = 0.0f;
  ShowText(kStepTexts, step.textKey);
  // The first step has no predecessor to glide from, so its circle and arrow are placed at once
  // and no movement runs.
  if (m_currentStep == 0) {
    m_moving = m_panelMoving = m_circleMoving = m_arrowMoving = false;
    if (step.target)
      PlaceAt(step);
    else
      SetCircleScale(m_bigCircleScale, m_bigCircleScale);
  } else if (!m_steps[size_t(m_currentStep - 1)].target) {
    SetCircleScale(m_bigCircleScale, m_bigCircleScale);
  }
  // Called last, when the new index is set, so that the circle follows the new step's control to
  // its present position.
  ReInit();
}

void CTutorial::ShowCardHint(int32_t kind, zelgame::CTriangleObject3D* place) {
  CPlayer* player = CurrentPlayer();
  if (!player) return;
  const auto flag = player->tipShown.find(kind);
  // A kind the player's map does not hold is ignored just like one already shown.
  if (flag == player->tipShown.end() || flag->second) return;
  if (!player->tutorialDone) {
    // Its push would restart the steps at step 0 in the middle of a level.
    ZEL_LOG_INFO("", kSource, L"Tutorial: the hint of card kind %d waits for the tutorial's end", kind);
    return;
  }
  m_lastHintKind = kind;
  m_textTimer = m_circleTimer = m_arrowTimer = 0.0f;
  auto found = m_cardHints.find(kind);
  // A kind without a record in the form still gets a hint, with a circle scale of 1 and the
  // default text key.
  if (found == m_cardHints.end()) {
    STutorialStep made;
    made.singleType = kind;
    made.circleScaleX = made.circleScaleZ = 1.0f;
    found = m_cardHints.emplace(kind, made).first;
  }
  STutorialStep& record = found->second;
  if (place) {
    // The given place is borrowed, so an area loaded from a file is freed before its pointer is
    // overwritten.
    if (record.ownsTarget) delete record.target;
    record.target = place;
    record.ownsTarget = false;
  }
  ShowText(kHintTexts, record.textKey);
  if (record.target) {
    m_moving = m_panelMoving = m_circleMoving = m_arrowMoving = false;
    m_endPoint = record.textPos;
    PlaceAt(record);
  }
  if (CWindowStack* stack = CWindowStack::GetInstance()) stack->PushTop(this);
  // The flag is set only after the early returns, so a hint refused during the tutorial can still
  // be shown later.
  flag->second = true;
}

HRESULT CTutorial::ReInit() {
  const HRESULT result = CAnimatedWindow::ReInit();
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  const int32_t count = static_cast<int32_t>(m_steps.size());
  CZadezuved* table = nullptr;
  bool tableAsked = false;
  // Asks for the table at most once per call, and only when a step needs it; a null answer is
  // remembered too.
  auto currentTable = [&]() {
    if (!tableAsked) table = CurrentTable();
    tableAsked = true;
    return table;
  };
  for (int32_t i = 0; i < count; ++i) {
    STutorialStep& step = m_steps[size_t(i)];
    const bool current = i == m_currentStep;
    if (!step.interfaceName.empty()) {
      // The name is looked up in the map panel, then the game panel, then the table, and the first
      // position other than zero wins. If all fail, the target keeps its old place.
      Vec3 pos = MapPanelButtonPosition(step.interfaceName);
      if (IsZero(pos)) {
        CGamePanel* panel = CGamePanel::Instance();
        if (panel) pos = panel->GetElementPosition(step.interfaceName);
      }
      if (IsZero(pos) && currentTable()) pos = TablePosition(*currentTable(), step.interfaceName);
      if (IsZero(pos)) continue;
      if (step.target) {
        step.target->SetPositionX3D(pos.x);
        step.target->SetPositionZ3D(pos.z);
      }
      // Each step's target is moved, but the circle belongs to the current step alone.
      if (current) {
        for (zelgame::CStaticObject3D* circle : {m_mask, m_shade}) {
          if (!circle) continue;
          circle->SetPositionX3D(pos.x);
          circle->SetPositionZ3D(pos.z);
        }
      }
    } else if (step.cardTarget && step.target && currentTable()) {
      const Vec3 pos =
          TablePosition(*currentTable(), current && !m_aimedPlace.empty() ? m_aimedPlace : step.clickAreaName);
      if (IsZero(pos)) continue;
      step.target->SetPositionX3D(pos.x);
      step.target->SetPositionZ3D(pos.z);
      // Starting from the values read from the form makes repeated calls give the same result.
      // From a view height of 768 on, Z is replaced: a height of 900 gives 450 - 150 = 300.
      step.textPos = step.textPosRead;
      const float fovY = render ? render->GetOrthoFovY() : 0.0f;
      if (fovY >= 768.0f) step.textPos.z = fovY * 0.5f - 150.0f;
      if (current) {
        for (zelgame::CStaticObject3D* circle : {m_mask, m_shade}) {
          if (!circle) continue;
          circle->SetPositionX3D(pos.x);
          circle->SetPositionZ3D(pos.z);
        }
      }
    }
  }
  return result;
}

int CTutorial::ReInitChangeFov() {
  ReInit();
  return 1;
}

void CTutorial::ReLoadTexts() {
  CAnimatedWindow::ReLoadTexts();
  if (m_currentStep >= 0 && m_currentStep < static_cast<int32_t>(m_steps.size()))
    ShowText(kStepTexts, m_steps[size_t(m_currentStep)].textKey);
}

void CTutorial::Pulse(float frameTime, const STutorialStep& step) {
  m_textTimer += frameTime;
  // The timer runs through half a sine wave per second: no swell at 0, the full amplitude at 0.5,
  // none again at 1. Taking 1 off below therefore continues without a visible jump.
  const float s = Sin(kPi * m_textTimer) * m_pulseAmplitude;
  SetCircleScale(step.circleScaleX + s, step.circleScaleZ + s);
  if (m_shade && m_arrow)
    m_arrow->SetPosition3D(m_shade->GetPosition3D() + m_arrow->GetDirection3D() * (-128.0f * (step.circleScaleX + s)));
  if (m_textTimer >= 1.0f) m_textTimer -= 1.0f;
}

void CTutorial::Move(float frameTime) {
  const int32_t count = static_cast<int32_t>(m_steps.size());
  if (m_currentStep < 0 || m_currentStep >= count) {
    m_moving = m_panelMoving = m_circleMoving = m_arrowMoving = false;
    return;
  }
  const STutorialStep& step = m_steps[size_t(m_currentStep)];
  // The second halves of the circle and arrow movements start when their timers pass w and end at
  // w + 1. At speed 1 that end is 2, reached after 2 / 2.6 = 0.77 seconds, the same time the panel
  // needs at 1.3. At speed 0.5, w is 2, and both pause while their timers run from 1 to 2.
  const float w = 1.0f / step.speed;
  m_textTimer += 1.3f * frameTime;
  m_circleTimer += 2.6f * frameTime;
  m_arrowTimer += 2.6f * frameTime;

  if (m_circleMoving) {
    const float a = m_circleTimer;
    const Vec3 to = CircleCentre(step);
    if (a <= 1.0f && m_currentStep > 0) {
      const STutorialStep& previous = m_steps[size_t(m_currentStep - 1)];
      const Vec3 from = CircleCentre(previous);
      // The first half covers u from 0 to 0.5: the circle goes halfway while the sine takes its
      // scale from the previous step's to the big one.
      const float u = a / 2.0f;
      const Vec3 at = from + (to - from) * u;
      const float swell = Sin(kPi * u);
      SetCircle(at.x, at.z, previous.circleScaleX + (m_bigCircleScale - previous.circleScaleX) * swell,
                previous.circleScaleZ + (m_bigCircleScale - previous.circleScaleZ) * swell);
    } else if (a > w && a < w + 1.0f && m_currentStep > 0) {
      const Vec3 from = CircleCentre(m_steps[size_t(m_currentStep - 1)]);
      // The second half continues from u = 0.5 to 1 and shrinks the circle to the new step's
      // scale. At a timer of w + 0.5, u is 0.75 and about 0.71 of the swell is left.
      const float u = (a - w + 1.0f) / 2.0f;
      const Vec3 at = from + (to - from) * u;
      const float swell = Sin(kPi * u);
      SetCircle(at.x, at.z, step.circleScaleX + (m_bigCircleScale - step.circleScaleX) * swell,
                step.circleScaleZ + (m_bigCircleScale - step.circleScaleZ) * swell);
    } else if (a >= w + 1.0f) {
      // Exact end values are set here, because the last frame before the end usually falls short
      // of them.
      if (step.target)
        SetCircle(to.x, to.z, step.circleScaleX, step.circleScaleZ);
      else
        SetCircleScale(step.circleScaleX, step.circleScaleZ);
      m_circleTimer = 0.0f;
      m_circleMoving = false;
    }
  }

  if (m_arrowMoving && m_arrow) {
    const float b = m_arrowTimer;
    if (b <= 1.0f) {
      // The arrow shrinks to nothing at its old place and grows again at the new one, so its jump
      // between the two is not seen.
      const float scale = 1.0f - Sin(b * kHalfPi);
      m_arrow->SetScaleX(scale);
      m_arrow->SetScaleZ(scale);
    } else if (b > w && b < w + 1.0f) {
      const Vec3 p = step.target ? WorldPoint(*step.target) : kFarPoint;
      Vec3 v = p - m_panelTarget;
      const float length = v.Length();
      v.y = 0.0f;
      v.Normalize();
      if (length < kNearPanel) v = QuarterTurn(v);
      // The shade already has this frame's scale from the circle block above, so the arrow closes
      // in as the circle shrinks.
      const float k = m_shade ? m_shade->GetScaleX() * -256.0f : 150.0f;
      m_arrow->SetDirection3D(v);
      m_arrow->SetPosition3D(p + v * k);
      const float scale = Sin((b - w) * kHalfPi);
      m_arrow->SetScaleX(scale);
      m_arrow->SetScaleZ(scale);
    } else if (b >= w + 1.0f) {
      m_arrow->SetScaleX(1.0f);
      m_arrow->SetScaleZ(1.0f);
      m_arrowTimer = 0.0f;
      m_arrowMoving = false;
    }
  } else if (m_arrowMoving) {
    // Without an arrow model the flag still has to fall in time, or the movement would not end and
    // Update would go on holding the input back.
    if (m_arrowTimer >= w + 1.0f) m_arrowMoving = false;
  }

  if (m_panelMoving) {
    const float t = m_textTimer;
    if (t < 1.0f) {
      SetPosition3D(m_panelStart + (m_panelTarget - m_panelStart) * t);
    } else {
      SetPosition3D(m_panelTarget);
      m_panelMoving = false;
      m_textTimer = 0.0f;
    }
  } else {
    // The panel and Pulse share this timer; holding it at zero while the circle or arrow finishes
    // lets the pulse begin at rest.
    m_textTimer = 0.0f;
  }

  // The sound plays once per step, when the last of the three parts arrives; Update does not call
  // Move again until a new step sets the flags.
  m_moving = m_panelMoving || m_circleMoving || m_arrowMoving;
  if (!m_moving) {
    ++m_arrivalSounds;
    if (zelgame::GlobalGameSoundSystemExists())
      zelgame::CGlobalGameSoundSystemGetInstance()->Play(L"Tutorial", 0.0f, true);
  }
}

bool CTutorial::IsOnScreen() const {
  return GetVisible() != 0 && (m_state == kOpening || m_state == kOpen) && !m_deckWaiting;
}

// A level step follows the table, so that it never asks for a click the table cannot take. A
// card step points at a card that can be played (the step file's while it can, else the
// top-most playable one) and moves on when none can; the deck step ("no move? the stock")
// waits, drawn nowhere and letting every click through, while a card can still be played, and
// moves on once the player has drawn meanwhile or the stock is empty.
CTutorial::ETableFit CTutorial::FitTable() {
  // The reference stays on the step that was current on entry, so each branch that calls NextStep
  // returns directly afterwards.
  const STutorialStep& step = m_steps[size_t(m_currentStep)];
  const bool deck = m_currentStep == m_deckStep;
  // A drop-down entry is gone while the drop-down is closed (the player played on instead of
  // opening the menu).
  if (step.interfaceName.compare(0, 11, L"BtnDropdown") == 0) {
    CMapPanel* panel = CMapPanel::Instance();
    if (panel && !panel->IsDropdownOpen()) {
      ZEL_LOG_INFO("", kSource, L"Tutorial step %d: its menu entry is not open, moving on", m_currentStep);
      NextStep();
      return kStepMovedOn;
    }
  }
  if (!(step.cardTarget && step.target) && !deck) return kStepFits;
  CZadezuved* table = LevelTable();
  if (!table) {
    // With no level in play a step normally stays as it is. Only a deck step that was already
    // waiting is given up, since its table is gone.
    if (!m_deckWaiting) return kStepFits;
    ZEL_LOG_INFO("", kSource, L"Tutorial step %d: the level ended while it waited, moving on", m_currentStep);
    NextStep();
    return kStepMovedOn;
  }
  // A smaller stock than at the start of the wait means that the player has drawn: 20 remembered
  // and 19 now ends the step.
  if (deck && m_deckWaiting && table->GetStock().size() < m_deckWaitStock) {
    NextStep();
    return kStepMovedOn;
  }
  // While the table is busy the previous answer is kept, because what can be played is about to
  // change.
  if (!table->IsIdle() || table->IsInputHold()) return m_deckWaiting ? kStepWaits : kStepFits;
  // A place chosen earlier is asked for first, so the arrow stays on its card as long as that card
  // can be played.
  const std::wstring wanted = m_aimedPlace.empty() ? step.clickAreaName : m_aimedPlace;
  const std::wstring playable = table->PlayablePlaceName(wanted);
  if (deck) {
    if (!playable.empty()) {
      if (!m_deckWaiting) {
        ZEL_LOG_INFO("", kSource, L"Tutorial step %d: a card can still be played, the stock's hint waits",
                     m_currentStep);
        // The size is noted only when the wait begins; noting it each frame would hide the draw
        // that ends the wait.
        m_deckWaitStock = table->GetStock().size();
      }
      m_deckWaiting = true;
      return kStepWaits;
    }
    if (table->GetStock().empty()) {
      ZEL_LOG_INFO("", kSource, L"Tutorial step %d: the stock is empty, moving on", m_currentStep);
      NextStep();
      return kStepMovedOn;
    }
    m_deckWaiting = false;
    return kStepFits;
  }
  if (playable.empty()) {
    ZEL_LOG_INFO("", kSource, L"Tutorial step %d: no card can be played, moving on", m_currentStep);
    NextStep();
    return kStepMovedOn;
  }
  if (playable != wanted) {
    m_aimedPlace = playable;
    const Vec3 pos = TablePosition(*table, playable);
    // The target has to move before PlaceAt, which reads the position back from it.
    step.target->SetPositionX3D(pos.x);
    step.target->SetPositionZ3D(pos.z);
    PlaceAt(step);
  }
  return kStepFits;
}

HRESULT CTutorial::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  // The base's result r is returned where a click may go on to what lies below, and 3 where it is
  // held back.
  const HRESULT r = CAnimatedWindow::Update(frameTime, cursor);
  zelcore::CBaseInputMouse* mouse = Mouse();
  const bool pressed = mouse && mouse->IsButton(0, zelcore::BUTTON_STATE_PRESSED);
  const bool released = mouse && mouse->IsButton(0, zelcore::BUTTON_STATE_RELEASED);
  if (TutorialDone()) {
    // The press that closes a card hint is held back, as the one that ends a step: it must not
    // also play the card under it.
    if (pressed && m_state == kOpen) {
      Hide();
      return 3;
    }
    if (pressed) Hide();
    return r;
  }
  if (m_moving) {
    Move(frameTime);
    return 3;
  }
  if (!cursor || m_currentStep < 0 || m_currentStep >= static_cast<int32_t>(m_steps.size())) return r;
  const STutorialStep& step = m_steps[size_t(m_currentStep)];
  // The awaited step ends here: it neither pulses nor holds back clicks, so the window that will
  // call NextStep can be used.
  if (!step.target && !step.clickAnywhere) return r;
  switch (FitTable()) {
    case kStepWaits: return r;
    case kStepMovedOn: return 3;
    case kStepFits: break;
  }
  Pulse(frameTime, step);
  float y = 0.0f;
  const Vec3 point = cursor->GetPosition3D(1);
  bool over = step.target && step.target->PickOrthoPointY(point, y) == 1;
  // On a card step any card that can be played counts: the player who plays the obvious card
  // instead of the one pointed at gets on too.
  if (!over && step.cardTarget && step.target) {
    CZadezuved* table = LevelTable();
    over = table && table->IsPlayableAt(point);
  }
  // A step that points at a control of a level's panels (the menu, its help entry) is passed
  // by a player who plays on instead: the press on a playable card or the stock reaches the
  // table, and the tutorial moves on.
  if (!over && pressed && !step.clickAnywhere && !step.cardTarget && m_currentStep != m_deckStep) {
    CZadezuved* table = LevelTable();
    if (table && table->TakesPressAt(point)) {
      ZEL_LOG_INFO("", kSource, L"Tutorial step %d: the player played on, moving on", m_currentStep);
      NextStep();
      return r;
    }
  }
  // Away from the target, input is held back, so the player cannot use other controls in the
  // meantime.
  if (!step.clickAnywhere && !over) return 3;
  // The press is remembered because the step ends on the release, which on a target step counts
  // only after a press on the target.
  if (pressed && over) m_pressedOnTarget = true;
  if (released) {
    // The release is passed on for a target step so that the control below receives its whole
    // click. This value and the next both read the flag, so it is cleared after them.
    const HRESULT result = (step.clickAnywhere || !m_pressedOnTarget) ? 3 : r;
    // A release does not advance the steps with these two text keys; they go on through another
    // call of NextStep.
    const bool advance = (m_pressedOnTarget || step.clickAnywhere) && step.textKey != L"t_tr_step_3" &&
                         step.textKey != L"t_tr_step_11";
    m_pressedOnTarget = false;
    if (advance) NextStep();
    return result;
  }
  // The press that ends a click-anywhere step is held back: it must not act on the table (or a
  // window) below for the step that follows.
  if (pressed) return step.clickAnywhere ? 3 : r;
  return 3;
}

HRESULT CTutorial::Render() {
  if (m_deckWaiting) return S_OK;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // The overlay fades in and out with the pop-up's opening and closing.
  if (m_dark) m_dark->SetAlpha(0.7f * m_progress);
  if (m_shade) m_shade->SetAlpha(0.7f * m_progress);
  if (m_arrow) m_arrow->SetAlpha(m_progress);
  if (render) render->SetGlobalZEnable(1, true);
  // With colour writes off, the mask and the card leave only their depth. The dark plane drawn
  // afterwards fails the depth test there, which opens the holes.
  SetColourWrites(render, false);
  if (m_mask) m_mask->RenderTruncateTexture();
  const int32_t count = static_cast<int32_t>(m_steps.size());
  if (m_card && !TutorialDone() && m_currentStep >= 0 && m_currentStep < count && !m_moving) {
    const STutorialStep& step = m_steps[size_t(m_currentStep)];
    // On a card step at rest a second hole is cut at the deck, so the stock is visible together
    // with the card pointed at.
    if (step.target && step.cardTarget && m_deckStep >= 0 && m_deckStep < count && m_steps[size_t(m_deckStep)].target) {
      m_card->SetPositionZ3D(m_steps[size_t(m_deckStep)].target->GetPosition3D().z);
      m_card->RenderTruncateTexture();
    }
  }
  SetColourWrites(render, true);
  if (m_dark) m_dark->Render();
  // The depth test off again, the value pushed above dropped, so the switch's stack is as
  // deep as before the frame.
  if (render) {
    render->PopGlobalZEnable();
    render->SetGlobalZEnable(0, false);
  }
  // Drawn after the depth test is switched off, so the shade and the arrow appear over the dark
  // plane; the window's own panel comes last and lies on top.
  if (m_shade) m_shade->Render();
  if (m_arrow) m_arrow->Render();
  return CAnimatedWindow::Render();
}

}  // namespace Interface
