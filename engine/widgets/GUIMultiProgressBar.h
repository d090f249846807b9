// zelgame::CGUIMultiProgressBar: coloured segments stacked under a right-hand mask that covers
// what the segments do not fill. Each segment model has a rich-text label (kept, not drawn).
// Copies share the models and labels; the last holder frees them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/GUIBaseObject.h"
#include "scene/PointObject3D.h"
#include "widgets/SharedModel.h"

namespace zelgame {

class CGUIRichTextBox;

// The argument of the multi bar: the total and up to five (segment, value) entries.
struct MultiProgress {
  static constexpr int kEntries = 5;
  struct SEntry {
    int32_t index = -1;
    int32_t value = 0;
  };
  int32_t total = 0;
  SEntry entries[kEntries];
};

class CGUIMultiProgressBar : public CGUIBaseObject {
 public:
  struct SRecord {
    SharedModel model;
    std::shared_ptr<CGUIRichTextBox> label;
    uint32_t value = 0;
  };

  explicit CGUIMultiProgressBar(CGUIBaseObject* parent = nullptr);
  CGUIMultiProgressBar(const CGUIMultiProgressBar& other) = default;
  CGUIMultiProgressBar& operator=(const CGUIMultiProgressBar& other) = default;
  ~CGUIMultiProgressBar() override;

  using CGUIBaseObject::Load;
  // Reads the file's first "MultiProgressBar" element.
  HRESULT Load(const wchar_t* file, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  void SetPosition3D(const Vec3& position) override;
  // Reaches the alpha-right model only.
  void SetRender2D(int render2D) override;
  // Entries whose segment index is not held are ignored.
  virtual void SetProgress(const MultiProgress& progress);

  // ---- outside the virtual table ----
  int GetRecordCount() const { return int(m_records.size()); }
  const SRecord& GetRecord(int i) const { return m_records[size_t(i)]; }
  const std::vector<int32_t>& GetOrder() const { return m_order; }
  int32_t GetTotal() const { return m_total; }
  CStaticObject3D* GetBackModel() const { return m_back.get(); }
  CStaticObject3D* GetAlphaRightModel() const { return m_alphaRight.get(); }

 protected:
  using CGUIBaseObject::LoadProperty;
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;

  SharedModel m_back;
  SharedModel m_alphaRight;
  std::shared_ptr<CPointObject3D> m_spline;
  std::vector<SRecord> m_records;
  std::vector<int32_t> m_order;
  int32_t m_total = 0;
};

}  // namespace zelgame
