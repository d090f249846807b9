/*
 * Runs three short animations as records with a clock: Init stores the end points, Update derives
 * position, direction, alpha and scale from the clock, and Render hands those values to the
 * models. Update has to run between frames, because Render moves none of the records' own clocks.
 * The lock-and-key flight goes through two phases on one clock, while the trail charges on one
 * clock and then flies on another.
 */
#include "table/CardFlights.h"

#include <cmath>

#include "table/ModelCache.h"
#include "table/TableMath.h"
#include "table/TableServices.h"

void SChainFlight::Init(ITableModel* flyingModel, ITableModel* chainModel,
                        const zelmath::Vec3<float>& from, const zelmath::Vec3<float>& to,
                        const zelmath::Vec3<float>& chainDirection) {
  m_flyingModel = flyingModel;
  m_chainModel = chainModel;
  m_from = from;
  m_to = m_chainPosition = to;
  m_position = from;
  m_chainDirection = chainDirection;
  m_alpha = m_time = m_scale = 0.0f;
  m_active = true;
  m_done = false;
}

// Alpha and scale follow one half sine, so the card leaves and lands solid at about normal size;
// at m_time 0.5 it is fully faded and twice as large. At the end m_active stays set and m_done
// alone stops the clock.
void SChainFlight::Update(float dt) {
  if (!m_active || m_done) return;
  m_time += 0.5f * dt;
  if (m_time < 1.0f) {
    const float s = std::sin(kTablePi * m_time);
    m_position = m_from + (m_to - m_from) * m_time;
    m_alpha = 1.0f - s;
    m_scale = 1.0f + s;
  } else {
    m_alpha = 1.0f;
    m_position = m_to;
    m_done = true;
  }
}

void SChainFlight::Render() {
  if (m_chainModel) {
    m_chainModel->SetDirection3D(m_chainDirection);
    m_chainModel->SetPosition3D(m_chainPosition);
    m_chainModel->Render();
  }
  if (m_flyingModel) {
    m_flyingModel->SetPosition3D(m_position);
    m_flyingModel->SetScaleX(m_scale);
    m_flyingModel->SetScaleZ(m_scale);
    m_flyingModel->SetAlpha(m_alpha);
    m_flyingModel->Render();
    // The cached model is shared, so its alpha goes back to 1 for the next one to draw it.
    m_flyingModel->SetAlpha(1.0f);
  }
}

void SLockKeyFlight::Init(ITableModel* lockModel, ITableModel* keyModel,
                          const zelmath::Vec3<float>& lockPosition,
                          const zelmath::Vec3<float>& keyPosition) {
  if (!lockModel || !keyModel) return;
  m_keyEndDirection = TurnAboutY(lockModel->GetDirection3D(), kTablePi * 0.5f);
  m_keyStartDirection = keyModel->GetDirection3D();
  m_lockDirection = m_lockStartDirection = lockModel->GetDirection3D();
  m_lockStart = m_lockPosition = lockPosition;
  m_keyStart = m_keyPosition = keyPosition;
  m_lockModel = lockModel;
  m_keyModel = keyModel;
  m_turnAngle = ShortTurn(DirectionAngle(m_keyStartDirection), DirectionAngle(m_keyEndDirection));
  m_active = true;
  m_time = 0.0f;
  m_phase = 0;
}

// Phase 0 brings the key to the lock, phase 1 drops the lock, and each lasts one unit of m_time.
// Time beyond 1 is discarded at the change, so phase 0 sets its exact end values there.
void SLockKeyFlight::Update(float dt) {
  if (!m_active) return;
  m_time += dt;
  const float t = m_time;
  if (t >= 1.0f) {
    if (m_phase == 0) {
      m_keyPosition = m_lockStart;
      m_keyDepth = 0.0f;
      m_keyDirection = m_keyEndDirection;
    }
    ++m_phase;
    m_time = 0.0f;
    if (m_phase > 1) {
      m_active = false;
      m_done = true;
    }
  } else if (m_phase == 0) {
    m_keyPosition = m_keyStart + (m_lockStart - m_keyStart) * t;
    m_keyDirection = TurnAboutY(m_keyStartDirection, m_turnAngle * t);
    m_keyDepth = 1.0f - t;
  } else {
    m_lockPosition.z = m_lockStart.z - 500.0f * t;
    m_lockDirection = TurnAboutY(m_lockStartDirection, kTablePi * t);
  }
}

