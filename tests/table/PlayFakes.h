// Stand-ins for the scene objects, effects and sounds the table uses: places and models that
// record what is done to them, layouts registered by file name, and a sound sink that records
// the names played and stopped. Installing them (CPlayFakes) replaces the table's services for
// the lifetime of the object.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "table/TableObjects.h"
#include "table/TableServices.h"
#include "table/TableSound.h"

class CModelCache;

namespace play_test {

struct SPlaceLayout {
  std::wstring name;
  zelmath::Vec3<float> position;
  zelmath::Vec3<float> direction{0.0f, 0.0f, 1.0f};
  zelmath::AABBox3<float> box{-30.0f, 0.0f, -45.0f, 30.0f, 0.0f, 45.0f};
};

// Picks through its world matrix (its x and z scale and translation), as the engine's
// triangle objects do.
class CFakePlace : public ITablePlace {
 public:
  explicit CFakePlace(const SPlaceLayout& layout) : m_place(layout), m_loadedZ(layout.position.z) {}
  std::wstring GetNameModel() const override { return m_place.name; }
  zelmath::Vec3<float> GetPosition3D() const override { return m_place.position; }
  void SetPosition3D(const zelmath::Vec3<float>& p) override { m_place.position = p; }
  zelmath::Vec3<float> GetDirection3D() const override { return m_place.direction; }
  void SetDirection3D(const zelmath::Vec3<float>& d) override { m_place.direction = d; }
  void SetScaleZ(float scale) override { m_scaleZ = scale; }
  bool PickOrthoPointY(const zelmath::Vec3<float>& p) override;
  zelmath::AABBox3<float> GetBox() const override { return m_place.box; }
  void LoadPosZ() override { m_place.position.z = m_loadedZ; }
  void AddPositionZ3D(float z) override { m_place.position.z += z; }
  void SetWorldMatrix3D(const zelmath::Mat4<float>& m) override { m_world = m; }
  void Render() override { ++renders; }
  float ScaleZ() const { return m_scaleZ; }
  const zelmath::Mat4<float>& World() const { return m_world; }
  int renders = 0;

 private:
  SPlaceLayout m_place;
  float m_loadedZ;
  float m_scaleZ = 1.0f;
  zelmath::Mat4<float> m_world;
};

// Records every call as a short line ("Render", "SetAlpha 0.5", ...).
class CFakeModel : public ITableModel {
 public:
  explicit CFakeModel(std::wstring name = L"") : m_name(std::move(name)) {}
  zelmath::Vec3<float> GetPosition3D() const override { return m_position; }
  void SetPosition3D(const zelmath::Vec3<float>& p) override;
  zelmath::Vec3<float> GetDirection3D() const override { return m_direction; }
  void SetDirection3D(const zelmath::Vec3<float>& d) override;
  void SetScaleX(float s) override;
  void SetScaleZ(float s) override;
  float GetAlpha() const override { return m_alpha; }
  void SetAlpha(float a) override;
  void SetRender2D(int r) override;
  void SetWorldMatrix3D(const zelmath::Mat4<float>&) override { Record("SetWorldMatrix3D"); }
  void Render() override { Record("Render"); }
  void RenderColor(float alpha, const zelcore::SRGBColor& c) override;
  void RenderAsOverlay(float s) override;
  void RenderShadow(float x, float y, float s, const zelcore::SRGBColor& c) override;

  const std::wstring& Name() const { return m_name; }
  std::vector<std::string> calls;
  int render2D = -1;

 private:
  void Record(const std::string& call) { calls.push_back(call); }
  std::wstring m_name;
  zelmath::Vec3<float> m_position;
  zelmath::Vec3<float> m_direction{0.0f, 0.0f, 1.0f};
  float m_alpha = 1.0f;
};

class CFakeEffect : public ITableEffect {
 public:
  void Start(int type, float time) override;
  void Stop(int type) override;
  void Update(float dt) override;
  void SetPosition3D(const zelmath::Vec3<float>& p) override { position = p; }
  void SetWorldMatrix3D(const zelmath::Mat4<float>&) override { calls.push_back("SetWorldMatrix3D"); }
  void Render() override { calls.push_back("Render"); }
  bool IsEffectWorkEnd() const override { return ended; }
  bool CanEnd() const override { return canEnd; }
  std::vector<std::string> calls;
  zelmath::Vec3<float> position;
  bool ended = true;
  bool canEnd = true;
};

class CRecordingSounds : public ITableSoundSink {
 public:
  void Play(const std::wstring& name) override {
    played.push_back(name);
    playing.insert(name);
  }
  void Stop(const std::wstring& name) override {
    stopped.push_back(name);
    playing.erase(name);
  }
  bool IsPlaying(const std::wstring& name) override { return playing.count(name) > 0; }
  int Count(const std::wstring& name) const;

  std::vector<std::wstring> played;
  std::vector<std::wstring> stopped;
  std::set<std::wstring> playing;
};

// Installs fake loaders: models load for the (file, name) pairs registered (every name of a
// file registered with AddModelFile), places for the layouts registered, effects never unless
// effectsLoad. Also installs a recording sound sink.
class CPlayFakes {
 public:
  CPlayFakes();
  ~CPlayFakes();

  void AddModelFile(const std::wstring& file);
  void AddLayout(const std::wstring& file, const std::vector<SPlaceLayout>& places);
  // Names whose place load fails (listed by the layout, but not loaded).
  void FailPlace(const std::wstring& name) { m_failingPlaces.insert(name); }

  CRecordingSounds sounds;
  bool effectsLoad = false;
  int modelLoads = 0;
  int effectLoads = 0;
  std::vector<int> resetScales;

 protected:
  // The services as they were before the fakes went in.
  const STableServices& Saved() const { return m_saved; }

 private:
  static ITableModel* LoadModel(const std::wstring& file, const std::wstring& name, unsigned);
  static ITablePlace* LoadPlace(const std::wstring& file, const std::wstring& name, unsigned);
  static ITableEffect* LoadEffect(const std::wstring& folder, unsigned);
  static std::vector<std::wstring> ListModels(const std::wstring& file);
  static void ResetScales(int fullScale);

  STableServices m_saved;
  std::set<std::wstring> m_modelFiles;
  std::map<std::wstring, std::vector<SPlaceLayout>> m_layouts;
  std::set<std::wstring> m_failingPlaces;
};

// The fakes for the sounds, the panel and the level records, with the engine's own model, place
// and layout loaders (and its effect loader when asked) for tests on the starter pack's files.
class CEngineModels : public CPlayFakes {
 public:
  enum EEffects { kFakeEffects, kEngineEffects };
  explicit CEngineModels(EEffects effects = kFakeEffects);
  // The card model cache with the card models loaded and the first island's back.
  static CModelCache* SeaCards();
};

// Advances `update(dt)` for `seconds` in frames of 1/60 s.
template <class F>
void RunFor(float seconds, F update, float dt = 1.0f / 60.0f) {
  const int frames = static_cast<int>(seconds / dt + 0.5f);
  for (int i = 0; i < frames; ++i) update(dt);
}

}  // namespace play_test
