// One 2D frame through the render system against a small raw OpenGL 2.1 program drawing the same
// frame, in the same run: 300 textured sprites (eight 64 x 64 textures, one draw each, a world
// matrix each) and 2,000 glyphs from one atlas (one draw a line of 100) at 1280 x 720, alpha
// blended, point sampled, straight into the window's back buffer, and swapped. The raw program
// has its own window and context and does the same: its vertex program makes the same
// clip-space position from the same matrices, with the clip origin at the upper left (the
// picture's rows run down, as the device's do), so both pictures can be compared byte for byte
// (both are written to build-bench/bench-out as PNG files). "engine_draws_into_window" is 1
// when the device drew into the window (0: through its own back buffer, blitted at Present).
//
// Figures (counters, per frame): main-thread CPU (the thread's CPU clock) and wall time, and in
// the "ratio" benchmark the engine's over the raw program's. Further benchmarks: the first
// frame after eight 1024 x 1024 textures were made against a later one, the first frame after
// the device was made against a later one, and a run of 300 frames back to back against the
// frames' own work (the main thread's CPU of a frame started with nothing left to wait for).
// The program's order: the main thread is pinned to the first processor before any window or
// device exists, as the game's start does; the raw program, a plain one that pins nothing, makes
// its window and context with the whole machine (in an unpinned scope), and both draw on the
// pinned main thread. The first-frame figures are the medians of their rounds, each round a
// first frame and a later one measured back to back.
// Needs a display (run under xvfb-run when there is none).
#include <benchmark/benchmark.h>

#include <SDL.h>
#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/d3d9/D3D9Testing.h"
#include "platform/os/NativeWindow.h"
#include "platform/os/ProcessOs.h"
#include "platform/os/UnpinnedScope.h"
#include "render/BaseRenderSystem.h"
#include "render/RenderSystemWinPC.h"
#include "render/Texture.h"
#include "render/TextureTypes.h"
#include "render/VertexBuffer.h"
#include "support/PngWriter.h"

#ifndef MORU_BINARY_DIR
#define MORU_BINARY_DIR "."
#endif

