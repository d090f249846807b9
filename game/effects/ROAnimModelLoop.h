// CROAnimModelLoop: scene type "ANIM_MODEL_LOOP". A flip-book of up to 60 numbered models of a
// model file (NameModel01, NameModel02, ...), shown one at a time at a fixed rate, forward or
// backward, with an optional pause after each cycle in which nothing (or the end frame) shows.
// The cycle is a phase running 0 to 1 (0 to -1 backward); the pause runs it on past the end.
// Main thread only.
#pragma once

#include <array>
#include <memory>

#include "scene/BaseGeometryObject.h"
#include "scene/StaticObject3D.h"

class CROAnimModelLoop : public zelgame::CBaseGeometryObject {
 public:
  static const int kMaxFrames = 60;

  CROAnimModelLoop();
  ~CROAnimModelLoop() override;

 protected:
  // The frames' world boxes joined.
  zelmath::AABBox3<float> GetAABBoxPr() override;

 public:
  using zelgame::CBaseGeometryObject::Load;
  int Load(uint32_t flags) override;
  // Reads the frames' name, file, count (60 at most), rate, direction, play and pause
  // settings, and loads the frames; a frame that does not load leaves its slot empty. 0.
  HRESULT Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) override;
  HRESULT Render() override;
  HRESULT Update(float frameTime, zelgame::CMouseCursor* cursor) override;
  HRESULT Release(int mode) override;
  int UnLoad(uint32_t flags) override;
  int GetModelsNames(zel_string* names, int count) override;
  int InRect(zelmath::Rect2<float> rect) override;
  void LoadTransformForMesh() override;
  void SetAlpha(float alpha) override;
  // Mode 1 stops; the phase goes back to 0; a loop that does not run by itself stops too.
  void Stop(int mode) override;
  void Pause() override;

 protected:
  void UpdateTempMatrix() override;

 public:
  // As Render, with the frame's RenderEx (or two overlays) and these switches.
  virtual HRESULT RenderFrameEx(int a, int b, int c, int d, int e);

  float GetPhase() const { return m_phase; }
  void SetPhase(float phase) { m_phase = phase; }
  float GetRate() const { return m_rate; }
  float GetPauseLength() const { return m_pauseLength; }
  int32_t GetFrameCount() const { return m_frameCount; }
  int32_t GetCurrentFrame() const { return m_currentFrame; }
  int32_t GetPlay() const { return m_play; }
  zelgame::CStaticObject3D* GetFrame(int index) const {
    return index >= 0 && index < kMaxFrames ? m_frames[size_t(index)].get() : nullptr;
  }

 private:
  // The frame the phase shows; -1 in a pause that shows nothing.
  int FrameForPhase();
  void DrawPause();

  std::array<std::unique_ptr<zelgame::CStaticObject3D>, kMaxFrames> m_frames;
  float m_pauseLength = 0.0f;
  float m_pauseMin = 0.0f;
  float m_pauseMax = 0.0f;
  int32_t m_frameCount = 0;
  int32_t m_currentFrame = 0;
  int32_t m_stopRender = 0;
  float m_rate = 1.0f;
  float m_phase = 0.0f;
  float m_alpha = 1.0f;
  int32_t m_play = 1;
  int32_t m_napr = 1;
  int32_t m_infinity = 1;
  int32_t m_overlay = 0;
};
