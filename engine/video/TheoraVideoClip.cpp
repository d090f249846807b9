/*
 * Demuxes an Ogg file, decodes its Theora stream and offers the pictures by a playback clock, if
 * wanted in step with a second clip that holds the alpha. Bytes go from the source through the
 * sync state into pages, through the stream state into packets, and through the decoder into a
 * queue slot. decodeNextFrame fills slots and makes the alpha clip follow by frame number;
 * takeDueFrame chooses what to show and releaseShownFrame moves both queues on. Each loop adds the
 * duration to mTimeOffset, so display times keep rising from pass to pass.
 */
#include "video/TheoraVideoClip.h"

#include <cstring>

#include "core/DebugLog.h"
#include "video/TheoraDataSource.h"
#include "video/TheoraDecodedFrame.h"
#include "video/TheoraDecodedFrameQueue.h"
#include "video/TheoraTimer.h"
#include "video/VideoLowPerformance.h"

namespace {
const wchar_t* const kSource = L"..\\VideoPlayer\\Source\\TheoraVideoClip";
const int kChunk = 4096;

// 640 gives 1024, 512 stays 512, and 0 gives 1. loadStreams checks the frame sides before calling,
// which keeps n bounded.
int SmallestPowerOfTwo(int n) {
  int p = 1;
  while (p < n) p <<= 1;
  return p;
}
}  // namespace

TheoraVideoClip::TheoraVideoClip(TheoraDataSource* source, TheoraOutputMode mode, int precacheCount, bool pow2Rows)
    : mNumPrecachedFrames(precacheCount), mPow2Rows(pow2Rows), mOutputMode(mode) {
  std::memset(&mOggSyncState, 0, sizeof mOggSyncState);
  std::memset(&mTheoraStreamState, 0, sizeof mTheoraStreamState);
  // Done before any header is read, because th_decode_headerin fills both structs and the
  // destructor clears them even when no stream was found.
  th_info_init(&mInfo);
  th_comment_init(&mComment);
  mTimer = new TheoraTimer();
  loadStreams(source);
}

TheoraVideoClip::~TheoraVideoClip() {
  // The alpha clip is borrowed, so it is only let go; the source, timer and queue below are owned.
  mAlphaClip = nullptr;
  delete mTimer;
  delete mStream;
  delete mFrameQueue;
  if (mDecoder) th_decode_free(mDecoder);
  if (mSetup) th_setup_free(mSetup);
  ogg_sync_clear(&mOggSyncState);
  // The stream state holds memory of its own only after readHeaders has found a Theora stream.
  if (mHaveTheoraStream) ogg_stream_clear(&mTheoraStreamState);
  th_info_clear(&mInfo);
  th_comment_clear(&mComment);
}

