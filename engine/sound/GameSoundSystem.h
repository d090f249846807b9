// zelgame::CGameSoundSystem: the table of named sounds through which game code plays, loops,
// stops, pauses and sets the volume of sounds. The table loads from XML ("GameSounds" with
// "Stream" and "Sounds" groups of "Sound" elements) or, when present, from its raw form of the
// same name with the extension ".dat". Play requests are queued and started in priority order
// (smallest number first, ties in request order) by the once-per-frame Update; a sound takes
// one request a frame. Every sound of the table is loaded from the ".ogg" file of its path.
// Main thread only; the sounds take the sound system's locks themselves.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sound/SoundTypes.h"

namespace zelfile {
class CFileWinPC;
}

namespace zelsound {
class CSound;
}

namespace zelgame {

// Called by the loaders after each sound they add.
typedef void (*LoadSoundsCallback)();

// An exported description record; the engine neither fills nor reads it.
struct SInitSoundInfo {
  SInitSoundInfo();
  wchar_t Name[100];
  float Volume;
  int32_t Value1;
  int32_t Value2;
  wchar_t File[100];
};

struct SGameSoundEntry {
  float volume = 1.0f;                      // the table's volume, scales every SetVolume by name
  std::unique_ptr<zelsound::CSound> sound;  // owned
  int32_t priority = 0;
  int32_t iLock = 0;
  int32_t cached = 0;
};

// One sound as read from XML, kept for the raw writer.
struct SGameSoundRecord {
  std::wstring name;
  std::wstring file;
  int32_t volumeGroup = 0;
  int32_t priority = 0;
  float volume = 1.0f;
  int32_t stream = 0;
  int32_t cached = 0;
};

struct SPlayRequest {
  zelsound::CSound* sound = nullptr;
  int32_t priority = 0;
  float fadeIn = 0.0f;
  bool restart = false;
  bool loop = false;
};

class CGameSoundSystem {
 public:
  // A raw table name or file longer than this is cut to it on reading.
  static const int32_t kMaxRawString = 259;

  CGameSoundSystem();

  CGameSoundSystem(const CGameSoundSystem&) = delete;
  CGameSoundSystem& operator=(const CGameSoundSystem&) = delete;

 protected:
  // Queues a request; 0 when the sound has one this frame already.
  virtual int PlaySoundW(zelsound::CSound* sound, float fadeIn, bool restart, int32_t priority, bool loop);
  virtual void AddLogErrorNotFindSound(const wchar_t* name, const wchar_t* context);
  virtual int32_t GetIndexSound(const wchar_t* name, const wchar_t* context, bool runPending);
  virtual bool SaveSoundsToBin(FILE* stream);
  virtual int LoadSoundsFromBin(zelfile::CFileWinPC* file, LoadSoundsCallback callback);
  virtual int LoadSoundsFromXml(const wchar_t* path, LoadSoundsCallback callback);
  virtual bool EraseSoundFromSetPlay(zelsound::CSound* sound, bool runNow);

 public:
  // Starts the sound system. Without a sound device the game runs silent: 1 all the same.
  virtual int Init(int32_t groups, const char* deviceName);
  virtual void Frozen();
  virtual void UnFrozen();
  virtual void FrozenVolume();
  virtual void UnFrozenVolume();
  virtual void SetVolume(const wchar_t* name, float volume);
  virtual void SetVolume(int32_t group, float volume);
  // Adds the table at `path` (or its ".dat" form) to what is loaded; 0 on failure (logged).
  virtual int Load(const wchar_t* path, LoadSoundsCallback callback);
  virtual void Release();
  virtual ~CGameSoundSystem();
  virtual int LoadSound(const wchar_t* file, zelsound::CSound* sound, int32_t cached, int32_t mayStream);
  virtual int CloneSound(zelsound::CSound* destination, zelsound::CSound* source);
  virtual int Play(const wchar_t* name, float fadeIn, bool restart);
  virtual int PlayLoop(const wchar_t* name, float fadeIn, bool restart);
  virtual int PlayP(const wchar_t* name, int32_t priority, float fadeIn, bool restart);
  virtual int PlayLoopP(const wchar_t* name, int32_t priority, float fadeIn, bool restart);
  virtual void Stop(const wchar_t* name, float fadeOut);
  virtual int Pause(const wchar_t* name);
  virtual int UnPause(const wchar_t* name);
  // The table's sound, lent until UnlockSound; null for an unlisted name.
  virtual zelsound::CSound* LockSound(const wchar_t* name);
  virtual void UnlockSound(const wchar_t* name);
  virtual zelsound::ESource_State IsState(const wchar_t* name);
  virtual int IsLoop(const wchar_t* name);
  virtual bool IsErrorInitSystem();
  // Starts this frame's requests; 1.
  virtual int Update();
  virtual float GetTimeSoundPlay(const wchar_t* name);
  // Replaces the extension of the path by ".ogg" (appends it when there is none).
  virtual void TestSoundsFormat(std::wstring& file);

  // For tools and tests: the table as loaded, and the raw writer.
  const std::vector<SGameSoundEntry>& GetEntries() const { return m_entries; }
  const std::vector<SGameSoundRecord>& GetRecords() const { return m_records; }
  bool WriteSoundsToBin(FILE* stream) { return SaveSoundsToBin(stream); }
  int ReadSoundsFromXml(const wchar_t* path, LoadSoundsCallback callback) { return LoadSoundsFromXml(path, callback); }
  int ReadSoundsFromBin(zelfile::CFileWinPC* file, LoadSoundsCallback callback) {
    return LoadSoundsFromBin(file, callback);
  }
  size_t GetQueueSize() const { return m_playQueue.size(); }

 private:
  // The sound system when it started; null (the by-name operations fail) otherwise.
  bool SystemFailed() const;
  // The entry's sound for a by-name operation, or null.
  zelsound::CSound* FindSound(const wchar_t* name, const wchar_t* context, bool runPending, int32_t* index = nullptr);
  // Stops (on restart) and starts one request; the play call's result.
  static bool RunRequest(const SPlayRequest& request);
  // Appends one sound to the table (the name index keeps an earlier entry of the name).
  void AddEntry(const std::wstring& name, float volume, std::unique_ptr<zelsound::CSound> sound, int32_t priority,
                int32_t cached);

  std::map<std::wstring, int32_t> m_nameIndex;
  std::vector<SGameSoundEntry> m_entries;
  std::set<std::wstring> m_missingNames;
  std::vector<SGameSoundRecord> m_records;
  std::set<zelsound::CSound*> m_pending;
  std::multimap<int32_t, SPlayRequest> m_playQueue;
};

// The singleton: created on the first call, main thread only.
CGameSoundSystem* CGlobalGameSoundSystemGetInstance();
void GlobalGameSoundSystemDestroy();
// Whether the singleton exists, without making it.
bool GlobalGameSoundSystemExists();

}  // namespace zelgame
