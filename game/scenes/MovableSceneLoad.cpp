// The scene's three files: the scene file with its models and click areas, the "_anim" objects
// file with its effect objects and animation groups, the "_sound" file with the ambient loops.
#include <algorithm>
#include <cwctype>

#include "core/DebugLog.h"
#include "core/DevicePerformance.h"
#include "core/Random.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"
#include "particles/ParticleEffect.h"
#include "render/BaseRenderSystem.h"
#include "scene/BaseGeometryObject.h"
#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"
#include "scenes/MovableScene.h"
#include "scenes/SceneXml.h"
#include "render/TextureInfo.h"

namespace {

const wchar_t kSource[] = L"..\\Source\\Scene\\MovableScene";

// 3 stands for a missing or unknown word, and LoadObjects then leaves the object's own priority
// alone. The spelling "Hight" is the one compared with the file's text.
int PriorityOf(const wchar_t* word) {
  if (!word) return 3;
  const std::wstring w = word;
  if (w == L"VeryLowNotVisible") return 0;
  if (w == L"VeryLow") return 1;
  if (w == L"Low") return 2;
  if (w == L"Hight") return 4;
  return 3;
}

// A missing or unknown word gives 0, the value that passes the level test in LoadObjects most
// easily.
int PerformanceOf(const wchar_t* word) {
  if (!word) return 0;
  const std::wstring w = word;
  if (w == L"VeryLow") return 1;
  if (w == L"Low") return 2;
  if (w == L"Normal") return 4;
  if (w == L"Hight") return 5;
  return 0;
}

}  // namespace

// Fills the scene in a fixed order: names from the scene file, effect objects over some of them,
// static models for the rest, then buffers, limits, matrices and sounds. It returns true on each
// path, so the result does not tell whether anything was loaded.
bool CMovableScene::LoadScene(const std::wstring& path, uint32_t flags) {
  m_view.dragging = false;
  TakeViewSize();
  zelxml::TiXmlDocument document;
  if (!document.LoadFile(path)) {
    // The scene stays empty but exists, and can be entered.
    ZEL_LOG_ERROR("", kSource, L"Load scene file %ls", path.c_str());
    return true;
  }
  if (const zelxml::TiXmlElement* level = document.FirstChildElementUpper("Level")) {
    const std::wstring fileRender = scenexml::Text(level, "FileRender");
    const std::wstring fileTriangle = scenexml::Text(level, "FileTriangle");
    if (const zelxml::TiXmlElement* list = level->FirstChildElementUpper("RenderObject")) {
      int32_t index = 0;
      for (const zelxml::TiXmlElement* object = list->FirstChildElementUpper("Object"); object;
           object = object->NextSiblingElementUpper("Object")) {
        // An element with both attributes counts as a click area, not as a model.
        if (const wchar_t* triangle = scenexml::Attr(object, "TriangleModel")) {
          auto* area = new zelgame::CTriangleObject3D();
          // The first click area of a name is kept; a later duplicate or a failed load is deleted
          // here, before the map owns it.
          if (area->LoadModel(fileTriangle.c_str(), triangle, zelgame::MODEL_LOAD_PLACED) != 1 || m_pickAreas.count(triangle)) {
            delete area;
            continue;
          }
          m_pickAreas[triangle] = area;
        } else if (const wchar_t* name = scenexml::Attr(object, "NameModel")) {
          // An empty slot reserves the name, because LoadObjects accepts just the names it finds
          // here. The map sorts by name, so the file's order, which is the draw order, is kept by
          // the index in the render list.
          m_objects.emplace(name, nullptr);
          m_renderList[index++] = SRenderEntry{name, false};
        }
      }
      // Must run before the static models are made: it fills slots with effect objects and erases
      // those whose models such an object draws itself.
      LoadObjects(DerivedPath(path, L"_anim"), fileRender);
      for (auto& entry : m_objects) {
        // What is still empty becomes a static model, including effect objects that LoadObjects
        // skipped for the performance level or failed to create. If that fails too, the slot stays
        // null and is not drawn.
        if (entry.second) continue;
        auto* model = new zelgame::CStaticObject3D();
        // Placed only: the buffers come with the scene's own Load below.
        if (model->LoadModel(fileRender.c_str(), entry.first.c_str(), zelgame::MODEL_LOAD_PLACEMENT) != 1) {
          delete model;
          continue;
        }
        entry.second = model;
        const zelmath::AABBox3<float> box = model->GetAABBox(2);
        // The limits grow to cover the static models' boxes; objects made by LoadObjects do not
        // widen them.
        m_view.lowerLimits.m30 = std::min(m_view.lowerLimits.m30, box.min.x);
        m_view.lowerLimits.m32 = std::min(m_view.lowerLimits.m32, box.min.z);
        m_view.upperLimits.m30 = std::max(m_view.upperLimits.m30, box.max.x);
        m_view.upperLimits.m32 = std::max(m_view.upperLimits.m32, box.max.z);
      }
    }
  }
  for (auto& entry : m_objects) {
    if (entry.second) entry.second->Load(flags);
  }
  // Needs all the boxes and the view size taken above. It subtracts half the view each time it
  // runs, so it belongs here once per load.
  NarrowScrollLimits();
  for (auto& entry : m_objects) {
    if (!entry.second) continue;
    if (auto* geometry = dynamic_cast<zelgame::CBaseGeometryObject*>(entry.second)) geometry->SetWorldMatrix3D(m_view.world);
    // One tiny step, after the matrix is set, lets each object update once before the scene is
    // first drawn.
    entry.second->Update(0.001f, nullptr);
  }
  LoadAmbientSounds(DerivedPath(path, L"_sound"));
  return true;
}

