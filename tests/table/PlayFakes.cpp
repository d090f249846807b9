/*
 * Replaces the table's loaders with ones that build recording objects from what a test has
 * registered. The loaders are static functions without an object of their own, so they reach the
 * registered files, layouts and counters through gFakes, which the constructor sets and the
 * destructor clears. That pointer holds one CPlayFakes, so only one may be alive at a time.
 * Objects are made with new and no pointer to them is kept here, so whoever asked for one owns it.
 */
#include "PlayFakes.h"

#include <algorithm>
#include <cstdio>

#include "table/ModelCache.h"

namespace play_test {

namespace {
CPlayFakes* gFakes = nullptr;

std::string Num(float v) {
  char text[32];
  // Three significant digits and no trailing zeros: 0.5 gives "0.5", 10 gives "10" and a third
  // gives "0.333". Expected call strings in the tests must be written this way.
  std::snprintf(text, sizeof(text), "%.3g", v);
  return text;
}
}  // namespace

// Moves the box to the place's position, then applies the world scale and translation. With x from
// -30 to 30 at position 200, scale 2 and translation 10, the place spans 350 to 470. Height,
// direction and m_scaleZ play no part.
bool CFakePlace::PickOrthoPointY(const zelmath::Vec3<float>& p) {
  const zelmath::Vec3<float>& c = m_place.position;
  const float sx = m_world(0, 0), sz = m_world(2, 2);
  const float x0 = (c.x + m_place.box.min.x) * sx + m_world(3, 0);
  const float x1 = (c.x + m_place.box.max.x) * sx + m_world(3, 0);
  const float z0 = (c.z + m_place.box.min.z) * sz + m_world(3, 2);
  const float z1 = (c.z + m_place.box.max.z) * sz + m_world(3, 2);
  // A negative scale swaps the two edges, hence min and max; points exactly on an edge count as
  // hits.
  return p.x >= std::min(x0, x1) && p.x <= std::max(x0, x1) && p.z >= std::min(z0, z1) &&
         p.z <= std::max(z0, z1);
}

void CFakeModel::SetPosition3D(const zelmath::Vec3<float>& p) {
  m_position = p;
  Record("SetPosition3D " + Num(p.x) + " " + Num(p.y) + " " + Num(p.z));
}
void CFakeModel::SetDirection3D(const zelmath::Vec3<float>& d) {
  m_direction = d;
  Record("SetDirection3D " + Num(d.x) + " " + Num(d.y) + " " + Num(d.z));
}
void CFakeModel::SetScaleX(float s) { Record("SetScaleX " + Num(s)); }
void CFakeModel::SetScaleZ(float s) { Record("SetScaleZ " + Num(s)); }
void CFakeModel::SetAlpha(float a) {
  m_alpha = a;
  Record("SetAlpha " + Num(a));
}
void CFakeModel::SetRender2D(int r) {
  render2D = r;
  Record("SetRender2D " + std::to_string(r));
}
void CFakeModel::RenderColor(float alpha, const zelcore::SRGBColor& c) {
  Record("RenderColor " + Num(alpha) + " " + Num(c.r) + " " + Num(c.g) + " " + Num(c.b) + " " + Num(c.a));
}
void CFakeModel::RenderAsOverlay(float s) { Record("RenderAsOverlay " + Num(s)); }
void CFakeModel::RenderShadow(float x, float y, float s, const zelcore::SRGBColor& c) {
  Record("RenderShadow " + Num(x) + " " + Num(y) + " " + Num(s) + " " + Num(c.r));
}

void CFakeEffect::Start(int type, float time) { calls.push_back("Start " + std::to_string(type) + " " + Num(time)); }
void CFakeEffect::Stop(int type) { calls.push_back("Stop " + std::to_string(type)); }
void CFakeEffect::Update(float dt) { calls.push_back("Update " + Num(dt)); }

int CRecordingSounds::Count(const std::wstring& name) const {
  return static_cast<int>(std::count(played.begin(), played.end(), name));
}

// m_saved copies the services before the body overwrites them through the reference.
CPlayFakes::CPlayFakes() : m_saved(TableServices()) {
  gFakes = this;
  STableServices& services = TableServices();
  services.loadModel = LoadModel;
  services.loadPlace = LoadPlace;
  services.loadEffect = LoadEffect;
  services.listModels = ListModels;
  services.levelRecord = nullptr;
  services.resetScales = ResetScales;
  SetTableSoundSink(&sounds);
}

CPlayFakes::~CPlayFakes() {
  // The sink points at the sounds member, which is destroyed right after this body, so it must be
  // taken out first.
  SetTableSoundSink(nullptr);
  TableServices() = m_saved;
  gFakes = nullptr;
}

// The base constructor has already saved the services and installed the fakes; this puts the saved
// loaders back over them. Sounds, scale resets and, by default, effects stay fake.
CEngineModels::CEngineModels(EEffects effects) {
  STableServices& services = TableServices();
  services.listModels = Saved().listModels;
  services.loadModel = Saved().loadModel;
  services.loadPlace = Saved().loadPlace;
  if (effects == kEngineEffects) services.loadEffect = Saved().loadEffect;
}

// Loads through whatever services are installed at the time, so a CEngineModels must be alive when
// this is called.
CModelCache* CEngineModels::SeaCards() {
  CModelCache* cache = CModelCache::GetInstance();
  cache->PreloadCardResources();
  cache->LoadCardBack(L"Sea");
  return cache;
}

void CPlayFakes::AddModelFile(const std::wstring& file) { m_modelFiles.insert(file); }

void CPlayFakes::AddLayout(const std::wstring& file, const std::vector<SPlaceLayout>& places) {
  // Registering a file again replaces its earlier layout.
  m_layouts[file] = places;
}

ITableModel* CPlayFakes::LoadModel(const std::wstring& file, const std::wstring& name, unsigned) {
  // Counted before the file is looked up, so failed attempts are included.
  ++gFakes->modelLoads;
  return gFakes->m_modelFiles.count(file) ? new CFakeModel(name) : nullptr;
}

// Null for a file without a layout, a name marked as failing in any file, or a name the layout
// does not hold. The place copies its layout entry, so moving it leaves the registered one as it
// was.
ITablePlace* CPlayFakes::LoadPlace(const std::wstring& file, const std::wstring& name, unsigned) {
  const auto layout = gFakes->m_layouts.find(file);
  if (layout == gFakes->m_layouts.end() || gFakes->m_failingPlaces.count(name)) return nullptr;
  for (const SPlaceLayout& place : layout->second) {
    if (place.name == name) return new CFakePlace(place);
  }
  return nullptr;
}

ITableEffect* CPlayFakes::LoadEffect(const std::wstring&, unsigned) {
  ++gFakes->effectLoads;
  return gFakes->effectsLoad ? new CFakeEffect() : nullptr;
}

// Keeps the layout's order and includes names marked as failing, so a test can have a place that
// is listed but does not load. An unknown file gives an empty list.
std::vector<std::wstring> CPlayFakes::ListModels(const std::wstring& file) {
  std::vector<std::wstring> names;
  const auto layout = gFakes->m_layouts.find(file);
  if (layout != gFakes->m_layouts.end()) {
    for (const SPlaceLayout& place : layout->second) names.push_back(place.name);
  }
  return names;
}

void CPlayFakes::ResetScales(int fullScale) { gFakes->resetScales.push_back(fullScale); }

}  // namespace play_test