// Takes over the source, reads the headers, opens a decoder if size and rate are within limits,
// measures the length and returns to byte 0. A clip that fails a check still gets a queue, so the
// queue calls work without a decoder.
void TheoraVideoClip::loadStreams(TheoraDataSource* source) {
  mStream = source;
  mName = source ? source->getName() : std::wstring();
  readHeaders();
  if (mDecoder) th_decode_free(mDecoder);
  mDecoder = nullptr;
  if (mTheoraHeaders >= 3) {
    // 30000 / 1001 gives about 29.97; a zero denominator gives 0, which the range check refuses.
    const double fps = mInfo.fps_denominator ? double(mInfo.fps_numerator) / double(mInfo.fps_denominator) : 0.0;
    if (mInfo.frame_width > kMaxFrameSide || mInfo.frame_height > kMaxFrameSide) {
      ZEL_LOG_ERROR("V", kSource, L"TheoraVideoClip. Frame %u x %u too large. File %ls", mInfo.frame_width,
                    mInfo.frame_height, mName.c_str());
    } else if (!(fps >= kMinFps && fps <= kMaxFps)) {
      ZEL_LOG_ERROR("V", kSource, L"TheoraVideoClip. Frame rate %u / %u outside 1/1000 to 1000 a second. File %ls",
                    mInfo.fps_numerator, mInfo.fps_denominator, mName.c_str());
    } else {
      mDecoder = th_decode_alloc(&mInfo, mSetup);
      mUsable = mDecoder != nullptr;
    }
  }
  if (mDecoder) {
    findDuration();
    // Negated so that a NaN would be refused too. The check needs the decoder, because
    // findDuration converts granule positions with it.
    if (!(getDuration() <= kMaxDuration)) {
      ZEL_LOG_ERROR("V", kSource, L"TheoraVideoClip. Duration %g s past a day. File %ls", double(getDuration()),
                    mName.c_str());
      th_decode_free(mDecoder);
      mDecoder = nullptr;
      mUsable = false;
      mDuration.store(-1.0f, std::memory_order_release);  // unknown, as for a clip without a decoder
      mFrameCount = 0;
    }
  }
  if (mDecoder) {
    mWidth = static_cast<int>(mInfo.frame_width);
    mHeight = static_cast<int>(mInfo.frame_height);
    mStride = mPow2Rows ? SmallestPowerOfTwo(mWidth) : mWidth;
  }
  // Made only after width, height and stride are set, since each frame sizes its buffer from them.
  mFrameQueue = new TheoraDecodedFrameQueue(mNumPrecachedFrames, this);
  ogg_sync_reset(&mOggSyncState);
  if (mStream) mStream->seekTo(0);
  mTheoraHeaders = 0;
}

// Works in two stages: the pages that begin streams are probed for a Theora header, then packets
// of the stream found are read until three headers are in. An early return leaves the count below
// three, and loadStreams then makes no decoder.
void TheoraVideoClip::readHeaders() {
  ogg_sync_init(&mOggSyncState);
  if (!mStream) return;
  ogg_page page;
  ogg_packet packet;
  bool toHeaders = false;
  while (!toHeaders) {
    char* buffer = ogg_sync_buffer(&mOggSyncState, kChunk);
    const int got = buffer ? mStream->readBytes(buffer, kChunk) : 0;
    if (got <= 0) return;
    ogg_sync_wrote(&mOggSyncState, got);
    while (!toHeaders && ogg_sync_pageout(&mOggSyncState, &page) > 0) {
      if (!ogg_page_bos(&page)) {
        // The first page that begins no stream may already carry the next Theora headers, so it is
        // passed on rather than dropped.
        if (mHaveTheoraStream) ogg_stream_pagein(&mTheoraStreamState, &page);
        toHeaders = true;
        break;
      }
      ogg_stream_state test;
      ogg_stream_init(&test, ogg_page_serialno(&page));
      ogg_stream_pagein(&test, &page);
      const bool first = ogg_stream_packetout(&test, &packet) > 0;
      if (first && !mHaveTheoraStream && th_decode_headerin(&mInfo, &mComment, &mSetup, &packet) >= 1) {
        // The copy takes over the buffers inside the probe state, so that state must not be
        // cleared here; a rejected one must be, or its memory leaks.
        std::memcpy(&mTheoraStreamState, &test, sizeof test);
        mHaveTheoraStream = true;
        mTheoraHeaders = 1;
      } else {
        ogg_stream_clear(&test);
      }
    }
  }
  if (!mHaveTheoraStream) return;
  while (mTheoraHeaders > 0 && mTheoraHeaders < 3) {
    int got;
    while (mTheoraHeaders < 3 && (got = ogg_stream_packetout(&mTheoraStreamState, &packet)) != 0) {
      // A broken header ends the reading; the clip then has no decoder.
      if (got < 0 || th_decode_headerin(&mInfo, &mComment, &mSetup, &packet) <= 0) return;
      ++mTheoraHeaders;
    }
    if (mTheoraHeaders >= 3) break;
    // Pages already buffered are used up before more bytes are read.
    if (ogg_sync_pageout(&mOggSyncState, &page) > 0) {
      ogg_stream_pagein(&mTheoraStreamState, &page);
    } else {
      char* buffer = ogg_sync_buffer(&mOggSyncState, kChunk);
      const int read = buffer ? mStream->readBytes(buffer, kChunk) : 0;
      if (read <= 0) return;
      ogg_sync_wrote(&mOggSyncState, read);
    }
  }
}

