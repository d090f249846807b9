// Drawing in the OpenGL back end: vertex fetch from the declaration and streams, the program
// for the current states (generated and cached by key), its uniforms, and the fixed GL states
// (depth, blend, cull, fill, shade, colour mask, viewport) from the render states.
#include "platform/d3d9/GLDevice.h"

#include <cmath>
#include <cstring>

#include "platform/os/LogHook.h"
#include "platform/d3d9/D3D9Conventions.h"
#include "platform/d3d9/D3D9Math.h"
#include "platform/d3d9/D3D9StateTable.h"

namespace zeld3d9 {

namespace {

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
    case D3DDECLTYPE_D3DCOLOR: return {GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, 4};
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

GLint MinFilter(DWORD min, DWORD mip) {
  bool linear = min == D3DTEXF_LINEAR;
  if (mip == D3DTEXF_POINT) return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
  if (mip == D3DTEXF_LINEAR) return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
  return linear ? GL_LINEAR : GL_NEAREST;
}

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

bool CGLDevice::BindVertices(const SDrawRequest& request, SProgramKey* key) {
  const SDeviceState& s = State();
  unsigned wanted = 0;
  for (const D3DVERTEXELEMENT9& e : s.declaration->Elements()) {
    int location = AttributeLocation(e.Usage, e.UsageIndex);
    if (location < 0) continue;
    SElementFormat format = ElementFormat(e.Type);
    const BYTE* base = nullptr;
    GLsizei stride = 0;
    if (request.userVertices && e.Stream == 0) {
      gl.BindBuffer(GL_ARRAY_BUFFER, 0);
      base = static_cast<const BYTE*>(request.userVertices);
      stride = GLsizei(request.userStride);
    } else {
      const SStream& stream = s.streams[e.Stream];
      if (!stream.buffer) return false;
      CVertexBuffer9* buffer = stream.buffer;
      if (!buffer->m_backEndName) {
        GLuint name = 0;
        gl.GenBuffers(1, &name);
        buffer->m_backEndName = name;
        buffer->m_changed = true;
      }
      gl.BindBuffer(GL_ARRAY_BUFFER, buffer->m_backEndName);
      if (buffer->m_changed) {
        gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(buffer->Bytes().size()),
                      buffer->Bytes().data(), GL_STATIC_DRAW);
        buffer->m_changed = false;
      }
      base = reinterpret_cast<const BYTE*>(uintptr_t(stream.offset));
      stride = GLsizei(stream.stride);
    }
    gl.VertexAttribPointer(GLuint(location), format.size, format.type, format.normalized, stride,
                           base + e.Offset);
    wanted |= 1u << location;
    switch (e.Usage) {
      case D3DDECLUSAGE_POSITIONT: key->pretransformed = 1; break;
      case D3DDECLUSAGE_NORMAL: key->hasNormal |= e.UsageIndex == 0; break;
      case D3DDECLUSAGE_COLOR:
        (e.UsageIndex == 0 ? key->hasColor0 : key->hasColor1) = 1;
        break;
      case D3DDECLUSAGE_TEXCOORD: key->texCoordSize[e.UsageIndex] = uint8_t(format.components);
    }
  }
  gl.BindBuffer(GL_ARRAY_BUFFER, 0);
  for (int location = 0; location < kAttributeCount; ++location) {
    unsigned bit = 1u << location;
    if ((wanted & bit) && !(m_enabledAttributes & bit)) {
      gl.EnableVertexAttribArray(GLuint(location));
    } else if (!(wanted & bit) && (m_enabledAttributes & bit)) {
      gl.DisableVertexAttribArray(GLuint(location));
    }
    // An input a shader reads but the vertex lacks gets Direct3D's default (0, 0, 0, 1).
    if (!(wanted & bit)) gl.VertexAttrib4f(GLuint(location), 0, 0, 0, 1);
  }
  m_enabledAttributes = wanted;
  return true;
}

void CGLDevice::FillProgramKey(SProgramKey* key) const {
  const SDeviceState& s = State();
  const DWORD* rs = s.render;
  key->vertexShader = s.shader != nullptr;
  key->lighting = rs[D3DRS_LIGHTING] && !key->pretransformed && !s.shader;
  if (key->lighting) {
    for (const SLightSlot& slot : s.lights) {
      if (slot.enabled && key->lightCount < kMaxLights) {
        key->lightTypes[key->lightCount++] = uint8_t(slot.light.Type);
      }
    }
    key->normalizeNormals = rs[D3DRS_NORMALIZENORMALS] != 0;
    key->localViewer = rs[D3DRS_LOCALVIEWER] != 0;
    bool colorVertex = rs[D3DRS_COLORVERTEX] != 0;
    key->diffuseSource = colorVertex ? uint8_t(rs[D3DRS_DIFFUSEMATERIALSOURCE]) : 0;
    key->ambientSource = colorVertex ? uint8_t(rs[D3DRS_AMBIENTMATERIALSOURCE]) : 0;
    key->specularSource = colorVertex ? uint8_t(rs[D3DRS_SPECULARMATERIALSOURCE]) : 0;
    key->emissiveSource = colorVertex ? uint8_t(rs[D3DRS_EMISSIVEMATERIALSOURCE]) : 0;
  }
  key->specular = rs[D3DRS_SPECULARENABLE] != 0;
  if (rs[D3DRS_FOGENABLE]) {
    key->fog = 1;
    key->fogMode = uint8_t(rs[D3DRS_FOGTABLEMODE] ? rs[D3DRS_FOGTABLEMODE]
                                                  : rs[D3DRS_FOGVERTEXMODE]);
    key->fogFromSpecular = key->fogMode == D3DFOG_NONE;
  }
  if (rs[D3DRS_ALPHATESTENABLE] && rs[D3DRS_ALPHAFUNC] != D3DCMP_ALWAYS) {
    key->alphaFunc = uint8_t(rs[D3DRS_ALPHAFUNC]);
  }
  for (int i = 0; i < kMaxStages; ++i) {
    const DWORD* st = s.stage[i];
    SStageKey& k = key->stages[i];
    k.colorOp = uint8_t(st[D3DTSS_COLOROP]);
    if (k.colorOp == D3DTOP_DISABLE) break;
    k.colorArg1 = uint8_t(st[D3DTSS_COLORARG1]);
    k.colorArg2 = uint8_t(st[D3DTSS_COLORARG2]);
    k.alphaOp = uint8_t(st[D3DTSS_ALPHAOP]);
    k.alphaArg1 = uint8_t(st[D3DTSS_ALPHAARG1]);
    k.alphaArg2 = uint8_t(st[D3DTSS_ALPHAARG2]);
    k.texture = s.textures[i] != nullptr;
    if (k.texture) {
      k.coordIndex = uint8_t(st[D3DTSS_TEXCOORDINDEX] & 7);
      k.transformCount = uint8_t(st[D3DTSS_TEXTURETRANSFORMFLAGS]);
    }
  }
}

CGLDevice::SProgram* CGLDevice::FindProgram(const SProgramKey& key) {
  const CVertexShader9* shader = State().shader;
  std::string id(reinterpret_cast<const char*>(&key), sizeof(key));
  id.append(reinterpret_cast<const char*>(&shader), sizeof(shader));
  auto found = m_programs.find(id);
  if (found != m_programs.end()) return &found->second;

  std::string vertexSource, error;
  if (shader) {
    if (!TranslateVertexShader(shader->Program(), &vertexSource, &error)) {
      WarnUnsupportedOnce(("vertex shader: " + error).c_str());
      return nullptr;
    }
  } else {
    vertexSource = FixedVertexProgram(key);
  }
  std::string fragmentSource = FragmentProgram(key);
  GLuint program = gl.CreateProgram();
  const char* sources[2] = {vertexSource.c_str(), fragmentSource.c_str()};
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
    gl.DeleteShader(part);
  }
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
    return nullptr;
  }
  SProgram p;
  p.program = program;
  p.shader = shader;
  auto at = [&](const char* name) { return gl.GetUniformLocation(program, name); };
  p.worldView = at("uWorldView");
  p.projection = at("uProjection");
  p.normalMatrix = at("uNormalMatrix");
  p.pixel = at("uPixel");
  p.viewport = at("uViewport");
  p.material = at("uMaterial");
  p.power = at("uPower");
  p.globalAmbient = at("uGlobalAmbient");
  p.lightDiffuse = at("uLightDiffuse");
  p.lightSpecular = at("uLightSpecular");
  p.lightAmbient = at("uLightAmbient");
  p.lightPosition = at("uLightPosition");
  p.lightDirection = at("uLightDirection");
  p.lightAtten = at("uLightAtten");
  p.lightSpot = at("uLightSpot");
  p.texMatrix = at("uTexMatrix");
  p.fogParams = at("uFogParams");
  p.tFactor = at("uTFactor");
  p.alphaRef = at("uAlphaRef");
  p.fogColor = at("uFogColor");
  p.constants = at("c");
  for (int i = 0; i < kMaxStages; ++i) {
    p.samplers[i] = at(("uSampler" + std::to_string(i)).c_str());
  }
  return &m_programs.emplace(id, p).first->second;
}

