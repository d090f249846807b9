// TheoraVideoManager: opens and owns every Theora clip and fills the colour conversion tables
// when it is made. The video player is its only user.
#pragma once

#include <list>
#include <string>

#include "video/TheoraColorConversion.h"

class TheoraDataSource;
class TheoraVideoClip;

class TheoraVideoManager {
 public:
  TheoraVideoManager();
  virtual ~TheoraVideoManager();
  TheoraVideoManager(const TheoraVideoManager&) = delete;
  TheoraVideoManager& operator=(const TheoraVideoManager&) = delete;

  // None when the file does not open. A file without a Theora stream gives a clip of size 0.
  // The manager owns the clip until closeClip.
  TheoraVideoClip* openClip(const std::wstring& fileName, TheoraOutputMode mode, int precacheCount = 0,
                            bool pow2Rows = false);
  // Takes the source; a precache count of 0 means the default.
  TheoraVideoClip* openClipFromSource(TheoraDataSource* source, TheoraOutputMode mode, int precacheCount = 0,
                                      bool pow2Rows = false);
  void closeClip(TheoraVideoClip* clip);
  int getClipCount() const { return static_cast<int>(m_clips.size()); }
  int getDefaultPrecacheCount() const { return m_defaultPrecache; }

 private:
  std::list<TheoraVideoClip*> m_clips;
  int m_defaultPrecache = 6;
};
