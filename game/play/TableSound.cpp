/*
 * Forwards sound requests to one shared sink; without one, plays and stops are dropped and no
 * sound counts as playing.
 */
#include "play/TableSound.h"


namespace {
ITableSoundSink* gSink = nullptr;
}

void SetTableSoundSink(ITableSoundSink* sink) { gSink = sink; }
ITableSoundSink* GetTableSoundSink() { return gSink; }

void PlayTableSound(const std::wstring& name) {
  if (gSink) gSink->Play(name);
}
void StopTableSound(const std::wstring& name) {
  if (gSink) gSink->Stop(name);
}
bool IsTableSoundPlaying(const std::wstring& name) { return gSink && gSink->IsPlaying(name); }