namespace {

const int kWidth = 1280;
const int kHeight = 720;
const int kSprites = 300;
const int kSpriteTextures = 8;
const int kSpriteSide = 64;
const int kGlyphLines = 20;
const int kGlyphsPerLine = 100;
const int kAtlasSide = 256;
const int kGlyphCell = 16;  // the atlas is 16 x 16 glyph cells of 16 pixels
const int kBigSide = 1024;
const int kBigTextures = 8;

struct SVertex {
  float x, y, z, u, v;
};

using Mat4 = zelmath::Mat4<float>;

double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// ---- the scene, shared by both sides ----

// B, G, R, A bytes (the memory order of A8R8G8B8), rows top first.
std::vector<uint8_t> SpritePixels(int which) {
  std::vector<uint8_t> p(size_t(kSpriteSide) * kSpriteSide * 4);
  for (int y = 0; y < kSpriteSide; ++y)
    for (int x = 0; x < kSpriteSide; ++x) {
      uint8_t* q = &p[(size_t(y) * kSpriteSide + x) * 4];
      const int dx = x - kSpriteSide / 2, dy = y - kSpriteSide / 2;
      const bool inside = dx * dx + dy * dy < (kSpriteSide / 2) * (kSpriteSide / 2);
      q[0] = uint8_t(which * 30 + x * 2);
      q[1] = uint8_t(255 - y * 3);
      q[2] = uint8_t((x ^ y) * 4 + which * 17);
      q[3] = inside ? uint8_t(160 + ((x + y) & 63)) : uint8_t((x * y) & 31);
    }
  return p;
}

std::vector<uint8_t> AtlasPixels() {
  std::vector<uint8_t> p(size_t(kAtlasSide) * kAtlasSide * 4);
  for (int y = 0; y < kAtlasSide; ++y)
    for (int x = 0; x < kAtlasSide; ++x) {
      uint8_t* q = &p[(size_t(y) * kAtlasSide + x) * 4];
      const int cell = (y / kGlyphCell) * 16 + x / kGlyphCell;
      const int cx = x % kGlyphCell, cy = y % kGlyphCell;
      const bool ink = ((cx * 7 + cy * 3 + cell) % 5 < 2) && cx > 1 && cx < 14 && cy > 1 && cy < 14;
      q[0] = 240;
      q[1] = 240;
      q[2] = 255;
      q[3] = ink ? 255 : 0;
    }
  return p;
}

std::vector<uint8_t> BigPixels(int which) {
  std::vector<uint8_t> p(size_t(kBigSide) * kBigSide * 4);
  for (int y = 0; y < kBigSide; ++y)
    for (int x = 0; x < kBigSide; ++x) {
      uint8_t* q = &p[(size_t(y) * kBigSide + x) * 4];
      q[0] = uint8_t(x / 4 + which);
      q[1] = uint8_t(y / 4);
      q[2] = uint8_t(((x ^ y) & 0x3F) * 4);
      q[3] = 255;
    }
  return p;
}

// A unit quad (two triangles), moved by each sprite's world matrix, with texture coordinates
// 0 to `uv`. Sizes and coordinates are chosen so that no pixel centre falls on a texel edge:
// there, point sampling would depend on the last bit of the interpolation.
std::vector<SVertex> UnitQuad(float uv) {
  return {{0, 0, 0, 0, 0}, {1, 0, 0, uv, 0}, {0, 1, 0, 0, uv},
          {1, 0, 0, uv, 0}, {1, 1, 0, uv, uv}, {0, 1, 0, 0, uv}};
}
// The big textures show 128 of their 1024 texels a side, one texel a pixel.
const float kBigUV = 128.0f / float(kBigSide);

// The glyph quads in pixels, half a pixel up and left so that texels meet pixels.
std::vector<SVertex> GlyphQuads() {
  std::vector<SVertex> v;
  v.reserve(size_t(kGlyphLines) * kGlyphsPerLine * 6);
  for (int line = 0; line < kGlyphLines; ++line)
    for (int i = 0; i < kGlyphsPerLine; ++i) {
      const int glyph = (line * 37 + i * 11) % 256;
      const float x = 20.0f + float(i) * 12.0f - 0.5f, y = 16.0f + float(line) * 34.0f - 0.5f;
      const float s = float(kGlyphCell);
      const float u0 = float(glyph % 16) / 16.0f, v0 = float(glyph / 16) / 16.0f;
      const float u1 = u0 + 1.0f / 16.0f, v1 = v0 + 1.0f / 16.0f;
      const SVertex a{x, y, 0, u0, v0}, b{x + s, y, 0, u1, v0}, c{x, y + s, 0, u0, v1},
          d{x + s, y + s, 0, u1, v1};
      v.insert(v.end(), {a, b, c, b, d, c});
    }
  return v;
}

// Pixels to Direct3D clip space, row vectors.
Mat4 Projection() {
  Mat4 m;
  m(0, 0) = 2.0f / float(kWidth);
  m(1, 1) = -2.0f / float(kHeight);
  m(3, 0) = -1.0f;
  m(3, 1) = 1.0f;
  return m;
}

Mat4 SpriteWorld(int i) {
  const float side = i % 3 == 0 ? 128.0f : 64.0f;
  const float x = float((i * 97) % (kWidth - 100)), y = float((i * 53) % (kHeight - 100));
  Mat4 m = Mat4::Scaling(side, side, 1.0f);
  m(3, 0) = x - 0.5f;
  m(3, 1) = y - 0.5f;
  return m;
}

// The big textures, when drawn, go in a row along the bottom.
Mat4 BigWorld(int i) {
  Mat4 m = Mat4::Scaling(128.0f, 128.0f, 1.0f);
  m(3, 0) = float(i * 150) + 20.0f - 0.5f;
  m(3, 1) = float(kHeight - 140) - 0.5f;
  return m;
}

bool WritePng(const std::string& path, const std::vector<uint8_t>& bgra, int width, int height) {
  return bgra.size() >= size_t(width) * height * 4 &&
         moru_test::WritePngBgrx(path, width, height, bgra.data(), width * 4);
}

// ---- the engine side ----

const char kSettingsXml[] = R"(<?xml version="1.0" encoding="utf-8"?>
<Render>
  <MATERIAL_DEFAULT>
    <Depth><Enable>FALSE</Enable><Write>FALSE</Write><Func>LESS_EQUAL</Func></Depth>
    <Rasterezier>
      <Cull>NONE</Cull><ShadeMode>GOURAUD</ShadeMode><Fill>SOLID</Fill>
      <Lighting>FALSE</Lighting><ColorVertex>FALSE</ColorVertex><Fog>FALSE</Fog>
    </Rasterezier>
    <Blend>
      <Enable>TRUE</Enable><BlendOp>Add</BlendOp>
      <SrcBlend>Src_Alpha</SrcBlend><DestBlend>Inv_Src_Alpha</DestBlend>
      <AlphaTest>FALSE</AlphaTest>
    </Blend>
    <Stage Num="0">
      <MinFilter>POINT</MinFilter><MagFilter>POINT</MagFilter>
      <AddressU>Clamp</AddressU><AddressV>Clamp</AddressV>
      <ColorOp>SelectArg1</ColorOp><ColorArg1>Texture</ColorArg1><ColorArg2>Diffuse</ColorArg2>
      <AlphaOp>SelectArg1</AlphaOp><AlphaArg1>Texture</AlphaArg1><AlphaArg2>Diffuse</AlphaArg2>
    </Stage>
  </MATERIAL_DEFAULT>
  <Material Name="MT_SPRITE" />
</Render>
)";

