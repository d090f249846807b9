// This platform's texture loader: classification by name, the scrambled container, the TGA
// decoder, images handed to D3DX, and the steps every decoder shares. The JPEG decoders are in
// TextureLoaderWinPCJpeg.cpp.
#include "render/TextureLoaderWinPC.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include <cwctype>
#include <new>

#include "core/DebugLog.h"
#include "core/FileWinPC.h"
#include "platform/d3dx/D3DX9.h"
#include "platform/os/DiskFileOs.h"
#include "render/RenderSystemWinPC.h"
#include "render/TextureScramble.h"
#include "render/TextureWinPC.h"
#include "platform/os/Utf8.h"

namespace zelcore {

// Turns image bytes in memory into Direct3D textures, and writes textures out as new PNG or TGA
// files. A test call must come first: it sets m_kind from the content and then the extension, and
// unscrambles a container into m_ownBuffer, where m_data then points. LoadTexturePlatform picks
// the decoder by m_kind. The TGA decoder gets the device, checks the size, fills a locked level
// from BeginTexture and hands the texture over through FinishTexture, while the D3DX path lets the
// library create it. An SPendingTexture owns the unfinished texture, so an early return cleans up.
static const wchar_t* const kSource = L"..\\Core\\Source\\Render\\WinPC\\TextureLoaderWinPC";

namespace {

// Low byte first, as TGA stores its sizes: the bytes 0x00 0x04 give 1024.
uint32_t Read16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }

// The lower-cased extension of a name ("" without one), looked for after the last separator.
std::wstring LowerExtension(const std::wstring& name) {
  const size_t slash = name.find_last_of(L"/\\");
  const size_t dot = name.find_last_of(L'.');
  // A dot before the last separator belongs to a folder, so "maps.v2/rock" has no extension, while
  // "Rock.TGA" gives ".tga" with its dot.
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return L"";
  std::wstring extension = name.substr(dot);
  for (wchar_t& c : extension) c = wchar_t(std::towlower(wint_t(c)));
  return extension;
}

}  // namespace

// ---- reading and classification ----

int CTextureLoaderWinPC::TestFile(const wchar_t* name) {
  m_scrambleAgain = false;
  // UnPack and Pack set this flag after replacing or rewriting the loaded bytes; the file is
  // closed before the base class tests the next name.
  if (m_closeBeforeNextTest && m_file) {
    m_file->Close();
    m_closeBeforeNextTest = false;
  }
  return CBaseTextureLoader::TestFile(name);
}

// Lets the name override the kind found from the content, but just for .jpg and .tga. With another
// extension m_kind stays as it was, and a scrambled container stays packed.
void CTextureLoaderWinPC::ClassifyByName(const std::wstring& name, bool scrambleAgain) {
  const std::wstring extension = LowerExtension(name);
  int kind = 0;
  if (extension == L".jpg") {
    kind = KIND_JPEG;
  } else if (extension == L".tga") {
    kind = KIND_TGA;
  } else {
    return;
  }
  // UnPack must run while m_kind still says KIND_SCRAMBLED; once the new kind is stored it would
  // return 0 and leave the bytes scrambled. It returns 1 after real unscrambling, so plain data is
  // not marked for Pack.
  if (UnPack() && scrambleAgain) m_scrambleAgain = true;
  m_kind = kind;
}

int CTextureLoaderWinPC::TestFilePlatform() {
  m_scrambleAgain = false;
  ClassifyByContent();
  // This kind comes from the content and outranks the extension: a .jpg or .tga name would
  // otherwise replace it with the wrong decoder.
  if (m_kind == KIND_JPEG_ALPHA) return 1;
  if (!m_file) return m_kind != 0;
  ClassifyByName(m_file->GetFullName(), false);
  return m_kind != 0;
}