// Searches back from the end of the file in growing windows, 4096 bytes up to 40960, until a page
// of this stream gives a positive time. In a file of 10000 bytes the windows start at 5904, 1808
// and 0, and a start of 0 ends the search. Later pages overwrite earlier ones, so the last usable
// page in a window counts.
void TheoraVideoClip::findDuration() {
  const int32_t size = mStream->getSize();
  const int serial = mTheoraStreamState.serialno;
  for (int offset = kChunk; offset <= 10 * kChunk && getDuration() <= 0.0f; offset += kChunk) {
    ogg_sync_reset(&mOggSyncState);
    // A window usually opens inside a page. Marked as out of sync beforehand, libogg looks for the
    // next page without first reporting a gap.
    mOggSyncState.unsynced = 1;
    const int32_t start = size > offset ? size - offset : 0;
    mStream->seekTo(static_cast<uint64_t>(start));
    char* buffer = ogg_sync_buffer(&mOggSyncState, offset);
    const int got = buffer ? mStream->readBytes(buffer, offset) : 0;
    if (got <= 0) continue;
    ogg_sync_wrote(&mOggSyncState, got);
    ogg_page page;
    ogg_sync_pageseek(&mOggSyncState, &page);
    int result;
    while ((result = ogg_sync_pageout(&mOggSyncState, &page)) != 0) {
      if (result < 0 || ogg_page_serialno(&page) != serial) continue;
      const ogg_int64_t granule = ogg_page_granulepos(&page);
      // A page that ends no packet carries -1: it tells nothing of the length.
      if (granule < 0) continue;
      const ogg_int64_t low = granule & 0xFFFFFFFFll;
      mDuration.store(static_cast<float>(th_granule_time(mDecoder, low)), std::memory_order_release);
      // Frame numbers start at 0, so a last frame 299 makes 300 frames.
      mFrameCount = static_cast<int>(th_granule_frame(mDecoder, low) + 1);
    }
    if (start == 0) break;
  }
}

int TheoraVideoClip::getQueueSize() { return mFrameQueue->getSize(); }

int TheoraVideoClip::getReadyFrameCount() { return mFrameQueue->getReadyCount(); }

// Clearing the end mark lets a clip that had run out decode again: its next empty read rewinds it.
void TheoraVideoClip::setLooping(bool loop) {
  mLoop.store(loop, std::memory_order_release);
  if (loop) mEndOfFile.store(false, std::memory_order_release);
}

void TheoraVideoClip::advanceTime(float dt) {
  mTimer->advance(dt);
  if (mAlphaClip) mAlphaClip->mTimer->advance(dt);
}

void TheoraVideoClip::pausePlayback() {
  mTimer->pause();
  if (mAlphaClip) mAlphaClip->mTimer->pause();
}

void TheoraVideoClip::resumePlayback() {
  mTimer->play();
  if (mAlphaClip) mAlphaClip->mTimer->play();
}

// Moves one chunk from the source into the stream state. False means that nothing was read: either
// the end mark is now set, or a looping clip has been rewound and can be read again.
bool TheoraVideoClip::readChunk() {
  char* buffer = hasStream() ? ogg_sync_buffer(&mOggSyncState, kChunk) : nullptr;
  const int got = buffer ? mStream->readBytes(buffer, kChunk) : 0;
  if (got <= 0) {
    if (isLooping()) rewindToStart();
    else mEndOfFile.store(true, std::memory_order_release);
    return false;
  }
  ogg_sync_wrote(&mOggSyncState, got);
  ogg_page page;
  int result;
  while ((result = ogg_sync_pageout(&mOggSyncState, &page)) != 0) {
    // ogg_stream_pagein refuses pages with another serial number, so other streams in the file
    // drop out here.
    if (result > 0) ogg_stream_pagein(&mTheoraStreamState, &page);
  }
  return true;
}

