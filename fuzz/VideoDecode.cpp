// Feeds arbitrary bytes as an ".ogv" file to the Theora clip, from memory: the headers and the
// duration search, then a looping playback of 200 decodes with an alpha clip of the same bytes
// chained, the due pictures taken and released and the clock moved on, so that the rewinds and
// the alpha's catching up run too. Seed the corpus with zelclip's clips and the pack's
// (scripts/fuzz-seeds.sh). Faults it traps on: sanitizer reports, a clip that claims a frame
// above the size limit, and a hang (libFuzzer's time-out).
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "support/FuzzInput.h"
#include "video/TheoraDataSource.h"
#include "video/TheoraDecodedFrame.h"
#include "video/TheoraVideoClip.h"
#include "video/TheoraVideoManager.h"

namespace {

// The input as a byte source.
class CMemorySource : public TheoraDataSource {
 public:
  CMemorySource(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  int readBytes(void* buffer, int count) override {
    const size_t n = std::min(static_cast<size_t>(count > 0 ? count : 0), m_size - m_position);
    std::memcpy(buffer, m_data + m_position, n);
    m_position += n;
    return static_cast<int>(n);
  }
  std::wstring getName() override { return L"fuzz.ogv"; }
  void seekTo(uint64_t position) override { m_position = std::min<uint64_t>(position, m_size); }
  int32_t getSize() override { return static_cast<int32_t>(std::min<size_t>(m_size, INT32_MAX)); }
  uint64_t getPosition() override { return m_position; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_position = 0;
};

TheoraVideoManager* g_manager = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  moru_fuzz::OpenLogs("videodecode", false);
  const std::string folder = "/tmp/fuzz_videodecode_logs_" + std::to_string(getpid());
  zelcore::InitDebugSystem("V", std::wstring(folder.begin(), folder.end()).c_str(), L"videolog.html");
  g_manager = new TheoraVideoManager();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TheoraVideoClip* clip = g_manager->openClipFromSource(new CMemorySource(data, size), TH_BGRA, 3);
  TheoraVideoClip* alpha = g_manager->openClipFromSource(new CMemorySource(data, size), TH_RGB, 3);
  if (clip->getWidth() > TheoraVideoClip::kMaxFrameSide || clip->getHeight() > TheoraVideoClip::kMaxFrameSide) {
    __builtin_trap();
  }
  clip->setLooping(true);
  clip->startPlayback(alpha->getWidth() == clip->getWidth() ? alpha : nullptr);
  clip->resumePlayback();
  for (int step = 0; step < 200; ++step) {
    clip->decodeNextFrame();
    TheoraDecodedFrame* frame = nullptr;
    TheoraDecodedFrame* alphaFrame = nullptr;
    if (clip->takeDueFrame(&frame, &alphaFrame)) {
      // Touch the pixels as the player's copy does.
      volatile unsigned char sink = 0;
      if (frame->getBuffer() && frame->getBufferSize() > 0) sink = frame->getBuffer()[frame->getBufferSize() - 1];
      if (alphaFrame && alphaFrame->getBuffer() && alphaFrame->getBufferSize() > 0) {
        sink = alphaFrame->getBuffer()[alphaFrame->getBufferSize() - 1];
      }
      (void)sink;
      clip->releaseShownFrame();
    }
    clip->advanceTime(step % 7 == 0 ? 0.5f : 0.04f);
  }
  clip->stopPlayback();
  g_manager->closeClip(clip);
  g_manager->closeClip(alpha);
  return 0;
}