int CTextureLoaderWinPC::TestFilePlatform(const wchar_t* name) {
  m_scrambleAgain = false;
  ClassifyByContent();
  if (m_kind == KIND_JPEG_ALPHA) return 1;
  // Unlike the overload without a name, this one asks for the bytes to be scrambled again after
  // loading. A null name counts as one without an extension, leaving the content's verdict.
  ClassifyByName(name ? name : L"", true);
  return m_kind != 0;
}

// Returns 1 when it unscrambled a container and 0 when there was none or a step failed. The header
// is dropped, so m_size shrinks by kScrambledTextureHeader, which m_size must not be below.
int CTextureLoaderWinPC::UnPack() {
  if (!m_data) return ZEL_FAIL_WARNING(0, "", kSource, L"UnPack. No load file from memmory!");
  if (m_kind != KIND_SCRAMBLED) return 0;
  // Decoding goes into a separate vector, so m_data stays readable during the loop even if it
  // points into m_ownBuffer.
  std::vector<uint8_t> plain;
  try {
    plain.resize(m_size - kScrambledTextureHeader);
  } catch (const std::bad_alloc&) {
    return ZEL_FAIL(0, "", kSource, L"UnPack. No new memory. File %s", CurrentName());
  }
  for (size_t i = 0; i < plain.size(); ++i) {
    plain[i] = UnscrambleTextureByte(m_data[kScrambledTextureHeader + i]);
  }
  m_ownBuffer.swap(plain);
  m_data = m_ownBuffer.data();
  m_size = uint32_t(m_ownBuffer.size());
  m_closeBeforeNextTest = true;
  return 1;
}

// Scrambles m_ownBuffer in place, without putting the header back. The bytes can't be decoded
// after this, so another load needs a new test first.
int CTextureLoaderWinPC::Pack() {
  if (!m_scrambleAgain) return 0;
  for (uint8_t& byte : m_ownBuffer) byte = ScrambleTextureByte(byte);
  m_closeBeforeNextTest = true;
  return 1;
}

// ---- dispatch ----

int CTextureLoaderWinPC::LoadTexturePlatform(ED3D_USAGE usage, CBaseTexture** out, int& width,
                                             int& height, bool& language, bool pow2, bool mip) {
  if (!out) return ZEL_FAIL(0, "", kSource, L"LoadTexturePlatform. Null point texture. File %s", CurrentName());
  *out = nullptr;
  language = GetTempFileLanguage();
  switch (m_kind) {
    case KIND_JPEG:
      if (!LoadJpgFile(usage, out, width, height, pow2, mip)) {
        return ZEL_FAIL(0, "", kSource, L"LoadTexturePlatform. Create texture from jpg.");
      }
      break;
    case KIND_TGA:
      if (!LoadTgaFile(usage, out, width, height, pow2, mip)) {
        return ZEL_FAIL(0, "", kSource, L"LoadTexturePlatform. Create texture from tga.");
      }
      break;
    case KIND_JPEG_ALPHA:
      if (!LoadJpgFileTga(usage, out, width, height, pow2, mip)) {
        return ZEL_FAIL(0, "", kSource, L"LoadTexturePlatform. Create texture from jpg tga.");
      }
      break;
    case KIND_OTHER:
      if (!LoadUnknownTypeFile(usage, out, width, height, pow2, mip)) {
        return ZEL_FAIL(0, "", kSource, L"LoadTexturePlatform. Create texture from unknown type file.");
      }
      break;
    default:
      // A container whose name is neither JPEG nor TGA: no decoder takes it.
      break;
  }
  // Reached after a decoder succeeded and also for a kind that has no decoder. In the second case
  // the result is 1 with *out still null, so callers must look at the pointer too.
  Pack();
  return 1;
}