void CGLDevice::SetUniforms(const SProgram& p, const SProgramKey& key) {
  const SDeviceState& s = State();
  const DWORD* rs = s.render;
  const D3DVIEWPORT9& v = s.viewport;
  gl.UseProgram(p.program);
  gl.Uniform4f(p.viewport, float(v.X), float(v.Y), 2.0f / float(v.Width), 2.0f / float(v.Height));
  gl.Uniform4f(p.pixel, 1.0f / float(v.Width), 1.0f / float(v.Height), 0, 0);
  float c[4];
  UnpackColor(rs[D3DRS_TEXTUREFACTOR], c);
  gl.Uniform4fv(p.tFactor, 1, c);
  UnpackColor(rs[D3DRS_FOGCOLOR], c);
  gl.Uniform4fv(p.fogColor, 1, c);
  gl.Uniform1f(p.alphaRef, float(rs[D3DRS_ALPHAREF] & 0xFF));
  for (int i = 0; i < kMaxStages; ++i) {
    if (p.samplers[i] >= 0) gl.Uniform1i(p.samplers[i], i);
  }
  if (key.vertexShader) {
    gl.Uniform4fv(p.constants, kMaxShaderConstants, &s.constants[0][0]);
    return;
  }
  D3DMATRIX worldView = Multiply(s.world, s.view);
  gl.UniformMatrix4fv(p.worldView, 1, GL_FALSE, &worldView._11);
  gl.UniformMatrix4fv(p.projection, 1, GL_FALSE, &s.projection._11);
  gl.UniformMatrix4fv(p.texMatrix, kMaxStages, GL_FALSE, &s.texture[0]._11);
  gl.Uniform4f(p.fogParams, FloatState(rs[D3DRS_FOGSTART]), FloatState(rs[D3DRS_FOGEND]),
               FloatState(rs[D3DRS_FOGDENSITY]), 0);
  if (!key.lighting) return;
  float normal[9];
  InverseUpper3x3(worldView, normal);
  gl.UniformMatrix3fv(p.normalMatrix, 1, GL_TRUE, normal);
  float material[4][4];
  SetColor(material[0], s.material.Diffuse);
  SetColor(material[1], s.material.Ambient);
  SetColor(material[2], s.material.Specular);
  SetColor(material[3], s.material.Emissive);
  gl.Uniform4fv(p.material, 4, &material[0][0]);
  gl.Uniform1f(p.power, s.material.Power);
  UnpackColor(rs[D3DRS_AMBIENT], c);
  gl.Uniform4fv(p.globalAmbient, 1, c);
  float diffuse[kMaxLights][4] = {}, specular[kMaxLights][4] = {}, ambient[kMaxLights][4] = {};
  float position[kMaxLights][4] = {}, direction[kMaxLights][4] = {};
  float atten[kMaxLights][4] = {}, spot[kMaxLights][4] = {};
  int n = 0;
  for (const SLightSlot& slot : s.lights) {
    if (!slot.enabled || n >= key.lightCount) continue;
    const D3DLIGHT9& l = slot.light;
    SetColor(diffuse[n], l.Diffuse);
    SetColor(specular[n], l.Specular);
    SetColor(ambient[n], l.Ambient);
    const float pos[3] = {l.Position.x, l.Position.y, l.Position.z};
    const float dir[3] = {l.Direction.x, l.Direction.y, l.Direction.z};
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
    spot[n][0] = std::cos(l.Theta * 0.5f);
    spot[n][1] = std::cos(l.Phi * 0.5f);
    spot[n][2] = l.Falloff;
    ++n;
  }
  gl.Uniform4fv(p.lightDiffuse, kMaxLights, &diffuse[0][0]);
  gl.Uniform4fv(p.lightSpecular, kMaxLights, &specular[0][0]);
  gl.Uniform4fv(p.lightAmbient, kMaxLights, &ambient[0][0]);
  gl.Uniform4fv(p.lightPosition, kMaxLights, &position[0][0]);
  gl.Uniform4fv(p.lightDirection, kMaxLights, &direction[0][0]);
  gl.Uniform4fv(p.lightAtten, kMaxLights, &atten[0][0]);
  gl.Uniform4fv(p.lightSpot, kMaxLights, &spot[0][0]);
}

