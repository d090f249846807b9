// zelgame::CGUIMultiProgressBarEx: bar segments laid side by side over a three-piece background
// (left, middle, right) whose middle stretches with the fill. Copies share the models; the last
// holder frees them.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "gui/GUIBaseObject.h"
#include "scene/PointObject3D.h"
#include "widgets/SharedModel.h"

namespace zelgame {

class CGUIMultiProgressBarEx : public CGUIBaseObject {
 public:
  static constexpr int _countPieces = 3;
  typedef std::vector<std::pair<int, unsigned>> Values;

  explicit CGUIMultiProgressBarEx(CGUIBaseObject* parent = nullptr);
  CGUIMultiProgressBarEx(const CGUIMultiProgressBarEx& other) = default;
  CGUIMultiProgressBarEx& operator=(const CGUIMultiProgressBarEx& other) = default;
  ~CGUIMultiProgressBarEx() override;

  using CGUIBaseObject::Load;
  // Reads the file's first "MultiProgressBar" element.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  // With a total of 0 only the background pieces are drawn.
  HRESULT Render() override;
  HRESULT Release(int mode) override;
  void SetPosition3D(const Vec3& position) override;
  virtual void SetProgress(const Values& values, int total, float fill);

  // ---- outside the virtual table ----
  float GetFullWidth() const { return m_fullWidth; }
  int GetBarCount() const { return int(m_bars.size()); }
  CStaticObject3D* GetBar(int i) const { return i >= 0 && i < GetBarCount() ? m_bars[size_t(i)].get() : nullptr; }
  CStaticObject3D* GetPiece(int i) const { return i >= 0 && i < _countPieces ? m_pieces[i].get() : nullptr; }

 protected:
  using CGUIBaseObject::LoadProperty;
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;

  SharedModel m_pieces[_countPieces];
  std::vector<SharedModel> m_bars;
  std::shared_ptr<CPointObject3D> m_spline;
  float m_fullWidth = 0.0f;
  float m_fill = 1.0f;
  int32_t m_total = 0;
  Values m_values;
};

}  // namespace zelgame
