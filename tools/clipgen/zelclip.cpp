// zelclip: writes an Ogg Theora clip made for tests.
//
//   zelclip --out FILE [--width 64] [--height 48] [--frames 30] [--fps 30]
//           [--content flat|ramp|noise] [--pixfmt 420|422|444] [--chroma-split]
//           [--vorbis] [--audio-only] [--announce-mb COLS ROWS] [--announce-fps NUM DEN]
//           [--last-granule G]
//
// flat:  frame n has luma 16 + 7 * (n mod 32) everywhere, chroma 128.
// ramp:  a grey ramp across, luma 16 at the left edge to 235 at the right (an alpha clip), its
//        top left block 16 or 24 by turns so that no frame repeats the one before.
// noise: luma and chroma from a fixed pseudo-random sequence (a hard clip to code).
// --chroma-split gives the bottom half of the frame a Cr of 200, so that a reader that takes
// the chroma planes at the wrong size shows it in the wrong rows. --vorbis adds a quiet Vorbis
// track beside the pictures; --audio-only writes that track alone. --announce-mb rewrites the
// frame size in the identification header (in macroblocks) after encoding, so the header
// announces a frame the pictures do not have; --announce-fps rewrites its frame rate (a
// numerator and a denominator, unsigned 32-bit) the same way. --last-granule gives the last
// packet that granule position instead of its own.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <ogg/ogg.h>
#include <theora/theoraenc.h>
#include <vorbis/vorbisenc.h>

namespace {

struct SOptions {
  std::string out;
  int width = 64;
  int height = 48;
  int frames = 30;
  int fps = 30;
  std::string content = "flat";
  int pixfmt = 420;
  bool chromaSplit = false;
  bool vorbis = false;
  bool audioOnly = false;
  int announceCols = 0;
  int announceRows = 0;
  bool announceFps = false;
  uint32_t fpsNumerator = 0;
  uint32_t fpsDenominator = 0;
  bool lastGranule = false;
  int64_t lastGranuleValue = 0;
};

int Usage(const char* why) {
  std::fprintf(stderr, "zelclip: %s\n", why);
  return 2;
}

bool WritePages(ogg_stream_state& stream, FILE* file, bool flush) {
  ogg_page page;
  while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page)) {
    if (std::fwrite(page.header, 1, page.header_len, file) != size_t(page.header_len)) return false;
    if (std::fwrite(page.body, 1, page.body_len, file) != size_t(page.body_len)) return false;
  }
  return true;
}

// The quiet track: a 440 Hz tone at a tenth of full scale, mono, 44.1 kHz.
class CVorbisTrack {
 public:
  bool Open(int serial) {
    vorbis_info_init(&m_info);
    if (vorbis_encode_init_vbr(&m_info, 1, 44100, 0.1f) != 0) return false;
    vorbis_comment_init(&m_comment);
    vorbis_analysis_init(&m_dsp, &m_info);
    vorbis_block_init(&m_dsp, &m_block);
    ogg_stream_init(&m_stream, serial);
    m_open = true;
    return true;
  }
  ~CVorbisTrack() {
    if (!m_open) return;
    ogg_stream_clear(&m_stream);
    vorbis_block_clear(&m_block);
    vorbis_dsp_clear(&m_dsp);
    vorbis_comment_clear(&m_comment);
    vorbis_info_clear(&m_info);
  }
  // The first header on its own page (a beginning-of-stream page), the other two after it.
  bool WriteHeaders(FILE* file, bool first) {
    if (first) {
      ogg_packet id, comment, code;
      vorbis_analysis_headerout(&m_dsp, &m_comment, &id, &comment, &code);
      ogg_stream_packetin(&m_stream, &id);
      if (!WritePages(m_stream, file, true)) return false;
      ogg_stream_packetin(&m_stream, &comment);
      ogg_stream_packetin(&m_stream, &code);
      return true;
    }
    return WritePages(m_stream, file, true);
  }
  // `count` samples more; `last` ends the stream.
  bool Write(FILE* file, int count, bool last) {
    if (count > 0) {
      float** buffer = vorbis_analysis_buffer(&m_dsp, count);
      for (int i = 0; i < count; ++i) buffer[0][i] = 0.1f * std::sin(2.0 * M_PI * 440.0 * double(m_samples + i) / 44100.0);
      vorbis_analysis_wrote(&m_dsp, count);
      m_samples += count;
    }
    if (last) vorbis_analysis_wrote(&m_dsp, 0);
    while (vorbis_analysis_blockout(&m_dsp, &m_block) == 1) {
      vorbis_analysis(&m_block, nullptr);
      vorbis_bitrate_addblock(&m_block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&m_dsp, &packet)) ogg_stream_packetin(&m_stream, &packet);
    }
    return WritePages(m_stream, file, last);
  }

 private:
  vorbis_info m_info;
  vorbis_comment m_comment;
  vorbis_dsp_state m_dsp;
  vorbis_block m_block;
  ogg_stream_state m_stream;
  bool m_open = false;
  int64_t m_samples = 0;
};

