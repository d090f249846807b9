// The named sounds the table plays. Every table sound goes through these three calls, which
// forward to the game sound system of the running game; until one is attached (and in tests) a
// sink receives them instead. Names are those of the game sound table.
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

// The sink that receives the table's sounds; null drops them. Not owned.
void SetTableSoundSink(ITableSoundSink* sink);
ITableSoundSink* GetTableSoundSink();

void PlayTableSound(const std::wstring& name);
void StopTableSound(const std::wstring& name);
bool IsTableSoundPlaying(const std::wstring& name);

