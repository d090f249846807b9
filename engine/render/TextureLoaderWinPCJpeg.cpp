// The texture loader's JPEG decoders and size probes, over libjpeg with in-memory sources.
//
// libjpeg reports errors through its error manager's exit routine, which must not return: ours
// formats the message into the loader's buffer and jumps back into RunJpeg. RunJpeg therefore
// holds only plain C objects, and everything with a destructor lives in its callers; what it
// calls back (the texture target) has returned before any jump can happen.
#include "render/TextureLoaderWinPC.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "core/DebugLog.h"

namespace zelcore {

static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\WinPC\\TextureLoaderWinPC";

namespace {

// Ceiling for libjpeg's own allocations (coefficient buffers of progressive streams): an image
// of the largest accepted side fits, larger demands fail as a library error.
static_assert(JMSG_LENGTH_MAX <= 200, "the loader's message buffer holds one libjpeg message");

const long kJpegMemoryLimit = 512L * 1024 * 1024;

enum EJpegResult {
  JPEG_OK,
  JPEG_PROGRESSIVE,
  JPEG_ZERO_SIZE,
  JPEG_TOO_LARGE,
  JPEG_COLOUR_SPACE,
  JPEG_LIBRARY_ERROR,
  JPEG_TARGET_FAILED,
};

// Receives the decoded image: Begin with its size (false stops the decoding), then each row
// as width x 3 samples R, G, B, top row first.
class IJpegTarget {
 public:
  virtual bool Begin(uint32_t width, uint32_t height) = 0;
  virtual void StoreRow(uint32_t y, const uint8_t* rgb, uint32_t width) = 0;
  // A target that takes opaque B G R A rows lets the library write them in place (see
  // RunJpeg): BgraRow answers where row y goes, or null, and then StoreBgraRow gets a copy.
  virtual bool TakesBgraRows() const { return false; }
  virtual uint8_t* BgraRow(uint32_t) { return nullptr; }
  virtual void StoreBgraRow(uint32_t, const uint8_t*, uint32_t) {}

