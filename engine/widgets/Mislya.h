// zelgame::CMislya: the speech (thought) bubble. A stretchable textured frame of 5 x 5 cells
// built around a block of wrapped text, with an optional tail cell at the corner or edge the
// bubble is anchored by, and an opening and closing move that animates its scale and the
// opacity of frame and text. It lies in the world X/Z plane (y = 0, z up) and is drawn in the 2D
// screen layer; optionally docked to a design screen so that its position and wrap width follow
// the real screen size. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "core/AABBox3.h"
#include "core/Rect2.h"
#include "font/Font.h"
#include "platform/os/WinTypes.h"
#include "render/ColorMaterial.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "scene/BaseGeometryObject.h"
#include "widgets/InitInfoText.h"

namespace zelxml {
class TiXmlElement;
}

namespace zelgame {

class CMislya : public CBaseGeometryObject {
 public:
  // Animation states.
  enum EState : int32_t { STATE_CLOSED = 0, STATE_OPENING = 1, STATE_OPEN = 2, STATE_CLOSING = -1 };
  static constexpr int kCells = 25;
  static constexpr int kVerticesPerCell = 6;
  static constexpr int kVertices = kCells * kVerticesPerCell;
  static constexpr int kFloatsPerVertex = 5;  // x, y, z, u, v
  static constexpr unsigned kVertexBytes = kVertices * kFloatsPerVertex * sizeof(float);

  CMislya();
  CMislya(const CMislya&) = delete;
  CMislya& operator=(const CMislya&) = delete;
  ~CMislya() override;

  using CBaseGeometryObject::Load;
  using CBaseGeometryObject::Stop;

  // Reads a bubble style (a "Property" child with the frame, its textures, the font and the
  // text description). 0, or E_FAIL (logged) for a null element, a font that cannot be created,
  // a missing "XYZTex1" declaration or a vertex buffer that cannot be made; the bubble is hidden
  // either way.
  HRESULT Load(zelxml::TiXmlElement* style, uint32_t flags) override;
  // Loads or unloads the font, and the two textures when a bit of 0x00FF0000 is set. 1.
  int Load(uint32_t flags) override;
  int UnLoad(uint32_t flags) override;

  // Builds the frame around a text block of width x height, raising both in place to the
  // centre piece's size. hFlags: 0 left, 1 centre, 2 right; vFlags: 0 top, 4 centre, 8 bottom.
  virtual void GenMislyaEx(float& width, float& height, uint32_t hFlags, uint32_t vFlags);
  // Lays out the text (size mode 2 in world units; 1 in pixels, divided by the interface
  // scale; 0 as 2) and builds the frame. A maximum length of 0 makes the block the text's size.
  virtual void GenMislya(int sizeMode, const wchar_t* text, uint32_t hFlags, uint32_t vFlags, int wrap,
                         const wchar_t* wrapString, float width, float maxLength);
  // A time of 0 or less jumps to the end state without applying any value.
  virtual void StartMislya(float time, float scaleStart, float scaleEnd, float textAlphaStart, float textAlphaEnd,
                           float frameAlphaStart, float frameAlphaEnd);
  virtual void EndMislya(float time, float scaleEnd, float textAlphaEnd, float frameAlphaEnd);
  // Rebuilds the frame for new anchor flags; nothing on a closed bubble or unchanged flags.
  virtual void ReOrientationMislya(uint32_t hFlags, uint32_t vFlags);
  // Total frame size: space 0 in pixels, 1 and 2 in world units, other spaces 0.
  virtual float GetWidth(int space);
  virtual float GetHeight(int space);
  virtual bool IsOpenMislya() { return m_state == STATE_OPEN; }
  virtual bool IsMoveOpenMislya() { return m_state == STATE_OPENING; }
  virtual bool IsMoveCloseMislya() { return m_state == STATE_CLOSING; }
  virtual bool IsActiveMislya() { return m_state != STATE_CLOSED; }
  // Closes at once: everything transparent, scale 1, hidden.
  virtual void Stop();
  // Draws with its own copy of the font.
  virtual void SetFont(const zelcore::CFont& font);
  // Dock flags: a bit of 0x0F scales the X position, of 0xF0 the Z position, 0x100 the wrap
  // width and maximum length, each by the real screen against the design size.
  virtual void SetDock(uint32_t flags, int designWidth, int designHeight);

  HRESULT Render() override;
  HRESULT Update(float frameTime, CMouseCursor* cursor) override;
  // After a device reset: lays the source text out again with the stored values. 0.
  HRESULT ReInit() override;
  HRESULT Release(int flags) override;
  void SetAlpha(float alpha) override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

  // Text and effect colour alphas and the material alphas.
  void ApplyAlpha(float textAlpha, float frameAlpha);
  void ApplyScale(float scale);
  // The five columns (or rows) of the frame along one axis: piece i spans edges[i] to
  // edges[i + 1] and the texture from t0[i] to t1[i].
  struct SAxis {
    float edges[6];
    float t0[5];
    float t1[5];
  };
  // `start` and `span` are the inner rectangle's along the axis, `sign` the direction the
  // frame grows in (1 along x, -1 down z); `content` is the text block's size.
  static SAxis BuildAxis(float start, float span, float sign, float before, float centre, float after,
                         float texBefore, float texStretch, float texCentre, float texAfter, float reference,
                         float content);
  void CopyVerticesToBuffer();

  // Frame measures.
  float m_widthLeft = 0, m_widthCenter = 0, m_widthRight = 0;
  float m_heightTop = 0, m_heightCenter = 0, m_heightBottom = 0;
  // Frame texture coordinates.
  float m_duLeft = 0, m_duCenter = 0, m_duRight = 0, m_du = 0;
  float m_dvTop = 0, m_dvCenter = 0, m_dvBottom = 0, m_dv = 0;
  // Sizes of the stretch parts in texture pixels, from the frame texture at load.
  float m_stretchRefU = 0, m_stretchRefV = 0;
  // Text margins.
  float m_textIntervalTop = 0, m_textIntervalBottom = 0, m_textIntervalY = 0, m_textIntervalX = 0;

  zelcore::CTexture m_frameTexture;
  zelcore::CTexture m_tailTexture;
  int m_renderSettings = -1;
  int m_declaration = -1;
  zelcore::SColorMaterial m_material;

  zelmath::Rect2<float> m_innerRect;
  zelmath::Rect2<float> m_textRect;
  zelcore::CFont m_font;
  SInitInfoText m_textInfo;

  std::wstring m_text;  // laid out, with the inserted line breaks
  int32_t m_wrap = 0;
  std::wstring m_wrapString;
  float m_maxLength = 0;
  float m_width = 0;
  std::wstring m_sourceText;

  float m_vertices[kVertices * kFloatsPerVertex] = {};
  zelcore::CVertexBuffer m_buffer;
  int32_t m_tailColumn = -1;
  int32_t m_tailRow = -1;

  int32_t m_state = STATE_CLOSED;
  float m_scaleStart = 1, m_scaleEnd = 1;
  float m_textAlphaStart = 1, m_textAlphaEnd = 1;
  float m_frameAlphaStart = 1, m_frameAlphaEnd = 1;
  float m_elapsed = 0, m_duration = 0;

  uint32_t m_lastHFlags = 0, m_lastVFlags = 0;
  uint32_t m_dock = 0;
  int32_t m_designWidth = 0, m_designHeight = 0;
};

}  // namespace zelgame