class CEngineScene {
 public:
  // Makes the window, the render system and the scene's resources. False when it cannot.
  bool Start() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    if (!m_window) {
      // As the os layer makes the game's window: the GL library loads with the first GL window.
      zelos::CUnpinnedScope asTheOsLayerDoes;
      m_window = SDL_CreateWindow("engine frame", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    }
    if (!m_window) return false;
    m_render = zelcore::CGlobalRenderSystemGetInstance2();
    HWND hwnd = zelos::FromSdlWindow(m_window);
    zelcore::SDevInitParams params{};
    params.Width = kWidth;
    params.Height = kHeight;
    params.Format = 1095;
    params.BackBufferCount = 1;
    if (!m_render || FAILED(m_render->Init(&hwnd, params))) return false;
    const std::string settings = std::string(MORU_BINARY_DIR) + "/bench-out/frame_settings.xml";
    if (FILE* f = std::fopen(settings.c_str(), "wb")) {
      std::fputs(kSettingsXml, f);
      std::fclose(f);
    }
    std::wstring wide(settings.begin(), settings.end());
    if (FAILED(m_render->LoadRenderSettingsFromXml(wide.c_str(), true))) return false;
    m_settings = m_render->GetRenderSettingsID(L"MT_SPRITE");
    m_declaration = m_render->GetDeclarationID(L"XYZTex1");
    if (m_settings < 0 || m_declaration < 0) return false;
    m_sprites.resize(kSpriteTextures);
    for (int i = 0; i < kSpriteTextures; ++i) {
      const std::vector<uint8_t> pixels = SpritePixels(i);
      if (FAILED(m_render->CreateTexture(m_sprites[i], kSpriteSide, kSpriteSide, zelcore::IMAGE_FORMAT_A8R8G8B8,
                                         pixels.data(), zelcore::D3D_USAGE_DEFAULT, false, false)))
        return false;
    }
    const std::vector<uint8_t> atlas = AtlasPixels();
    if (FAILED(m_render->CreateTexture(m_atlas, kAtlasSide, kAtlasSide, zelcore::IMAGE_FORMAT_A8R8G8B8, atlas.data(),
                                       zelcore::D3D_USAGE_DEFAULT, false, false)))
      return false;
    const std::vector<SVertex> quad = UnitQuad(1.0f), bigQuad = UnitQuad(kBigUV), glyphs = GlyphQuads();
    if (FAILED(m_render->CreateVertexBuffer(unsigned(quad.size() * sizeof(SVertex)), sizeof(SVertex),
                                            zelcore::D3D_USAGE_DEFAULT, 0x102, quad.data(), m_quad)) ||
        FAILED(m_render->CreateVertexBuffer(unsigned(bigQuad.size() * sizeof(SVertex)), sizeof(SVertex),
                                            zelcore::D3D_USAGE_DEFAULT, 0x102, bigQuad.data(), m_bigQuad)) ||
        FAILED(m_render->CreateVertexBuffer(unsigned(glyphs.size() * sizeof(SVertex)), sizeof(SVertex),
                                            zelcore::D3D_USAGE_DEFAULT, 0x102, glyphs.data(), m_glyphs)))
      return false;
    return true;
  }

