// zelgame::CGUIProgressTimer: a circular countdown indicator. A square textured with a circle
// picture is cut into eight pie slices, which vanish clockwise from twelve o'clock as the
// percentage grows, drawn in the X/Z plane between an optional background and foreground model.
// Copies share the vertex buffer, the texture and the models; the last holder frees them.
#pragma once

#include <cstdint>

#include "gui/GUIBaseObject.h"
#include "render/ColorMaterial.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "widgets/SharedModel.h"

namespace zelgame {

class CGUIProgressTimer : public CGUIBaseObject {
 public:
  static constexpr int kVertices = 24;
  static constexpr int kFloatsPerVertex = 5;  // x, y, z, u, v
  static constexpr unsigned kBufferBytes = kVertices * kFloatsPerVertex * sizeof(float);

  explicit CGUIProgressTimer(CGUIBaseObject* parent = nullptr);
  CGUIProgressTimer(const CGUIProgressTimer& other);
  CGUIProgressTimer& operator=(const CGUIProgressTimer& other);
  ~CGUIProgressTimer() override;

  // The slices of a square of that side, centred on the origin.
  void InitVertexes(float size);
  // 0 shows the full circle, 1 the empty one; values outside are clamped.
  void SetPercent(float percent);
  HRESULT Render() override;
  void UpdateTempMatrix() override;

  // ---- outside the virtual table ----
  int GetFirstVertex() const { return m_firstVertex; }
  int GetTriangleCount() const { return (kVertices - m_firstVertex) / 3; }
  // Vertex i of the working array: x, y, z, u, v.
  const float* GetVertex(int i) const { return m_working + i * kFloatsPerVertex; }
  const float* GetTemplateVertex(int i) const { return m_template + i * kFloatsPerVertex; }
  CStaticObject3D* GetBackground() const { return m_background.get(); }
  CStaticObject3D* GetForeground() const { return m_foreground.get(); }

 protected:
  using CGUIBaseObject::LoadProperty;
  HRESULT LoadProperty(TiXmlElement* element, int root, uint32_t flags) override;

  float m_template[kVertices * kFloatsPerVertex] = {};
  float m_working[kVertices * kFloatsPerVertex] = {};
  zelcore::CVertexBuffer m_buffer;
  int32_t m_renderSettings = -1;
  int32_t m_declaration = -1;
  zelcore::SColorMaterial m_material;
  zelcore::CTexture m_texture;
  float m_octantEnds[8] = {0.125f, 0.25f, 0.375f, 0.5f, 0.625f, 0.75f, 0.875f, 1.0f};
  int32_t m_firstVertex = 0;
  SharedModel m_background;
  SharedModel m_foreground;
};

}  // namespace zelgame
