// The card record: construction, place tags, flip, shake, bomb timer and drawing. The five
// motions are in CardMotion.cpp.
#include "table/Card.h"

#include <cmath>
#include <utility>

#include "core/WideFormat.h"
#include "table/TableMath.h"
#include "table/TableSound.h"

namespace {

const wchar_t kFlipSound[] = L"Perevorachivaetsya_karta";
const wchar_t kExplodeSound[] = L"Vremya";
const int kWarningSounds = 5;

std::wstring WarningSound(int index) {
  wchar_t name[64];
  zel::FormatW(name, 64, L"Skoro_zakonchitsya_vremya%d", index);
  return name;
}

}  // namespace

// A tag at the very start of the name does not count: "Blocked_1" fails for "Blocked",
// "Card_Blocked" passes.
bool NameHasTag(const std::wstring& name, const wchar_t* text) {
  const size_t at = name.find(text);
  return at != std::wstring::npos && at > 0;
}

// Flags gather over several names, but one name sets at most one flag, that of the first branch it
// matches.
void SFeatureScan::Add(const std::wstring& name) {
  if (NameHasTag(name, L"_lock_") || NameHasTag(name, L"_key_")) {
    lockOrKey = true;
  } else if (NameHasTag(name, L"_bomb_")) {
    bomb = true;
  } else if (NameHasTag(name, L"_Turnover_")) {
    turnover = true;
  } else if (NameHasTag(name, L"Blocked")) {
    chained = true;
  }
}

// One kind stands for the whole scan, by priority: turnover and chained together give
// FEATURE_TURNOVER. Kinds keeps the same order.
int32_t SFeatureScan::Kind() const {
  return bomb ? FEATURE_BOMB : turnover ? FEATURE_TURNOVER : lockOrKey ? FEATURE_LOCK_AND_KEY : chained ? FEATURE_CHAINED : FEATURE_NONE;
}

std::vector<int32_t> SFeatureScan::Kinds() const {
  std::vector<int32_t> kinds;
  if (bomb) kinds.push_back(FEATURE_BOMB);
  if (turnover) kinds.push_back(FEATURE_TURNOVER);
  if (lockOrKey) kinds.push_back(FEATURE_LOCK_AND_KEY);
  if (chained) kinds.push_back(FEATURE_CHAINED);
  return kinds;
}

void SBombTimer::Update(float dt) {
  if (!m_armed || m_exploded) return;
  // The phase speeds up as time runs out: with 30 of 40 left it advances at a quarter of
  // m_shakeRate. m_totalTime must not be zero.
  m_shakePhase += (1.0f - m_timeLeft / m_totalTime) * m_shakeRate * dt;
  // Tested before the subtraction, so the explosion comes on the call after the time has run out,
  // and a slightly negative rest becomes 0.
  if (m_timeLeft <= 0.0f) {
    m_timeLeft = 0.0f;
    m_exploded = true;
    for (int i = 0; i < kWarningSounds; ++i) {
      const std::wstring name = WarningSound(i);
      if (IsTableSoundPlaying(name)) StopTableSound(name);
    }
    PlayTableSound(kExplodeSound);
    return;
  }
  m_timeLeft -= dt;
  if (!m_warned && m_timeLeft < 11.0f) {
    m_warned = true;
    // Takes the first numbered warning not already playing, so bombs warning together get
    // different sounds. With all of them busy, m_warningSound is not set.
    for (int i = 0; i < kWarningSounds; ++i) {
      const std::wstring name = WarningSound(i);
      if (IsTableSoundPlaying(name)) continue;
      PlayTableSound(name);
      m_warningSound = name;
      break;
    }
  }
}

CCard::CCard()
    : m_kind(0),
      m_additionalKind(0),
      m_value(1),
      m_additionalValue(1),
      m_faceUp(false),
      m_place(nullptr),
      m_rotation(0.0f, 0.0f, 1.0f),
      m_homeRotation(0.0f, 0.0f, 1.0f),
      m_missedMove(false),
      m_flipping(false),
      m_flipToFaceUp(false),
      m_chained(false),
      m_flipEndsFaceDown(false),
      m_flipTime(0.0f),
      m_shakeTime(0.0f),
      m_scale(1.0f),
      m_flipWidth(1.0f),
      m_flipSpeed(1.0f),
      m_placeIndex(0),
      m_hovered(false),
      m_hoverGlow(0.0f),
      m_alpha(1.0f) {}

// Pictures lie in blocks of kValuesPerSuit, values counted from 1: KIND_CLUB with value 3 gives 2
// + 2 * kValuesPerSuit. Locks and keys hold value -1 and need their own cases.
int CCard::GetIndex() const {
  switch (m_kind) {
    case KIND_DIAMOND: return m_value - 1 + kValuesPerSuit;
    case KIND_CLUB: return m_value - 1 + 2 * kValuesPerSuit;
    case KIND_SPADE: return m_value - 1 + 3 * kValuesPerSuit;
    case KIND_JOKER: return PICTURE_JOKER;
    case KIND_LOCK: return PICTURE_LOCK;
    case KIND_KEY: return PICTURE_KEY;
    default: return m_value - 1;
  }
}

