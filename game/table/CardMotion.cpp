// The five motion slots of a card: straight move with lift, arc flight through a waypoint,
// turn about the vertical axis, size pulse and fly-off. Each waits out its delay as a negative
// clock and is advanced by CCard::Update in the order 0, 1, 3, 2, 4.
#include <cmath>

#include "table/Card.h"
#include "table/TableMath.h"
#include "table/TableSound.h"

namespace {
const wchar_t kPulseSound[] = L"Klikaem_po_karte_zadanii";
const float kFlyOffTurn = 0.8975979f;  // 2 pi / 7
}  // namespace

// The delay is kept as a negative clock in seconds, and speed counts only after it: speed 2 makes
// the move last half a second. A move already under way is replaced.
void CCard::MoveTo(const zelmath::Vec3<float>& target, float lift, float delay, float speed) {
  SCardMotion& m = m_motions[MOTION_MOVE];
  m.m_time = -delay;
  m.m_active = true;
  m.m_target = target;
  m.m_amount = lift;
  m.m_speed = speed;
  m.m_start = m_position;
}

// Unlike MoveTo, the start stays the position at the time of this call, even if the card is moved
// during the delay. Speed must be above zero, because it is the whole rate when the clock stands
// at 0.
void CCard::FlyVia(const zelmath::Vec3<float>& target, const zelmath::Vec3<float>& via, float delay,
                   float speed) {
  SCardMotion& m = m_motions[MOTION_FLY];
  m.m_time = -delay;
  m.m_active = true;
  m.m_target = target;
  m.m_amount = 0.0f;
  m.m_speed = speed;
  m.m_via = via;
  m.m_start = m_position;
}

void CCard::TurnTo(const zelmath::Vec3<float>& direction, float delay) {
  SCardMotion& m = m_motions[MOTION_TURN];
  m.m_start = m_rotation;
  m.m_target = NormalizedOrZero(direction);
  m.m_active = true;
  m.m_time = -delay;
  m.m_speed = 1.0f;
  m.m_target.y = 0.0f;
  m.m_start.y = 0.0f;
  const float d = ShortTurn(DirectionAngle(m.m_start), DirectionAngle(m.m_target));
  const zelmath::Vec3<float> r = NormalizedOrZero(TurnAboutY(m.m_start, d));
  // The angle is tried out on the start direction. Where it misses the target, a large angle is
  // shifted by half a turn, so 2.0 becomes about -1.14; UpdateTurn ends on the exact target in
  // either case.
  if ((m.m_target - r).Length() > 0.01f) {
    if (d > 1.0f) {
      m.m_amount = d - kTablePi;
    } else if (d < -1.0f) {
      m.m_amount = d + kTablePi;
    } else {
      m.m_amount = d;
    }
  } else {
    m.m_amount = d;
  }
}

void CCard::StartPulse() {
  // IsMoving counts the pulse too, so a second call during a pulse does not restart it.
  if (IsMoving()) return;
  m_motions[MOTION_PULSE].m_active = true;
}

void CCard::FlyOff(const zelmath::Vec3<float>& from, float delay) {
  SCardMotion& m = m_motions[MOTION_FLY_OFF];
  m.m_time = -delay;
  m.m_start = from;
  m.m_target = from + zelmath::Vec3<float>(200.0f, 0.0f, 300.0f);
  m.m_active = true;
}

// Drops waiting delays and quadruples the speed of a move or turn; calling it twice gives sixteen
// times the speed. The arc flight, pulse and fly-off keep their pace.
void CCard::HurryMotions() {
  for (int slot : {MOTION_MOVE, MOTION_TURN}) {
    SCardMotion& m = m_motions[slot];
    if (!m.m_active) continue;
    if (m.m_time <= 0.0f) m.m_time = 0.0f;
    m.m_speed *= 4.0f;
  }
  if (m_flipping && m_flipTime < 0.0f) m_flipTime = 0.0f;
}

// A motion counts from the call that starts it, delay included. The turn is left out, so a card
// that is only turning does not count as moving.
bool CCard::IsMoving() const {
  return m_motions[MOTION_MOVE].m_active || m_motions[MOTION_FLY].m_active ||
         m_motions[MOTION_PULSE].m_active || m_motions[MOTION_FLY_OFF].m_active;
}

// The order decides who wins when slots overlap: the fly-off comes last, so its position and
// rotation replace those set by a move or turn in the same step.
void CCard::UpdateMotions(float dt) {
  if (m_motions[MOTION_MOVE].m_active) UpdateMove(m_motions[MOTION_MOVE], dt);
  if (m_motions[MOTION_FLY].m_active) UpdateFly(m_motions[MOTION_FLY], dt);
  if (m_motions[MOTION_PULSE].m_active) UpdatePulse(m_motions[MOTION_PULSE], dt);
  if (m_motions[MOTION_TURN].m_active) UpdateTurn(m_motions[MOTION_TURN], dt);
  if (m_motions[MOTION_FLY_OFF].m_active) UpdateFlyOff(m_motions[MOTION_FLY_OFF], dt);
}

