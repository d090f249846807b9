/*
 * Runs the screen that waits for a click before the first story scene. Load builds the title and
 * glint, collects pointers into the form's children, and ends with ReInitChangeFov, which shifts
 * them by the view offset. From then on Update advances two independent clocks, one for the
 * label's scale and one for the title's replays, while Render draws title and glint after the
 * form. The title, glint and label may each be null, so the methods test them before use.
 */
#include "windows/AfterLoadProgress.h"

#include <cmath>
#include <new>

#include "core/InputMouseWinPC.h"
#include "core/Random.h"
#include "effects/MaxAnim.h"
#include "gui/GUIBackground.h"
#include "gui/GUILabel.h"
#include "interface/ViewOffsets.h"
#include "render/BaseRenderSystem.h"
#include "scene/StaticObject3D.h"
#include "play/Game.h"
#include "scenes/SceneManager.h"

namespace Interface {

namespace {

const wchar_t kModelFile[] = L"Start_screen.ZELM";
const uint32_t kModelFlags = zelgame::MODEL_LOAD_PLACED_TEXTURED;
const float kTwoPi = 2.0f * 3.1415927f;
// Saved Z positions within this distance of 0 stay where they are.
const float kEdgeDistance = 50.0f;

}  // namespace

CAfterLoadProgress* CAfterLoadProgress::s_instance = nullptr;

CAfterLoadProgress* CAfterLoadProgress::GetInstance(zelgame::CGUIBaseObject*) {
  // When allocation fails s_instance stays null, so a later call tries again. After
  // DestroyInstance the next call builds a fresh object that needs its own Load.
  if (!s_instance) s_instance = new (std::nothrow) CAfterLoadProgress();
  return s_instance;
}

CAfterLoadProgress* CAfterLoadProgress::Instance() { return s_instance; }

void CAfterLoadProgress::DestroyInstance() {
  delete s_instance;
  s_instance = nullptr;
}

CAfterLoadProgress::CAfterLoadProgress() : CWSBase(nullptr) {
  m_layer = 1;
  m_states.insert(kGameStateStartScreen);
}

CAfterLoadProgress::~CAfterLoadProgress() {
  m_title.reset();
  m_glint.reset();
  m_edgeModels.clear();
}

// With Rand between 0 and 32767 the result lies between 3 and 5 seconds; 16384, for instance,
// gives about 4.
float CAfterLoadProgress::DrawReplayDelay() { return 3.0f + 2.0f * (float(zel::Rand()) / 32767.0f); }

HRESULT CAfterLoadProgress::Load(const wchar_t* file, uint32_t flags) {
  const HRESULT result = CWSBase::Load(file, flags);
  m_replayTimer = 0.0f;
  m_replayDelay = DrawReplayDelay();

  m_title.reset(new (std::nothrow) CMaxAnim());
  // Without its animation the title is dropped altogether, but a failed model load below keeps the
  // object, which still saves its position and plays.
  if (m_title && !m_title->LoadAnimation(L"Start_screen", L"A_Alfa")) m_title.reset();
  if (m_title) {
    std::unique_ptr<zelgame::CStaticObject3D> model(new (std::nothrow) zelgame::CStaticObject3D());
    if (model && model->LoadModel(kModelFile, L"A_Alfa", kModelFlags)) {
      m_title->SetModel(model.get());
      m_title->SetAlwaysVisible(true);
      m_title->SetSpeed(1.2f);
    }
    // Its place in the form is where ReInitChangeFov starts from.
    m_title->SavePos();
  }

  m_glint.reset(new (std::nothrow) zelgame::CStaticObject3D());
  if (m_glint && !m_glint->LoadModel(kModelFile, L"BlickOverlay", kModelFlags)) m_glint.reset();

  if (m_title) m_title->Play();

  // A repeated Load must forget the earlier pointers before collecting again. A failed cast to
  // CStaticObject3D stores null here, which ReInitChangeFov skips.
  m_edgeModels.clear();
  for (const wchar_t* name : {L"Logo", L"Shkala_fon", L"Shkala"}) {
    if (auto* background = dynamic_cast<zelgame::CGUIBackground*>(GetChild(name)))
      m_edgeModels.push_back(dynamic_cast<zelgame::CStaticObject3D*>(background->GetModel(zelgame::TT_DEFAULT)));
  }

  m_label = dynamic_cast<zelgame::CGUILabel*>(GetChild(L"LblText"));
  m_labelTime = 0.0f;
  m_labelGrowing = true;
  if (m_label) {
    // Scale zero keeps the label from showing before UpdateLabel has taken its first step.
    m_label->SetScaleX(0.0f);
    m_label->SetScaleZ(0.0f);
  }

  ReInitChangeFov();
  return result;
}

// Each part returns to its saved X and Z before the offset is added, so repeated calls do not pile
// up offsets. With an offset of 30, an edge model saved at Z 200 lands at 230 and one at -200 at
// -230, while one at 40 is not touched.
int CAfterLoadProgress::ReInitChangeFov() {
  for (zelgame::CStaticObject3D* model : m_edgeModels) {
    if (!model) continue;
    const float savedZ = model->GetSavePosZ();
    if (std::fabs(savedZ) <= kEdgeDistance) continue;
    model->LoadPosX();
    model->LoadPosZ();
    model->AddPositionZ3D(savedZ > 0.0f ? gViewOffsetY : -gViewOffsetY);
  }
  if (m_label) {
    m_label->LoadPosX();
    m_label->LoadPosZ();
    m_label->AddPositionZ3D(-gViewOffsetY);
  }
  for (zelgame::CBaseGeometryObject* part :
       {static_cast<zelgame::CBaseGeometryObject*>(m_title.get()), static_cast<zelgame::CBaseGeometryObject*>(m_glint.get())}) {
    if (!part) continue;
    part->LoadPosX();
    part->LoadPosZ();
    part->AddPositionZ3D(gViewOffsetY);
  }
  return 1;
}

HRESULT CAfterLoadProgress::Render() {
  const HRESULT result = CWSBase::Render();
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  // Leaving before the depth state is set keeps SetGlobalZEnable and PopGlobalZEnable paired.
  if (!render) return result;
  render->SetGlobalZEnable(1, true);
  if (m_title) m_title->Render();
  if (m_glint) m_glint->RenderAsOverlayZ(0.7f);
  render->PopGlobalZEnable();
  return result;
}

void CAfterLoadProgress::UpdateLabel(float frameTime) {
  if (!m_label) return;
  float scale = 1.0f;
  if (m_labelGrowing) {
    m_labelTime += 3.0f * frameTime;
    if (m_labelTime < 1.0f) {
      scale = m_labelTime;
    } else {
      m_labelGrowing = false;
      // The pulse starts from 1.0, where the sine is zero, so the scale carries on from 1 without
      // a jump.
      m_labelTime = 1.0f;
    }
  } else {
    m_labelTime += frameTime;
    // Two units are two whole periods of the sine, so going from 2.1 to 0.1 does not disturb the
    // pulse.
    if (m_labelTime > 2.0f) m_labelTime -= 2.0f;
    scale = 1.0f + 0.1f * std::sin(kTwoPi * m_labelTime);
  }
  m_label->SetScaleX(scale);
  m_label->SetScaleZ(scale);
}

HRESULT CAfterLoadProgress::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  if (m_title) m_title->Update(frameTime, cursor);
  UpdateLabel(frameTime);
  zelcore::CBaseInputMouse* mouse = zelcore::CGlobalMouseGetInstance();
  if (mouse && mouse->IsButton(0, 1)) {
    if (CSceneManager* scenes = CSceneManager::GetInstance()) scenes->StartScene(kFirstScene);
  }
  m_replayTimer += frameTime;
  if (m_replayTimer > m_replayDelay) {
    if (m_title) m_title->Play();
    // The time beyond the delay is dropped, and each replay draws a new delay.
    m_replayTimer = 0.0f;
    m_replayDelay = DrawReplayDelay();
  }
  return CWSBase::Update(frameTime, cursor);
}

}  // namespace Interface