struct SPlanes {
  std::vector<unsigned char> data[3];
  th_ycbcr_buffer buffer;
};

void MakePlanes(const SOptions& o, SPlanes& p) {
  const int cw = o.pixfmt == 444 ? o.width : o.width / 2;
  const int ch = o.pixfmt == 420 ? o.height / 2 : o.height;
  const int sizes[3][2] = {{o.width, o.height}, {cw, ch}, {cw, ch}};
  for (int i = 0; i < 3; ++i) {
    p.data[i].assign(size_t(sizes[i][0]) * sizes[i][1], 128);
    p.buffer[i].width = sizes[i][0];
    p.buffer[i].height = sizes[i][1];
    p.buffer[i].stride = sizes[i][0];
    p.buffer[i].data = p.data[i].data();
  }
}

uint32_t g_noise = 12345;
unsigned char Noise() {
  g_noise = g_noise * 1103515245u + 12345u;
  return static_cast<unsigned char>(g_noise >> 16);
}

void FillFrame(const SOptions& o, int n, SPlanes& p) {
  std::vector<unsigned char>& y = p.data[0];
  for (int r = 0; r < o.height; ++r) {
    for (int c = 0; c < o.width; ++c) {
      unsigned char v = static_cast<unsigned char>(16 + 7 * (n % 32));
      if (o.content == "ramp") {
        v = static_cast<unsigned char>(16 + (219 * c) / (o.width > 1 ? o.width - 1 : 1));
        // The top left block changes from frame to frame: an unchanged frame would be coded as
        // a dropped one, and an alpha clip needs every frame number.
        if (r < 16 && c < 16) v = static_cast<unsigned char>(16 + 8 * (n % 2));
      }
      if (o.content == "noise") v = Noise();
      y[size_t(r) * o.width + c] = v;
    }
  }
  for (int i = 1; i < 3; ++i) {
    const int cw = p.buffer[i].width, ch = p.buffer[i].height;
    for (int r = 0; r < ch; ++r) {
      for (int c = 0; c < cw; ++c) {
        unsigned char v = 128;
        if (o.content == "noise") v = Noise();
        if (o.chromaSplit && i == 2 && r >= ch / 2) v = 200;
        p.data[i][size_t(r) * cw + c] = v;
      }
    }
  }
}

bool ParseOptions(int argc, char** argv, SOptions& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&](std::string& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string v, w;
    if (a == "--out" && next(v)) o.out = v;
    else if (a == "--width" && next(v)) o.width = std::atoi(v.c_str());
    else if (a == "--height" && next(v)) o.height = std::atoi(v.c_str());
    else if (a == "--frames" && next(v)) o.frames = std::atoi(v.c_str());
    else if (a == "--fps" && next(v)) o.fps = std::atoi(v.c_str());
    else if (a == "--content" && next(v)) o.content = v;
    else if (a == "--pixfmt" && next(v)) o.pixfmt = std::atoi(v.c_str());
    else if (a == "--chroma-split") o.chromaSplit = true;
    else if (a == "--vorbis") o.vorbis = true;
    else if (a == "--audio-only") o.audioOnly = true;
    else if (a == "--announce-mb" && next(v) && next(w)) {
      o.announceCols = std::atoi(v.c_str());
      o.announceRows = std::atoi(w.c_str());
    } else if (a == "--announce-fps" && next(v) && next(w)) {
      o.announceFps = true;
      o.fpsNumerator = static_cast<uint32_t>(std::strtoul(v.c_str(), nullptr, 0));
      o.fpsDenominator = static_cast<uint32_t>(std::strtoul(w.c_str(), nullptr, 0));
    } else if (a == "--last-granule" && next(v)) {
      o.lastGranule = true;
      o.lastGranuleValue = std::strtoll(v.c_str(), nullptr, 0);
    } else return false;
  }
  return !o.out.empty() && o.width > 0 && o.height > 0 && o.width % 16 == 0 && o.height % 16 == 0 &&
         o.frames > 0 && o.fps > 0 && (o.pixfmt == 420 || o.pixfmt == 422 || o.pixfmt == 444) &&
         (o.content == "flat" || o.content == "ramp" || o.content == "noise");
}

}  // namespace

