/*
 * Recycles a set of frames through one list: takeFreeFrame claims a slot, setReady publishes it
 * once filled, and releaseFront clears it and puts it behind the others. The mutex is held for one
 * call at a time, so a count or a front frame may be out of date when the caller acts on it.
 */
#include "video/TheoraDecodedFrameQueue.h"

#include "video/TheoraDecodedFrame.h"

namespace {
// Unlocks at the end of the scope, so early returns need no care.
class CQueueLock {
 public:
  explicit CQueueLock(zelcore::CMutex& mutex) : m_mutex(mutex) { m_mutex.Lock(INFINITE); }
  ~CQueueLock() { m_mutex.Unlock(); }

 private:
  zelcore::CMutex& m_mutex;
};
}  // namespace

TheoraDecodedFrameQueue::TheoraDecodedFrameQueue(int frameCount, TheoraVideoClip* clip) : m_clip(clip) {
  resize(frameCount);
}

TheoraDecodedFrameQueue::~TheoraDecodedFrameQueue() {
  CQueueLock lock(m_mutex);
  deleteFrames();
}

// Takes no lock itself; both callers already hold the mutex.
void TheoraDecodedFrameQueue::deleteFrames() {
  for (TheoraDecodedFrame* frame : m_frames) delete frame;
  m_frames.clear();
}

// Frame pointers handed out earlier dangle after this. New frames read the clip's layout and size
// as they are made, so those must be set first.
void TheoraDecodedFrameQueue::resize(int n) {
  CQueueLock lock(m_mutex);
  deleteFrames();
  for (int i = 0; i < n; ++i) m_frames.push_back(new TheoraDecodedFrame(m_clip));
}

int TheoraDecodedFrameQueue::getSize() {
  CQueueLock lock(m_mutex);
  return static_cast<int>(m_frames.size());
}

TheoraDecodedFrame* TheoraDecodedFrameQueue::getFirstReadyFrame() {
  CQueueLock lock(m_mutex);
  return !m_frames.empty() && m_frames.front()->mReady ? m_frames.front() : nullptr;
}

int TheoraDecodedFrameQueue::getReadyCount() {
  CQueueLock lock(m_mutex);
  int n = 0;
  for (TheoraDecodedFrame* frame : m_frames) n += frame->mReady ? 1 : 0;
  return n;
}

int TheoraDecodedFrameQueue::getInUseCount() {
  CQueueLock lock(m_mutex);
  int n = 0;
  for (TheoraDecodedFrame* frame : m_frames) n += frame->mInUse ? 1 : 0;
  return n;
}

TheoraDecodedFrame* TheoraDecodedFrameQueue::takeFreeFrame() {
  CQueueLock lock(m_mutex);
  // With A and B in use and C free, C is taken, which keeps decoding order equal to list order.
  for (TheoraDecodedFrame* frame : m_frames) {
    if (frame->mInUse) continue;
    frame->mInUse = true;
    frame->mReady = false;
    return frame;
  }
  return nullptr;
}

void TheoraDecodedFrameQueue::releaseFront() {
  CQueueLock lock(m_mutex);
  if (m_frames.empty()) return;
  TheoraDecodedFrame* front = m_frames.front();
  front->mInUse = false;
  front->mReady = false;
  m_frames.pop_front();
  // The same object goes back in, so its buffer is reused: A B C becomes B C A.
  m_frames.push_back(front);
}

void TheoraDecodedFrameQueue::clearFlags() {
  CQueueLock lock(m_mutex);
  for (TheoraDecodedFrame* frame : m_frames) frame->mInUse = frame->mReady = false;
}

TheoraDecodedFrame* TheoraDecodedFrameQueue::getFront() {
  CQueueLock lock(m_mutex);
  return m_frames.empty() ? nullptr : m_frames.front();
}

void TheoraDecodedFrameQueue::releaseFrame(TheoraDecodedFrame* frame) {
  CQueueLock lock(m_mutex);
  // The slot keeps its place, so the next takeFreeFrame can hand it out again.
  if (frame) frame->mInUse = false;
}

void TheoraDecodedFrameQueue::setReady(TheoraDecodedFrame* frame) {
  CQueueLock lock(m_mutex);
  if (frame) frame->mReady = true;
}
