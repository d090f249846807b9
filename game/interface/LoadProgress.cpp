/*
 * Builds the loading picture from its XML description, keeps the bar scaled to the load still to
 * come, and turns the final load time into a device performance level. LoadObjects fills m_models
 * and places the entries through Reposition. UpdateBar and RenderObjects then walk the same list
 * and skip entries without a loaded model.
 */
#include "interface/LoadProgress.h"

#include <cmath>
#include <string>

#include "core/DevicePerformance.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "scene/StaticObject3D.h"

namespace {

using zelxml::TiXmlAttribute;
using zelxml::TiXmlElement;

const wchar_t* const kFile = L"Data/Interface/LoadProgress.xml";

}  // namespace

bool CLoadProgress::LoadObjects() {
  zelxml::TiXmlDocument document;
  if (!document.LoadFile(kFile)) return false;
  if (const TiXmlElement* models = document.FirstChildElementUpper("Models")) {
    const TiXmlAttribute* zelm = models->FindAttributeUpper("ZELM");
    const std::wstring file = zelm ? zelm->ValueUnicode() : L"";
    for (const TiXmlElement* child = models->FirstChildElementUpper("Model"); child;
         child = child->NextSiblingElementUpper("Model")) {
      SModel model;
      if (const TiXmlAttribute* name = child->FindAttributeUpper("Name")) {
        model.object = new zelgame::CStaticObject3D();
        if (model.object->LoadModel(file.c_str(), name->ValueUnicode(), zelgame::MODEL_LOAD_PLACED_TEXTURED)) {
          model.loaded = 1;
        } else {
          // The failed entry stays in the list with a null object, so later entries keep their
          // index and Reposition still exempts the first one described.
          delete model.object;
          model.object = nullptr;
        }
      }
      if (const TiXmlAttribute* a = child->FindAttributeUpper("Alpha")) model.bar = a->IntValue() != 0;
      if (const TiXmlAttribute* a = child->FindAttributeUpper("Render2D")) model.render2D = a->IntValue() != 0;
      if (const TiXmlAttribute* a = child->FindAttributeUpper("XMove")) model.xMove = a->FloatValue();
      if (const TiXmlAttribute* a = child->FindAttributeUpper("ZMove")) model.zMove = a->FloatValue();
      m_models.push_back(model);
    }
  }
  Reposition();
  return true;
}

void CLoadProgress::UpdateBar() {
  float share = 0.0f;
  // A start close to 100 would make the divisor vanish; the share then stays 0.
  if (m_start < 99.99f) {
    // With a start of 20 and progress at 60, 40 of 80 points are done and the share is 0.5.
    // Progress below the start would give more than 1, hence the clamp.
    share = 1.0f - (m_progress - m_start) / (100.0f - m_start);
    share = share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
  }
  for (SModel& model : m_models)
    if (model.loaded && model.bar && model.object) model.object->SetScaleX(share);
}

void CLoadProgress::RenderObjects() {
  for (SModel& model : m_models) {
    if (!model.loaded || !model.object) continue;
    if (model.render2D) model.object->SetRender2D(1);
    if (model.bar) model.object->RenderTruncateTexture();
    else model.object->Render();
  }
}

int32_t CLoadProgress::PerformanceLevelForLoadTime(float seconds) {
  // Bounds are exclusive and tested from the slowest down: 11.5 s gives 2, exactly 10.5 s gives 4.
  if (seconds > 12.0f) return 1;
  if (seconds > 11.0f) return 2;
  if (seconds > 10.5f) return 3;
  return 4;
}

void CLoadProgress::Finish() {
  CLoadProgressWinPC::Finish();
  const int32_t level = PerformanceLevelForLoadTime(m_totalTime);
  zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
  performance->SetPerformance(3, level);
  performance->SetPerformance(1, level);
}

bool CLoadProgress::Reposition() {
  // The loop begins at 1, so the first model keeps its place.
  for (size_t i = 1; i < m_models.size(); ++i) {
    zelgame::CStaticObject3D* object = m_models[i].object;
    if (!object) continue;
    const float sx = object->GetSavePosX(), sz = object->GetSavePosZ();
    // The sign of the saved position turns the move away from the centre: saved x -300, XMove 1
    // and a view offset of 100 shift the model by -100.
    const float mx = m_models[i].xMove * (sx > 0.0f ? 1.0f : -1.0f);
    const float mz = m_models[i].zMove * (sz > 0.0f ? 1.0f : -1.0f);
    if (std::fabs(sx) > 50.0f) {
      // Going back to the saved position first keeps repeated calls from adding up their offsets.
      object->LoadPosX();
      object->AddPositionX3D(m_host.GetViewOffsetX() * mx);
    }
    if (std::fabs(sz) > 50.0f) {
      object->LoadPosZ();
      object->AddPositionZ3D(m_host.GetViewOffsetY() * mz);
    }
  }
  return true;
}