bool CGLDevice::ApplyFixedStates() {
  const SDeviceState& s = State();
  const DWORD* rs = s.render;
  if (rs[D3DRS_ZENABLE] && m_depthBuffer) {
    gl.Enable(GL_DEPTH_TEST);
    gl.DepthFunc(CompareFunction(rs[D3DRS_ZFUNC]));
    gl.DepthMask(rs[D3DRS_ZWRITEENABLE] ? GL_TRUE : GL_FALSE);
  } else {
    gl.Disable(GL_DEPTH_TEST);
  }
  if (rs[D3DRS_ALPHABLENDENABLE]) {
    if (rs[D3DRS_DESTBLEND] == D3DBLEND_SRCALPHASAT) {
      WarnUnsupportedOnce("D3DRS_DESTBLEND value D3DBLEND_SRCALPHASAT");
      return false;
    }
    gl.Enable(GL_BLEND);
    gl.BlendFunc(BlendFactor(rs[D3DRS_SRCBLEND]), BlendFactor(rs[D3DRS_DESTBLEND]));
    gl.BlendEquation(BlendEquation(rs[D3DRS_BLENDOP]));
  } else {
    gl.Disable(GL_BLEND);
  }
  if (rs[D3DRS_CULLMODE] == D3DCULL_NONE) {
    gl.Disable(GL_CULL_FACE);
  } else {
    gl.Enable(GL_CULL_FACE);
    gl.CullFace(GL_BACK);
    gl.FrontFace(GlFrontIsClockwise(rs[D3DRS_CULLMODE]) ? GL_CW : GL_CCW);
  }
  GLenum fill = rs[D3DRS_FILLMODE] == D3DFILL_POINT       ? GL_POINT
                : rs[D3DRS_FILLMODE] == D3DFILL_WIREFRAME ? GL_LINE
                                                          : GL_FILL;
  gl.PolygonMode(GL_FRONT_AND_BACK, fill);
  gl.ShadeModel(rs[D3DRS_SHADEMODE] == D3DSHADE_FLAT ? GL_FLAT : GL_SMOOTH);
  DWORD mask = rs[D3DRS_COLORWRITEENABLE];
  gl.ColorMask(mask & 1 ? GL_TRUE : GL_FALSE, mask & 2 ? GL_TRUE : GL_FALSE,
               mask & 4 ? GL_TRUE : GL_FALSE, mask & 8 ? GL_TRUE : GL_FALSE);
  const D3DVIEWPORT9& v = s.viewport;
  gl.Viewport(GLint(v.X), GLint(v.Y), GLsizei(v.Width), GLsizei(v.Height));
  gl.DepthRange(v.MinZ, v.MaxZ);
  return true;
}