void CCard::UpdateMove(SCardMotion& m, float dt) {
  if (m.m_time < 0.0f) {
    // Taken anew during the delay, so the move starts from wherever the card is by then and does
    // not jump.
    m.m_start = m_position;
    m.m_time += dt;
  } else {
    m.m_time += m.m_speed * dt;
  }
  const float t = m.m_time;
  if (t >= 1.0f) {
    SetPosition(m.m_target);
    if (m.m_amount > 0.0f) m_scale = 1.0f;
    m.m_time = 0.0f;
    m.m_active = false;
  } else if (t >= 0.0f) {
    SetPosition(m.m_start + (m.m_target - m.m_start) * t);
    // Only a lifted move touches the scale; a lift of 0.2 peaks at 1.2 halfway.
    if (m.m_amount > 0.0f) m_scale = 1.0f + std::sin(kTablePi * t) * m.m_amount;
  }
}

void CCard::UpdateFly(SCardMotion& m, float dt) {
  // The delay runs in plain seconds. After it the sine makes the flight fastest midway: a speed of
  // 0.3 rises to 1.0 and falls back.
  const float s = m.m_time < 0.0f ? 1.0f : 0.7f * std::sin(kTablePi * m.m_time) + m.m_speed;
  m.m_time += s * dt;
  const float t = m.m_time;
  if (t >= 1.0f) {
    SetPosition(m.m_target);
    m.m_time = 0.0f;
    m.m_active = false;
    return;
  }
  if (t < 0.0f) return;
  const zelmath::Vec3<float> u = NormalizedOrZero(m.m_via - m.m_start);
  // The bow is 50 units square to the first leg, taken on opposite sides in the two halves. Its
  // sine is zero at start, waypoint and target, so the legs join without a jump.
  const zelmath::Vec3<float> p = TurnAboutY(u, kTablePi * 0.5f) * 50.0f;
  if (t < 0.5f) {
    const float v = 2.0f * t;
    SetPosition(m.m_start + (m.m_via - m.m_start) * v - p * std::sin(kTablePi * v));
  } else {
    const float v = 2.0f * (t - 0.5f);
    SetPosition(m.m_via + (m.m_target - m.m_via) * v + p * std::sin(kTablePi * v));
  }
}

// Grows to 1.2 in a quarter second, wobbles between 1.15 and 1.25 for one second, then shrinks in
// another quarter. The sound depends on the clock being exactly 0, which the first step with a
// positive dt ends.
void CCard::UpdatePulse(SCardMotion& m, float dt) {
  const float t = m.m_time;
  if (t < 0.0f) return;
  if (t == 0.0f) PlayTableSound(kPulseSound);
  if (t < 1.0f) {
    m.m_time += 4.0f * dt;
    SetScale(1.0f + 0.2f * m.m_time);
    if (m.m_time > 1.0f) {
      m.m_time = 1.0f;
      SetScale(1.2f);
    }
  } else if (t < 2.0f) {
    m.m_time += dt;
    SetScale(1.2f + 0.05f * std::sin(3.0f * kTablePi * (m.m_time - 1.0f)));
  } else if (t < 3.0f) {
    m.m_time += 4.0f * dt;
    SetScale(1.2f - 0.2f * (m.m_time - 2.0f));
  } else {
    SetScale(1.0f);
    m.m_time = 0.0f;
    m.m_active = false;
  }
}

void CCard::UpdateTurn(SCardMotion& m, float dt) {
  if (m.m_time >= 0.0f) {
    m.m_time += 2.0f * dt * m.m_speed;
  } else {
    m.m_time += dt;
  }
  const float t = m.m_time;
  if (t >= 1.0f) {
    m_rotation = m.m_target;
    m.m_time = 0.0f;
    m.m_active = false;
  } else if (t >= 0.0f) {
    m_rotation = TurnAboutY(m.m_start, m.m_amount * t);
  }
}

void CCard::UpdateFlyOff(SCardMotion& m, float dt) {
  if (m.m_time < 0.0f) {
    // The delay runs at half rate, so a delay of 0.5 lasts one second.
    m.m_time += 0.5f * dt;
  } else {
    m.m_time += dt;
  }
  const float t = m.m_time;
  if (t <= 0.0f) return;
  if (t < 1.0f) {
    SetPosition(m.m_start + (m.m_target - m.m_start) * t);
    m_alpha = 1.0f - t;
    m_rotation = TurnAboutY(m_homeRotation, kFlyOffTurn * t);
  } else {
    m_alpha = 0.0f;
    SetPosition(m.m_target);
    m.m_active = false;
  }
}