// Reads the file twice. The first pass builds the animation groups with entries that know just
// their names; the second makes the objects and ties them to those entries, so groups may stand
// anywhere in the file. A missing file or root element is not an error.
bool CMovableScene::LoadObjects(const std::wstring& path, const std::wstring& modelFile) {
  zelxml::TiXmlDocument document;
  // A scene without effects has no objects file.
  if (!document.LoadFile(path)) return true;
  zelxml::TiXmlElement* root = document.FirstChildElementUpper("Objects");
  if (!root) return true;

  for (const zelxml::TiXmlElement* object = root->FirstChildElementUpper("Object"); object;
       object = object->NextSiblingElementUpper("Object")) {
    const wchar_t* type = scenexml::Attr(object, "Type");
    if (!type || std::wstring(type) != L"AnimationGroups") continue;
    for (const zelxml::TiXmlElement* g = object->FirstChildElementUpper("Group"); g;
         g = g->NextSiblingElementUpper("Group")) {
      SAnimationGroup group;
      group.name = scenexml::Text(g, "Name");
      group.period = scenexml::Float(g, "Time", 0.0f);
      // Starts full, so the group fires on its first update instead of after a whole period.
      group.elapsed = group.period;
      for (const zelxml::TiXmlElement* a = g->FirstChildElementUpper("Animation"); a;
           a = a->NextSiblingElementUpper("Animation")) {
        SAnimationEntry entry;
        entry.name = scenexml::Text(a, "Name");
        entry.time1 = scenexml::Float(a, "Time1", 0.0f);
        entry.time2 = scenexml::Float(a, "Time2", 0.0f);
        entry.delay = entry.time1 + (entry.time2 - entry.time1) * (static_cast<float>(zel::Rand()) / 32767.0f);
        // Starting at time1 shortens the first wait to the random part: with time1 2 and a delay
        // of 3.5 it lasts 1.5 s, and later waits count from zero.
        entry.elapsed = entry.time1;
        group.entries.push_back(entry);
      }
      m_groups.push_back(group);
    }
  }

  zelcore::CDevicePerformance* performance = zelcore::CGlobalDevicePerformanceGetInstance();
  const int savedLevel = performance ? static_cast<int>(performance->GetPerformance(3)) : 0;
  for (zelxml::TiXmlElement* object = root->FirstChildElementUpper("Object"); object;
       object = object->NextSiblingElementUpper("Object")) {
    const wchar_t* typeText = scenexml::Attr(object, "Type");
    const wchar_t* nameText = scenexml::Attr(object, "NameObj");
    if (!typeText || !nameText || std::wstring(typeText) == L"AnimationGroups") continue;
    const std::wstring type = typeText, name = nameText;
    const uint32_t mipFlags = scenexml::Bool(object, "GenMipMap") ? uint32_t(zelcore::TEXTURE_LOAD_MIPMAPS) : 0u;
    const int priority = PriorityOf(scenexml::Attr(object, "Priority"));
    const int performInit = PerformanceOf(scenexml::Attr(object, "PerfomInit"));
    auto slot = m_objects.find(name);
    // The name must come from the scene file; an object known just to this file has no place in
    // the draw order.
    if (slot == m_objects.end()) {
      ZEL_LOG_ERROR("", kSource, L"No find object %ls.", name.c_str());
      continue;
    }
    // An object is made only if its level lies below the current one: "Low" (2) needs a level of 3
    // or more. At level 0, also used without a performance object, all are skipped.
    if (performInit >= savedLevel) continue;
    zelxml::TiXmlElement* properties = object->FirstChildElementUpper("Properties");
    if (properties && type == L"PARTICLE_EFFECT") {
      // The slot is already filled when the file names an object twice; the later element replaces
      // the earlier.
      delete slot->second;
      slot->second = LoadSceneEffect(properties, name, modelFile);
    } else if (properties) {
      delete slot->second;
      slot->second = nullptr;
      zelgame::CBaseObject* made = CreateObject(type);
      // Objects that are not geometry cannot take the scene's world matrix, so they are dropped
      // and the slot stays empty.
      if (made && !dynamic_cast<zelgame::CBaseGeometryObject*>(made)) {
        delete made;
        made = nullptr;
      }
      if (made) {
        if (made->Load(properties, modelFile.c_str(), mipFlags) < 0) {
          ZEL_LOG_ERROR("", kSource, L"Load object %ls name = %ls", type.c_str(), name.c_str());
          delete made;
        } else {
          slot->second = made;
          zel_string names[50];
          // The count is held within 0 to 50, the size of the array, before it is used as a loop
          // bound.
          const int count = std::min(std::max(made->GetModelsNames(names, 50), 0), 50);
          for (int i = 0; i < count; ++i) {
            const std::wstring drawn = names[i].str;
            // The new object draws these models itself. Their slots are removed so that LoadScene
            // does not load them again as static models; their render entries remain and find
            // nothing. The object's own name must stay, as it is the slot just filled.
            if (drawn == name) continue;
            auto other = m_objects.find(drawn);
            if (other == m_objects.end()) continue;
            delete other->second;
            m_objects.erase(other);
          }
          slot = m_objects.find(name);
        }
      }
    }
    zelgame::CBaseObject* stored = slot->second;
    for (SAnimationGroup& group : m_groups) {
      for (SAnimationEntry& entry : group.entries) {
        // Several entries, even in different groups, may share one object. Without an object the
        // entry keeps a null pointer, and UpdateEntry skips it.
        if (entry.name != name) continue;
        entry.type = type;
        entry.object = stored;
        if (!stored) continue;
        if (type == L"PARTICLE_EFFECT" && entry.time1 > 0.0f) {
          // It waits for its group.
          if (auto* effect = dynamic_cast<ParticleEngine::CParticleEffect*>(stored)) effect->Stop(0);
        }
        if (type == L"MAX_ANIM") {
          // A time1 above zero leaves the animation stopped until its group fires; otherwise it
          // loops from the start.
          if (entry.time1 > 0.0f)
            WaitEffect(stored, type);
          else
            LoopEffect(stored, type);
        }
      }
    }
    if (stored) {
      // Skipping 3 also preserves the high priority that LoadSceneEffect may have given.
      if (priority != 3) stored->SetPriority(static_cast<zelgame::EObjectPriority>(priority));
      stored->SetTypePerformance(3);
    }
  }
  return true;
}