int CTextureLoaderWinPC::GetPlatformTextureRealSize(int& width, int& height) {
  switch (m_kind) {
    case KIND_JPEG:
      if (!GetTextureSizeJpgFile(width, height)) {
        return ZEL_FAIL(0, "", kSource, L"GetPlatformTextureRealSize. load jpg.");
      }
      return 1;
    case KIND_TGA:
      if (!GetTextureSizeTgaFile(width, height)) {
        return ZEL_FAIL(0, "", kSource, L"GetPlatformTextureRealSize. load tga.");
      }
      return 1;
    case KIND_JPEG_ALPHA:
      if (!GetTextureSizeJpegFileTga(width, height)) {
        return ZEL_FAIL(0, "", kSource, L"GetPlatformTextureRealSize. load jpg tga.");
      }
      return 1;
    default:
      // KIND_OTHER ends here as well: the size is reported as 0 x 0 with a result of 1, and the
      // D3DX size reader is not consulted.
      width = height = 0;
      return 1;
  }
}

// A new file only: an existing one is never opened for writing. The pixels go top row first
// as B, G, R, A words; PNG rows are written as R, G, B, A.
int CTextureLoaderWinPC::SaveTexture(const wchar_t* name, CBaseTexture* texture, int kind) {
  (void)kind;
  const std::wstring wide = name ? name : L"";
  const std::wstring extension = LowerExtension(wide);
  if (extension != L".png" && extension != L".tga")
    return ZEL_FAIL(0, "", kSource, L"CTextureLoaderWinPC::SaveTexture. Only .png and .tga files are written. File %s",
                    wide.c_str());
  // The cast gives null for a null texture as well as for one of another class, and the next check
  // covers both.
  CTextureWinPC* source = dynamic_cast<CTextureWinPC*>(texture);
  SLockedLevel level;
  if (!source || FAILED(source->LockLevel0(level)) || !level.bits)
    return ZEL_FAIL(0, "", kSource, L"CTextureLoaderWinPC::SaveTexture. Lock texture. File %s", wide.c_str());
  // The rows are copied out one by one because the locked level may have padding between them. The
  // copy is packed, 3 x 2 pixels taking 24 bytes, and lets the level be unlocked before the slower
  // file work.
  std::vector<uint8_t> pixels(size_t(level.width) * size_t(level.height) * 4);
  for (uint32_t y = 0; y < level.height; ++y)
    std::memcpy(&pixels[size_t(y) * level.width * 4], level.Row(y), size_t(level.width) * 4);
  source->UnlockLevel0();
  // A format without alpha keeps no alpha byte: the file's pixels are opaque.
  if (source->GetImageFormat() == IMAGE_FORMAT_X8R8G8B8)
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 0xFF;
  // UTF-8 needs at most four bytes for a character, so a 10-character name gets 41 bytes with its
  // closing zero.
  std::vector<char> narrow(wide.size() * 4 + 1, 0);
  zel::WideToUtf8(wide.c_str(), narrow.data(), int(narrow.size()));
  const std::string path = narrow.data();
  FILE* file = zelos::CreateNewDiskFile(path.c_str(), 0644);
  if (!file)
    return ZEL_FAIL(0, "", kSource, L"CTextureLoaderWinPC::SaveTexture. Cannot create file %s (%hs)", wide.c_str(),
                    std::strerror(errno));
  const bool written = extension == L".tga" ? WriteTga(file, pixels, level.width, level.height)
                                            : WritePng(file, pixels, level.width, level.height);
  // Closing flushes the buffered bytes, so a full disk may show up just here; the result counts as
  // part of the writing.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) {
    // The file was created by this very call, so removing the partial one can't destroy an earlier
    // file.
    zelos::RemoveDiskFile(path.c_str());
    return ZEL_FAIL(0, "", kSource, L"CTextureLoaderWinPC::SaveTexture. Cannot write file %s", wide.c_str());
  }
  return 1;
}

bool CTextureLoaderWinPC::WriteTga(FILE* file, const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height) {
  // The header has 16 bits for each side, low byte first: a width of 300 (0x012C) is stored as
  // 0x2C, 0x01.
  if (width > 0xFFFF || height > 0xFFFF) return false;
  // Uncompressed true colour, 32 bits with 8 alpha bits, rows top first (descriptor bit 5).
  const uint8_t header[18] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8),
                              uint8_t(height), uint8_t(height >> 8), 32, 0x28};
  // TGA keeps its pixels as B, G, R, A too, so the buffer goes out in one piece without
  // reordering.
  return std::fwrite(header, 1, sizeof(header), file) == sizeof(header) &&
         std::fwrite(pixels.data(), 1, pixels.size(), file) == pixels.size();
}