void SLockKeyFlight::Render() {
  // Init sets m_active only when both models are present, so this test also covers the pointers
  // used below.
  if (!m_active) return;
  m_lockModel->SetPosition3D(m_lockPosition);
  m_lockModel->SetDirection3D(m_lockDirection);
  m_lockModel->Render();
  m_keyModel->SetPosition3D(m_keyPosition);
  m_keyModel->SetDirection3D(m_keyDirection);
  m_keyModel->SetScaleZ(m_keyDepth);
  m_keyModel->Render();
}

STrailSwitches& CardTrailSwitches() {
  static STrailSwitches switches;
  return switches;
}

// Expects a fresh record, since m_flightTime and m_done are not reset here. The switches are read
// at this point only, so a change leaves trails already flying as they are.
void SCardTrail::Init(const zelmath::Vec3<float>& start, const zelmath::Vec3<float>& direction) {
  const STrailSwitches& switches = CardTrailSwitches();
  if (!switches.trail) return;
  CModelCache* cache = CModelCache::GetInstance();
  m_model = cache->FindModel(L"Card.ZELM", L"Card_Diamond_1");
  m_start = m_position = start;
  m_direction = direction;
  // The panel's combo counter; the origin while no panel places its label.
  auto counter = TableServices().comboCounterPosition;
  m_target = counter ? counter() : zelmath::Vec3<float>();
  m_chargeTime = 0.0f;
  if (switches.firstEffect) {
    m_effect = cache->GetNextCardTookEffect();
    if (m_effect) {
      m_effect->Stop(1);
      m_effect->Start(1, 0.0f);
    }
  }
  if (switches.secondEffect) {
    m_loaderEffect = cache->GetLevelLoaderEffect();
    if (m_loaderEffect) m_loaderEffect->Start(1, 0.0f);
  }
  m_arc = TableRandom() * 100.0f - 100.0f + 25.0f;
}

void SCardTrail::Update(float dt) {
  // The effects advance before the m_done test, so they play on after arrival.
  if (m_effect) m_effect->Update(dt);
  if (m_loaderEffect) m_loaderEffect->Update(dt);
  if (m_done) return;
  if (m_chargeTime < 1.0f) {
    m_chargeTime += m_chargeSpeed * dt;
    if (m_chargeTime > 1.0f) m_chargeTime = 1.0f;
    return;
  }
  m_flightTime += m_flightSpeed * dt;
  if (m_flightTime >= 1.0f) {
    m_flightTime = 1.0f;
    m_position = m_target;
    m_done = true;
    return;
  }
  const zelmath::Vec3<float> d = m_target - m_start;
  const zelmath::Vec3<float> u = NormalizedOrZero(d);
  // The bow grows with the square of the distance: 600 units give 1, 300 units give 0.25.
  const float k = d.LengthSq() / 360000.0f;
  const float t = m_flightTime;
  const zelmath::Vec3<float> side(-u.z, u.y, u.x);
  // The cosine term starts slowly, with about 0.29 of the way done at t = 0.5; the sine term is
  // zero at both ends, so the bow shifts neither start nor target.
  m_position = m_start + d * (1.0f - std::cos(kTablePi * 0.5f * t)) +
               side * (m_arc * k * std::sin(kTablePi * t));
}

void SCardTrail::Render() {
  // m_chargeTime stays at 1 during the flight, where this sine is practically zero, so the glow
  // shows only while charging.
  const float s = std::sin(kTablePi * m_chargeTime);
  if (m_model) {
    m_model->SetDirection3D(m_direction);
    m_model->SetScaleX(1.0f + 0.3f * s);
    m_model->SetScaleZ(1.0f + 0.3f * s);
    m_model->SetPosition3D(m_start);
    m_model->RenderShadow(0.0f, 0.0f, 0.6f * s, zelcore::SRGBColor(0.996f, 0.876f, 0.66f, 1.0f));
  }
  if (m_effect) {
    m_effect->SetPosition3DWithParticles(m_position);
    m_effect->Render();
  }
  if (m_loaderEffect) {
    m_loaderEffect->SetPosition3D(m_position);
    m_loaderEffect->Update(0.0f);
    m_loaderEffect->Render();
  }
}