 protected:
  ~IJpegTarget() = default;
};

struct SJpegError {
  jpeg_error_mgr manager;
  jmp_buf jump;
  char* message;  // JMSG_LENGTH_MAX bytes
  const wchar_t* file;
};

// libjpeg's warnings (a stream cut in its scan decodes with grey fill) and trace lines go to
// the log with the file's name, instead of the library's default of standard error.
void LogLibraryMessage(j_common_ptr info) {
  SJpegError* error = reinterpret_cast<SJpegError*>(info->err);
  char text[JMSG_LENGTH_MAX];
  (*info->err->format_message)(info, text);
  ZEL_LOG_WARNING("", kSource, L"libjpeg warning: %hs. File %s", text, error->file ? error->file : L"");
}

void ExitToLoader(j_common_ptr info) {
  SJpegError* error = reinterpret_cast<SJpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  longjmp(error->jump, 1);
}

struct SJpegRun {
  const uint8_t* data;
  size_t size;
  bool refuseProgressive;
  IJpegTarget* target;  // null: a size probe, nothing is decoded
  char* message;
  const wchar_t* file;
  uint32_t width;
  uint32_t height;
  int colourSpace;
};

// The whole libjpeg session. Plain C objects only (see the file's opening note).
EJpegResult RunJpeg(SJpegRun* run) {
  jpeg_decompress_struct info;
  SJpegError error;
  std::memset(&info, 0, sizeof info);
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = ExitToLoader;
  error.manager.output_message = LogLibraryMessage;
  error.message = run->message;
  error.file = run->file;
  run->message[0] = '\0';
  if (setjmp(error.jump)) {
    jpeg_destroy_decompress(&info);
    return JPEG_LIBRARY_ERROR;
  }
  jpeg_create_decompress(&info);
  info.mem->max_memory_to_use = kJpegMemoryLimit;
  jpeg_mem_src(&info, run->data, (unsigned long)run->size);
  jpeg_read_header(&info, TRUE);
  if (run->refuseProgressive && info.progressive_mode) {
    jpeg_destroy_decompress(&info);
    return JPEG_PROGRESSIVE;
  }
  run->colourSpace = int(info.jpeg_color_space);
  switch (info.jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      // A grey image is expanded by libjpeg, so every row has three samples a pixel.
      info.out_color_space = JCS_RGB;
#ifdef JCS_EXTENSIONS
      // Decoding straight into B G R A rows saves a conversion pass, and above all a second
      // read of each decoded row: the library writes aligned rows with non-temporal stores, so
      // reading them back goes to memory for every cache line.
      if (run->target && run->target->TakesBgraRows()) info.out_color_space = JCS_EXT_BGRA;
#endif
      break;
    default:
      jpeg_destroy_decompress(&info);
      return JPEG_COLOUR_SPACE;
  }
  if (info.image_width > CTextureWinPC::kMaxSide || info.image_height > CTextureWinPC::kMaxSide) {
    run->width = info.image_width;
    run->height = info.image_height;
    jpeg_destroy_decompress(&info);
    return JPEG_TOO_LARGE;
  }
  jpeg_start_decompress(&info);
  const int components = info.out_color_space == JCS_RGB ? 3 : 4;
  if (info.output_width == 0 || info.output_height == 0 || info.output_components != components) {
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return info.output_components != components ? JPEG_COLOUR_SPACE : JPEG_ZERO_SIZE;
  }
  run->width = info.output_width;
  run->height = info.output_height;
  if (!run->target) {
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return JPEG_OK;
  }
  if (!run->target->Begin(info.output_width, info.output_height)) {
    jpeg_abort_decompress(&info);
    jpeg_destroy_decompress(&info);
    return JPEG_TARGET_FAILED;
  }
  JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                             info.output_width * components, 1);
  while (info.output_scanline < info.output_height) {
    const uint32_t y = info.output_scanline;
    if (components == 4) {
      JSAMPROW direct = run->target->BgraRow(y);
      JSAMPROW into = direct ? direct : row[0];
      if (jpeg_read_scanlines(&info, &into, 1) != 1) break;
      if (!direct) run->target->StoreBgraRow(y, row[0], info.output_width);
      continue;
    }
    if (jpeg_read_scanlines(&info, row, 1) != 1) break;
    run->target->StoreRow(y, row[0], info.output_width);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return JPEG_OK;
}

// Decodes into the locked level 0 of a texture the loader creates once the size is known.
class CTextureJpegTarget final : public IJpegTarget {
 public:
  typedef bool (*FBegin)(void* context, uint32_t width, uint32_t height, SLockedLevel** level);
  CTextureJpegTarget(FBegin begin, void* context, bool opaque)
      : m_begin(begin), m_context(context), m_opaque(opaque) {}
  bool Begin(uint32_t width, uint32_t height) override {
    m_width = width;
    return m_begin(m_context, width, height, &m_level);
  }
  bool TakesBgraRows() const override { return m_opaque; }
  // Only a level at least as wide as the image takes the library's rows whole.
  uint8_t* BgraRow(uint32_t y) override {
    if (!m_level || y >= m_level->height || m_level->width < m_width) return nullptr;
    return m_level->Row(y);
  }
  void StoreBgraRow(uint32_t y, const uint8_t* bgra, uint32_t width) override {
    if (!m_level || y >= m_level->height) return;
    const uint32_t count = width < m_level->width ? width : m_level->width;
    std::memcpy(m_level->Row(y), bgra, size_t(count) * 4);
  }
  void StoreRow(uint32_t y, const uint8_t* rgb, uint32_t width) override {
    if (!m_level || y >= m_level->height) return;
    uint8_t* out = m_level->Row(y);
    const uint32_t count = width < m_level->width ? width : m_level->width;
    for (uint32_t x = 0; x < count; ++x, rgb += 3, out += 4) {
      out[0] = rgb[2];
      out[1] = rgb[1];
      out[2] = rgb[0];
      if (m_opaque) out[3] = 0xFF;
    }
  }