// The decoder is made anew because its reference pictures belong to the end of the stream; mInfo
// and mSetup are kept for this. With a duration of 10 s, two rewinds make the offset 20, so the
// picture at 2 s is due at 22 s.
void TheoraVideoClip::rewindToStart() {
  if (mDecoder) th_decode_free(mDecoder);
  mDecoder = mUsable ? th_decode_alloc(&mInfo, mSetup) : nullptr;
  ogg_stream_reset(&mTheoraStreamState);
  ogg_sync_reset(&mOggSyncState);
  if (mStream) mStream->seekTo(0);
  ++mIteration;
  mEndOfFile.store(false, std::memory_order_release);
  mTimeOffset += getDuration();
}

// Also false when a looping clip has just been rewound: decodeNextFrame then gives its slot back,
// and its next call begins the new pass.
bool TheoraVideoClip::nextPacket(ogg_packet& packet) {
  for (;;) {
    const int result = ogg_stream_packetout(&mTheoraStreamState, &packet);
    if (result > 0) return true;
    if (result < 0) continue;  // a hole in the data: the next packet follows it
    if (!readChunk()) return false;
  }
}

void TheoraVideoClip::decodeNextFrame() {
  if (isEndOfFile() || !hasStream()) return;
  // The slot is claimed before a packet is read, so a full queue costs no picture.
  TheoraDecodedFrame* frame = mFrameQueue->takeFreeFrame();
  if (!frame) return;
  ogg_packet packet;
  for (;;) {
    if (!hasStream() || !nextPacket(packet)) {
      // A slot left in use but never ready would hold up the display once it reached the front, so
      // each exit without a picture gives it back.
      mFrameQueue->releaseFrame(frame);
      return;
    }
    ogg_int64_t granule = 0;
    // Header packets, met again after each return to byte 0, are refused here and passed over. An
    // empty packet that repeats the last picture also returns nonzero, so the slot waits for a new
    // picture.
    if (th_decode_packetin(mDecoder, &packet, &granule) != 0) continue;
    // Skips the conversion of about three pictures in five: the sum runs 0.6, 1.2, 0.8, 1.4, 1.0,
    // and the second, fourth and fifth are dropped. They are decoded first because later pictures
    // are predicted from them.
    if (zelvideo::IsActiveStateLowPerformance()) {
      mSkipAccumulator += 0.6f;
      if (mSkipAccumulator >= 1.0f) {
        mSkipAccumulator -= 1.0f;
        continue;
      }
    }
    const float t = static_cast<float>(th_granule_time(mDecoder, granule));
    const int32_t n = static_cast<int32_t>(th_granule_frame(mDecoder, granule));
    if (t > getDuration()) mDuration.store(t, std::memory_order_release);
    // The clock runs on over the passes, so the offset comes off first: at 22.5 s with offset 20,
    // a picture at 2.4 s is late and one at 2.6 s is kept.
    const float elapsed = mTimer->getTime() - mTimeOffset;
    if (elapsed > t) continue;  // late: decoded for the codec's sake, never converted
    frame->mTimeToDisplay = mTimeOffset + t;
    frame->mIteration = mIteration;
    frame->mFrameNumber = n;
    th_ycbcr_buffer picture;
    if (th_decode_ycbcr_out(mDecoder, picture) != 0) {
      mFrameQueue->releaseFrame(frame);
      return;
    }
    frame->convert(picture);
    // Pictures dropped above are not announced to the alpha clip; it decodes forward to number n
    // by itself.
    if (mAlphaClip) mAlphaClip->decodeAlphaFrame(n, mIteration);
    return;
  }
}

