/*
 * Wraps the engine's static and triangle objects so that the table can use them through
 * ITableModel and ITablePlace. Each adapter holds its engine object by value and passes calls
 * straight on. A loader creates the adapter first, loads into the object inside it, and gives the
 * adapter to the caller only when that load succeeds. TrianglePlaceObject goes the other way, from
 * a place back to its engine object.
 */
#include "table/SceneAdapters.h"

#include "scene/StaticObject3D.h"
#include "scene/TriangleObject3D.h"

namespace {

// Keeps no state besides the engine object, so position, scale and alpha are read from and written
// to that object directly. Object() exposes it for the loader, and the reference lasts only as
// long as the adapter.
class CStaticTableModel : public ITableModel {
 public:
  zelgame::CStaticObject3D& Object() { return m_object; }
  zelmath::Vec3<float> GetPosition3D() const override { return m_object.GetPosition3D(); }
  void SetPosition3D(const zelmath::Vec3<float>& p) override { m_object.SetPosition3D(p); }
  zelmath::Vec3<float> GetDirection3D() const override { return m_object.GetDirection3D(); }
  void SetDirection3D(const zelmath::Vec3<float>& d) override { m_object.SetDirection3D(d); }
  void SetScaleX(float s) override { m_object.SetScaleX(s); }
  void SetScaleZ(float s) override { m_object.SetScaleZ(s); }
  float GetAlpha() const override { return m_object.GetAlpha(); }
  void SetAlpha(float a) override { m_object.SetAlpha(a); }
  void SetRender2D(int r) override { m_object.SetRender2D(r); }
  void SetWorldMatrix3D(const zelmath::Mat4<float>& m) override { m_object.SetWorldMatrix3D(m); }
  zelmath::Mat4<float> GetWorldMatrix3D() const override { return m_object.GetWorldMatrix3D(); }
  void Render() override { m_object.Render(); }
  void RenderColor(float alpha, const zelcore::SRGBColor& c) override { m_object.RenderColor(alpha, c); }
  void RenderAsOverlay(float s) override { m_object.RenderAsOverlay(s); }
  void RenderShadow(float x, float y, float s, const zelcore::SRGBColor& c) override {
    m_object.RenderShadow(x, y, s, c);
  }

 private:
  zelgame::CStaticObject3D m_object;
};

class CTrianglePlace : public ITablePlace {
 public:
  // The name is taken by value and moved into the member, so the place keeps its own copy,
  // independent of the caller's string.
  explicit CTrianglePlace(std::wstring name) : m_name(std::move(name)) {}
  zelgame::CTriangleObject3D& Object() { return m_object; }
  // The model's name as asked of the layout file (the loaded triangle list carries it).
  std::wstring GetNameModel() const override { return m_name; }
  zelmath::Vec3<float> GetPosition3D() const override { return m_object.GetPosition3D(); }
  void SetPosition3D(const zelmath::Vec3<float>& p) override { m_object.SetPosition3D(p); }
  zelmath::Vec3<float> GetDirection3D() const override { return m_object.GetDirection3D(); }
  void SetDirection3D(const zelmath::Vec3<float>& d) override { m_object.SetDirection3D(d); }
  void SetScaleZ(float s) override { m_object.SetScaleZ(s); }
  bool PickOrthoPointY(const zelmath::Vec3<float>& p) override {
    float y = 0.0f;
    // Only a result of exactly 1 counts as a hit. The contract asks just for yes or no, so the
    // local y is dropped.
    return m_object.PickOrthoPointY(p, y, false) == 1;
  }
  // The mesh's own box: the table adds the card's position to it, so a box already placed
  // in the world would count the position twice.
  zelmath::AABBox3<float> GetBox() const override {
    // GetBox is const by contract, so the object is const here too; the cast is what allows the
    // call to GetAABBox on it.
    return const_cast<zelgame::CTriangleObject3D&>(m_object).GetAABBox(0);
  }
  void LoadPosZ() override { m_object.LoadPosZ(); }
  void AddPositionZ3D(float z) override { m_object.AddPositionZ3D(z); }
  void SetWorldMatrix3D(const zelmath::Mat4<float>& m) override { m_object.SetWorldMatrix3D(m); }
  void Render() override { m_object.Render(); }

 private:
  std::wstring m_name;
  zelgame::CTriangleObject3D m_object;
};

}  // namespace

ITableModel* LoadStaticTableModel(const std::wstring& file, const std::wstring& name, unsigned flags) {
  CStaticTableModel* model = new CStaticTableModel();
  // Any result other than 1 is a failure. The adapter is deleted before null is returned, so the
  // caller has nothing to release.
  if (model->Object().LoadModel(file.c_str(), name.c_str(), flags) != 1) {
    delete model;
    return nullptr;
  }
  return model;
}

ITablePlace* LoadTrianglePlace(const std::wstring& file, const std::wstring& name, unsigned flags) {
  CTrianglePlace* place = new CTrianglePlace(name);
  if (place->Object().LoadModel(file.c_str(), name.c_str(), flags) != 1) {
    delete place;
    return nullptr;
  }
  return place;
}

zelgame::CTriangleObject3D* TrianglePlaceObject(ITablePlace* place) {
  // The checked cast gives null both for a null place and for another implementation of
  // ITablePlace, such as one put in by a test. Callers have to test the result.
  CTrianglePlace* triangle = dynamic_cast<CTrianglePlace*>(place);
  return triangle ? &triangle->Object() : nullptr;
}