  void Stop() {
    DropBig();
    for (zelcore::CTexture& t : m_sprites) t.Release(1);
    m_sprites.clear();
    m_atlas.Release(1);
    m_quad.Release(1);
    m_bigQuad.Release(1);
    m_glyphs.Release(1);
    zelcore::GlobalRenderSystemDestroy();
    m_render = nullptr;
  }

  bool MakeBig() {
    m_big.resize(kBigTextures);
    for (int i = 0; i < kBigTextures; ++i) {
      const std::vector<uint8_t>& pixels = Big(i);
      if (FAILED(m_render->CreateTexture(m_big[i], kBigSide, kBigSide, zelcore::IMAGE_FORMAT_A8R8G8B8, pixels.data(),
                                         zelcore::D3D_USAGE_DEFAULT, false, false)))
        return false;
    }
    return true;
  }
  void DropBig() {
    for (zelcore::CTexture& t : m_big) t.Release(1);
    m_big.clear();
  }

  // One frame, ended and presented.
  bool Frame() {
    if (m_render->BeginRender() != 1) return false;
    m_render->SetColorClear(zelcore::SRGBColor(0.1f, 0.2f, 0.3f, 1.0f));
    m_render->Clear();
    const Mat4 identity, projection = Projection();
    m_render->SetTransform(zelcore::ZEL_TS_VIEW, &identity);
    m_render->SetTransform(zelcore::ZEL_TS_PROJECTION, &projection);
    m_render->BindDeclaration(m_declaration);
    m_render->BindRenderSettings(m_settings, 1, 0, 1, false);
    m_render->SetVertexBuffer(0, m_quad, 0);
    for (int i = 0; i < kSprites; ++i) {
      const Mat4 world = SpriteWorld(i);
      m_render->SetTransform(zelcore::ZEL_TS_WORLD, &world);
      m_render->BindTexture(0, m_sprites[(i / 4) % kSpriteTextures]);
      m_render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, 0, 2);
    }
    if (!m_big.empty()) m_render->SetVertexBuffer(0, m_bigQuad, 0);
    for (size_t i = 0; i < m_big.size(); ++i) {
      const Mat4 world = BigWorld(int(i));
      m_render->SetTransform(zelcore::ZEL_TS_WORLD, &world);
      m_render->BindTexture(0, m_big[i]);
      m_render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, 0, 2);
    }
    m_render->SetTransform(zelcore::ZEL_TS_WORLD, &identity);
    m_render->BindTexture(0, m_atlas);
    m_render->SetVertexBuffer(0, m_glyphs, 0);
    for (int line = 0; line < kGlyphLines; ++line)
      m_render->DrawPrimitive(zelcore::D3D_PT_TRIANGLELIST, DWORD(line * kGlyphsPerLine * 6),
                              DWORD(kGlyphsPerLine * 2));
    return m_render->EndRender() == 1;
  }

  std::vector<uint8_t> ReadBack() {
    std::vector<uint8_t> pixels;
    UINT w = 0, h = 0;
    m_render->CreateScreenShotPixels(pixels, w, h);
    return pixels;
  }

  static const std::vector<uint8_t>& Big(int i) {
    static std::vector<std::vector<uint8_t>> big;
    if (big.empty())
      for (int k = 0; k < kBigTextures; ++k) big.push_back(BigPixels(k));
    return big[size_t(i)];
  }

  bool Running() const { return m_render != nullptr; }
  bool DrawsIntoWindow() const { return m_render && zeld3d9::DrawsIntoWindow(m_render->GetDevice()); }

 private:
  SDL_Window* m_window = nullptr;
  zelcore::CRenderSystemWinPC* m_render = nullptr;
  int m_settings = -1, m_declaration = -1;
  std::vector<zelcore::CTexture> m_sprites, m_big;
  zelcore::CTexture m_atlas;
  zelcore::CVertexBuffer m_quad, m_bigQuad, m_glyphs;
};

// ---- the raw side ----

const char kRawVertex[] =
    "#version 120\n"
    "attribute vec4 aPosition;\nattribute vec4 aTexCoord;\n"
    "uniform mat4 uWorld;\nuniform mat4 uProjection;\nuniform vec4 uPixel;\n"
    "void main() {\n"
    "  vec4 p = uProjection * (uWorld * vec4(aPosition.xyz, 1.0));\n"
    "  gl_Position = vec4(p.x + p.w * uPixel.x, -p.y + p.w * uPixel.y, 2.0 * p.z - p.w, p.w);\n"
    "  gl_TexCoord[0] = aTexCoord;\n"
    "}\n";