// Decodes forward to picture `target` of pass `targetPass` and converts that one alone. If the
// last was 4 and the target is 7, then 5 and 6 are decoded for the codec and passed over.
void TheoraVideoClip::decodeAlphaFrame(int32_t target, int targetPass) {
  if (isEndOfFile() || !hasStream()) return;
  TheoraDecodedFrame* frame = mFrameQueue->takeFreeFrame();
  if (!frame) {
    // Each message is logged at most twice per start; resetForStart zeroes the counters.
    if (mAlphaLogCounters[0] < 2) {
      ZEL_LOG_ERROR("V", kSource, L"TheoraVideoClip::decodeNextFrame. Invalid synhronize queue file alpha %ls",
                    mName.c_str());
    }
    ++mAlphaLogCounters[0];
    return;
  }
  ogg_packet packet;
  const int startIteration = mIteration;
  for (;;) {
    const int result = hasStream() ? ogg_stream_packetout(&mTheoraStreamState, &packet) : 0;
    if (result < 0) continue;
    if (result == 0) {
      if (hasStream() && readChunk()) continue;
      // A looping alpha clip goes on after its rewind, but a second rewind in one call means
      // it is shorter than its clip: the frame is given back instead of reading for ever.
      if (!isLooping() || !hasStream() || mIteration - startIteration >= 2) {
        mFrameQueue->releaseFrame(frame);
        return;
      }
      continue;
    }
    ogg_int64_t granule = 0;
    if (th_decode_packetin(mDecoder, &packet, &granule) != 0) continue;
    const float t = static_cast<float>(th_granule_time(mDecoder, granule));
    const int32_t n = static_cast<int32_t>(th_granule_frame(mDecoder, granule));
    if (mIteration < targetPass) continue;  // the rest of a pass the colour clip has left
    if (static_cast<uint32_t>(n) < static_cast<uint32_t>(target)) continue;
    // The alpha clip is already past the target. The picture is queued under its own number, and
    // releaseShownFrame holds it back until the colour clip reaches that number.
    if (n > target) {
      if (mAlphaLogCounters[1] < 2) {
        ZEL_LOG_ERROR("V", kSource, L"TheoraVideoClip::decodeNextFrame. Invalid read frame_number file alpha %ls",
                      mName.c_str());
      }
      ++mAlphaLogCounters[1];
    }
    if (t > getDuration()) mDuration.store(t, std::memory_order_release);
    frame->mTimeToDisplay = mTimeOffset + t;
    frame->mIteration = mIteration;
    frame->mFrameNumber = n;
    th_ycbcr_buffer picture;
    if (th_decode_ycbcr_out(mDecoder, picture) != 0) {
      mFrameQueue->releaseFrame(frame);
      return;
    }
    frame->convert(picture);
    return;
  }
}

// Picks the frame to show now, dropping late ones on the way. The frame stays at the front until
// releaseShownFrame is called, and the alpha result is null when the alpha queue's front is not
// ready.
bool TheoraVideoClip::takeDueFrame(TheoraDecodedFrame** frameOut, TheoraDecodedFrame** alphaOut) {
  if (frameOut) *frameOut = nullptr;
  if (alphaOut) *alphaOut = nullptr;
  const float now = mTimer->getTime();
  for (;;) {
    TheoraDecodedFrame* frame = mFrameQueue->getFirstReadyFrame();
    TheoraDecodedFrame* alpha = mAlphaClip ? mAlphaClip->mFrameQueue->getFirstReadyFrame() : nullptr;
    if (!frame) return false;
    // A higher pass number at the front means that a new pass has reached the display, not merely
    // the decoder.
    if (frame->mIteration > mLastIteration) mRestarted.store(true);
    mLastIteration = frame->mIteration;
    const float time = frame->mTimeToDisplay;
    // Late means past its time by more than half the gap from the previous frame: with 1.00 before
    // and 1.04 now, from just after 1.06.
    const bool late = now - (time - mLastDisplayedTime) * 0.5f > time;
    if (late) {
      mLastDisplayedTime = time;
      // A late frame is dropped only if another is ready, otherwise it is shown after all. At the
      // end of the file even the last one goes, which lets isFinished become true.
      if (mFrameQueue->getReadyCount() > 1 || isEndOfFile()) {
        releaseShownFrame();
        continue;
      }
    } else if (time > now && mLastDisplayedTime > now) {
      return false;
    }
    if (frameOut) *frameOut = frame;
    if (alphaOut) *alphaOut = alpha;
    return true;
  }
}

