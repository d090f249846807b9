// CGreetingAnim: one short greeting text that pops up, holds and fades out where its model
// stands. A small value record held by its owner; the model belongs to the card model cache.
// Without a model the timing still runs and nothing is drawn.
#pragma once

#include "table/TableObjects.h"

class CGreetingAnim {
 public:
  CGreetingAnim() = default;
  void SetModel(ITableModel* model) { m_model = model; }
  ITableModel* GetModel() const { return m_model; }
  // Restarts the greeting from nothing.
  void Start();
  // Grows 0.5 s, holds 0.25 s, fades 0.5 s, and reports the end one step later.
  void Update(float dt);
  // The level-completed form: grows 0.5 s, holds 1 s, fades 0.5 s. Returns the phase it left
  // in this step: 1 the growth, 2 the hold, 0 none.
  int UpdateLevelCompleted(float dt);
  void Render();

  bool IsFinished() const { return m_finished; }
  float GetScale() const { return m_scale; }
  float GetAlpha() const { return m_alpha; }

 private:
  ITableModel* m_model = nullptr;
  float m_scale = 0.0f;
  float m_alpha = 0.0f;
  bool m_finished = true;
  float m_time = 0.0f;
};