bool CTextureLoaderWinPC::WritePng(FILE* file, const std::vector<uint8_t>& pixels, uint32_t width, uint32_t height) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  // Built before setjmp, so that an error jump back to that point does not pass over its
  // construction and the vector is freed normally on return.
  std::vector<uint8_t> row(size_t(width) * 4);
  // libpng reports errors by jumping back here with a non-zero value. Each png call below can end
  // this way, and the write structures are released before returning false.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (uint32_t y = 0; y < height; ++y) {
    const uint8_t* from = &pixels[size_t(y) * width * 4];
    for (uint32_t x = 0; x < width; ++x) {
      // Bytes 0 and 2 change places: B, G, R, A of 10, 20, 30, 255 becomes R, G, B, A of 30, 20,
      // 10, 255.
      row[x * 4 + 0] = from[x * 4 + 2];
      row[x * 4 + 1] = from[x * 4 + 1];
      row[x * 4 + 2] = from[x * 4 + 0];
      row[x * 4 + 3] = from[x * 4 + 3];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return true;
}

// ---- shared steps ----

IDirect3DDevice9* CTextureLoaderWinPC::Device(const wchar_t* caller) {
  // A missing render system returns null silently, while a missing device is logged under the
  // caller's name; callers stop on null in either case.
  CRenderSystemWinPC* render = CGlobalRenderSystemGetInstance2();
  if (!render) return nullptr;
  IDirect3DDevice9* device = render->GetDevice();
  if (!device) ZEL_LOG_ERROR("", kSource, L"%s. D3D Device null!", caller);
  return device;
}

// Adds the log message to CTextureWinPC::DeviceSize, which works out the sides of the device
// texture. Those can differ from the image's own sides when pow2 is set.
bool CTextureLoaderWinPC::DeviceSize(const wchar_t* caller, uint64_t width, uint64_t height,
                                     bool pow2, uint32_t& deviceWidth, uint32_t& deviceHeight) {
  if (CTextureWinPC::DeviceSize(width, height, pow2, deviceWidth, deviceHeight)) return true;
  return ZEL_FAIL(false, "", kSource, L"%s. Texture size %llu x %llu above %u. File %s", caller,
                  (unsigned long long)width, (unsigned long long)height,
                  unsigned(CTextureWinPC::kMaxSide), CurrentName());
}

// Cleans up after an early return. The level is unlocked before the device texture is released,
// and nothing happens once the texture has been handed over and the pointer cleared.
CTextureLoaderWinPC::SPendingTexture::~SPendingTexture() {
  if (!texture) return;
  if (locked) texture->UnlockLevel0();
  texture->ReleaseDevice();
  delete texture;
}

bool CTextureLoaderWinPC::BeginTexture(SPendingTexture& pending, IDirect3DDevice9* device,
                                       const wchar_t* caller, uint32_t width, uint32_t height,
                                       EImageFormat format, bool mip, uint32_t filledWidth,
                                       uint32_t filledHeight) {
  pending.texture = new (std::nothrow) CTextureWinPC();
  bool lockFailed = false;
  if (!pending.texture ||
      !pending.texture->CreateAndLock(device, width, height, format, mip, pending.level, lockFailed,
                                      filledWidth, filledHeight)) {
    return ZEL_FAIL(false, "", kSource, lockFailed ? L"%s. Lock d3d texture." : L"%s. Create d3d texture.", caller);
  }
  // Set after the lock has succeeded, so that on a failure above the destructor deletes the
  // texture without unlocking a level that was not locked.
  pending.locked = true;
  return true;
}