zelgame::CBaseObject* CMovableScene::LoadSceneEffect(zelxml::TiXmlElement* properties, const std::wstring& name,
                                                     const std::wstring& modelFile) {
  auto* effect = new ParticleEngine::CParticleEffect();
  // The presence of the attribute picks the way of loading; its value, read below, says only
  // whether to place the effect at the model. The caller owns the result.
  if (!properties->FindAttributeUpper("fPosT")) {
    // The effect reads its own properties.
    if (effect->Load(properties, modelFile.c_str(), 0) < 0) {
      ZEL_LOG_ERROR("", kSource, L"Load object particle effect name = %ls", name.c_str());
      delete effect;
      return nullptr;
    }
    return effect;
  }
  const int placed = scenexml::Int(properties, "fPosT", 0);
  const int infinity = scenexml::Int(properties, "Infinity", 0);
  const wchar_t* folder = scenexml::Attr(properties, "Path");
  // Without a folder the effect stays, unloaded.
  if (!folder) return effect;
  zelmath::Mat4<float> transform;
  // Stays null unless a matrix is found, so a failed lookup is logged and the effect is still
  // loaded, without a transform.
  zelmath::Mat4<float>* given = nullptr;
  if (placed) {
    zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
    if (render && render->GetMatrixTransform(transform, modelFile.c_str(), name.c_str()))
      given = &transform;
    else
      ZEL_LOG_ERROR("", kSource, L"Load PARTICLE_EFFECT. Load matrix transform. File = %ls ModelName = %ls",
                    modelFile.c_str(), name.c_str());
  }
  effect->LoadEffect(folder, infinity, given, 0x10009);
  effect->SetPriority(zelgame::OBJECT_PRIORITY_HIGHT);
  return effect;
}

// Collects names without playing them; PlayAmbientSounds starts the loops. Names are appended, so
// a second call would list them twice. A scene without this file is silent, not an error.
bool CMovableScene::LoadAmbientSounds(const std::wstring& path) {
  zelxml::TiXmlDocument document;
  if (!document.LoadFile(path)) return true;
  const zelxml::TiXmlElement* root = document.FirstChildElementUpper("AmbientSounds");
  if (!root) return true;
  for (const zelxml::TiXmlElement* sound = root->FirstChildElementUpper("Sound"); sound;
       sound = sound->NextSiblingElementUpper("Sound")) {
    if (const wchar_t* name = scenexml::Attr(sound, "Name")) m_ambientSounds.push_back(name);
  }
  return true;
}
