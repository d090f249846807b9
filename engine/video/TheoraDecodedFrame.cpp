/*
 * Sizes a slot's pixels from the clip's layout, stride and height, and fills them from a decoded
 * picture.
 */
#include "video/TheoraDecodedFrame.h"

#include <cstring>
#include <new>

#include "video/TheoraDecodedFrameQueue.h"
#include "video/TheoraVideoClip.h"

TheoraDecodedFrame::TheoraDecodedFrame(TheoraVideoClip* clip) : mClip(clip) {
  // Multiplied in 64 bits: 4 bytes x 1024 stride x 768 rows is 3145728.
  const int64_t size = static_cast<int64_t>(TheoraBytesPerPixel(clip->getOutputMode())) * clip->getStride() *
                       clip->getHeight();
  if (size <= 0) return;
  m_buffer = new (std::nothrow) unsigned char[static_cast<size_t>(size)];
  if (!m_buffer) return;
  m_size = static_cast<int>(size);
  std::memset(m_buffer, 255, static_cast<size_t>(size));
}

TheoraDecodedFrame::~TheoraDecodedFrame() { delete[] m_buffer; }

void TheoraDecodedFrame::convert(const th_ycbcr_buffer picture) {
  if (m_buffer) {
    TheoraConvertPicture(mClip->getOutputMode(), picture, m_buffer, mClip->getStride(), mClip->getWidth(),
                         mClip->getHeight());
  }
  // Comes last, since the display may read the pixels from here on.
  mClip->getFrameQueue()->setReady(this);
}