const char kRawFragment[] =
    "#version 120\nuniform sampler2D uSampler;\n"
    "void main() { gl_FragColor = texture2D(uSampler, gl_TexCoord[0].xy); }\n";

class CRawScene {
 public:
  bool Start() {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    m_window = SDL_CreateWindow("raw frame", 0, 0, kWidth, kHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!m_window) return false;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    m_context = SDL_GL_CreateContext(m_window);
    if (!m_context || !Current()) return false;
    glDisable(GL_DITHER);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The picture's rows run down: the window's origin at its upper left.
    if (!SDL_GL_ExtensionSupported("GL_ARB_clip_control")) return false;
    glClipControl(GL_UPPER_LEFT, GL_NEGATIVE_ONE_TO_ONE);

    m_program = glCreateProgram();
    const char* sources[2] = {kRawVertex, kRawFragment};
    const GLenum kinds[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
    for (int i = 0; i < 2; ++i) {
      GLuint part = glCreateShader(kinds[i]);
      glShaderSource(part, 1, &sources[i], nullptr);
      glCompileShader(part);
      glAttachShader(m_program, part);
      glDeleteShader(part);
    }
    glBindAttribLocation(m_program, 0, "aPosition");
    glBindAttribLocation(m_program, 1, "aTexCoord");
    glLinkProgram(m_program);
    GLint linked = 0;
    glGetProgramiv(m_program, GL_LINK_STATUS, &linked);
    if (!linked) return false;
    m_world = glGetUniformLocation(m_program, "uWorld");
    glUseProgram(m_program);
    const Mat4 projection = Projection();
    glUniformMatrix4fv(glGetUniformLocation(m_program, "uProjection"), 1, GL_FALSE, projection.Data());
    glUniform4f(glGetUniformLocation(m_program, "uPixel"), 1.0f / kWidth, 1.0f / kHeight, 0, 0);
    glUniform1i(glGetUniformLocation(m_program, "uSampler"), 0);

    m_sprites.resize(kSpriteTextures);
    for (int i = 0; i < kSpriteTextures; ++i) m_sprites[i] = Texture(SpritePixels(i), kSpriteSide);
    m_atlas = Texture(AtlasPixels(), kAtlasSide);
    const std::vector<SVertex> quad = UnitQuad(1.0f), glyphs = GlyphQuads();
    m_quad = Buffer(quad);
    m_glyphs = Buffer(glyphs);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, kWidth, kHeight);
    return glGetError() == GL_NO_ERROR;
  }

  void Frame() {
    Current();
    glClearColor(float(0x19) / 255.0f, float(0x33) / 255.0f, float(0x4C) / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    Attributes(m_quad);
    GLuint bound = 0;
    for (int i = 0; i < kSprites; ++i) {
      const Mat4 world = SpriteWorld(i);
      glUniformMatrix4fv(m_world, 1, GL_FALSE, world.Data());
      const GLuint texture = m_sprites[(i / 4) % kSpriteTextures];
      if (texture != bound) glBindTexture(GL_TEXTURE_2D, bound = texture);
      glDrawArrays(GL_TRIANGLES, 0, 6);
    }
    const Mat4 identity;
    glUniformMatrix4fv(m_world, 1, GL_FALSE, identity.Data());
    glBindTexture(GL_TEXTURE_2D, m_atlas);
    Attributes(m_glyphs);
    for (int line = 0; line < kGlyphLines; ++line)
      glDrawArrays(GL_TRIANGLES, line * kGlyphsPerLine * 6, kGlyphsPerLine * 6);
    SDL_GL_SwapWindow(m_window);
  }

  // The last frame (the window's back buffer keeps it through the swap), rows top first.
  std::vector<uint8_t> ReadBack() {
    Current();
    const size_t row = size_t(kWidth) * 4;
    std::vector<uint8_t> up(row * kHeight), pixels(row * kHeight);
    glReadPixels(0, 0, kWidth, kHeight, GL_BGRA, GL_UNSIGNED_BYTE, up.data());
    for (int y = 0; y < kHeight; ++y) std::copy_n(&up[row * size_t(kHeight - 1 - y)], row, &pixels[row * size_t(y)]);
    return pixels;
  }

 private:
  bool Current() { return SDL_GL_MakeCurrent(m_window, m_context) == 0; }
  static GLuint Texture(const std::vector<uint8_t>& pixels, int side) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, side, side, 0, GL_BGRA, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return name;
  }
  static GLuint Buffer(const std::vector<SVertex>& vertices) {
    GLuint name = 0;
    glGenBuffers(1, &name);
    glBindBuffer(GL_ARRAY_BUFFER, name);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(SVertex)), vertices.data(), GL_STATIC_DRAW);
    return name;
  }
  static void Attributes(GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SVertex), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SVertex), reinterpret_cast<void*>(12));
  }

  SDL_Window* m_window = nullptr;
  SDL_GLContext m_context = nullptr;
  GLuint m_program = 0, m_quad = 0, m_glyphs = 0, m_atlas = 0;
  GLint m_world = -1;
  std::vector<GLuint> m_sprites;
};