void CGLDevice::BindTextures(const SProgramKey& key) {
  const SDeviceState& s = State();
  for (int i = 0; i < kMaxStages; ++i) {
    if (!key.stages[i].texture) continue;
    CTexture9* texture = s.textures[i];
    gl.ActiveTexture(GL_TEXTURE0 + GLenum(i));
    if (!texture->m_backEndName) {
      GLuint name = 0;
      gl.GenTextures(1, &name);
      texture->m_backEndName = name;
      texture->m_changed = true;
    }
    gl.BindTexture(GL_TEXTURE_2D, texture->m_backEndName);
    if (texture->m_changed) {
      // Rows go up in memory order, so v = 0 is the first row as in Direct3D; the X8 format
      // keeps no alpha, so it reads 1.
      GLint internal = texture->Format() == D3DFMT_X8R8G8B8 ? GL_RGB8 : GL_RGBA8;
      const auto& levels = texture->Levels();
      for (size_t level = 0; level < levels.size(); ++level) {
        gl.TexImage2D(GL_TEXTURE_2D, GLint(level), internal, GLsizei(levels[level].width),
                      GLsizei(levels[level].height), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                      levels[level].pixels.data());
      }
      gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size() - 1));
      texture->m_changed = false;
    }
    const DWORD* sampler = s.sampler[i];
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, AddressMode(sampler[D3DSAMP_ADDRESSU]));
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, AddressMode(sampler[D3DSAMP_ADDRESSV]));
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER,
                     sampler[D3DSAMP_MAGFILTER] == D3DTEXF_LINEAR ? GL_LINEAR : GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                     MinFilter(sampler[D3DSAMP_MINFILTER], sampler[D3DSAMP_MIPFILTER]));
  }
  gl.ActiveTexture(GL_TEXTURE0);
}

HRESULT CGLDevice::BackEndDraw(const SDrawRequest& request) {
  if (!MakeCurrent()) return D3DERR_DRIVERINTERNALERROR;
  gl.BindFramebuffer(GL_FRAMEBUFFER, m_framebuffer);
  SProgramKey key;
  std::memset(&key, 0, sizeof(key));
  if (!BindVertices(request, &key)) return D3DERR_INVALIDCALL;
  FillProgramKey(&key);
  SProgram* program = FindProgram(key);
  if (!program || !ApplyFixedStates()) return D3DERR_INVALIDCALL;
  SetUniforms(*program, key);
  BindTextures(key);
  GLenum mode = PrimitiveMode(request.type);
  if (request.indices) {
    GLenum type = request.indexFormat == D3DFMT_INDEX32 ? GL_UNSIGNED_INT : GL_UNSIGNED_SHORT;
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    gl.DrawElements(mode, GLsizei(request.vertexCount), type, request.indices);
  } else {
    gl.DrawArrays(mode, GLint(request.startVertex), GLsizei(request.vertexCount));
  }
  return D3D_OK;
}

}  // namespace zeld3d9