bool CTextureLoaderWinPC::FinishTexture(SPendingTexture& pending, const wchar_t* caller,
                                        ED3D_USAGE usage, bool mip, CBaseTexture** out) {
  bool mipFailed = false;
  // The lock is CompleteFill's business from here, so the flag is cleared first; if the call
  // fails, the destructor releases the texture without calling UnlockLevel0.
  pending.locked = false;
  if (!pending.texture->CompleteFill(pending.level, usage, mip, mipFailed)) {
    return ZEL_FAIL(false, "", kSource, L"%s. No memory for the system copy. File %s", caller, CurrentName());
  }
  // Failed mip levels are logged but don't fail the load; the texture is still delivered.
  if (mipFailed) ZEL_LOG_ERROR("", kSource, L"%s. Generate mip map levels.", caller);
  *out = pending.texture;
  // Ownership has moved to *out; without this the destructor would delete the texture the caller
  // just received.
  pending.texture = nullptr;
  return true;
}

// ---- TGA ----

namespace {

// The parts of a TGA header the decoder reads; false when the data is shorter than a header.
struct STgaHeader {
  uint32_t idLength = 0, colourMapType = 0, imageType = 0, width = 0, height = 0, depth = 0,
           descriptor = 0;
  uint64_t pixelStart = 0;
  bool Read(const uint8_t* data, uint32_t size) {
    if (!data || size < 18) return false;
    idLength = data[0];
    colourMapType = data[1];
    imageType = data[2];
    width = Read16(data + 12);
    height = Read16(data + 14);
    depth = data[16];
    descriptor = data[17];
    // Pixels follow the 18 header bytes, the id field and, for colour map type 1, another 768
    // bytes. An id of 10 bytes gives 28 without the map and 796 with it.
    pixelStart = 18 + uint64_t(idLength) + (colourMapType == 1 ? 768 : 0);
    return true;
  }
  // Types 2 and 3 are uncompressed colour and grey, 10 and 11 their run-length forms.
  // Colour-mapped images, types 1 and 9, are refused.
  bool KnownType() const { return imageType == 2 || imageType == 3 || imageType == 10 || imageType == 11; }
};

// Run-length packets into the image's width x height pixels; stops at the first packet that
// does not fit in the data.
void DecodeTgaRunLength(const uint8_t* data, uint64_t size, uint64_t at, const SLockedLevel& level,
                        uint32_t width, uint32_t height) {
  const uint64_t total = uint64_t(width) * height;
  uint64_t written = 0;
  // Turns the running pixel number into a row and column, since rows in the level may be padded
  // and a packet may run across a row's end. At width 5, pixel 12 lands in row 2, column 2.
  auto put = [&](const uint8_t* pixel) {
    std::memcpy(level.Row(uint32_t(written / width)) + size_t(written % width) * 4, pixel, 4);
    ++written;
  };
  while (written < total && at < size) {
    const uint32_t header = data[at++];
    if (header & 0x80) {
      if (size - at < 4) break;
      const uint8_t* pixel = data + at;
      at += 4;
      // A repeat packet stands for header - 127 pixels: 0x80 gives 1 and 0xFF gives 128. The
      // second condition cuts off a run that is longer than the rest of the image.
      for (uint32_t i = 0; i < header - 127 && written < total; ++i) put(pixel);
    } else {
      const uint64_t count = header + 1;
      // A raw packet holds header + 1 pixels of four bytes. If they are not all present, none of
      // them is written and decoding ends.
      if (size - at < count * 4) break;
      for (uint64_t i = 0; i < count && written < total; ++i) put(data + at + i * 4);
      at += count * 4;
    }
  }
}

}  // namespace