CEngineScene& Engine() {
  static CEngineScene scene;
  return scene;
}

CRawScene* Raw() {
  static CRawScene* raw = [] () -> CRawScene* {
    CRawScene* r = new CRawScene;
    zelos::CUnpinnedScope plainProgram;
    if (!r->Start()) {
      delete r;
      return nullptr;
    }
    return r;
  }();
  return raw;
}

bool EngineRunning() {
  if (!Engine().Running() && !Engine().Start()) {
    Engine().Stop();
    return false;
  }
  return true;
}

// ---- benchmarks ----

struct SCost {
  double cpu = 0, wall = 0;
};

template <typename F>
SCost Measure(F frame) {
  const double c0 = ThreadSeconds(), w0 = WallSeconds();
  frame();
  return {ThreadSeconds() - c0, WallSeconds() - w0};
}

void Report(benchmark::State& state, const char* prefix, const SCost& total, int64_t frames) {
  state.counters[std::string(prefix) + "cpu_ms"] = total.cpu * 1000.0 / double(frames);
  state.counters[std::string(prefix) + "wall_ms"] = total.wall * 1000.0 / double(frames);
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// A first frame against a later one over rounds: the medians of both and of their ratios.
struct SRounds {
  std::vector<double> firstCpu, laterCpu, firstWall, laterWall, cpuRatio, wallRatio;
  void Add(const SCost& first, const SCost& later) {
    firstCpu.push_back(first.cpu);
    laterCpu.push_back(later.cpu);
    firstWall.push_back(first.wall);
    laterWall.push_back(later.wall);
    cpuRatio.push_back(first.cpu / later.cpu);
    wallRatio.push_back(first.wall / later.wall);
  }
  void Report(benchmark::State& state) const {
    state.counters["first_cpu_ms"] = Median(firstCpu) * 1000.0;
    state.counters["later_cpu_ms"] = Median(laterCpu) * 1000.0;
    state.counters["first_wall_ms"] = Median(firstWall) * 1000.0;
    state.counters["later_wall_ms"] = Median(laterWall) * 1000.0;
    state.counters["cpu_ratio"] = Median(cpuRatio);
    state.counters["wall_ratio"] = Median(wallRatio);
  }
};

// Both sides in one loop, frames interleaved so that both see the same machine; the pictures
// of the last frames are compared and written.
void BM_FrameRatio(benchmark::State& state) {
  if (!EngineRunning() || !Raw()) {
    state.SkipWithError("no render device (run under a display)");
    return;
  }
  CRawScene& raw = *Raw();
  CEngineScene& engine = Engine();
  for (int i = 0; i < 10; ++i) {
    engine.Frame();
    raw.Frame();
  }
  SCost e, r;
  int64_t frames = 0;
  for (auto _ : state) {
    const SCost a = Measure([&] { engine.Frame(); });
    const SCost b = Measure([&] { raw.Frame(); });
    e.cpu += a.cpu, e.wall += a.wall, r.cpu += b.cpu, r.wall += b.wall;
    ++frames;
  }
  Report(state, "engine_", e, frames);
  Report(state, "raw_", r, frames);
  state.counters["cpu_ratio"] = e.cpu / r.cpu;
  state.counters["wall_ratio"] = e.wall / r.wall;

  const std::vector<uint8_t> a = engine.ReadBack(), b = raw.ReadBack();
  int differing = 0, worst = 0;
  if (a.size() != b.size()) {
    differing = -1;
  } else {
    for (size_t i = 0; i < a.size(); i += 4) {
      int d = 0;
      for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(a[i + k]) - int(b[i + k])));
      differing += d > 0;
      worst = std::max(worst, d);
    }
  }
  state.counters["engine_draws_into_window"] = engine.DrawsIntoWindow() ? 1 : 0;
  state.counters["pixels_differing"] = differing;
  state.counters["worst_difference"] = worst;
  WritePng(std::string(MORU_BINARY_DIR) + "/bench-out/frame_engine.png", a, kWidth, kHeight);
  WritePng(std::string(MORU_BINARY_DIR) + "/bench-out/frame_raw.png", b, kWidth, kHeight);
}
BENCHMARK(BM_FrameRatio)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The first frame that draws eight newly made 1024 x 1024 textures against the next one.
void BM_FirstFrameAfterTextures(benchmark::State& state) {
  if (!EngineRunning()) {
    state.SkipWithError("no render device (run under a display)");
    return;
  }
  CEngineScene& engine = Engine();
  for (int i = 0; i < kBigTextures; ++i) CEngineScene::Big(i);
  SRounds rounds;
  for (auto _ : state) {
    engine.MakeBig();
    engine.Frame();  // the texture uploads may have been queued; let the next frames settle
    state.PauseTiming();
    engine.DropBig();
    engine.Frame();
    engine.Frame();
    engine.MakeBig();
    state.ResumeTiming();
    const SCost a = Measure([&] { engine.Frame(); });
    engine.Frame();
    const SCost b = Measure([&] { engine.Frame(); });
    rounds.Add(a, b);
    engine.DropBig();
  }
  rounds.Report(state);
}
BENCHMARK(BM_FirstFrameAfterTextures)->Unit(benchmark::kMillisecond)->Iterations(15);

