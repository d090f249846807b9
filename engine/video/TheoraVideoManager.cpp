/*
 * Makes clips from a file or a ready source, keeps each in one list, and deletes it in closeClip
 * or along with the manager. Both ways of opening end in openClipFromSource, the one place where a
 * clip enters the list.
 */
#include "video/TheoraVideoManager.h"

#include <algorithm>

#include "video/TheoraDataSource.h"
#include "video/TheoraVideoClip.h"

TheoraVideoManager::TheoraVideoManager() { TheoraFillConversionTables(); }

TheoraVideoManager::~TheoraVideoManager() {
  for (TheoraVideoClip* clip : m_clips) delete clip;
  m_clips.clear();
}

TheoraVideoClip* TheoraVideoManager::openClip(const std::wstring& fileName, TheoraOutputMode mode,
                                              int precacheCount, bool pow2Rows) {
  TheoraFileDataSource* source = new TheoraFileDataSource(fileName);
  if (!source->isOpen()) {
    delete source;
    return nullptr;
  }
  return openClipFromSource(source, mode, precacheCount, pow2Rows);
}

TheoraVideoClip* TheoraVideoManager::openClipFromSource(TheoraDataSource* source, TheoraOutputMode mode,
                                                        int precacheCount, bool pow2Rows) {
  if (!source) return nullptr;
  // A count of 0 or less takes the default: 0 precaches 6 pictures, 3 precaches 3.
  TheoraVideoClip* clip = new TheoraVideoClip(source, mode, precacheCount > 0 ? precacheCount : m_defaultPrecache,
                                              pow2Rows);
  m_clips.push_back(clip);
  return clip;
}

void TheoraVideoManager::closeClip(TheoraVideoClip* clip) {
  if (!clip) return;
  auto it = std::find(m_clips.begin(), m_clips.end(), clip);
  // Off the list before the delete, or the destructor would delete the clip again.
  if (it != m_clips.end()) m_clips.erase(it);
  delete clip;
}
