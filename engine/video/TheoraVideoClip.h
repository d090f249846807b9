// TheoraVideoClip: one Ogg Theora file as a stream of converted pictures with display times.
// It finds the first Theora stream (every other logical stream is dropped), estimates the
// duration from the last pages, decodes ahead of its clock into its frame queue, drops pictures
// that come too late, rewinds at the end when it loops (display times keep growing across
// passes, the clock is never wound back) and keeps a chained alpha clip in step frame by frame.
//
// Threads: decodeNextFrame runs on whichever thread drives the player; takeDueFrame and
// releaseShownFrame run under the player clip's mutex; the clock is advanced by the display
// side. A header that announces a frame above 4096 by 4096 gives a clip of size 0.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include "video/TheoraColorConversion.h"

class TheoraDataSource;
class TheoraDecodedFrame;
class TheoraDecodedFrameQueue;
class TheoraTimer;

class TheoraVideoClip {
 public:
  static const int kMaxFrameSide = 4096;
  // A clip's frame rate lies within 1/1000 and 1000 frames a second and it lasts a day at most;
  // a header beyond that opens a clip of size 0, like a frame too large.
  static constexpr double kMinFps = 0.001;
  static constexpr double kMaxFps = 1000.0;
  static constexpr float kMaxDuration = 86400.0f;

  // Takes ownership of the source and reads its headers at once.
  TheoraVideoClip(TheoraDataSource* source, TheoraOutputMode mode, int precacheCount, bool pow2Rows);
  ~TheoraVideoClip();
  TheoraVideoClip(const TheoraVideoClip&) = delete;
  TheoraVideoClip& operator=(const TheoraVideoClip&) = delete;

  float getDuration() const { return mDuration.load(std::memory_order_acquire); }
  int getFrameCount() const { return mFrameCount; }
  int getQueueSize();
  int getReadyFrameCount();
  TheoraOutputMode getOutputMode() const { return mOutputMode; }
  int getWidth() const { return mWidth; }
  int getHeight() const { return mHeight; }
  int getStride() const { return mStride; }
  const std::wstring& getName() const { return mName; }
  TheoraDecodedFrameQueue* getFrameQueue() { return mFrameQueue; }
  TheoraTimer* getTimer() { return mTimer; }
  int getIteration() const { return mIteration; }
  bool isLooping() const { return mLoop.load(std::memory_order_acquire); }
  bool isEndOfFile() const { return mEndOfFile.load(std::memory_order_acquire); }

  // True also clears end of file.
  void setLooping(bool loop);
  // The clock of the clip and of the chained alpha clip.
  void advanceTime(float dt);
  void pausePlayback();
  void resumePlayback();

  // From the start of the file, with the alpha clip (or none) chained in step.
  void startPlayback(TheoraVideoClip* alphaClip);
  void stopPlayback();
  void clearFrames();

  // Fills at most one frame with the next picture that is not late.
  void decodeNextFrame();
  // On an alpha clip: decodes up to the picture numbered `target` of the colour clip's pass
  // `targetPass` and converts it. Pictures of an earlier pass (the colour clip rewound past late
  // pictures this one still holds) are read through, never shown against the new pass.
  void decodeAlphaFrame(int32_t target, int targetPass = 0);
  // The front frame when it is due (late ones dropped while others wait), with the chained
  // alpha clip's front frame (none without one); false when nothing is due.
  bool takeDueFrame(TheoraDecodedFrame** frame, TheoraDecodedFrame** alphaFrame);
  // Gives the shown front frame back, and the alpha frames up to it.
  void releaseShownFrame();
  // End of file and no ready front frame.
  bool isFinished();
  // The restarted flag, cleared.
  bool takeRestartedFlag() { return mRestarted.exchange(false); }

 private:
  void loadStreams(TheoraDataSource* source);
  void readHeaders();
  void findDuration();
  bool readChunk();
  void rewindToStart();
  void resetForStart();
  bool hasStream() const { return mDecoder != nullptr; }
  // The next packet of the Theora stream, reading chunks as needed; false when the file gave
  // no more (after readChunk's rewind or end of file).
  bool nextPacket(ogg_packet& packet);

  TheoraDecodedFrameQueue* mFrameQueue = nullptr;
  TheoraDataSource* mStream = nullptr;
  TheoraTimer* mTimer = nullptr;
  int mNumPrecachedFrames;
  std::atomic<float> mDuration{-1.0f};
  int mFrameCount = 0;
  float mTimeOffset = 0.0f;
  std::wstring mName;
  int mWidth = 0;
  int mHeight = 0;
  int mStride = 0;
  bool mPow2Rows;
  int mIteration = 0;
  int mLastIteration = 0;
  std::atomic<bool> mRestarted{false};
  float mLastDisplayedTime = 0.0f;
  TheoraOutputMode mOutputMode;
  std::atomic<bool> mLoop{false};
  std::atomic<bool> mEndOfFile{false};

  ogg_sync_state mOggSyncState;
  ogg_stream_state mTheoraStreamState;
  bool mHaveTheoraStream = false;
  bool mUsable = false;  // complete headers of an acceptable frame size
  th_info mInfo;
  th_comment mComment;
  th_setup_info* mSetup = nullptr;
  th_dec_ctx* mDecoder = nullptr;

  float mSkipAccumulator = 0.0f;
  TheoraVideoClip* mAlphaClip = nullptr;
  int mAlphaLogCounters[2] = {0, 0};
  int mTheoraHeaders = 0;
};
