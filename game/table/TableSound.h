// The named sounds the table plays. Every table sound goes through these three calls, which
// forward to the engine's game sound system (play with no fade-in and a restart, stop with no
// fade-out, "playing" when its state is the playing one); a sink attached instead (tests)
// receives them. Names are those of the game sound table.
#pragma once

#include <string>


class ITableSoundSink {
 public:
  virtual ~ITableSoundSink() = default;
  virtual void Play(const std::wstring& name) = 0;
  virtual void Stop(const std::wstring& name) = 0;
  // True while the named sound plays.
  virtual bool IsPlaying(const std::wstring& name) = 0;
};

// The sink that receives the table's sounds; null restores the game sound system. Not owned.
void SetTableSoundSink(ITableSoundSink* sink);
ITableSoundSink* GetTableSoundSink();

void PlayTableSound(const std::wstring& name);
void StopTableSound(const std::wstring& name);
bool IsTableSoundPlaying(const std::wstring& name);

