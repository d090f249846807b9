// CDerevo: scene type "DEREVO", a swaying tree. Branches are separate models of one model file,
// hung on a hierarchy in which every branch swings about its own pivot (the translation of its
// model's transform), carried by its parent. Wind gusts of random strength, duration and
// spacing, a constant pull and timed pushes drive each branch's angular speed about its own Y
// axis; a spring pulls it back and damping slows it. The branches are drawn in order of their
// world Y at load. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "mesh/Mesh.h"
#include "scene/BaseGeometryObject.h"

struct SDerevoBranch {
  std::wstring name;
  float speed = 0.0f;
  zelmath::Vec3<float> axisX{1.0f, 0.0f, 0.0f};
  zelmath::Vec3<float> axisZ{0.0f, 0.0f, 1.0f};
  zelmath::Vec3<float> curAxisZ{0.0f, 0.0f, 1.0f};
  float koefUprugosti = 1.0f;
  float silaUprugosti = 1.0f;
  float sizeZ = 0.01f;
  float sizeX = 0.01f;
  zelcore::CMesh mesh;
  zelmath::Mat4<float> offsetMatrix;
  zelmath::Mat4<float> linkMatrix;
  zelmath::Mat4<float> rotationMatrix;
  zelmath::Mat4<float> inverseOffsetMatrix;
  zelmath::Mat4<float> renderMatrix;
  float napravlRight = 1.0f;
  float napravlDir = 1.0f;
  float pushForce = 0.0f;
  float pushTimeLeft = 0.0f;
  float pushTime = 0.0f;
  zelmath::Vec3<float> pushDir;
  std::vector<SDerevoBranch> children;
};

struct SDerevoRoot {
  zelmath::Mat4<float> transform;
  SDerevoBranch branch;
};

class CDerevo : public zelgame::CBaseGeometryObject {
 public:
  CDerevo();
  ~CDerevo() override;

  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // The wind ("Veter"), pull ("SilaPrit") and the branches under "Korni"; a branch whose model
  // does not load is dropped with everything below it (logged). E_FAIL (logged) without a
  // render system or an element; else 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void LoadTransformForMesh() override;
  // Every branch's mesh; not kept.
  void SetAlpha(float alpha) override;
  float GetAlpha() const override { return 1.0f; }
  int GetModelsNames(zel_string* names, int count) override;

 protected:
  // The base's rebuild, then every branch's matrices.
  void UpdateTempMatrix() override;

 public:
  virtual void UpdateWind(float frameTime);
  virtual void UpdateBranch(SDerevoBranch& branch, float frameTime, float parentSpeed, const Vec3& windDir,
                            float windForce);
  virtual void UpdateMatrices();
  virtual void UpdateBranchMatrix(SDerevoBranch& branch, const Mat4& parentChain);
  virtual void LoadBranch(const std::wstring& file, SDerevoBranch& branch, const zelgame::TiXmlElement* element,
                          const Vec3& parentPivot, const Mat4* parentMatrix, uint32_t flags);
  virtual int GetBranchModelsNames(SDerevoBranch& branch, zel_string* names, int& index, int count);
  virtual void ReleaseBranch(SDerevoBranch& branch, int mode);
  virtual SDerevoBranch* FindBranch(const std::wstring& name);
  virtual SDerevoBranch* FindBranch(const std::wstring& name, SDerevoBranch& below);
  virtual void BuildRenderList();
  virtual void AddToRenderList(SDerevoBranch& branch);
  virtual void SetBranchAlpha(SDerevoBranch& branch, float alpha);
  virtual Mat4 GetBranchMatrix(const std::wstring& name);
  virtual void PushBranch(const std::wstring& name, const Vec3& dir, float force, float time);

  const std::vector<SDerevoRoot>& GetRoots() const { return m_roots; }
  const std::vector<SDerevoBranch*>& GetDrawList() const { return m_drawList; }
  float GetGustForce() const { return m_gustForce; }
  float GetWindForce() const { return m_windForce; }
  float GetGustElapsed() const { return m_gustElapsed; }

 private:
  void ResetWind();

  std::vector<SDerevoRoot> m_roots;
  float m_minDTime = 0.0f, m_maxDTime = 0.0f;
  int m_dTimeRandom = 0;
  float m_minTimeSila = 0.0f, m_maxTimeSila = 0.0f;
  int m_timeSilaRandom = 0;
  float m_minSila = 0.0f, m_maxSila = 0.0f;
  int m_silaRandom = 0;
  Vec3 m_windDir;
  float m_gustForce = 0.0f;
  float m_gustElapsed = 0.0f;
  float m_gustInterval = 0.0f;
  float m_gustTimeLeft = 0.0f;
  float m_gustDuration = 0.0f;
  float m_valueReverse = 0.0f;
  Vec3 m_pullDir;
  float m_pullValue = 0.0f;
  float m_koefSopr = 0.0f;
  std::vector<SDerevoBranch*> m_drawList;
  // The wind force of the last update, for a look from outside.
  float m_windForce = 0.0f;
};
