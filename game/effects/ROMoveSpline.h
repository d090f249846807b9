// CROMoveSpline: scene type "MOVE_SPLINE", a spline mover. A model moved along a point list from
// point to point at a fixed time per segment, easing its speed where segments of different
// lengths meet, turning its heading along the path, sized by the height of its point, with an
// optional flip-book of frame models or textures; a path that does not loop gets a hidden random
// pause before each pass, which may start at either end. The world map asks a mover whether it
// turns along its path and draws some once more in one colour. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "core/TimeStepBound.h"
#include "render/RGBColor.h"
#include "render/Texture.h"
#include "scene/BaseGeometryObject.h"
#include "scene/PointObject3D.h"
#include "scene/StaticObject3D.h"

class CROMoveSpline : public zelgame::CBaseGeometryObject {
 public:
  static const int kMaxFrames = 40;

  CROMoveSpline();
  ~CROMoveSpline() override;

 protected:
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // The "Model" and "Move" children; the frame models (or frame textures) and the path. 0 with a
  // path, 1 without. A CountKadr above 40 is cut to 40, a model or spline name over 69 units is
  // refused, a TimeAnim or TimeMove of 0 or less keeps its default, each with a warning.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  void SetAlpha(float alpha) override;
  // Mode 1 stops; any mode stops a mover that does not run by itself.
  void Stop(int mode) override;
  int InRect(zelmath::Rect2<float> rect) override;
  int GetModelsNames(zel_string* names, int count) override;

 protected:
  void UpdateTempMatrix() override;

 public:
  // Draws the current frame model once in one colour, outside pauses.
  virtual HRESULT RenderColor(float alpha, const zelcore::SRGBColor& colour);
  virtual HRESULT RenderModelEx(int a, int b, int c, int d, int e);

  // Non-zero `SmoothDir`: the model's heading follows the path.
  bool IsSmoothDir() const { return m_smoothDir != 0; }
  void SetSmoothDir(bool smooth) { m_smoothDir = smooth ? 1 : 0; }
  int32_t GetColorDraws() const { return m_colorDraws; }
  float GetLastColorAlpha() const { return m_lastAlpha; }
  const zelcore::SRGBColor& GetLastColor() const { return m_lastColour; }

  const Vec3& GetPositionOnPath() const { return m_position; }
  const Vec3& GetHeading() const { return m_heading; }
  int32_t GetPointIndex() const { return m_pointIndex; }
  void SetPointIndex(int32_t index) { m_pointIndex = index; }
  int32_t GetDirectionSign() const { return m_direction; }
  float GetProgress() const { return m_progress; }
  void SetProgress(float progress) { m_progress = progress; }
  float GetStopTime() const { return m_stopTime; }
  float GetStopTimer() const { return m_stopTimer; }
  float GetMoveRate() const { return m_moveRate; }
  int32_t GetFrameCount() const { return m_countKadr; }
  int32_t GetCurrentFrame() const { return m_currentFrame; }
  int32_t IsRunning() const { return m_running; }
  bool IsTextureMode() const { return m_textureMode != 0; }
  zelgame::CStaticObject3D* GetFrame(int index) const {
    return index >= 0 && index < kMaxFrames ? m_frames[size_t(index)].get() : nullptr;
  }
  zelgame::CPointObject3D* GetSpline() const { return m_spline.get(); }
  const std::wstring& GetSplineFile() const { return m_splineFile; }
  const std::wstring& GetSplineName() const { return m_splineName; }
  const zelcore::CTexture& GetFrameTexture(int index) const { return m_textures[size_t(index)]; }

 private:
  Vec3 CurrentPoint();
  Vec3 NextPoint();
  int32_t PointCount();
  void DrawDirection();
  float DrawStop();
  zelgame::CStaticObject3D* CurrentModel() const { return GetFrame(m_currentFrame); }
  // Places the current model for a draw; false in a pause or without the model.
  bool PrepareDraw(bool checkPause);
  enum EDraw { kPlain, kColour };
  // One draw of the current frame model: its placement, depth and render settings, then the mesh
  // (with the four switches) or, for the colour draw, the mesh in one colour.
  HRESULT Draw(EDraw kind, float alpha, const zelcore::SRGBColor& colour, int b, int c, int d, int e);

  std::unique_ptr<zelgame::CPointObject3D> m_spline;
  std::array<std::unique_ptr<zelgame::CStaticObject3D>, kMaxFrames> m_frames;
  int32_t m_countKadr = 1;
  float m_timeAnim = 1.0f;
  float m_timeMove = 0.2f;
  int32_t m_loop = 0;
  int32_t m_rand = 1;
  float m_maxScale = 1.0f;
  float m_minScale = 1.0f;
  float m_timeStop1 = 1.0f;
  float m_timeStop2 = 1.0f;
  int32_t m_smoothDir = 0;
  int32_t m_upKoef = 1;
  std::wstring m_modelFile;
  std::wstring m_modelName;
  std::wstring m_splineFile;
  std::wstring m_splineName;
  float m_phase = 0.0f;
  zelcore::CTimeStepBound m_animSteps;
  float m_animRate = 1.0f;
  int32_t m_currentFrame = 0;
  float m_progress = 0.0f;
  zelcore::CTimeStepBound m_moveSteps;
  int32_t m_pointIndex = 0;
  float m_moveRate = 1.0f;
  int32_t m_direction = 1;
  Vec3 m_position;
  Vec3 m_previousHeading;
  Vec3 m_heading;
  float m_previousLength = -1.0f;
  float m_currentLength = -1.0f;
  float m_stopTime = 1.0f;
  float m_stopTimer = 0.0f;
  float m_highestY = 0.0f;
  float m_lowestY = 0.0f;
  int m_renderSettings = -1;
  int32_t m_infinity = 1;
  std::array<zelcore::CTexture, kMaxFrames> m_textures;
  int32_t m_textureMode = 0;
  int32_t m_zEnable = 0;
  int32_t m_running = 2;
  float m_alpha = 1.0f;
  int32_t m_colorDraws = 0;
  float m_lastAlpha = 0.0f;
  zelcore::SRGBColor m_lastColour;
};