bool CTextureLoaderWinPC::LoadTgaFile(ED3D_USAGE usage, CBaseTexture** out, int& width,
                                      int& height, bool pow2, bool mip) {
  static const wchar_t* const kCaller = L"CTextureLoaderWinPC::LoadTgaFile";
  IDirect3DDevice9* device = Device(kCaller);
  if (!device) return false;
  STgaHeader header;
  if (!header.Read(m_data, m_size)) return false;
  if (!header.KnownType()) {
    return ZEL_FAIL(false, "", kSource, L"CTextureLoaderWinPC::LoadTgaFile. Invalid type file tga.");
  }
  // Only four-byte pixels are decoded, whatever the image type. Requiring pixelStart to lie inside
  // the data also keeps m_size - at from wrapping below zero in the row loop.
  if (header.pixelStart >= m_size || header.depth / 8 != 4) return false;
  uint32_t deviceWidth = 0, deviceHeight = 0;
  if (!DeviceSize(kCaller, header.width, header.height, pow2, deviceWidth, deviceHeight)) return false;
  // The caller gets the image's own sides, not those of the possibly larger device texture.
  width = int(header.width);
  height = int(header.height);
  SPendingTexture pending;
  if (!BeginTexture(pending, device, kCaller, deviceWidth, deviceHeight, IMAGE_FORMAT_A8R8G8B8, mip)) {
    return false;
  }
  const SLockedLevel& level = pending.level;
  const size_t rowBytes = size_t(header.width) * 4;
  if (header.width > 0 && header.height > 0) {
    if (header.imageType == 2 || header.imageType == 3) {
      uint64_t at = header.pixelStart;
      // Stops at the first row that is not complete in the data, so a short file still loads with
      // the rows it has.
      for (uint32_t y = 0; y < header.height && rowBytes <= m_size - at; ++y, at += rowBytes) {
        std::memcpy(level.Row(y), m_data + at, rowBytes);
      }
    } else {
      DecodeTgaRunLength(m_data, m_size, header.pixelStart, level, header.width, header.height);
    }
  }
  // Without descriptor bit 0x20 the file stores its bottom row first, so the rows are mirrored.
  // The image's height is used, not the device's, which keeps any padding below the picture. Of
  // five rows, 0 and 4 then 1 and 3 are swapped, and row 2 stays.
  if (!(header.descriptor & 0x20) && rowBytes > 0) {
    std::vector<uint8_t> swap(rowBytes);
    for (uint32_t y = 0; y < header.height / 2; ++y) {
      uint8_t* top = level.Row(y);
      uint8_t* bottom = level.Row(header.height - 1 - y);
      std::memcpy(swap.data(), top, rowBytes);
      std::memcpy(top, bottom, rowBytes);
      std::memcpy(bottom, swap.data(), rowBytes);
    }
  }
  return FinishTexture(pending, kCaller, usage, mip, out);
}

// Reads the header without needing a device. The pixel depth is not checked, so a 24-bit file gets
// a size here although LoadTgaFile turns it down.
bool CTextureLoaderWinPC::GetTextureSizeTgaFile(int& width, int& height) {
  STgaHeader header;
  if (!header.Read(m_data, m_size) || !header.KnownType()) {
    return ZEL_FAIL(false, "", kSource, L"GetTextureSizeTgaFile. Invalid type file tga.");
  }
  width = int(header.width);
  height = int(header.height);
  return true;
}

// ---- other formats, through D3DX ----

