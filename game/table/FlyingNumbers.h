// Numbers of points on the table: CFlyingNumbers pops numbers up where cards were played and
// lets them drift away; CScoreEffect gathers the bonus numbers at the end of a won level into
// one count that then flies to the panel. Digits are the cache's "digit_0" to "digit_9" of
// "Card.ZELM"; a missing digit is not drawn.
#pragma once

#include <list>
#include <vector>

#include "core/Mat4.h"
#include "core/Vec3.h"
#include "table/TableObjects.h"

struct SFlyingNumber {
  std::vector<int> m_digits;  // most significant first
  zelmath::Vec3<float> m_position;
  zelmath::Vec3<float> m_start;
  zelmath::Vec3<float> m_target;
  float m_alpha = 1.0f;
  float m_time = 0.0f;
  bool m_active = false;
  float m_scale = 1.0f;
  float m_baseScale = 1.0f;
  float m_scaleSwing = 1.0f;
  float m_period = 0.0f;
  int m_value = 0;
  zelcore::SRGBColor m_colour{0.75f, 1.0f, 0.24f, 1.0f};
  zelcore::SRGBColor m_startColour{0.75f, 1.0f, 0.24f, 1.0f};
  zelcore::SRGBColor m_endColour{1.0f, 0.725f, 0.059f, 1.0f};
  bool m_skipIntro = false;

  // Starts showing `value` at `position` (its digits; none below 1).
  void Init(int value, const zelmath::Vec3<float>& position);
  void Update(float dt);
};

// Whether played cards show their points rising from the table (on at start; the developer
// command "deff" toggles it).
bool& FlyingPointsSwitch();

class CFlyingNumbers {
 public:
  CFlyingNumbers();
  void LoadDigits();
  void Add(int value, const zelmath::Vec3<float>& position, float delay);
  // Removes finished numbers, keeping the value of the last one in GetLastValue.
  void Update(float dt);
  void Render();
  void SetWorldMatrix(const zelmath::Mat4<float>& matrix);

  std::list<SFlyingNumber>& Numbers() { return m_numbers; }
  size_t Count() const { return m_numbers.size(); }
  int GetLastValue() const { return m_lastValue; }
  void SetLastValue(int value) { m_lastValue = value; }
  float GetDigitSpacing() const { return m_digitSpacing; }
  // Draws the digits of `number` (shared with the score count).
  void RenderNumber(const SFlyingNumber& number, bool switchRender2D);

 private:
  std::vector<ITableModel*> m_digitModels;
  std::list<SFlyingNumber> m_numbers;
  float m_digitSpacing;
  int m_lastValue;
};

class CScoreEffect {
 public:
  void LoadDigits() { m_numbers.LoadDigits(); }
  void Start(const zelmath::Vec3<float>& position, float delay);
  void Add(int value, const zelmath::Vec3<float>& position, float delay);
  void Update(float dt);
  void Render();

  bool IsFinished() const { return m_finished; }
  bool IsRunning() const { return m_running; }
  bool IsFlying() const { return m_flying; }
  float GetWinDelay() const { return m_winDelay; }
  const SFlyingNumber& GetCount() const { return m_count; }
  CFlyingNumbers& Numbers() { return m_numbers; }

 private:
  CFlyingNumbers m_numbers;
  SFlyingNumber m_count;
  bool m_finished = false;
  bool m_pulseArmed = true;
  bool m_flying = false;
  bool m_running = false;
  float m_time = 0.0f;
  zelmath::Vec3<float> m_flightFrom;
  zelmath::Vec3<float> m_flightTo;
  float m_winDelay = 8.0f / 3.0f;
  float m_flightDuration = 1.0f;
  float m_riseDuration = 1.0f;
};