int main(int argc, char** argv) {
  SOptions o;
  if (!ParseOptions(argc, argv, o)) return Usage("bad arguments (see the head of zelclip.cpp)");
  FILE* file = std::fopen(o.out.c_str(), "wb");
  if (!file) return Usage("cannot write the output file");

  CVorbisTrack audio;
  if ((o.vorbis || o.audioOnly) && !audio.Open(2)) return Usage("vorbis encoder");
  const int samplesPerFrame = 44100 / o.fps;
  if (o.audioOnly) {
    bool ok = audio.WriteHeaders(file, true) && audio.WriteHeaders(file, false);
    for (int n = 0; ok && n < o.frames; ++n) ok = audio.Write(file, samplesPerFrame, n + 1 == o.frames);
    std::fclose(file);
    return ok ? 0 : Usage("write failed");
  }

  th_info info;
  th_info_init(&info);
  info.frame_width = info.pic_width = o.width;
  info.frame_height = info.pic_height = o.height;
  info.fps_numerator = o.fps;
  info.fps_denominator = 1;
  info.aspect_numerator = info.aspect_denominator = 1;
  info.pixel_fmt = o.pixfmt == 420 ? TH_PF_420 : o.pixfmt == 422 ? TH_PF_422 : TH_PF_444;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.target_bitrate = 0;
  info.quality = 63;
  info.keyframe_granule_shift = 6;
  th_enc_ctx* encoder = th_encode_alloc(&info);
  th_info_clear(&info);
  if (!encoder) return Usage("theora encoder refused the settings");
  ogg_stream_state video;
  ogg_stream_init(&video, 1);
  th_comment comment;
  th_comment_init(&comment);

  bool ok = true;
  ogg_packet packet;
  bool first = true;
  while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
    if (first && o.announceCols > 0) {
      // Bytes 10 to 13 of the identification header: the frame size in macroblocks.
      packet.packet[10] = static_cast<unsigned char>(o.announceCols >> 8);
      packet.packet[11] = static_cast<unsigned char>(o.announceCols);
      packet.packet[12] = static_cast<unsigned char>(o.announceRows >> 8);
      packet.packet[13] = static_cast<unsigned char>(o.announceRows);
    }
    if (first && o.announceFps) {
      // Bytes 22 to 29: the frame rate's numerator and denominator, most significant first.
      for (int i = 0; i < 4; ++i) {
        packet.packet[22 + i] = static_cast<unsigned char>(o.fpsNumerator >> (24 - 8 * i));
        packet.packet[26 + i] = static_cast<unsigned char>(o.fpsDenominator >> (24 - 8 * i));
      }
    }
    ogg_stream_packetin(&video, &packet);
    if (first) {
      ok = ok && WritePages(video, file, true);
      if (o.vorbis) ok = ok && audio.WriteHeaders(file, true);
    }
    first = false;
  }
  ok = ok && WritePages(video, file, true);
  if (o.vorbis) ok = ok && audio.WriteHeaders(file, false);

  SPlanes planes;
  MakePlanes(o, planes);
  for (int n = 0; ok && n < o.frames; ++n) {
    FillFrame(o, n, planes);
    if (th_encode_ycbcr_in(encoder, planes.buffer) != 0) {
      ok = false;
      break;
    }
    while (th_encode_packetout(encoder, n + 1 == o.frames, &packet) > 0) {
      if (packet.e_o_s && o.lastGranule) packet.granulepos = o.lastGranuleValue;
      ogg_stream_packetin(&video, &packet);
    }
    // One page a frame keeps pages small, as players' files have them near the end.
    ok = ok && WritePages(video, file, true);
    if (o.vorbis) ok = ok && audio.Write(file, samplesPerFrame, n + 1 == o.frames);
  }
  th_comment_clear(&comment);
  th_encode_free(encoder);
  ogg_stream_clear(&video);
  if (std::fclose(file) != 0) ok = false;
  return ok ? 0 : Usage("encoding failed");
}
