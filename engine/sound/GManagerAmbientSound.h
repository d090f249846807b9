// zelgame::CGManagerAmbientSound: ambient sounds of a scene or window, named in the game sound
// system, each replayed a fixed or random period after it ended. Every operation does nothing
// without the game sound system.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zelgame {

struct SAmbientSound {
  std::wstring name;
  float fadeIn = 0.0f;
  float fadeOut = 0.0f;
  float volume = 1.0f;
  float period = 0.1f;     // between the end of one playing and the next start, at least 0.1 s
  float countdown = 0.0f;  // 0 while the sound plays or waits to end
  int32_t looped = 0;      // plays looped without a countdown
  int32_t random = 0;      // each countdown is a random part of the period
};

class CGManagerAmbientSound {
 public:
  CGManagerAmbientSound() = default;
  CGManagerAmbientSound(const CGManagerAmbientSound& other) = default;
  CGManagerAmbientSound& operator=(const CGManagerAmbientSound& other) = default;

  virtual void UpdateSounds(float frameTime);
  // A period of 0 or less becomes 0.1 s.
  virtual void AddSound(const wchar_t* name, float volume, float period, int random, float fadeIn, float fadeOut);
  virtual void StartSounds();
  virtual void DelSound(const wchar_t* name, float fadeOut);
  virtual void PauseSounds();
  virtual void UnPauseSounds();
  // Stops the sounds that play (countdown 0); those counting down keep counting.
  virtual void StopSounds(int withFade);
  virtual void Clear();
  virtual void Release();
  virtual ~CGManagerAmbientSound();

  const std::vector<SAmbientSound>& GetSounds() const { return m_sounds; }

 private:
  static float NewCountdown(const SAmbientSound& sound);

  std::vector<SAmbientSound> m_sounds;
};

}  // namespace zelgame