bool CTextureLoaderWinPC::LoadUnknownTypeFile(ED3D_USAGE usage, CBaseTexture** out, int& width,
                                              int& height, bool pow2, bool mip) {
  static const wchar_t* const kCaller = L"CTextureLoaderWinPC::LoadUnknownTypeFile";
  if (!CGlobalRenderSystemGetInstance2()) return false;
  IDirect3DDevice9* device = Device(kCaller);
  if (!device) return false;
  D3DXIMAGE_INFO info;
  if (FAILED(D3DXGetImageInfoFromFileInMemory(m_data, m_size, &info))) {
    return ZEL_FAIL(false, "", kSource, L"CTextureLoaderWinPC::LoadUnknownTypeFile. get d3d image info.");
  }
  uint32_t deviceWidth = 0, deviceHeight = 0;
  if (!DeviceSize(kCaller, info.Width, info.Height, pow2, deviceWidth, deviceHeight)) return false;
  width = int(info.Width);
  height = int(info.Height);
  // The image is never scaled: padded to the power-of-two sides like the other decoders, so the
  // share of the texture it covers is its real size over the device size.
  IDirect3DTexture9* created = nullptr;
  // D3DX_FILTER_NONE copies the image unscaled and leaves uncovered texels transparent black; 300
  // pixels in a 512-wide texture cover 0.586 of it. The managed pool lets Direct3D restore the
  // contents after a device reset.
  if (FAILED(D3DXCreateTextureFromFileInMemoryEx(
          device, m_data, m_size, deviceWidth, deviceHeight, D3DX_DEFAULT, 0, D3DFMT_UNKNOWN,
          D3DPOOL_MANAGED, D3DX_FILTER_NONE, mip ? D3DX_DEFAULT : D3DX_FILTER_NONE, 0, nullptr,
          nullptr, &created)) ||
      !created) {
    return ZEL_FAIL(false, "", kSource, L"CTextureLoaderWinPC::LoadUnknownTypeFile. Create d3d texture from memory.");
  }
  D3DSURFACE_DESC desc;
  EImageFormat format = IMAGE_FORMAT_UNKNOWN;
  if (SUCCEEDED(created->GetLevelDesc(0, &desc))) {
    if (desc.Format == D3DFMT_A8R8G8B8) format = IMAGE_FORMAT_A8R8G8B8;
    if (desc.Format == D3DFMT_X8R8G8B8) format = IMAGE_FORMAT_X8R8G8B8;
  }
  // D3DX chose the format from the file, and the rest of the loader handles just these two 32-bit
  // layouts. No SPendingTexture owns the created texture yet, so it is released by hand here and
  // in the failure below.
  if (format == IMAGE_FORMAT_UNKNOWN) {
    created->Release();
    return ZEL_FAIL(false, "", kSource, L"CTextureLoaderWinPC::LoadUnknownTypeFile. Invalid format d3d texture.");
  }
  SPendingTexture pending;
  pending.texture = new (std::nothrow) CTextureWinPC();
  if (!pending.texture) {
    created->Release();
    return ZEL_FAIL(false, "", kSource, L"CTextureLoaderWinPC::LoadUnknownTypeFile. Create d3d texture from memory.");
  }
  CTextureWinPC* texture = pending.texture;
  // From here the pending texture holds the D3D texture, and its destructor takes care of both on
  // a failure.
  texture->m_texture = created;
  texture->m_format = format;
  texture->m_width = int(desc.Width);
  texture->m_height = int(desc.Height);
  texture->m_hasMipMaps = mip;
  if (usage == D3D_USAGE_SYSTEM_COPY) {
    if (FAILED(texture->LockLevel0(pending.level))) {
      return ZEL_FAIL(false, "", kSource, L"%s. Lock d3d texture.", kCaller);
    }
    // The flag follows the lock exactly, so the destructor would unlock if the copying were left
    // early and does not unlock twice after the call below.
    pending.locked = true;
    const bool copied = texture->KeepSystemCopy(pending.level);
    texture->UnlockLevel0();
    pending.locked = false;
    if (!copied) {
      return ZEL_FAIL(false, "", kSource, L"%s. No memory for the system copy. File %s", kCaller, CurrentName());
    }
  }
  // The chain exists whether or not it was filtered.
  texture->CountFullMipChain();
  texture->Finish(usage);
  // Cleared after the last step that uses pending, so the destructor leaves the finished texture
  // to the caller.
  pending.texture = nullptr;
  *out = texture;
  return true;
}

bool CTextureLoaderWinPC::GetTextureUnknownTypeFile(int& width, int& height) {
  // Parses the image information without creating a texture, so no device is needed.
  D3DXIMAGE_INFO info;
  if (FAILED(D3DXGetImageInfoFromFileInMemory(m_data, m_size, &info))) {
    return ZEL_FAIL(false, "", kSource, L"CTextureLoaderWinPC::GetTextureUnknownTypeFile. get d3d image info.");
  }
  width = int(info.Width);
  height = int(info.Height);
  return true;
}

}  // namespace zelcore