// Moves both queues on, matched by frame number: an equal alpha frame leaves together with the
// colour frame, a higher one stays for a later colour frame, and lower ones are cleared out.
void TheoraVideoClip::releaseShownFrame() {
  TheoraDecodedFrame* frame = mFrameQueue->getFirstReadyFrame();
  if (frame) mLastDisplayedTime = frame->mTimeToDisplay;
  if (mAlphaClip && frame) {
    TheoraDecodedFrameQueue* alphaQueue = mAlphaClip->mFrameQueue;
    TheoraDecodedFrame* alpha = alphaQueue->getFirstReadyFrame();
    if (alpha && alpha->mFrameNumber == frame->mFrameNumber) {
      alphaQueue->releaseFront();
    } else if (alpha && alpha->mFrameNumber < frame->mFrameNumber) {
      // For colour frame 5 and alpha frames 3, 4, 5 and 6, this releases 3, 4 and 5 and stops at
      // 6. One alpha slot in use is always left.
      while (alphaQueue->getInUseCount() > 1) {
        alphaQueue->releaseFront();
        alpha = alphaQueue->getFirstReadyFrame();
        if (!alpha || alpha->mFrameNumber > frame->mFrameNumber) break;
      }
      alpha = alphaQueue->getFirstReadyFrame();
      // The remaining alpha frame, if still behind, goes only when this is the colour queue's last
      // frame in use.
      if (alpha && alpha->mFrameNumber < frame->mFrameNumber && mFrameQueue->getInUseCount() == 1) {
        alphaQueue->releaseFront();
      }
    }
  }
  mFrameQueue->releaseFront();
}

// The end of the file alone is not enough, because decoded frames may still wait to be shown.
bool TheoraVideoClip::isFinished() { return isEndOfFile() && !mFrameQueue->getFirstReadyFrame(); }

void TheoraVideoClip::resetForStart() {
  mAlphaLogCounters[0] = mAlphaLogCounters[1] = 0;
  mEndOfFile.store(true, std::memory_order_release);
  rewindToStart();
  mTimer->setTime(0.0f);
  mFrameQueue->clearFlags();
  mEndOfFile.store(false, std::memory_order_release);
  // Must follow the rewind, which has just added a whole duration to the offset.
  mTimeOffset = 0.0f;
  mLastDisplayedTime = 0.0f;
  mSkipAccumulator = 0.0f;
}

// Starts from time 0, alone when alphaClip is null. The alpha clip is reset in the same way, so
// both begin at their first picture.
void TheoraVideoClip::startPlayback(TheoraVideoClip* alphaClip) {
  resetForStart();
  mAlphaClip = alphaClip;
  if (!alphaClip) return;
  // Equal sizes give each colour slot an alpha partner; decodeAlphaFrame gives up when no slot is
  // free. Resizing deletes the alpha clip's old frames, so pointers to them must not be kept.
  if (alphaClip->getQueueSize() != getQueueSize()) alphaClip->mFrameQueue->resize(getQueueSize());
  alphaClip->setLooping(isLooping());
  alphaClip->resetForStart();
  // The alpha clip must not drive a further clip of its own.
  alphaClip->mAlphaClip = nullptr;
}

void TheoraVideoClip::stopPlayback() {
  mTimer->stop();
  mTimeOffset = 0.0f;
  if (mAlphaClip) {
    mAlphaClip->mTimer->stop();
    mAlphaClip->mTimeOffset = 0.0f;
    // Both pass numbers return to 0 together, because decodeAlphaFrame compares one with the other
    // in the next playback.
    mAlphaClip->mIteration = 0;
  }
  mIteration = 0;
  mAlphaClip = nullptr;
}

// Frees the slots of both queues and so drops pictures not yet shown; the clock and the reading
// position stay as they are.
void TheoraVideoClip::clearFrames() {
  mFrameQueue->clearFlags();
  if (mAlphaClip) mAlphaClip->mFrameQueue->clearFlags();
}