// The first frame after the render system and its device were made against a later one.
void BM_FirstFrameAfterDevice(benchmark::State& state) {
  SRounds rounds;
  for (auto _ : state) {
    Engine().Stop();
    if (!Engine().Start()) {
      state.SkipWithError("no render device (run under a display)");
      return;
    }
    const SCost a = Measure([&] { Engine().Frame(); });
    Engine().Frame();
    Engine().Frame();
    const SCost b = Measure([&] { Engine().Frame(); });
    rounds.Add(a, b);
  }
  rounds.Report(state);
}
BENCHMARK(BM_FirstFrameAfterDevice)->Unit(benchmark::kMillisecond)->Iterations(5);

// 300 frames back to back, paced by the device (each EndRender waits for the frame before), and
// the same 300 frames each started after the device is idle: the main thread's CPU of the first
// over that of the second.
void BM_PacedRun(benchmark::State& state) {
  if (!EngineRunning()) {
    state.SkipWithError("no render device (run under a display)");
    return;
  }
  CEngineScene& engine = Engine();
  const int kFrames = 300;
  SCost paced, own;
  for (auto _ : state) {
    paced = Measure([&] {
      for (int i = 0; i < kFrames; ++i) engine.Frame();
    });
    state.PauseTiming();
    own = {};
    for (int i = 0; i < kFrames; ++i) {
      // Long enough for the device to finish the frame before: this frame waits for nothing.
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
      const SCost one = Measure([&] { engine.Frame(); });
      own.cpu += one.cpu;
      own.wall += one.wall;
    }
    state.ResumeTiming();
  }
  state.counters["paced_cpu_ms"] = paced.cpu * 1000.0 / kFrames;
  state.counters["paced_wall_ms"] = paced.wall * 1000.0 / kFrames;
  state.counters["own_cpu_ms"] = own.cpu * 1000.0 / kFrames;
  state.counters["cpu_ratio"] = paced.cpu / own.cpu;
}
BENCHMARK(BM_PacedRun)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  std::system(("mkdir -p '" + std::string(MORU_BINARY_DIR) + "/bench-out'").c_str());
  // The game's first step: before any window or device.
  zelos::PinMainThreadToFirstProcessor();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  Engine().Stop();
  benchmark::Shutdown();
  return 0;
}
