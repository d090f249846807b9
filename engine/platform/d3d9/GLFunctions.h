// The OpenGL entry points the OpenGL back end calls, fetched through SDL_GL_GetProcAddress for
// the current context, so the same code runs over GLX (an X display or Xvfb) and EGL (SDL's
// offscreen driver). Only files of the OpenGL back end include this header.
#pragma once

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

namespace zeld3d9 {

// X(name, required): the name without its "gl" prefix.
#define ZELD3D9_GL_FUNCTIONS(X)                                                               \
  X(GetString, 1) X(GetIntegerv, 1) X(GetError, 1) X(Enable, 1) X(Disable, 1) X(Viewport, 1)  \
  X(DepthRange, 1) X(ClearColor, 1) X(ClearDepth, 1) X(ClearStencil, 1) X(Clear, 1)           \
  X(Scissor, 1) X(ColorMask, 1) X(DepthMask, 1) X(DepthFunc, 1) X(BlendFunc, 1)               \
  X(BlendEquation, 1) X(CullFace, 1) X(FrontFace, 1) X(PolygonMode, 1) X(ShadeModel, 1)       \
  X(DrawArrays, 1) X(DrawElements, 1) X(ReadPixels, 1) X(PixelStorei, 1) X(Finish, 1)         \
  X(Flush, 1) X(ActiveTexture, 1) X(BindTexture, 1) X(GenTextures, 1) X(DeleteTextures, 1)    \
  X(TexImage2D, 1) X(TexSubImage2D, 1) X(TexParameteri, 1) X(GenBuffers, 1)                   \
  X(DeleteBuffers, 1) X(BindBuffer, 1) X(BufferData, 1) X(BufferSubData, 1) X(CreateShader, 1)  \
  X(ShaderSource, 1) X(CompileShader, 1) X(GetShaderiv, 1) X(GetShaderInfoLog, 1)            \
  X(DeleteShader, 1)                                                                          \
  X(CreateProgram, 1) X(AttachShader, 1) X(BindAttribLocation, 1) X(LinkProgram, 1)           \
  X(GetProgramiv, 1) X(GetProgramInfoLog, 1) X(DeleteProgram, 1) X(UseProgram, 1)             \
  X(GetUniformLocation, 1) X(Uniform1i, 1) X(Uniform1f, 1) X(Uniform4fv, 1) X(Uniform4f, 1)   \
  X(UniformMatrix4fv, 1) X(UniformMatrix3fv, 1) X(VertexAttribPointer, 1)                     \
  X(EnableVertexAttribArray, 1) X(DisableVertexAttribArray, 1) X(VertexAttrib4f, 1)           \
  X(GenFramebuffers, 1) X(DeleteFramebuffers, 1) X(BindFramebuffer, 1) X(GenRenderbuffers, 1) \
  X(DeleteRenderbuffers, 1) X(BindRenderbuffer, 1) X(RenderbufferStorage, 1)                  \
  X(FramebufferRenderbuffer, 1) X(CheckFramebufferStatus, 1) X(BlitFramebuffer, 1)            \
  X(FenceSync, 0) X(ClientWaitSync, 0) X(DeleteSync, 0) X(ProvokingVertex, 0)            \
  X(ClipControl, 0)

struct SGLFunctions {
#define ZELD3D9_GL_MEMBER(name, required) decltype(&::gl##name) name = nullptr;
  ZELD3D9_GL_FUNCTIONS(ZELD3D9_GL_MEMBER)
#undef ZELD3D9_GL_MEMBER

  // Fetches every entry point for the current context. False, with the first missing required
  // name in `missing`, when one cannot be had.
  bool Load(const char** missing);
};

}  // namespace zeld3d9
