// The table's short animations that are records of their own: the chain-break flight (the open
// card flies onto a chained card), the lock-and-key flight (the key turns into the lock and both
// fall away) and the card trail (a glowing card flies to the panel's combo counter). Models and
// effects in them belong to the card model cache; a null one is skipped.
#pragma once

#include "core/Vec3.h"
#include "table/TableObjects.h"

struct SChainFlight {
  ITableModel* m_flyingModel = nullptr;
  ITableModel* m_chainModel = nullptr;
  zelmath::Vec3<float> m_from;
  zelmath::Vec3<float> m_to;
  zelmath::Vec3<float> m_position;
  zelmath::Vec3<float> m_chainPosition;
  zelmath::Vec3<float> m_chainDirection;
  float m_alpha = 0.0f;
  float m_time = 0.0f;
  float m_scale = 0.0f;
  bool m_active = false;
  bool m_done = false;

  void Init(ITableModel* flyingModel, ITableModel* chainModel, const zelmath::Vec3<float>& from,
            const zelmath::Vec3<float>& to, const zelmath::Vec3<float>& chainDirection);
  // The table passes four times the frame time, so the flight takes half a second.
  void Update(float dt);
  void Render();
};

struct SLockKeyFlight {
  ITableModel* m_lockModel = nullptr;
  ITableModel* m_keyModel = nullptr;
  zelmath::Vec3<float> m_lockStart;
  zelmath::Vec3<float> m_keyStart;
  zelmath::Vec3<float> m_lockPosition;
  zelmath::Vec3<float> m_keyPosition;
  zelmath::Vec3<float> m_keyStartDirection;
  zelmath::Vec3<float> m_keyEndDirection;
  zelmath::Vec3<float> m_keyDirection;
  zelmath::Vec3<float> m_lockDirection;
  zelmath::Vec3<float> m_lockStartDirection;
  int m_phase = 0;
  float m_turnAngle = 0.0f;
  float m_time = 0.0f;
  float m_keyDepth = 0.0f;
  bool m_active = false;
  bool m_done = false;

  // Leaves the record idle when either model is null.
  void Init(ITableModel* lockModel, ITableModel* keyModel, const zelmath::Vec3<float>& lockPosition,
            const zelmath::Vec3<float>& keyPosition);
  // The table passes three times the frame time.
  void Update(float dt);
  void Render();
};

// The trail's three switches (developer scene commands), all on at start.
struct STrailSwitches {
  bool trail = true;
  bool firstEffect = true;
  bool secondEffect = true;
};
STrailSwitches& CardTrailSwitches();

struct SCardTrail {
  ITableEffect* m_effect = nullptr;
  ITableEffect* m_loaderEffect = nullptr;
  ITableModel* m_model = nullptr;
  bool m_done = false;
  zelmath::Vec3<float> m_start;
  zelmath::Vec3<float> m_direction;
  zelmath::Vec3<float> m_target;
  zelmath::Vec3<float> m_position;
  float m_flightTime = 0.0f;
  float m_chargeTime = 0.0f;
  float m_arc = 0.0f;
  float m_chargeSpeed = 3.0f;
  float m_flightSpeed = 1.5f;

  // Does nothing while the trail switch is off. The target is the panel's combo counter.
  void Init(const zelmath::Vec3<float>& start, const zelmath::Vec3<float>& direction);
  // Charges where it starts, then flies on a bowed path to the target and is done there.
  void Update(float dt);
  // The card picture glowing where the trail starts, then its two effects where it is.
  void Render();
  // The time from start to arrival.
  float GetFlightTime() const { return 1.0f / m_chargeSpeed + 1.0f / m_flightSpeed; }
};
