/*
 * Forwards the table's play, stop and is-playing calls to one current sink, which starts as a
 * built-in object that passes each name on to the game sound system singleton.
 */
#include "table/TableSound.h"

#include "sound/GameSoundSystem.h"

namespace {

class CGameSoundSink : public ITableSoundSink {
 public:
  void Play(const std::wstring& name) override {
    zelgame::CGlobalGameSoundSystemGetInstance()->Play(name.c_str(), 0.0f, true);
  }
  void Stop(const std::wstring& name) override {
    zelgame::CGlobalGameSoundSystemGetInstance()->Stop(name.c_str(), 0.0f);
  }
  bool IsPlaying(const std::wstring& name) override {
    return zelgame::CGlobalGameSoundSystemGetInstance()->IsState(name.c_str()) ==
           zelsound::SOURCE_PLAYING;
  }
};

CGameSoundSink gGameSounds;
ITableSoundSink* gSink = &gGameSounds;

}  // namespace

// Null selects the built-in sink, so gSink is never null and the calls below use it unchecked; an
// attached sink must stay alive until another replaces it.
void SetTableSoundSink(ITableSoundSink* sink) { gSink = sink ? sink : &gGameSounds; }
ITableSoundSink* GetTableSoundSink() { return gSink; }

void PlayTableSound(const std::wstring& name) { gSink->Play(name); }
void StopTableSound(const std::wstring& name) { gSink->Stop(name); }
bool IsTableSoundPlaying(const std::wstring& name) { return gSink->IsPlaying(name); }