void CCard::SetPlace(int number, ITablePlace* place) {
  m_placeIndex = number;
  m_place = place;
  if (place) {
    const std::wstring name = place->GetNameModel();
    // Must be tested before "lock", which is contained in "Blocked"; the other way round a chained
    // place would turn its card into a lock.
    if (NameHasTag(name, L"Blocked")) {
      m_chained = true;
    } else if (NameHasTag(name, L"lock")) {
      m_kind = KIND_LOCK;
      m_value = -1;
    } else if (NameHasTag(name, L"key")) {
      m_kind = KIND_KEY;
      m_value = -1;
    } else if (NameHasTag(name, L"bomb")) {
      m_bombTimer.m_armed = true;
    } else if (NameHasTag(name, L"Turnover")) {
      do {
        // For a TableRandom result from 0 to 1 this gives kinds 1 to 4 and values 1 to 13; 0.5
        // gives 2 and 7. The loop compares with m_value, so that has to be set beforehand.
        m_additionalKind = static_cast<int>(TableRandom() * 3.99f + 1.0f);
        m_additionalValue = static_cast<int>(TableRandom() * 12.99f + 1.0f);
      } while (m_additionalValue == m_value);
    }
    m_position = place->GetPosition3D();
    m_homeRotation = m_rotation = place->GetDirection3D();
  }
  m_homePosition = m_position;
}

void CCard::SetPosition(const zelmath::Vec3<float>& position) {
  m_position = position;
  if (m_place) m_place->SetPosition3D(position);
}

void CCard::ResetToHome() {
  m_position = m_homePosition;
  m_rotation = m_homeRotation;
  if (m_place) {
    m_place->SetPosition3D(m_position);
    m_place->SetDirection3D(m_rotation);
  }
}

void CCard::ShiftHome(float dx, float dz) {
  m_homePosition.x += dx;
  m_homePosition.z += dz;
  m_motions[MOTION_MOVE].m_target.x += dx;
  m_motions[MOTION_MOVE].m_target.z += dz;
}

void CCard::SwapSides(float speed) {
  std::swap(m_kind, m_additionalKind);
  std::swap(m_value, m_additionalValue);
  m_flipSpeed = speed;
}

void CCard::Flip(float delay, float speed) {
  const bool turnover = m_additionalKind != 0;
  // The flags differ while a flip has not reached its side change. A two-sided card makes that
  // change at once, so the new flip starts from the side the old one was heading for.
  if (m_flipToFaceUp != m_faceUp && turnover) {
    m_faceUp = m_flipToFaceUp = true;
    SwapSides(speed);
  }
  if (turnover && !m_flipping) PlayTableSound(kFlipSound);
  m_flipWidth = 1.0f;
  m_flipToFaceUp = !m_faceUp;
  m_flipping = true;
  // Negative time is the wait: a delay of 0.3 starts at -0.3, and UpdateFlip counts up to 0 before
  // the card turns.
  m_flipTime = -delay;
}

bool CCard::HitTest(const zelmath::Vec3<float>& point) const {
  return m_place && m_place->PickOrthoPointY(point);
}

zelmath::AABBox3<float> CCard::GetPlaceBox() const {
  return m_place ? m_place->GetBox() : zelmath::AABBox3<float>();
}

bool CCard::operator<(const CCard& other) const {
  return m_place && other.m_place && m_place->GetPosition3D().y < other.m_place->GetPosition3D().y;
}

void CCard::Update(float dt) {
  if (m_hovered) {
    m_hoverGlow += dt;
    if (m_hoverGlow > 0.3f) m_hoverGlow = 0.3f;
  } else {
    m_hoverGlow -= dt;
    if (m_hoverGlow < 0.0f) m_hoverGlow = 0.0f;
  }

  if (m_missedMove) {
    // Two full swings, up to 5 units sideways: at m_shakeTime 0.125 the sine is 1. The offset is
    // taken from m_homePosition on each step, so no drift builds up.
    m_shakeTime += 2.0f * dt;
    const zelmath::Vec3<float> d = TurnAboutY(m_rotation, kTablePi * 0.5f);
    if (m_shakeTime < 1.0f) {
      const float s = std::sin(4.0f * kTablePi * m_shakeTime);
      m_position = m_homePosition + zelmath::Vec3<float>(d.x, m_rotation.y, d.z) * (5.0f * s);
    } else {
      m_scale = 1.0f;
      m_position = m_homePosition;
      m_shakeTime = 0.0f;
      m_missedMove = false;
    }
  }

  if (m_flipping) UpdateFlip(dt);
  UpdateMotions(dt);
}

