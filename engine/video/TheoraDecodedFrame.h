// TheoraDecodedFrame: one slot of a clip's frame queue, a preallocated buffer of converted
// pixels with the picture's number, display time and pass. The buffer is written only while the
// frame is in use and not ready, and read only while it is ready, so it needs no lock of its
// own; the flags change only under the queue's mutex.
#pragma once

#include <cstdint>

#include <theora/codec.h>

class TheoraVideoClip;

class TheoraDecodedFrame {
 public:
  // A buffer of bytes per pixel (by the clip's output mode) x the clip's stride x its height,
  // filled with 255; none for a clip of size 0.
  explicit TheoraDecodedFrame(TheoraVideoClip* clip);
  ~TheoraDecodedFrame();
  TheoraDecodedFrame(const TheoraDecodedFrame&) = delete;
  TheoraDecodedFrame& operator=(const TheoraDecodedFrame&) = delete;

  // Converts the picture in the clip's output mode (rows the clip's stride apart), then marks
  // the frame ready in the clip's queue.
  void convert(const th_ycbcr_buffer picture);

  unsigned char* getBuffer() const { return m_buffer; }
  int getBufferSize() const { return m_size; }

  TheoraVideoClip* mClip;
  int32_t mFrameNumber = 0;
  float mTimeToDisplay = 0.0f;
  bool mReady = false;
  bool mInUse = false;
  int32_t mIteration = 0;

 private:
  unsigned char* m_buffer = nullptr;
  int m_size = 0;
};
