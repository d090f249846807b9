// The whole of a clip decoded by the Theora clip, each picture converted into the player's
// B, G, R, A layout (decodeNextFrame, the frame then given back), against libtheora alone
// decoding the same packets into its Y'CbCr planes, on the starter pack's story film and on a
// noisy 480 by 320 clip made by zelclip, each iteration doing both. The ratio is the counter "ratio".
#include <benchmark/benchmark.h>
#include <ogg/ogg.h>
#include <theora/theoradec.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <chrono>
#include <string>
#include <vector>

#include "Paired.h"
#include "video/TheoraDecodedFrame.h"
#include "video/TheoraDecodedFrameQueue.h"
#include "video/TheoraVideoClip.h"
#include "video/TheoraVideoManager.h"

namespace {

const std::string kStory = std::string(MORU_BINARY_DIR) + "/data/Data/Video/Story_Opening_Video.ogv";
const std::string kNoise = std::string(MORU_BINARY_DIR) + "/bench-clips/noise480.ogv";

const std::string& PathOf(int64_t clip) { return clip == 0 ? kStory : kNoise; }
std::wstring Wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// The file's Theora stream: its headers read, and its data packets kept in order.
struct STheoraPackets {
  th_info info;
  th_comment comment;
  th_setup_info* setup = nullptr;
  std::vector<std::vector<unsigned char>> data;
  std::vector<ogg_packet> packets;
  bool Read(const std::string& path);
};

bool STheoraPackets::Read(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return false;
  th_info_init(&info);
  th_comment_init(&comment);
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  ogg_stream_state stream;
  bool found = false;
  int headers = 0;
  ogg_page page;
  for (;;) {
    char* buffer = ogg_sync_buffer(&sync, 4096);
    const size_t got = std::fread(buffer, 1, 4096, file);
    if (got == 0) break;
    ogg_sync_wrote(&sync, long(got));
    while (ogg_sync_pageout(&sync, &page) > 0) {
      if (!found && ogg_page_bos(&page)) {
        ogg_stream_init(&stream, ogg_page_serialno(&page));
        found = true;
      }
      if (!found || ogg_stream_pagein(&stream, &page) != 0) continue;
      ogg_packet packet;
      while (ogg_stream_packetout(&stream, &packet) > 0) {
        if (headers < 3) {
          if (th_decode_headerin(&info, &comment, &setup, &packet) > 0) ++headers;
          continue;
        }
        data.emplace_back(packet.packet, packet.packet + packet.bytes);
        packets.push_back(packet);
      }
    }
  }
  for (size_t i = 0; i < packets.size(); ++i) packets[i].packet = data[i].data();
  std::fclose(file);
  ogg_sync_clear(&sync);
  if (found) ogg_stream_clear(&stream);
  return headers == 3 && !packets.empty();
}

// The whole clip through the Theora clip, every picture converted: its seconds.
double ClipOnce(TheoraVideoClip* clip, int64_t& pictures) {
  const double start = moru_bench::ThreadSeconds();
  clip->startPlayback(nullptr);
  for (;;) {
    clip->decodeNextFrame();
    TheoraDecodedFrame* frame = clip->getFrameQueue()->getFirstReadyFrame();
    if (!frame) break;
    benchmark::DoNotOptimize(frame->getBuffer()[0]);
    clip->getFrameQueue()->releaseFront();
    ++pictures;
  }
  return moru_bench::ThreadSeconds() - start;
}

// The same packets through libtheora alone into its Y'CbCr planes: its seconds.
double LibtheoraOnce(STheoraPackets& stream, int64_t& pictures) {
  const double start = moru_bench::ThreadSeconds();
  th_dec_ctx* decoder = th_decode_alloc(&stream.info, stream.setup);
  for (ogg_packet& packet : stream.packets) {
    ogg_int64_t granule = 0;
    if (th_decode_packetin(decoder, &packet, &granule) != 0) continue;
    th_ycbcr_buffer picture;
    th_decode_ycbcr_out(decoder, picture);
    benchmark::DoNotOptimize(picture[0].data[0]);
    ++pictures;
  }
  th_decode_free(decoder);
  return moru_bench::ThreadSeconds() - start;
}

// The clip against libtheora alone, each iteration decoding the whole clip both ways.
void BM_ClipAgainstLibtheora(benchmark::State& state) {
  TheoraVideoManager manager;
  TheoraVideoClip* clip = manager.openClip(Wide(PathOf(state.range(0))), TH_BGRA);
  if (!clip || clip->getWidth() == 0) return state.SkipWithError("the clip did not open");
  STheoraPackets stream;
  if (!stream.Read(PathOf(state.range(0)))) return state.SkipWithError("the clip did not read");
  int64_t ours = 0, alone = 0;
  const moru_bench::SPaired pair = moru_bench::RunPaired(
      state, [&] { return ClipOnce(clip, ours); }, [&] { return LibtheoraOnce(stream, alone); });
  moru_bench::ReportPaired(state, pair, "clip_ms", "libtheora_ms", "ratio", 1e3);
  state.counters["pictures"] = benchmark::Counter(double(ours), benchmark::Counter::kAvgIterations);
  if (ours != alone) state.SkipWithError("the clip and libtheora gave different numbers of pictures");
  th_setup_free(stream.setup);
  th_comment_clear(&stream.comment);
  th_info_clear(&stream.info);
}
BENCHMARK(BM_ClipAgainstLibtheora)->ArgName("clip")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  const std::string make = "mkdir -p '" MORU_BINARY_DIR "/bench-clips' && (test -f '" + kNoise + "' || '" MORU_BINARY_DIR
                           "/tools/clipgen/zelclip' --out '" + kNoise +
                           "' --width 480 --height 320 --frames 30 --content noise)";
  if (std::system(make.c_str()) != 0) return 1;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
