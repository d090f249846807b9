// zelgame::CMouseCursor: the pointer the engine draws itself. It keeps a set of named cursors,
// each with a drawn image, a system-look image or both; an image is a horizontal strip of
// frames played by a small frame program. The current image is one textured quad (declaration
// "XYZTex1", render settings "MT_MOUSE_CURSOR") whose hot spot sits on the pointer. It owns the
// hint cursor, which follows it. Scenes, objects, triggers and GUI elements read its position
// every frame. A derived cursor (the game has one) may override drawing and position taking,
// so the slot order and the members are part of the interface. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Mat4.h"
#include "core/Vec2.h"
#include "core/Vec3.h"
#include "platform/os/WinTypes.h"
#include "render/ColorMaterial.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

namespace zelxml {
class TiXmlElement;
}

namespace zelgame {

class CHintMouseCursor;

// One step of a frame program: a frame for a time, or the loop step back to the first.
struct SCursorFrame {
  int32_t Loop = 0;
  int32_t Frame = 0;
  float Time = 0;
};

// One image of one cursor.
struct SCursorEntry {
  void Reset();

  std::wstring Name;
  int32_t CountCadr = 1;
  float HotX = 0, HotY = 0;
  float TextureWidth = 0, TextureHeight = 0;
  int32_t Position = 0;
  float Elapsed = 0;
  std::vector<SCursorFrame> Program;
  int32_t Playing = 1;
  zelcore::CTexture Texture;
};

// Reads a "Cursor" or "SysCursor" element into `entry`; false (logged) when the image cannot be
// used.
bool LoadCursorEntry(SCursorEntry& entry, zelxml::TiXmlElement* element);

class CMouseCursor {
 public:
  static constexpr int kFloatsPerVertex = 5;
  static constexpr int kQuadFloats = 4 * kFloatsPerVertex;
  static constexpr unsigned kQuadBytes = kQuadFloats * sizeof(float);

  CMouseCursor();
  CMouseCursor(const CMouseCursor&) = delete;
  CMouseCursor& operator=(const CMouseCursor&) = delete;

 protected:
  // 0: the quad's world matrix from the position and the up direction; then the hint follows.
  virtual void UpdateMatrix();

 public:
  // 1: appends the cursors of a "Cursors" element. 0, or E_FAIL when a vertex buffer cannot be
  // made; a null element loads nothing (0).
  virtual HRESULT Load(zelxml::TiXmlElement* cursors);
  // 2: Release(0), then the "Cursors" element of the file. E_FAIL for an unreadable file.
  virtual HRESULT Load(const wchar_t* file);
  // 3, 4
  virtual HRESULT Render();
  virtual void RenderHint();
  // 5: animations and the hint; 0.
  virtual HRESULT Update(float dt);
  // 6: the pointer position from the mouse input.
  virtual void UpdatePosition();
  // 7: every cursor freed, defaults back; 0.
  virtual HRESULT Release(int flags);
  // 8 to 11
  virtual void SetVisible(int visible) { m_visible = visible; }
  virtual int GetVisible() { return m_visible; }
  virtual bool IsWindowsCursor() { return m_systemLook == 1; }
  virtual void SetWindowsCursor(int systemLook) { m_systemLook = systemLook; }
  // 12, 13
  virtual bool SetCursor(int index, int restart);
  virtual bool SetCursor(const wchar_t* name, int restart);
  // 14 to 18: the system pointer is moved (through the mouse input) and the position taken
  // from it; space is not used.
  virtual void SetPosition2D(const zelmath::Vec2<float>& p, int space);
  // Rounded to whole pixels, halves toward zero.
  virtual void SetPosition2D(float x, float y, int space);
  virtual void SetPosition3D(const zelmath::Vec3<float>& p, int space);
  virtual zelmath::Vec3<float> GetPosition3D(int space);
  virtual zelmath::Vec2<float> GetPosition2D(int space);
  // 19
  virtual int IsWindow() { return m_inside; }
  // 20 to 23: hints (the hint cursor's SetText).
  virtual void SetHint(const zelmath::Vec3<float>& at, int style, const wchar_t* text, uint32_t a, uint32_t b);
  virtual void SetHint(const zelmath::Vec3<float>& at, const wchar_t* style, const wchar_t* text, uint32_t a,
                       uint32_t b);
  virtual void SetHint(int style, const wchar_t* text);
  virtual void SetHint(const wchar_t* style, const wchar_t* text);
  // 24: stores the value clamped to 0..1 (the quad does not follow it).
  virtual void SetAlpha(float alpha);
  // 25: true when the current cursor has no system-look image.
  virtual bool IsTempCursorSystem();
  // 26
  virtual void ClearHint();
  // 27
  virtual ~CMouseCursor();

  const wchar_t* GetTempCursor() const { return m_currentName.c_str(); }
  int GetNumberTempCursor() const { return m_current; }

  // For tests and derived users.
  CHintMouseCursor* GetHintCursor() { return m_hint; }
  int GetCountCursors() const { return int(m_drawn.size()); }
  SCursorEntry* GetEntry(int index, bool systemLook) {
    const std::vector<SCursorEntry*>& list = systemLook ? m_systemImages : m_drawn;
    return index >= 0 && index < int(list.size()) ? list[index] : nullptr;
  }
  const float* GetQuad(bool systemLook) const { return systemLook ? m_systemVertices : m_drawnVertices; }
  const zelmath::Mat4<float>& GetWorldMatrix() const { return m_world; }
  float GetAlpha() const { return m_alpha; }

 protected:
  // Draws the current frame of the set in use (2D, no wide-screen correction); failed steps are
  // logged under `source` and drawing goes on. 0, or E_FAIL without a render system.
  HRESULT DrawCurrentFrame(const wchar_t* source);
  // Writes the quad of the entry's current frame and uploads it.
  void BuildQuad(SCursorEntry& entry, float* vertices, zelcore::CVertexBuffer& buffer);
  // One Update step of an image; true when its frame changed.
  static bool Advance(SCursorEntry& entry, float dt);
  void ChooseEntries(int index, int restart);

  int32_t m_declaration = -1;
  zelcore::SColorMaterial m_material;
  int32_t m_renderSettings = -1;
  std::map<std::wstring, int32_t> m_names;
  std::vector<SCursorEntry*> m_drawn;
  std::vector<SCursorEntry*> m_systemImages;
  int32_t m_current = -1;
  std::wstring m_currentName;
  zelcore::CVertexBuffer m_drawnBuffer;
  zelcore::CVertexBuffer m_systemBuffer;
  float m_drawnVertices[kQuadFloats] = {};
  float m_systemVertices[kQuadFloats] = {};
  float m_x = 0, m_y = 0;
  int32_t m_heldX = 0, m_heldY = 0;
  zelmath::Vec3<float> m_up{0, 1, 0};
  zelmath::Mat4<float> m_world;
  int32_t m_inside = 1;
  int32_t m_visible = 0;
  int32_t m_systemLook = 0;
  CHintMouseCursor* m_hint = nullptr;
  float m_alpha = 1;
};

}  // namespace zelgame
