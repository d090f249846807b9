// Drawing in the OpenGL back end: vertex fetch from the declaration and streams, the program
// for the current states (generated and cached by key), its uniforms, and the fixed GL states
// (depth, blend, cull, fill, shade, colour mask, viewport) from the render states.
#include "platform/d3d9/GLDevice.h"

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/os/LogHook.h"
#include "platform/d3d9/D3D9Conventions.h"
#include "platform/d3d9/D3D9Math.h"
#include "platform/d3d9/D3D9StateTable.h"

namespace zeld3d9 {

namespace {

// GL takes GL_BGRA in the size argument in place of a count, so size can't serve as the number of
// components. The separate components field carries that number, and KeyFromElements stores it for
// texture coordinates.
struct SElementFormat {
  GLint size;
  GLenum type;
  GLboolean normalized;
  int components;  // what the vertex program sees
};

SElementFormat ElementFormat(BYTE type) {
  switch (type) {
    case D3DDECLTYPE_FLOAT1: return {1, GL_FLOAT, GL_FALSE, 1};
    case D3DDECLTYPE_FLOAT2: return {2, GL_FLOAT, GL_FALSE, 2};
    case D3DDECLTYPE_FLOAT3: return {3, GL_FLOAT, GL_FALSE, 3};
    case D3DDECLTYPE_FLOAT4: return {4, GL_FLOAT, GL_FALSE, 4};
    // A D3DCOLOR lies in memory as blue, green, red, alpha. GL_BGRA swaps it back to red first
    // during the fetch, and GL accepts that size only with normalized unsigned bytes here, so
    // these three values belong together. A byte of 255 arrives as 1.0.
    case D3DDECLTYPE_D3DCOLOR: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4};
    // Not normalized: a byte of 3 reaches the vertex program as 3.0, whereas the UBYTE4N fallback
    // below turns 255 into 1.0.
    case D3DDECLTYPE_UBYTE4: return {4, GL_UNSIGNED_BYTE, GL_FALSE, 4};
    case D3DDECLTYPE_SHORT2: return {2, GL_SHORT, GL_FALSE, 2};
    case D3DDECLTYPE_SHORT4: return {4, GL_SHORT, GL_FALSE, 4};
  }
  return {4, GL_UNSIGNED_BYTE, GL_TRUE, 4};  // D3DDECLTYPE_UBYTE4N
}

GLenum BlendFactor(DWORD d3d) {
  switch (d3d) {
    case D3DBLEND_ONE: return GL_ONE;
    case D3DBLEND_SRCCOLOR: return GL_SRC_COLOR;
    case D3DBLEND_INVSRCCOLOR: return GL_ONE_MINUS_SRC_COLOR;
    case D3DBLEND_SRCALPHA: return GL_SRC_ALPHA;
    case D3DBLEND_INVSRCALPHA: return GL_ONE_MINUS_SRC_ALPHA;
    case D3DBLEND_DESTALPHA: return GL_DST_ALPHA;
    case D3DBLEND_INVDESTALPHA: return GL_ONE_MINUS_DST_ALPHA;
    case D3DBLEND_DESTCOLOR: return GL_DST_COLOR;
    case D3DBLEND_INVDESTCOLOR: return GL_ONE_MINUS_DST_COLOR;
    case D3DBLEND_SRCALPHASAT: return GL_SRC_ALPHA_SATURATE;
  }
  // D3DBLEND_ZERO has no case of its own and ends here, together with any value not listed above.
  return GL_ZERO;
}

GLenum BlendEquation(DWORD d3d) {
  switch (d3d) {
    case D3DBLENDOP_SUBTRACT: return GL_FUNC_SUBTRACT;
    case D3DBLENDOP_REVSUBTRACT: return GL_FUNC_REVERSE_SUBTRACT;
    case D3DBLENDOP_MIN: return GL_MIN;
    case D3DBLENDOP_MAX: return GL_MAX;
  }
  return GL_FUNC_ADD;
}

// Needs a value from 1 to 8, as nothing is checked here. D3DCMP_LESSEQUAL is 4, so it gives
// GL_NEVER + 3, which is GL_LEQUAL.
GLenum CompareFunction(DWORD d3d) {
  // D3DCMP_NEVER .. D3DCMP_ALWAYS are 1 .. 8 in the same order as GL_NEVER .. GL_ALWAYS.
  return GL_NEVER + (d3d - D3DCMP_NEVER);
}

GLenum PrimitiveMode(D3DPRIMITIVETYPE type) {
  switch (type) {
    case D3DPT_LINELIST: return GL_LINES;
    case D3DPT_LINESTRIP: return GL_LINE_STRIP;
    case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
    case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
    default: return GL_TRIANGLES;
  }
}

GLint AddressMode(DWORD d3d) {
  switch (d3d) {
    case D3DTADDRESS_MIRROR: return GL_MIRRORED_REPEAT;
    case D3DTADDRESS_CLAMP: return GL_CLAMP_TO_EDGE;
  }
  return GL_REPEAT;
}

// GL folds Direct3D's separate min and mip filters into one enum. Linear min with point mip gives
// GL_LINEAR_MIPMAP_NEAREST; when mip is neither point nor linear, the result has no mipmap part
// and GL samples the base level alone. A min value other than D3DTEXF_LINEAR counts as nearest.
GLint MinFilter(DWORD min, DWORD mip) {
  bool linear = min == D3DTEXF_LINEAR;
  if (mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (mip == D3DTEXF_LINEAR) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  return linear ? GL_LINEAR : GL_NEAREST;
}

// Direct3D passes float render states as the raw bits of a DWORD: 0x3F800000 means 1.0. A numeric
// cast would give 1065353216.0 instead, and memcpy reads the bits without breaking the aliasing
// rules.
float FloatState(DWORD bits) {
  float f;
  std::memcpy(&f, &bits, sizeof(f));
  return f;
}

void SetColor(float out[4], const D3DCOLORVALUE& c) {
  out[0] = c.r;
  out[1] = c.g;
  out[2] = c.b;
  out[3] = c.a;
}

}  // namespace

// The GL calls of the shadow: each sends only a value that differs from the last one sent.

void CGLDevice::UseProgram(GLuint program) {
  // While the shadow is not valid a match proves nothing about GL's real state, so the call goes
  // out anyway and the field is filled for later comparisons. The other shadow methods follow the
  // same rule.
  if (m_shadow.valid && m_shadow.program == program) return;
  gl.UseProgram(program);
  m_shadow.program = program;
}

void CGLDevice::BindFramebuffer(GLuint framebuffer) {
  if (m_shadow.valid && m_shadow.framebuffer == framebuffer) return;
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  m_shadow.framebuffer = framebuffer;
}

// The unit is made active even when the texture turns out to be bound there already. Callers go on
// to call TexParameteri or TexImage2D, which act on the active unit, so returning before the
// switch would let them change another unit's texture.
void CGLDevice::BindTexture(int unit, GLuint name) {
  const GLenum wanted = GL_TEXTURE0 + GLenum(unit);
  if (!m_shadow.valid || m_shadow.activeUnit != wanted) {
    gl.ActiveTexture(wanted);
    m_shadow.activeUnit = wanted;
  }
  if (m_shadow.valid && m_shadow.textures[unit] == name) return;
  gl.BindTexture(GL_TEXTURE_2D, name);
  m_shadow.textures[unit] = name;
}

// The caller passes the shadow field that belongs to this capability; a wrong pairing would
// suppress calls that GL still needs.
void CGLDevice::Toggle(GLenum capability, bool on, bool* shadow) {
  if (m_shadow.valid && *shadow == on) return;
  if (on) {
    gl.Enable(capability);
  } else {
    gl.Disable(capability);
  }
  *shadow = on;
}

// Records which vertex inputs exist, since the generated programs depend on them. Elements without
// an attribute location are skipped, just as BindVertices skips them, so the key and the enabled
// arrays agree. The key must come in zeroed: fields are only set here, and a texCoordSize of 0
// stands for an absent set.
void CGLDevice::KeyFromElements(const std::vector<D3DVERTEXELEMENT9>& elements, SProgramKey* key) {
  for (const D3DVERTEXELEMENT9& e : elements) {
    if (AttributeLocation(e.Usage, e.UsageIndex) < 0) continue;
    switch (e.Usage) {
      case D3DDECLUSAGE_POSITIONT: key->pretransformed = 1; break;
      case D3DDECLUSAGE_NORMAL: key->hasNormal |= e.UsageIndex == 0; break;
      case D3DDECLUSAGE_COLOR:
        (e.UsageIndex == 0 ? key->hasColor0 : key->hasColor1) = 1;
        break;
      case D3DDECLUSAGE_TEXCOORD:
        // Takes the component count and not the GL size: a FLOAT3 coordinate stores 3, and a
        // D3DCOLOR one stores 4 where its size would be GL_BGRA.
        key->texCoordSize[e.UsageIndex] = uint8_t(ElementFormat(e.Type).components);
    }
  }
}

// Works in three passes: decide whether the arrays need pointing, point them while collecting a
// bit for each wanted location, then enable or disable arrays to match. It also fills the vertex
// part of the key. False means that an element reads a stream with no buffer; that is found before
// any GL call, so the arrays and the shadow are still untouched.
bool CGLDevice::BindVertices(const SDrawRequest& request, const SDeviceState& s,
                             const std::vector<D3DVERTEXELEMENT9>& elements, const SRecordedItem* replay,
                             SProgramKey* key) {
  // The arrays need pointing again only when the declaration, a stream or a buffer's contents
  // changed, or when the vertices come from the caller's memory or a recorded frame.
  const bool client = request.userVertices || replay;
  // The order of the tests matters: the element counts are compared before memcmp, which would
  // otherwise read past the shorter list. The elements are compared as well as the declaration
  // pointer, because an equal address alone does not prove equal contents.
  bool point = client || !m_shadow.valid || !m_shadow.verticesValid ||
               m_shadow.declaration != s.declaration || m_shadow.elements.size() != elements.size() ||
               std::memcmp(m_shadow.elements.data(), elements.data(),
                           elements.size() * sizeof(D3DVERTEXELEMENT9)) != 0 ||
               std::memcmp(m_shadow.streams, s.streams, sizeof(s.streams)) != 0;
  for (const D3DVERTEXELEMENT9& e : elements) {
    // A replayed draw reads its vertices from the record's arena, so the buffers now set on the
    // device don't matter to it. In the same way, stream 0 needs no buffer when the caller
    // supplies the vertices.
    if (replay || AttributeLocation(e.Usage, e.UsageIndex) < 0) continue;
    if (request.userVertices && e.Stream == 0) continue;
    const CVertexBuffer9* buffer = s.streams[e.Stream].buffer;
    if (!buffer) return false;
    // A buffer without a GL name or with new contents forces the pointing pass, because that pass
    // is where UploadBuffer is called. Without this, a draw with the same declaration and streams
    // would read stale vertices.
    if (!buffer->m_backEndName || buffer->m_changed) point = true;
  }
  KeyFromElements(elements, key);
  unsigned wanted = 0;
  for (const D3DVERTEXELEMENT9& e : elements) {
    int location = AttributeLocation(e.Usage, e.UsageIndex);
    if (location < 0) continue;
    SElementFormat format = ElementFormat(e.Type);
    // Set before the skip below, because the enable pass needs the full mask even when no array is
    // pointed again. Locations 0 and 3 give binary 1001, which is 9.
    wanted |= 1u << location;
    if (!point) continue;
    // With a bound buffer GL takes the byte offset into it in the pointer argument: the offset
    // is summed as an integer and converted once, never formed as arithmetic on a null pointer.
    const GLvoid* pointer = nullptr;
    GLsizei stride = 0;
    if (replay) {
      // With no buffer bound, GL takes the pointer as an address in client memory and reads it at
      // the draw call. The arena must therefore neither move nor change between here and that
      // call.
      gl.BindBuffer(GL_ARRAY_BUFFER, 0);
      pointer = m_record.arena.data() + replay->streams[e.Stream] + e.Offset;
      stride = GLsizei(replay->strides[e.Stream]);
    } else if (request.userVertices && e.Stream == 0) {
      gl.BindBuffer(GL_ARRAY_BUFFER, 0);
      pointer = static_cast<const BYTE*>(request.userVertices) + e.Offset;
      stride = GLsizei(request.userStride);
    } else {
      const SStream& stream = s.streams[e.Stream];
      // UploadBuffer leaves the buffer bound, and VertexAttribPointer attaches whatever is bound
      // to GL_ARRAY_BUFFER at that moment to the attribute. The call is therefore needed for each
      // element, even when the buffer has nothing new to send.
      UploadBuffer(stream.buffer);
      // A stream offset of 256 and an element offset of 12 give byte 268.
      pointer = reinterpret_cast<const GLvoid*>(uintptr_t(stream.offset) + uintptr_t(e.Offset));
      stride = GLsizei(stream.stride);
    }
    gl.VertexAttribPointer(GLuint(location), format.size, format.type, format.normalized, stride, pointer);
  }
  if (point) {
    gl.BindBuffer(GL_ARRAY_BUFFER, 0);
    // Arrays from the caller's memory or a record are pointed again at every draw.
    m_shadow.verticesValid = !client;
    m_shadow.declaration = s.declaration;
    m_shadow.elements = elements;
    std::memcpy(m_shadow.streams, s.streams, sizeof(s.streams));
  }
  // With the shadow not valid, m_enabledAttributes can't be relied on either, so each location is
  // switched explicitly, whatever its old bit says.
  const bool all = !m_shadow.valid;
  for (int location = 0; location < kAttributeCount; ++location) {
    unsigned bit = 1u << location;
    const bool on = (wanted & bit) != 0, wasOn = (m_enabledAttributes & bit) != 0;
    if (on && (!wasOn || all)) {
      gl.EnableVertexAttribArray(GLuint(location));
    } else if (!on && (wasOn || all)) {
      gl.DisableVertexAttribArray(GLuint(location));
      // An input a shader reads but the vertex lacks gets Direct3D's default (0, 0, 0, 1); the
      // current value of an array that was in use is undefined after a draw.
      gl.VertexAttrib4f(GLuint(location), 0, 0, 0, 1);
    }
  }
  m_enabledAttributes = wanted;
  return true;
}

// Reads pretransformed, so KeyFromElements must have run on the key first, and the key must have
// been zeroed before that. Fields that cannot matter stay 0, which lets draws that differ only in
// unused states share one program. Bit i of textured says that stage i has a texture.
void CGLDevice::FillProgramKey(const SDeviceState& s, unsigned textured, SProgramKey* key) {
  const DWORD* rs = s.render;
  key->vertexShader = s.shader != nullptr;
  // Vertices already in screen space and those run through a vertex shader get no fixed lighting,
  // even with D3DRS_LIGHTING on.
  key->lighting = rs[D3DRS_LIGHTING] && !key->pretransformed && !s.shader;
  if (key->lighting) {
    for (const SLightSlot& slot : s.lights) {
      // Enabled lights are packed in slot order and those beyond kMaxLights are dropped. If slots
      // 0 and 5 are enabled, they become lights 0 and 1. SetUniforms walks the slots in the same
      // order, so that the types here match the values there; change both together.
      if (slot.enabled && key->lightCount < kMaxLights) {
        key->lightTypes[key->lightCount++] = uint8_t(slot.light.Type);
      }
    }
    key->normalizeNormals = rs[D3DRS_NORMALIZENORMALS] != 0;
    key->localViewer = rs[D3DRS_LOCALVIEWER] != 0;
    bool colorVertex = rs[D3DRS_COLORVERTEX] != 0;
    // 0 is D3DMCS_MATERIAL, so with D3DRS_COLORVERTEX off the four sources read the material and
    // the ignored source states do not split the cache.
    key->diffuseSource = colorVertex ? uint8_t(rs[D3DRS_DIFFUSEMATERIALSOURCE]) : 0;
    key->ambientSource = colorVertex ? uint8_t(rs[D3DRS_AMBIENTMATERIALSOURCE]) : 0;
    key->specularSource = colorVertex ? uint8_t(rs[D3DRS_SPECULARMATERIALSOURCE]) : 0;
    key->emissiveSource = colorVertex ? uint8_t(rs[D3DRS_EMISSIVEMATERIALSOURCE]) : 0;
  }
  key->specular = rs[D3DRS_SPECULARENABLE] != 0;
  if (rs[D3DRS_FOGENABLE]) {
    key->fog = 1;
    // Table fog takes precedence and the vertex mode counts only when the table mode is
    // D3DFOG_NONE. With both none, the fog factor comes from the vertex's specular colour.
    key->fogMode = uint8_t(rs[D3DRS_FOGTABLEMODE] ? rs[D3DRS_FOGTABLEMODE]
                                                  : rs[D3DRS_FOGVERTEXMODE]);
    key->fogFromSpecular = key->fogMode == D3DFOG_NONE;
  }
  // D3DCMP_ALWAYS passes every pixel, so it is keyed like a disabled test. The 0 left in alphaFunc
  // can't be mistaken for a function, because those start at 1.
  if (rs[D3DRS_ALPHATESTENABLE] && rs[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS) {
    key->alphaFunc = uint8_t(rs[D3DRS_ALPHAFUNC]);
  }
  for (int i = 0; i < kMaxStages; ++i) {
    const DWORD* st = s.stage[i];
    SStageKey& k = key->stages[i];
    k.colorOp = uint8_t(st[D3DTSS_COLOROP]);
    // The first disabled stage ends the chain. Its colorOp stays in the key and the fields after
    // it stay 0, so leftover states in later stages cause no extra programs.
    if (k.colorOp == D3DTOP_DISABLE) break;
    k.colorArg1 = uint8_t(st[D3DTSS_COLORARG1]);
    k.colorArg2 = uint8_t(st[D3DTSS_COLORARG2]);
    k.alphaOp = uint8_t(st[D3DTSS_ALPHAOP]);
    k.alphaArg1 = uint8_t(st[D3DTSS_ALPHAARG1]);
    k.alphaArg2 = uint8_t(st[D3DTSS_ALPHAARG2]);
    k.texture = (textured >> i) & 1;
    // Without a texture the coordinate fields stay 0, so a change to them does not ask for another
    // program.
    if (k.texture) {
      k.coordIndex = uint8_t(st[D3DTSS_TEXCOORDINDEX] & 7);
      k.transformCount = uint8_t(st[D3DTSS_TEXTURETRANSFORMFLAGS]);
    }
  }
}

namespace {

// FNV-1a over the key's bytes and the shader's address: the program's number in the cache.
uint64_t ProgramHash(const SProgramKey& key, const void* shader) {
  uint64_t hash = 14695981039346656037ull;
  auto mix = [&hash](const void* data, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 1099511628211ull;
  };
  mix(&key, sizeof(key));
  // Mixes in the pointer's own bytes, not the shader it points to. A null shader, meaning the
  // fixed pipeline, is hashed the same way.
  mix(&shader, sizeof(shader));
  return hash;
}

bool SameKey(const SProgramKey& a, const SProgramKey& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

}  // namespace

// Tries the program of the previous lookup first, which saves hashing when successive draws share
// a key. Otherwise it searches the bucket for the hash and builds on a miss. A failed build is not
// stored, so the next draw with that key tries again.
CGLDevice::SProgram* CGLDevice::FindProgram(const SProgramKey& key, const CVertexShader9* shader) {
  if (m_lastProgram && m_lastProgram->shader == shader && SameKey(m_lastProgram->key, key)) {
    return m_lastProgram;
  }
  std::vector<std::unique_ptr<SProgram>>& programs = m_programs[ProgramHash(key, shader)];
  for (const std::unique_ptr<SProgram>& program : programs) {
    // Two different keys can share a hash, so the whole key and the shader are compared before a
    // program is reused.
    if (program->shader == shader && SameKey(program->key, key)) return m_lastProgram = program.get();
  }
  SProgram* built = BuildProgram(key, shader);
  if (!built) return nullptr;
  // The bucket's unique_ptr takes ownership. m_lastProgram is a plain pointer to the same heap
  // object, so it stays good when the vector grows, but it must be reset if the cache is ever
  // emptied.
  programs.emplace_back(built);
  return m_lastProgram = built;
}

// Compiles both parts, fixes the attribute locations and links. Returns 0 on failure, after
// logging the driver's message and deleting the program. If the vertex part fails, the fragment
// part is not compiled.
GLuint CGLDevice::LinkProgram(const char* vertexSource, const char* fragmentSource) {
  GLuint program = gl.CreateProgram();
  const char* sources[2] = {vertexSource, fragmentSource};
  GLenum types[2] = {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER};
  bool ok = true;
  for (int i = 0; i < 2 && ok; ++i) {
    GLuint part = gl.CreateShader(types[i]);
    gl.ShaderSource(part, 1, &sources[i], nullptr);
    gl.CompileShader(part);
    GLint compiled = 0;
    gl.GetShaderiv(part, GL_COMPILE_STATUS, &compiled);
    if (!compiled) {
      char log[1024] = {};
      gl.GetShaderInfoLog(part, sizeof(log), nullptr, log);
      ZELOS_LOG_ERROR(L"..\\Platform\\D3D9\\GLDraw", L"GLSL compile: %hs\n%hs", log, sources[i]);
      ok = false;
    }
    gl.AttachShader(program, part);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    // This is why no error path has to clean up the parts.
    gl.DeleteShader(part);
  }
  // Bindings take effect only at the link, so they must come before it. Giving each program the
  // same locations is what allows the vertex arrays to stay pointed when the program changes.
  for (int location = 0; location < kAttributeCount; ++location) {
    gl.BindAttribLocation(program, GLuint(location), AttributeName(location));
  }
  if (ok) {
    gl.LinkProgram(program);
    GLint linked = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
      char log[1024] = {};
      gl.GetProgramInfoLog(program, sizeof(log), nullptr, log);
      ZELOS_LOG_ERROR(L"..\\Platform\\D3D9\\GLDraw", L"GLSL link: %hs", log);
      ok = false;
    }
  }
  if (!ok) {
    gl.DeleteProgram(program);
    return 0;
  }
  return program;
}

// Takes the vertex part from the translated shader, or generates it from the key when shader is
// null; the fragment part comes from the key in both cases. Returns null when translation or
// linking fails. The caller owns the result.
CGLDevice::SProgram* CGLDevice::BuildProgram(const SProgramKey& key, const CVertexShader9* shader) {
  std::string vertexSource, error;
  if (shader) {
    if (!TranslateVertexShader(shader->Program(), &vertexSource, &error)) {
      WarnUnsupportedOnce(("vertex shader: " + error).c_str());
      return nullptr;
    }
  } else {
    vertexSource = FixedVertexProgram(key);
  }
  const GLuint program = LinkProgram(vertexSource.c_str(), FragmentProgram(key).c_str());
  if (!program) return nullptr;
  SProgram* p = new SProgram;
  p->key = key;
  p->program = program;
  p->shader = shader;
  // GL returns -1 for a uniform that the linked program does not use, and setting location -1 does
  // nothing. The list can therefore be the same for all programs, whatever parts their source
  // contains.
  auto at = [&](const char* name) { return gl.GetUniformLocation(program, name); };
  p->worldView.location = at("uWorldView");
  p->projection.location = at("uProjection");
  p->normalMatrix.location = at("uNormalMatrix");
  p->pixel.location = at("uPixel");
  p->viewport.location = at("uViewport");
  p->material.location = at("uMaterial");
  p->power.location = at("uPower");
  p->globalAmbient.location = at("uGlobalAmbient");
  p->lightDiffuse.location = at("uLightDiffuse");
  p->lightSpecular.location = at("uLightSpecular");
  p->lightAmbient.location = at("uLightAmbient");
  p->lightPosition.location = at("uLightPosition");
  p->lightDirection.location = at("uLightDirection");
  p->lightAtten.location = at("uLightAtten");
  p->lightSpot.location = at("uLightSpot");
  p->texMatrix.location = at("uTexMatrix");
  p->fogParams.location = at("uFogParams");
  p->tFactor.location = at("uTFactor");
  p->alphaRef.location = at("uAlphaRef");
  p->fogColor.location = at("uFogColor");
  p->constants.location = at("c");
  // Sampler i reads texture unit i, for the program's whole life.
  UseProgram(program);
  for (int i = 0; i < kMaxStages; ++i) {
    const GLint sampler = at(("uSampler" + std::to_string(i)).c_str());
    if (sampler >= 0) gl.Uniform1i(sampler, i);
  }
  return p;
}

// GL keeps uniform values inside each program, so the last values sent are tracked in SProgram and
// not in the device's shadow. The work grows in steps: values sent for every program, then shader
// constants or the fixed pipeline's matrices and fog, then lighting.
void CGLDevice::SetUniforms(SProgram& p, const SProgramKey& key, const SDeviceState& s) {
  const DWORD* rs = s.render;
  const D3DVIEWPORT9& v = s.viewport;
  UseProgram(p.program);
  // The last two values scale pixels to clip units, where the viewport is 2 wide: at a width of
  // 800 the factor is 2 / 800 = 0.0025, and 800 pixels come to 2.0.
  const float viewport[4] = {float(v.X), float(v.Y), 2.0f / float(v.Width), 2.0f / float(v.Height)};
  if (p.viewport.Changed(viewport)) gl.Uniform4fv(p.viewport.location, 1, viewport);
  // These are half a pixel in clip units: at a width of 800 a whole pixel is 0.0025 and the value
  // here is 0.00125.
  const float pixel[4] = {1.0f / float(v.Width), 1.0f / float(v.Height), 0, 0};
  if (p.pixel.Changed(pixel)) gl.Uniform4fv(p.pixel.location, 1, pixel);
  float c[4];
  UnpackColor(rs[D3DRS_TEXTUREFACTOR], c);
  if (p.tFactor.Changed(c)) gl.Uniform4fv(p.tFactor.location, 1, c);
  UnpackColor(rs[D3DRS_FOGCOLOR], c);
  if (p.fogColor.Changed(c)) gl.Uniform4fv(p.fogColor.location, 1, c);
  // The reference stays on the 0 to 255 scale and only its low byte counts, so 0x180 is sent as
  // 128.
  const float alphaRef = float(rs[D3DRS_ALPHAREF] & 0xFF);
  if (p.alphaRef.Changed(&alphaRef)) gl.Uniform1f(p.alphaRef.location, alphaRef);
  // A vertex shader gets its matrices and lights through its constants, so none of the fixed
  // pipeline's uniforms below are sent for it.
  if (key.vertexShader) {
    if (p.constants.Changed(&s.constants[0][0])) {
      gl.Uniform4fv(p.constants.location, kMaxShaderConstants, &s.constants[0][0]);
    }
    return;
  }
  // Direct3D multiplies row vectors from the left, so world comes before view. The matrices go up
  // with GL_FALSE: GL then reads each Direct3D row as a column, and that transpose makes matrix
  // times column vector give the same result.
  D3DMATRIX worldView = Multiply(s.world, s.view);
  if (p.worldView.Changed(&worldView._11)) {
    gl.UniformMatrix4fv(p.worldView.location, 1, GL_FALSE, &worldView._11);
  }
  if (p.projection.Changed(&s.projection._11)) {
    gl.UniformMatrix4fv(p.projection.location, 1, GL_FALSE, &s.projection._11);
  }
  if (p.texMatrix.Changed(&s.texture[0]._11)) {
    gl.UniformMatrix4fv(p.texMatrix.location, kMaxStages, GL_FALSE, &s.texture[0]._11);
  }
  const float fog[4] = {FloatState(rs[D3DRS_FOGSTART]), FloatState(rs[D3DRS_FOGEND]),
                        FloatState(rs[D3DRS_FOGDENSITY]), 0};
  if (p.fogParams.Changed(fog)) gl.Uniform4fv(p.fogParams.location, 1, fog);
  if (!key.lighting) return;
  float normal[9];
  // Normals need the inverse transpose, or uneven scaling would tilt them off their surface: a
  // world scale of 2 along x must scale a normal's x by 0.5. GL_TRUE makes GL read these nine
  // floats row by row, unlike the other matrices.
  InverseUpper3x3(worldView, normal);
  if (p.normalMatrix.Changed(normal)) gl.UniformMatrix3fv(p.normalMatrix.location, 1, GL_TRUE, normal);
  float material[4][4];
  SetColor(material[0], s.material.Diffuse);
  SetColor(material[1], s.material.Ambient);
  SetColor(material[2], s.material.Specular);
  SetColor(material[3], s.material.Emissive);
  if (p.material.Changed(&material[0][0])) gl.Uniform4fv(p.material.location, 4, &material[0][0]);
  if (p.power.Changed(&s.material.Power)) gl.Uniform1f(p.power.location, s.material.Power);
  UnpackColor(rs[D3DRS_AMBIENT], c);
  if (p.globalAmbient.Changed(c)) gl.Uniform4fv(p.globalAmbient.location, 1, c);
  // All kMaxLights entries are compared and sent, so the unused ones must hold zeros; otherwise
  // leftover stack values would look like changes on each draw.
  float diffuse[kMaxLights][4] = {}, specular[kMaxLights][4] = {}, ambient[kMaxLights][4] = {};
  float position[kMaxLights][4] = {}, direction[kMaxLights][4] = {};
  float atten[kMaxLights][4] = {}, spot[kMaxLights][4] = {};
  int n = 0;
  for (const SLightSlot& slot : s.lights) {
    // Packs the enabled slots in the order used by FillProgramKey, so entry n goes with
    // lightTypes[n]. The count from the key is the limit.
    if (!slot.enabled || n >= key.lightCount) continue;
    const D3DLIGHT9& l = slot.light;
    SetColor(diffuse[n], l.Diffuse);
    SetColor(specular[n], l.Specular);
    SetColor(ambient[n], l.Ambient);
    const float pos[3] = {l.Position.x, l.Position.y, l.Position.z};
    const float dir[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
    // Lights are moved to view space, where worldView also puts the vertices. The fourth value is
    // 1 for a position, so that the view's translation applies, and 0 for a direction, which may
    // only turn.
    TransformRow(pos, 1.0f, s.view, position[n]);
    TransformRow(dir, 0.0f, s.view, direction[n]);
    float length = std::sqrt(direction[n][0] * direction[n][0] +
                             direction[n][1] * direction[n][1] +
                             direction[n][2] * direction[n][2]);
    // Directional lights carry the direction towards the light, spots their own direction.
    float scale = length > 0 ? (l.Type == D3DLIGHT_DIRECTIONAL ? -1.0f : 1.0f) / length : 0.0f;
    for (int k = 0; k < 3; ++k) direction[n][k] *= scale;
    atten[n][0] = l.Attenuation0;
    atten[n][1] = l.Attenuation1;
    atten[n][2] = l.Attenuation2;
    atten[n][3] = l.Range;
    // Theta and Phi are full cone angles, so half of each is the angle from the axis. Cosines can
    // be compared directly with a dot product: a Phi of 90 degrees gives cos 45, about 0.707. The
    // cosine grows as the angle shrinks, so the inner cone has the larger value.
    spot[n][0] = std::cos(l.Theta * 0.5f);
    spot[n][1] = std::cos(l.Phi * 0.5f);
    spot[n][2] = l.Falloff;
    ++n;
  }
  // The array reference keeps the dimensions in the type, so a table of another size won't
  // compile. The rows lie next to each other, which lets one call send all of them.
  auto lights = [&](TUniform<4 * kMaxLights>& uniform, const float (&values)[kMaxLights][4]) {
    if (uniform.Changed(&values[0][0])) gl.Uniform4fv(uniform.location, kMaxLights, &values[0][0]);
  };
  lights(p.lightDiffuse, diffuse);
  lights(p.lightSpecular, specular);
  lights(p.lightAmbient, ambient);
  lights(p.lightPosition, position);
  lights(p.lightDirection, direction);
  lights(p.lightAtten, atten);
  lights(p.lightSpot, spot);
}

// Sends the states that differ from the shadow. Values that GL ignores while their feature is off,
// such as the depth function or blend factors, are neither sent nor recorded then; the shadow
// keeps what GL really has, and the comparison catches up once the feature is on. Returns false
// for a blend factor that is not supported, and the caller must then not draw.
bool CGLDevice::ApplyFixedStates(const SDeviceState& s) {
  const DWORD* rs = s.render;
  SGLShadow& g = m_shadow;
  const bool all = !g.valid;
  // Depth testing also needs the device to have been set up with a depth buffer. With the test
  // off, GL does not write depth either, so the mask can wait.
  const bool depth = rs[D3DRS_ZENABLE] && Parameters().EnableAutoDepthStencil;
  Toggle(GL_DEPTH_TEST, depth, &g.depthTest);
  if (depth) {
    const GLenum func = CompareFunction(rs[D3DRS_ZFUNC]);
    // The assignment inside the call records the value and passes it on, so the shadow and GL
    // can't drift apart. The same form is used further down.
    if (all || g.depthFunc != func) gl.DepthFunc(g.depthFunc = func);
    const GLboolean mask = rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE;
    if (all || g.depthMask != mask) gl.DepthMask(g.depthMask = mask);
  }
  const bool blend = rs[D3DRS_ALPHABLENDENABLE] != 0;
  if (blend && rs[D3DRS_DESTBLEND] == D3DBLEND_SRCALPHASAT) {
    WarnUnsupportedOnce("D3DRS_DESTBLEND value D3DBLEND_SRCALPHASAT");
    return false;
  }
  Toggle(GL_BLEND, blend, &g.blend);
  if (blend) {
    const GLenum source = BlendFactor(rs[D3DRS_SRCBLEND]), destination = BlendFactor(rs[D3DRS_DESTBLEND]);
    if (all || g.blendSource != source || g.blendDestination != destination) {
      gl.BlendFunc(g.blendSource = source, g.blendDestination = destination);
    }
    const GLenum equation = BlendEquation(rs[D3DRS_BLENDOP]);
    if (all || g.blendEquation != equation) gl.BlendEquation(g.blendEquation = equation);
  }
  const bool cull = rs[D3DRS_CULLMODE] != D3DCULL_NONE;
  // Must run before Toggle, which overwrites g.cull: the old value is what shows that culling is
  // just being switched on.
  if (cull && (all || !g.cull)) gl.CullFace(GL_BACK);
  Toggle(GL_CULL_FACE, cull, &g.cull);
  if (cull) {
    // Direct3D's mode names the winding to remove, while GL names the winding of the front. The
    // culled side is kept at GL_BACK and the choice is made through the front face alone.
    const GLenum front = GlFrontIsClockwise(rs[D3DRS_CULLMODE]) ? GL_CW : GL_CCW;
    if (all || g.frontFace != front) gl.FrontFace(g.frontFace = front);
  }
  GLenum fill = rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                          : GL_FILL;
  if (all || g.polygonMode != fill) gl.PolygonMode(GL_FRONT_AND_BACK, g.polygonMode = fill);
  const GLenum shade = rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH;
  if (all || g.shadeModel != shade) gl.ShadeModel(g.shadeModel = shade);
  DWORD mask = rs[D3DRS_COLORWRITEENABLE];
  GLboolean colorMask[4];
  // The bits run red, green, blue, alpha from the lowest: a mask of 7 writes colour and leaves
  // alpha as it is.
  for (int k = 0; k < 4; ++k) colorMask[k] = (mask >> k) & 1 ? GL_TRUE : GL_FALSE;
  if (all || std::memcmp(g.colorMask, colorMask, sizeof(colorMask)) != 0) {
    gl.ColorMask(colorMask[0], colorMask[1], colorMask[2], colorMask[3]);
    std::memcpy(g.colorMask, colorMask, sizeof(colorMask));
  }
  const D3DVIEWPORT9& v = s.viewport;
  // Direct3D measures Y from the top of the target and GL from the bottom, so the height of the
  // back buffer and the direction of the rows go into the conversion.
  const GLint viewport[4] = {
      GLint(v.X), GlRectY(int(v.Y), int(v.Height), int(Parameters().BackBufferHeight), RowsDown()),
      GLint(v.Width), GLint(v.Height)};
  if (all || std::memcmp(g.viewport, viewport, sizeof(viewport)) != 0) {
    gl.Viewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    std::memcpy(g.viewport, viewport, sizeof(viewport));
  }
  if (all || g.depthRange[0] != v.MinZ || g.depthRange[1] != v.MaxZ) {
    gl.DepthRange(v.MinZ, v.MaxZ);
    g.depthRange[0] = v.MinZ;
    g.depthRange[1] = v.MaxZ;
  }
  return true;
}

// Sends levels to GL and leaves the texture bound on the unit, which SendSampling relies on. With
// all false, only written levels go up. Returns true when a new GL name was generated, and false
// for a spare or a texture that already had one.
bool CGLDevice::UploadTexture(CTexture9* texture, int unit, bool all) {
  // A spare of the same shape has storage for every level already: its levels are replaced.
  bool spare = false, made = false;
  if (!texture->m_backEndName) {
    GLuint name = TakeSpareTexture(texture);
    spare = name != 0;
    made = !spare;
    if (made) gl.GenTextures(1, &name);
    texture->m_backEndName = name;
    all = true;
  }
  BindTexture(unit, texture->m_backEndName);
  // Rows go up in memory order, so v = 0 is the first row as in Direct3D; the X8 format keeps
  // no alpha, so it reads 1.
  GLint internal = texture->Format() == D3DFMT_X8R8G8B8 ? GL_RGB8 : GL_RGBA8;
  bool pending = false;
  auto& levels = texture->Levels();
  // The level count first: told it late, the driver makes storage for a whole mip chain at
  // the first image and copies everything into new storage at the texture's first draw.
  if (all) gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size() - 1));
  for (size_t level = 0; level < levels.size(); ++level) {
    CTexture9::SLevel& l = levels[level];
    // A spare still holds the pixels of its former owner, so each level is replaced whether or not
    // it was written.
    if (spare) {
      gl.TexSubImage2D(GL_TEXTURE_2D, GLint(level), 0, 0, GLsizei(l.width), GLsizei(l.height), GL_BGRA,
                       GL_UNSIGNED_BYTE, l.Pixels());
    } else if (all || l.written) {
      gl.TexImage2D(GL_TEXTURE_2D, GLint(level), internal, GLsizei(l.width), GLsizei(l.height), 0,
                    GL_BGRA, GL_UNSIGNED_BYTE, l.Pixels());
    }
    // A level still locked may be written further: it goes again at its unlock.
    if (!l.locked) l.written = false;
    pending = pending || l.written;
  }
  // Stays true while a written level is locked, so the next draw with upload on sends that level
  // again.
  texture->m_changed = pending;
  return made;
}

void CGLDevice::BindTextures(const SProgramKey& key, const SDeviceState& s, CTexture9* const* textures,
                             bool upload) {
  for (int i = 0; i < kMaxStages; ++i) {
    // Goes by the key, not the pointers: a texture set on a stage after the chain's end is neither
    // uploaded nor bound. A set flag also means that textures[i] is not null, since the flag comes
    // from that test in DrawNow.
    if (!key.stages[i].texture) continue;
    CTexture9* texture = textures[i];
    // With upload false, as in a replay, newer contents are left waiting; only a texture that has
    // no GL name yet is sent.
    if (!texture->m_backEndName || (upload && texture->m_changed)) {
      UploadTexture(texture, i, !texture->m_backEndName);
    } else {
      BindTexture(i, texture->m_backEndName);
    }
    SendSampling(s.sampler[i], texture->m_backEndSampling);
  }
}

// Acts on the texture bound to the active unit, so BindTexture or UploadTexture must come right
// before it, and sent must be that same texture's record. The four entries are wrap S, wrap T, mag
// and min.
void CGLDevice::SendSampling(const DWORD* sampler, int32_t sent[4]) {
  const int32_t wanted[4] = {
      AddressMode(sampler[D3DSAMP_ADDRESSU]), AddressMode(sampler[D3DSAMP_ADDRESSV]),
      sampler[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST,
      MinFilter(sampler[D3DSAMP_MINFILTER], sampler[D3DSAMP_MIPFILTER])};
  const GLenum names[4] = {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T, GL_TEXTURE_MAG_FILTER,
                           GL_TEXTURE_MIN_FILTER};
  // Sampling parameters belong to the GL texture: each is sent when it differs from its own.
  for (int k = 0; k < 4; ++k) {
    if (sent[k] == wanted[k]) continue;
    gl.TexParameteri(GL_TEXTURE_2D, names[k], wanted[k]);
    sent[k] = wanted[k];
  }
}

// The context has to be current before the target can be bound. While a frame is being recorded,
// RecordDraw may take the draw over and supply the result; if it declines, the draw is made at
// once from the device's own state.
HRESULT CGLDevice::BackEndDraw(const SDrawRequest& request) {
  if (!MakeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  if (!BindTarget(true)) return D3DERR_OUTOFVIDEOMEMORY;
  HRESULT result = D3D_OK;
  if (RecordingFrame() && RecordDraw(request, &result)) return result;
  return DrawNow(request, State(), State().declaration->Elements(), State().textures, nullptr);
}

// Serves both live and replayed draws. The order is fixed: BindVertices fills the vertex part of
// the key, FillProgramKey completes it, the program is found by it, and SetUniforms and
// BindTextures use both. A missing stream buffer, a failed program or a refused state returns
// D3DERR_INVALIDCALL with nothing drawn.
HRESULT CGLDevice::DrawNow(const SDrawRequest& request, const SDeviceState& s,
                           const std::vector<D3DVERTEXELEMENT9>& elements, CTexture9* const* textures,
                           const SRecordedItem* replay) {
  SProgramKey key;
  // memset clears the padding too, because keys are hashed and compared as raw bytes.
  std::memset(&key, 0, sizeof(key));
  if (!BindVertices(request, s, elements, replay, &key)) return D3DERR_INVALIDCALL;
  unsigned textured = 0;
  for (int i = 0; i < kMaxStages; ++i) textured |= unsigned(textures[i] != nullptr) << i;
  FillProgramKey(s, textured, &key);
  SProgram* program = FindProgram(key, s.shader);
  if (!program || !ApplyFixedStates(s)) return D3DERR_INVALIDCALL;
  SetUniforms(*program, key, s);
  BindTextures(key, s, textures, !replay);
  // Set only after every state has been sent. If an earlier step fails while the shadow is not
  // valid, it stays so, and the next draw sends everything again.
  m_shadow.valid = true;
  GLenum mode = PrimitiveMode(request.type);
  if (request.indices) {
    GLenum type = request.indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    // The indices are in memory, not in a GL buffer; with an element buffer bound, GL would read
    // the pointer as an offset into it. For indexed draws vertexCount is the number of indices.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl.DrawElements(mode, GLsizei(request.vertexCount), type, request.indices);
  } else {
    gl.DrawArrays(mode, GLint(request.startVertex), GLsizei(request.vertexCount));
  }
  return D3D_OK;
}

void CGLDevice::UploadBuffer(CVertexBuffer9* buffer) {
  // Leaves the buffer bound to GL_ARRAY_BUFFER.
  if (!buffer->m_backEndName) {
    GLuint name = 0;
    gl.GenBuffers(1, &name);
    buffer->m_backEndName = name;
    buffer->m_backEndBytes = 0;  // a new name has no store yet: the first upload is whole
    buffer->m_changed = true;
  }
  // Bound before the test for changes, because BindVertices needs the binding even when there is
  // nothing to upload.
  gl.BindBuffer(GL_ARRAY_BUFFER, buffer->m_backEndName);
  if (!buffer->m_changed) return;
  const std::vector<BYTE>& bytes = buffer->Bytes();
  // BufferSubData can't resize a store, so the sizes must match. A dirty range from 4096 to 4224
  // sends 128 bytes at offset 4096; an empty range on a changed buffer sends the whole.
  if (buffer->m_backEndBytes == bytes.size() && buffer->DirtyBegin() < buffer->DirtyEnd()) {
    // Only the written range goes again: a pool of megabytes in which one quad changed must not
    // cost the driver a new store and a copy of all of it.
    gl.BufferSubData(GL_ARRAY_BUFFER, GLintptr(buffer->DirtyBegin()),
                     GLsizeiptr(buffer->DirtyEnd() - buffer->DirtyBegin()),
                     bytes.data() + buffer->DirtyBegin());
  } else {
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    buffer->m_backEndBytes = bytes.size();
  }
  buffer->ClearDirty();
}

// Builds the programs for the given draws ahead of time and makes one empty draw with each, under
// the states it will meet, since drivers may put off part of the work until a program's first
// draw. It covers the fixed pipeline only and gives up quietly if there is no context or target.
void CGLDevice::BackEndPrepare(const std::vector<SDrawStates>& draws) {
  if (draws.empty() || !MakeCurrent() || !BindTarget(false)) return;
  // The states are put together apart from the device's own, which stay as they are.
  std::unique_ptr<SDeviceState> s(new SDeviceState);
  for (const SDrawStates& draw : draws) {
    *s = State();
    s->shader = nullptr;
    // A value the device would refuse leaves the state as it is, as it would on the device.
    auto accepted = [](EStateKind kind, DWORD id, DWORD value) {
      const SStateInfo* info = FindState(kind, id);
      return info && info->accepts(value);
    };
    for (const SDrawStates::SRender& r : draw.render) {
      if (accepted(EStateKind::Render, r.state, r.value)) s->render[r.state & 0xFF] = r.value;
    }
    for (const SDrawStates::SStage& t : draw.stages) {
      // The bounds are tested first, so an out-of-range stage or state is skipped and never used
      // as an index.
      if (t.stage < DWORD(kMaxStages) && DWORD(t.state) < 32 &&
          accepted(EStateKind::TextureStage, t.state, t.value)) {
        s->stage[t.stage][t.state] = t.value;
      }
    }
    for (const SDrawStates::SSampler& t : draw.samplers) {
      if (t.stage < DWORD(kMaxStages) && DWORD(t.state) < 16 && accepted(EStateKind::Sampler, t.state, t.value)) {
        s->sampler[t.stage][t.state] = t.value;
      }
    }
    // A stage has a texture when its arguments read one; its coordinates are two floats.
    SProgramKey vertex;
    std::memset(&vertex, 0, sizeof(vertex));
    unsigned textured = 0;
    for (int i = 0; i < kMaxStages; ++i) {
      const DWORD* st = s->stage[i];
      // Stops where FillProgramKey stops; going further would mark textures and coordinates that
      // no stage uses.
      if (st[D3DTSS_COLOROP] == D3DTOP_DISABLE) break;
      bool reads = false;
      for (D3DTEXTURESTAGESTATETYPE arg : {D3DTSS_COLORARG1, D3DTSS_COLORARG2, D3DTSS_ALPHAARG1, D3DTSS_ALPHAARG2}) {
        reads = reads || (st[arg] & D3DTA_SELECTMASK) == D3DTA_TEXTURE;
      }
      if (!reads) continue;
      textured |= 1u << i;
      vertex.texCoordSize[st[D3DTSS_TEXCOORDINDEX] & 7] = 2;
    }
    // Lighting needs normals, so a lit draw is assumed to have them and an unlit one is keyed
    // without.
    vertex.hasNormal = s->render[D3DRS_LIGHTING] != 0;
    if (!ApplyFixedStates(*s)) continue;
    for (int i = 0; i < kMaxStages; ++i) {
      if (!((textured >> i) & 1)) continue;
      // Each stage gets one white 1x1 texture, made at first need and kept. Its maximum level is
      // set to 0 because GL treats a texture with missing mip levels as incomplete when the filter
      // uses mipmaps.
      if (!m_standIns[i]) {
        gl.GenTextures(1, &m_standIns[i]);
        BindTexture(i, m_standIns[i]);
        const uint8_t white[4] = {255, 255, 255, 255};
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_BGRA, GL_UNSIGNED_BYTE, white);
      }
      BindTexture(i, m_standIns[i]);
      SendSampling(s->sampler[i], m_standInSampling[i]);
    }
    // With and without a vertex colour.
    for (uint8_t color = 0; color < 2; ++color) {
      SProgramKey key = vertex;
      key.hasColor0 = color;
      FillProgramKey(*s, textured, &key);
      if (SProgram* program = FindProgram(key, nullptr)) EmptyDrawFromLayout(program->program, key);
    }
  }
}

// Draws one triangle whose three vertices are all zeros, so it has no area. The vertex layout is
// made up from the key, so that the fetch has the same kinds of inputs as a real draw.
void CGLDevice::EmptyDrawFromLayout(GLuint program, const SProgramKey& key) {
  if (!m_standInBuffer) {
    gl.GenBuffers(1, &m_standInBuffer);
    gl.BindBuffer(GL_ARRAY_BUFFER, m_standInBuffer);
    // Room for three vertices of 128 bytes. The largest layout below takes 12 + 12 + 4 + 8 * 8 =
    // 92 bytes each, so the fetch stays inside the buffer; extending the layout means checking
    // this again.
    const std::vector<uint8_t> zeros(3 * 128, 0);
    gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(zeros.size()), zeros.data(), GL_STATIC_DRAW);
  }
  struct SElement {
    BYTE usage, index, type;
  };
  std::vector<SElement> elements = {{D3DDECLUSAGE_POSITION, 0, D3DDECLTYPE_FLOAT3}};
  if (key.hasNormal) elements.push_back({D3DDECLUSAGE_NORMAL, 0, D3DDECLTYPE_FLOAT3});
  if (key.hasColor0) elements.push_back({D3DDECLUSAGE_COLOR, 0, D3DDECLTYPE_D3DCOLOR});
  for (BYTE i = 0; i < 8; ++i) {
    if (key.texCoordSize[i]) elements.push_back({D3DDECLUSAGE_TEXCOORD, i, D3DDECLTYPE_FLOAT2});
  }
  GLsizei stride = 0;
  // The sizes must match those added to offset below. Position, normal, colour and one coordinate
  // set lie at 0, 12, 24 and 28, with a stride of 36.
  for (const SElement& e : elements) stride += e.type == D3DDECLTYPE_D3DCOLOR ? 4 : e.type == D3DDECLTYPE_FLOAT2 ? 8 : 12;
  gl.BindBuffer(GL_ARRAY_BUFFER, m_standInBuffer);
  unsigned wanted = 0;
  uintptr_t offset = 0;
  for (const SElement& e : elements) {
    const int location = AttributeLocation(e.usage, e.index);
    const SElementFormat format = ElementFormat(e.type);
    if (location >= 0) {
      wanted |= 1u << location;
      gl.VertexAttribPointer(GLuint(location), format.size, format.type, format.normalized, stride,
                             reinterpret_cast<const void*>(offset));
    }
    offset += e.type == D3DDECLTYPE_D3DCOLOR ? 4 : e.type == D3DDECLTYPE_FLOAT2 ? 8 : 12;
  }
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  for (int location = 0; location < kAttributeCount; ++location) {
    const unsigned bit = 1u << location;
    if (wanted & bit) {
      gl.EnableVertexAttribArray(GLuint(location));
    } else {
      gl.DisableVertexAttribArray(GLuint(location));
      gl.VertexAttrib4f(GLuint(location), 0, 0, 0, 1);
    }
  }
  // The loop above switched each location without looking at the old mask, so the new one is
  // recorded for BindVertices to compare against.
  m_enabledAttributes = wanted;
  // The arrays point elsewhere now: the next draw points them again.
  m_shadow.verticesValid = false;
  UseProgram(program);
  // As points or lines, a triangle without area could still mark pixels; filled, it covers none.
  SolidFill();
  gl.DrawArrays(GL_TRIANGLES, 0, 3);
}

}  // namespace zeld3d9