 private:
  FBegin m_begin;
  void* m_context;
  bool m_opaque;
  SLockedLevel* m_level = nullptr;
  uint32_t m_width = 0;
};

// The log lines of the refusals both decoders and probes share.
void LogRefusal(EJpegResult result, const wchar_t* caller, const SJpegRun& run, const wchar_t* file) {
  if (result == JPEG_TOO_LARGE) {
    ZEL_LOG_ERROR("", kSource, L"%s. Texture size %u x %u above %u. File %s", caller, run.width,
                  run.height, unsigned(CTextureWinPC::kMaxSide), file);
  } else if (result == JPEG_COLOUR_SPACE) {
    ZEL_LOG_ERROR("", kSource, L"%s. Unsupported JPEG colour space %i (only RGB and grey). File %s",
                  caller, run.colourSpace, file);
  } else if (result == JPEG_LIBRARY_ERROR) {
    ZEL_LOG_ERROR("", kSource, L"libjpeg error: %hs. File %s", run.message, file);
  }
}

uint32_t Read32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

}  // namespace

bool CTextureLoaderWinPC::LoadJpgFile(ED3D_USAGE usage, CBaseTexture** out, int& width,
                                      int& height, bool pow2, bool mip) {
  return LoadJpeg(0, IMAGE_FORMAT_X8R8G8B8, true, L"CTextureLoaderWinPC::LoadJpgFile", usage, out,
                  width, height, pow2, mip);
}

bool CTextureLoaderWinPC::LoadJpgFileTga(ED3D_USAGE usage, CBaseTexture** out, int& width,
                                         int& height, bool pow2, bool mip) {
  return LoadJpeg(11, IMAGE_FORMAT_A8R8G8B8, false, L"CTextureLoaderWinPC::LoadJpgFileTga", usage,
                  out, width, height, pow2, mip);
}

bool CTextureLoaderWinPC::LoadJpeg(uint32_t offset, EImageFormat format, bool refuseProgressive,
                                   const wchar_t* caller, ED3D_USAGE usage, CBaseTexture** out,
                                   int& width, int& height, bool pow2, bool mip) {
  IDirect3DDevice9* device = Device(caller);
  if (!device) return false;
  const bool withAlpha = offset != 0;
  if (!m_data || m_size < offset || (withAlpha && m_size < 11)) return false;
  // What the texture target needs from this call.
  struct SJpegLoad {
    CTextureLoaderWinPC* loader;
    SPendingTexture* pending;
    IDirect3DDevice9* device;
    const wchar_t* caller;
    EImageFormat format;
    bool pow2;
    bool mip;
    uint64_t alphaOffset;  // kind 3290 only
    bool withAlpha;
    int* width;
    int* height;
  };
  SPendingTexture pending;
  SJpegLoad load = {this, &pending, device, caller, format, pow2, mip,
                    withAlpha ? uint64_t(Read32(m_data + 7)) : 0, withAlpha, &width, &height};
  auto begin = [](void* context, uint32_t w, uint32_t h, SLockedLevel** level) -> bool {
    SJpegLoad& l = *static_cast<SJpegLoad*>(context);
    // The alpha plane must lie wholly inside the file before anything is made for it.
    if (l.withAlpha && l.alphaOffset + uint64_t(w) * h > l.loader->m_size) {
      return ZEL_FAIL(false, "", kSource, L"%s. Alpha layer outside the file. File %s", l.caller,
                      l.loader->CurrentName());
    }
    uint32_t deviceWidth = 0, deviceHeight = 0;
    if (!l.loader->DeviceSize(l.caller, w, h, l.pow2, deviceWidth, deviceHeight)) return false;
    *l.width = int(w);
    *l.height = int(h);
    // Every row of the image is written whole (the library's grey fill included), its alpha
    // too, so only the padding needs clearing.
    if (!l.loader->BeginTexture(*l.pending, l.device, l.caller, deviceWidth, deviceHeight, l.format,
                                l.mip, w, h)) {
      return false;
    }
    *level = &l.pending->level;
    return true;
  };
  CTextureJpegTarget target(begin, &load, !withAlpha);
  SJpegRun run = {m_data + offset, size_t(m_size - offset), refuseProgressive, &target,
                  m_jpegMessage, CurrentName(), 0, 0, 0};
  const EJpegResult result = RunJpeg(&run);
  switch (result) {
    case JPEG_OK:
      break;
    case JPEG_PROGRESSIVE:
    case JPEG_TARGET_FAILED:
      return false;
    case JPEG_ZERO_SIZE:
      if (withAlpha) {
        ZEL_LOG_ERROR("", kSource, L"CTextureLoaderWinPC::LoadJpgFileTga. Invalid height width texture");
      } else {
        ZEL_LOG_ERROR("", kSource, L"LoadJpgFile. Invalid height width texture");
      }
      return false;
    case JPEG_TOO_LARGE:
    case JPEG_COLOUR_SPACE:
    case JPEG_LIBRARY_ERROR:
      LogRefusal(result, caller, run, CurrentName());
      return false;
  }
  if (withAlpha) {
    const uint8_t* plane = m_data + load.alphaOffset;
    for (uint32_t y = 0; y < run.height; ++y) {
      uint8_t* row = pending.level.Row(y);
      for (uint32_t x = 0; x < run.width; ++x) row[x * 4 + 3] = plane[size_t(y) * run.width + x];
    }
  }
  return FinishTexture(pending, caller, usage, mip, out);
}

bool CTextureLoaderWinPC::ProbeJpeg(uint32_t offset, bool refuseProgressive, const wchar_t* caller,
                                    int& width, int& height) {
  if (!m_data || m_size < offset) return false;
  SJpegRun run = {m_data + offset, size_t(m_size - offset), refuseProgressive, nullptr,
                  m_jpegMessage, CurrentName(), 0, 0, 0};
  const EJpegResult result = RunJpeg(&run);
  switch (result) {
    case JPEG_OK:
      width = int(run.width);
      height = int(run.height);
      return true;
    case JPEG_ZERO_SIZE:
      ZEL_LOG_ERROR("", kSource, L"%s. Invalid height width texture", caller);
      return true;
    case JPEG_PROGRESSIVE:
    case JPEG_TARGET_FAILED:
      return false;
    case JPEG_TOO_LARGE:
    case JPEG_COLOUR_SPACE:
    case JPEG_LIBRARY_ERROR:
      LogRefusal(result, caller, run, CurrentName());
      return false;
  }
  return false;
}

bool CTextureLoaderWinPC::GetTextureSizeJpgFile(int& width, int& height) {
  return ProbeJpeg(0, true, L"GetTextureSizeJpgFile", width, height);
}

bool CTextureLoaderWinPC::GetTextureSizeJpegFileTga(int& width, int& height) {
  if (m_size < 11) return false;
  return ProbeJpeg(11, false, L"GetTextureSizeJpegFileTga", width, height);
}

}  // namespace zelcore
