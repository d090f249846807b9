// CFlyingIcon: one greeting flight of the in-level panel. The greeting model swings out of the
// combo counter on an arc, growing and fading in, and comes back to it while it shrinks and
// fades out, in 1.5 s. A plain record: the model belongs to the card model cache, and since
// others draw the same model every drawing sets its position, scale and alpha first. The arc
// depends only on where the counter stood when the flight started.
#pragma once

#include "core/Vec3.h"

class ITableModel;
namespace zelgame {
class CMouseCursor;
}

class CFlyingIcon {
 public:
  typedef zelmath::Vec3<float> Vec3;

  CFlyingIcon() = default;

  void SetModel(ITableModel* model) { m_model = model; }
  ITableModel* GetModel() const { return m_model; }
  bool IsFlying() const { return !m_finished; }
  // Starts (or restarts) the flight from the in-level panel's combo counter.
  void Start();
  // Starts (or restarts) the flight from `counter`.
  void StartFrom(const Vec3& counter);
  // The flight's step; the cursor is not used.
  void Update(float dt, zelgame::CMouseCursor* cursor);
  // The model at the flight's place, scale and alpha; nothing without a model.
  void Render();

  const Vec3& GetPosition() const { return m_position; }
  const Vec3& GetEndPoint() const { return m_endPoint; }
  const Vec3& GetScale() const { return m_scale; }
  float GetAlpha() const { return m_alpha; }
  float GetProgress() const { return m_progress; }

 private:
  ITableModel* m_model = nullptr;
  Vec3 m_position;
  Vec3 m_endPoint;
  Vec3 m_mirrorPoint;
  Vec3 m_scale;
  float m_alpha = 0.0f;
  float m_progress = 0.0f;
  bool m_finished = true;
};
