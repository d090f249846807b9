// TheoraDecodedFrameQueue: a clip's frames in display order. The decoder fills the first free
// frame in list order, the display looks only at the front, and a shown frame moves to the
// back. Every operation is atomic under the queue's mutex; the queue owns its frames.
#pragma once

#include <list>

#include "core/Mutex.h"

class TheoraDecodedFrame;
class TheoraVideoClip;

class TheoraDecodedFrameQueue {
 public:
  TheoraDecodedFrameQueue(int frameCount, TheoraVideoClip* clip);
  ~TheoraDecodedFrameQueue();
  TheoraDecodedFrameQueue(const TheoraDecodedFrameQueue&) = delete;
  TheoraDecodedFrameQueue& operator=(const TheoraDecodedFrameQueue&) = delete;

  // Deletes every frame, then makes n new ones.
  void resize(int n);
  int getSize();
  // The front frame when it is ready, else none (a ready frame behind an unready front is
  // not returned).
  TheoraDecodedFrame* getFirstReadyFrame();
  int getReadyCount();
  int getInUseCount();
  // The first frame that is not in use, now in use and not ready; none when all are in use.
  TheoraDecodedFrame* takeFreeFrame();
  // Clears the front frame's flags and moves it to the back.
  void releaseFront();
  // Both flags off on every frame.
  void clearFlags();
  // The front frame whatever its flags (none when empty).
  TheoraDecodedFrame* getFront();
  // A taken frame given back unfilled (in use cleared), or a filled one marked ready.
  void releaseFrame(TheoraDecodedFrame* frame);
  void setReady(TheoraDecodedFrame* frame);

 private:
  void deleteFrames();

  std::list<TheoraDecodedFrame*> m_frames;
  TheoraVideoClip* m_clip;
  zelcore::CMutex m_mutex;
};