void CCard::UpdateFlip(float dt) {
  if (m_flipTime < 0.0f) {
    m_flipTime += dt;
    if (m_flipTime >= 0.0f && m_place) PlayTableSound(kFlipSound);
  } else {
    // Without a delay the countdown branch is not entered, so the sound starts here, on the first
    // step.
    if (m_flipTime == 0.0f && m_place) PlayTableSound(kFlipSound);
    m_flipTime += 2.0f * dt * m_flipSpeed;
  }
  const float t = m_flipTime;
  if (t >= 1.0f) {
    m_faceUp = m_flipToFaceUp;
    m_flipWidth = 1.0f;
    m_scale = 1.0f;
    m_flipTime = 0.0f;
    m_flipping = false;
  } else if (t >= 0.0f) {
    // The side changes around the middle, where the width reaches 0. A two-sided card trades kind
    // and value and stays face up unless m_flipEndsFaceDown is set. Making the flags equal keeps
    // the change from running twice.
    if (t >= 0.5f && m_flipToFaceUp != m_faceUp) {
      if (m_additionalKind == 0) {
        m_faceUp = m_flipToFaceUp;
      } else {
        if (m_flipEndsFaceDown) {
          m_faceUp = m_flipToFaceUp = false;
          m_flipEndsFaceDown = false;
        } else {
          m_faceUp = m_flipToFaceUp = true;
        }
        std::swap(m_kind, m_additionalKind);
        std::swap(m_value, m_additionalValue);
      }
    }
    const float s = std::sin(kTablePi * t);
    m_flipWidth = 1.0f - s;
    if (m_flipWidth < 0.0f) m_flipWidth = 0.0f;
    m_scale = 1.0f + 0.4f * s;
  }
}

// The countdown stands still while the card is face down.
void CCard::UpdateBombTimer(float dt) {
  if (m_faceUp) m_bombTimer.Update(dt);
}

void CCard::StopBombWarning() {
  // A bomb played before it warned has no warning to stop (asking for "" logs a missing sound).
  if (!m_bombTimer.m_armed || m_bombTimer.m_warningSound.empty()) return;
  StopTableSound(m_bombTimer.m_warningSound);
  m_bombTimer.m_warningSound.clear();
}

void CCard::Draw(ITableModel* model) {
  if (!model) return;
  model->SetDirection3D(m_rotation);
  model->SetScaleX(GetScaleX());
  model->SetScaleZ(GetScaleZ());
  model->SetPosition3D(m_position);
  // The model's own alpha is put back at the end, so drawing several cards with one model does not
  // multiply their alphas together.
  const float a = model->GetAlpha();
  model->SetAlpha(m_alpha * a);
  model->Render();
  if (m_missedMove) {
    model->RenderShadow(0.0f, 0.0f, 0.4f * std::sin(kTablePi * m_shakeTime),
                        zelcore::SRGBColor(1.0f, 0.0f, 0.0f, 1.0f));
  }
  if (m_hoverGlow > 0.0f) model->RenderAsOverlay(m_hoverGlow);
  model->SetAlpha(a);
}

// Slot 0 is required. Slots 0 and 1 are drawn as the card itself, slot 3 is the gauge and slot 2
// its frame, which is skipped when the gauge is missing.
void CCard::DrawBomb(const std::vector<ITableModel*>& bombModels) {
  if (!m_bombTimer.m_armed || bombModels.empty() || !bombModels[0]) return;
  auto model = [&](size_t i) { return i < bombModels.size() ? bombModels[i] : nullptr; };
  const float r = m_bombTimer.m_timeLeft / m_bombTimer.m_totalTime;
  const float glow = m_hoverGlow;
  // m_hoverGlow is borrowed to make the overlay pulse between 0 and 0.8, since Draw reads its
  // strength from this field, and restored afterwards.
  m_hoverGlow = 0.4f + 0.4f * std::sin(kTablePi * m_bombTimer.m_shakePhase);
  Draw(model(0));
  Draw(model(1));
  m_hoverGlow = glow;
  ITableModel* gauge = model(3);
  if (!gauge) return;
  const zelmath::Vec3<float> p = m_position + zelmath::Vec3<float>(11.0f, 0.0f, 23.0f);
  zelcore::SRGBColor colour;
  // The colours meet at the limits: at r = 0.66 both formulas give red 0.86 and green 0.82. At r =
  // 0.5, f is about 0.48 and green about 0.47.
  if (r > 0.66f) {
    const float f = 1.0f - (r - 0.66f) / 0.33f;
    colour = zelcore::SRGBColor(0.52f + 0.34f * f, 0.86f - 0.04f * f, 0.1f, 0.0f);
  } else if (r > 0.33f) {
    const float f = 1.0f - (r - 0.33f) / 0.33f;
    colour = zelcore::SRGBColor(0.86f, 0.82f - 0.72f * f, 0.1f, 0.0f);
  } else {
    colour = zelcore::SRGBColor(0.86f, 0.1f, 0.1f, 1.0f);
  }
  gauge->SetPosition3D(p);
  gauge->SetScaleZ(r);
  gauge->RenderColor(1.0f, colour);
  ITableModel* frame = model(2);
  if (r > 0.05f && frame) {
    frame->SetPosition3D(p);
    frame->RenderColor(1.0f, colour);
  }
}
