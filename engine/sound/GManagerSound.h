// zelgame::CGManagerSound: the one-shot sounds that a scene or window started through it, by
// name in the game sound system; it forgets them when they end and pauses, resumes or stops
// those still playing. Every operation does nothing without the game sound system.
#pragma once

#include <string>
#include <vector>

namespace zelgame {

class CGManagerSound {
 public:
  CGManagerSound() = default;
  CGManagerSound(const CGManagerSound& other) = default;
  CGManagerSound& operator=(const CGManagerSound& other) = default;

  virtual void UpdateSounds();
  // A listed name that plays is left alone unless `force`.
  virtual void AddSound(const wchar_t* name, float volume, float fadeIn, bool force);
  virtual void DelSound(const wchar_t* name, float fadeOut);
  virtual void PauseSounds();
  virtual void UnPauseSounds();
  virtual void StopSounds(float fadeOut);
  virtual void Clear();
  virtual void Release();
  virtual ~CGManagerSound();

  const std::vector<std::wstring>& GetNames() const { return m_names; }

 private:
  // Forgets the names that stopped or are unknown; the callback gets every other one.
  template <typename F>
  void ForEachLive(F action);

  std::vector<std::wstring> m_names;
};

}  // namespace zelgame
