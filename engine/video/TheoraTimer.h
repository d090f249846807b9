// TheoraTimer: a clip's playback clock in seconds. The display side advances it while the
// decoding side (possibly the worker thread) reads it, so each value is a single atomic.
#pragma once

#include <atomic>

class TheoraTimer {
 public:
  TheoraTimer() = default;
  virtual ~TheoraTimer() = default;
  TheoraTimer(const TheoraTimer&) = delete;
  TheoraTimer& operator=(const TheoraTimer&) = delete;

  virtual float getTime() { return m_time.load(std::memory_order_acquire); }
  // time = speed * dt + time, unless paused.
  virtual void advance(float dt);
  virtual void pause() { m_paused.store(true, std::memory_order_release); }
  virtual void play() { m_paused.store(false, std::memory_order_release); }
  virtual bool isPaused() { return m_paused.load(std::memory_order_acquire); }
  // Paused at time 0.
  virtual void stop();
  virtual void setSpeed(float speed) { m_speed.store(speed, std::memory_order_release); }
  virtual float getSpeed() { return m_speed.load(std::memory_order_acquire); }
  virtual void setTime(float time) { m_time.store(time, std::memory_order_release); }
  virtual void copyTime(TheoraTimer& other) { setTime(other.getTime()); }

 private:
  std::atomic<float> m_time{0.0f};
  std::atomic<float> m_speed{1.0f};
  std::atomic<bool> m_paused{false};
};
