// The render-settings file of the render tests.
#include "support/RenderSettingsFixture.h"

#include "support/TestSupport.h"

namespace moru_test {

// Returns a string literal, which lives as long as the program: callers may keep the pointer and
// must not free it. The text is the same on each call, so tests that use it share one set of
// materials, and a changed value reaches all of them. A test that needs other settings has to
// write a file of its own.
const char* RenderSettingsFixtureXml() {
  // The XML declaration follows the opening bracket directly, because XML allows nothing before
  // it, not even a line break. The entries are written as differences from MATERIAL_DEFAULT:
  // MT_TEXTURE_ALPHA switches blending on but names no factors. With Src_Alpha and Inv_Src_Alpha,
  // a source alpha of 0.25 gives 0.25 of the source plus 0.75 of the target; with a DestBlend of
  // One, as in MT_PARTICLE_OVERLAY, the target stays whole and the source is added. An
  // AlphaTestMask of 0x80 with GREATER_EQUAL keeps alpha 128 and drops 127. Masks appear in
  // decimal and in hexadecimal.
  return R"(<?xml version="1.0" encoding="utf-8"?>
<Render>
  <MATERIAL_DEFAULT>
    <Depth><Enable>TRUE</Enable><Write>TRUE</Write><Func>LESS_EQUAL</Func></Depth>
    <Rasterezier>
      <Cull>BACK</Cull><ShadeMode>GOURAUD</ShadeMode><Fill>SOLID</Fill>
      <Lighting>TRUE</Lighting><ColorVertex>FALSE</ColorVertex><Fog>FALSE</Fog>
    </Rasterezier>
    <Blend>
      <Enable>FALSE</Enable><BlendOp>Add</BlendOp>
      <SrcBlend>Src_Alpha</SrcBlend><DestBlend>Inv_Src_Alpha</DestBlend>
      <AlphaTest>FALSE</AlphaTest><AlphaTestFunc>GREATER_EQUAL</AlphaTestFunc><AlphaTestMask>1</AlphaTestMask>
    </Blend>
    <Stage Num="0">
      <MinFilter>LINEAR</MinFilter><MagFilter>LINEAR</MagFilter>
      <AddressU>Wrap</AddressU><AddressV>Wrap</AddressV>
      <ColorOp>Modulate</ColorOp><ColorArg1>Texture</ColorArg1><ColorArg2>Diffuse</ColorArg2>
      <AlphaOp>Modulate</AlphaOp><AlphaArg1>Texture</AlphaArg1><AlphaArg2>Diffuse</AlphaArg2>
    </Stage>
  </MATERIAL_DEFAULT>

  <!-- Debug rectangles: the material's colour and alpha, no texture, over everything. -->
  <Material Name="MT_RENDER_RECT">
    <Depth><Enable>FALSE</Enable><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull><Lighting>TRUE</Lighting></Rasterezier>
    <Blend><Enable>TRUE</Enable><SrcBlend>Src_Alpha</SrcBlend><DestBlend>Inv_Src_Alpha</DestBlend></Blend>
    <Stage Num="0">
      <ColorOp>SelectArg1</ColorOp><ColorArg1>Diffuse</ColorArg1>
      <AlphaOp>SelectArg1</AlphaOp><AlphaArg1>Diffuse</AlphaArg1>
    </Stage>
  </Material>

  <Material Name="MT_DIFFUSE_SOLID">
    <Stage Num="0">
      <ColorOp>SelectArg1</ColorOp><ColorArg1>Diffuse</ColorArg1>
      <AlphaOp>SelectArg1</AlphaOp><AlphaArg1>Diffuse</AlphaArg1>
    </Stage>
  </Material>

  <!-- Carets: the vertex colour and alpha, unlit, over the text; the strip winds either way,
       so nothing is culled. -->
  <Material Name="MT_DIFFUSE_ALPHA_3D_C">
    <Depth><Enable>FALSE</Enable><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull><Lighting>FALSE</Lighting><ColorVertex>TRUE</ColorVertex></Rasterezier>
    <Blend><Enable>TRUE</Enable><SrcBlend>Src_Alpha</SrcBlend><DestBlend>Inv_Src_Alpha</DestBlend></Blend>
    <Stage Num="0">
      <ColorOp>SelectArg1</ColorOp><ColorArg1>Diffuse</ColorArg1>
      <AlphaOp>SelectArg1</AlphaOp><AlphaArg1>Diffuse</AlphaArg1>
    </Stage>
  </Material>

  <Material Name="MT_TEXTURE_ALPHA">
    <Depth><Write>FALSE</Write></Depth>
    <Blend><Enable>TRUE</Enable></Blend>
    <Stage Num="0"><ColorOp>Modulate</ColorOp></Stage>
  </Material>

  <!-- Overlays: a texture tinted and faded by the material, without and with the depth test. -->
  <Material Name="MT_TEXTURE_ALPHA_OVERLAY2">
    <Depth><Enable>FALSE</Enable><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull></Rasterezier>
    <Blend><Enable>TRUE</Enable></Blend>
    <Stage Num="0"><ColorOp>Modulate</ColorOp><AlphaOp>Modulate</AlphaOp></Stage>
  </Material>

  <Material Name="MT_TEXTURE_ALPHA_OVERLAY2_Z">
    <Depth><Enable>TRUE</Enable><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull></Rasterezier>
    <Blend><Enable>TRUE</Enable></Blend>
    <Stage Num="0"><ColorOp>Modulate</ColorOp><AlphaOp>Modulate</AlphaOp></Stage>
  </Material>

  <!-- Shadows: the material's colour with the texture's alpha shape. -->
  <Material Name="MT_TEXTURE_ALPHA_COLOR_MODULATE">
    <Depth><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull></Rasterezier>
    <Blend><Enable>TRUE</Enable></Blend>
    <Stage Num="0">
      <ColorOp>SelectArg1</ColorOp><ColorArg1>Diffuse</ColorArg1>
      <AlphaOp>Modulate</AlphaOp><AlphaArg1>Texture</AlphaArg1><AlphaArg2>Diffuse</AlphaArg2>
    </Stage>
  </Material>

  <!-- Particles: texture times vertex colour without lighting; the overlay adds. -->
  <Material Name="MT_PARTICLE">
    <Depth><Enable>FALSE</Enable><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull><Lighting>FALSE</Lighting></Rasterezier>
    <Blend><Enable>TRUE</Enable></Blend>
    <Stage Num="0"><ColorOp>Modulate</ColorOp><AlphaOp>Modulate</AlphaOp></Stage>
  </Material>

  <Material Name="MT_PARTICLE_OVERLAY">
    <Depth><Enable>FALSE</Enable><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull><Lighting>FALSE</Lighting></Rasterezier>
    <Blend><Enable>TRUE</Enable><DestBlend>One</DestBlend></Blend>
    <Stage Num="0"><ColorOp>Modulate</ColorOp><AlphaOp>Modulate</AlphaOp></Stage>
  </Material>

  <!-- Procedural fire: the fire texture in the material's opacity, over the scene. -->
  <Material Name="MT_FIRE">
    <Depth><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull></Rasterezier>
    <Blend><Enable>TRUE</Enable><SrcBlend>Src_Alpha</SrcBlend><DestBlend>Inv_Src_Alpha</DestBlend></Blend>
    <Stage Num="0">
      <ColorOp>Modulate</ColorOp><ColorArg1>Texture</ColorArg1><ColorArg2>Diffuse</ColorArg2>
      <AlphaOp>Modulate</AlphaOp><AlphaArg1>Texture</AlphaArg1><AlphaArg2>Diffuse</AlphaArg2>
    </Stage>
  </Material>

  <!-- Light shafts' dust: the shafts' texture and colour times the scrolled dust texture of
       stage 1 (on the model's own coordinates), added to the scene. -->
  <Material Name="MT_LUCHI_PIL">
    <Depth><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull></Rasterezier>
    <Blend><Enable>TRUE</Enable><SrcBlend>Src_Alpha</SrcBlend><DestBlend>One</DestBlend></Blend>
    <Stage Num="0">
      <ColorOp>Modulate</ColorOp><ColorArg1>Texture</ColorArg1><ColorArg2>Diffuse</ColorArg2>
      <AlphaOp>Modulate</AlphaOp><AlphaArg1>Texture</AlphaArg1><AlphaArg2>Diffuse</AlphaArg2>
    </Stage>
    <Stage Num="1">
      <ColorOp>Modulate</ColorOp><ColorArg1>Texture</ColorArg1><ColorArg2>Current</ColorArg2>
      <AlphaOp>Modulate</AlphaOp><AlphaArg1>Texture</AlphaArg1><AlphaArg2>Current</AlphaArg2>
      <TextureCoordIndex>0</TextureCoordIndex>
    </Stage>
  </Material>

  <!-- Alpha-cut meshes: the cut follows the material's alpha, or the texture's. -->
  <Material Name="MT_TRUNCATE_ALPHA">
    <Blend><AlphaTest>TRUE</AlphaTest><AlphaTestFunc>GREATER_EQUAL</AlphaTestFunc><AlphaTestMask>0x80</AlphaTestMask></Blend>
    <Stage Num="0"><AlphaOp>SelectArg1</AlphaOp><AlphaArg1>Diffuse</AlphaArg1></Stage>
  </Material>

  <Material Name="MT_TRUNCATE_ALPHA2">
    <Blend><AlphaTest>TRUE</AlphaTest><AlphaTestFunc>GREATER_EQUAL</AlphaTestFunc><AlphaTestMask>0x80</AlphaTestMask></Blend>
    <Stage Num="0"><AlphaOp>SelectArg1</AlphaOp><AlphaArg1>Texture</AlphaArg1></Stage>
  </Material>

  <!-- Speech bubbles: the frame texture times the lit material, whose alpha is the frame's
       opacity; the cells wind counter-clockwise, so nothing is culled. -->
  <Material Name="MT_MISLYA">
    <Depth><Enable>FALSE</Enable><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull><Lighting>TRUE</Lighting></Rasterezier>
    <Blend><Enable>TRUE</Enable><SrcBlend>Src_Alpha</SrcBlend><DestBlend>Inv_Src_Alpha</DestBlend></Blend>
    <Stage Num="0">
      <AddressU>Clamp</AddressU><AddressV>Clamp</AddressV>
      <ColorOp>Modulate</ColorOp><ColorArg1>Texture</ColorArg1><ColorArg2>Diffuse</ColorArg2>
      <AlphaOp>Modulate</AlphaOp><AlphaArg1>Texture</AlphaArg1><AlphaArg2>Diffuse</AlphaArg2>
    </Stage>
  </Material>

  <!-- Text: glyph alpha times the colour, no lighting, always on top. -->
  <Material Name="RS_FONTRENDER">
    <Depth><Enable>FALSE</Enable><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull><Lighting>FALSE</Lighting><RSSmooth>TRUE</RSSmooth></Rasterezier>
    <Blend><Enable>TRUE</Enable></Blend>
    <Stage Num="0">
      <AddressU>Clamp</AddressU><AddressV>Clamp</AddressV>
      <ColorOp>Modulate</ColorOp><AlphaOp>Modulate</AlphaOp>
    </Stage>
  </Material>
  <!-- Textured meshes: the texture times the lit colour. -->
  <Material Name="MT_TEXTURE_SOLID">
    <Stage Num="0">
      <ColorOp>Modulate</ColorOp><ColorArg1>Texture</ColorArg1><ColorArg2>Diffuse</ColorArg2>
      <AlphaOp>SelectArg1</AlphaOp><AlphaArg1>Texture</AlphaArg1>
    </Stage>
  </Material>
  <!-- The mouse cursor: the image as it is, over everything, its frames cut sharp. -->
  <Material Name="MT_MOUSE_CURSOR">
    <Depth><Enable>FALSE</Enable><Write>FALSE</Write></Depth>
    <Rasterezier><Cull>NONE</Cull><Lighting>FALSE</Lighting></Rasterezier>
    <Blend><Enable>TRUE</Enable></Blend>
    <Stage Num="0">
      <MinFilter>POINT</MinFilter><MagFilter>POINT</MagFilter>
      <AddressU>Clamp</AddressU><AddressV>Clamp</AddressV>
      <ColorOp>SelectArg1</ColorOp><ColorArg1>Texture</ColorArg1>
      <AlphaOp>SelectArg1</AlphaOp><AlphaArg1>Texture</AlphaArg1>
    </Stage>
  </Material>
</Render>
)";
}

// Writes the settings text into the given folder and returns the path of the file, ready to be
// handed to whatever loads the settings. An empty string means that either the folder or the file
// could not be made, so callers should check for it before using the path. The file name is fixed:
// two calls with the same folder name the same file, and tests that must not share it need folders
// of their own.
std::string WriteRenderSettingsFixture(const std::string& folder) {
  // The folder has to exist before the file can be written into it. If it cannot be made, the
  // function gives up here and no write is tried.
  if (!MakeDirs(folder)) return std::string();
  // The folder is given without a slash at its end: "out/render" becomes
  // "out/render/BaseSettings_WinPC.xml". An empty folder name would turn this into a path at the
  // root of the file system.
  const std::string path = folder + "/BaseSettings_WinPC.xml";
  // The path is returned only once the write has reported success, so a non-empty result tells the
  // caller that the file was written. After a failed write the folder made above stays behind;
  // nothing here removes it.
  return WriteFile(path, RenderSettingsFixtureXml()) ? path : std::string();
}

}  // namespace moru_test
