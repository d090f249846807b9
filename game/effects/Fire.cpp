/*
 * Simulates a fire on a grid of heat cells and shows it as a texture on one upright quad. Load
 * takes the quad's corners and position from a model's box and transform, reads the settings into
 * an SFireInfo and passes it to InitFire, which builds the texture, palette, maps and vertex
 * buffer. Update runs Step at a fixed interval and uploads the colour map once afterwards; Render
 * draws the quad. The heat scale is the palette's length, so palette and maps must exist before a
 * step can run.
 */
#include "effects/Fire.h"

#include <algorithm>
#include <cstring>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "mesh/Mesh.h"
#include "render/BaseRenderSystem.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\Fire";

namespace {

const int kMaxStepsPerFrame = 5;
// A cell is processed only when its draw has none of these bits (one cell in sixteen).
const int kSkipBits = 0x311;

float RandomFraction() { return static_cast<float>(zel::Rand()) / 32767.0f; }

}  // namespace

uint32_t CFire::BuiltInPaletteEntry(int i) {
  // The coolest entries are fully transparent, so cold cells do not show. Entry 10 already starts
  // with an alpha of 105.
  if (i < 10) return 0;
  if (i > 98) i = 98;
  // Two ramps: one from 90 up by 1.58 an entry, one from entry 66 on up by 7.28 an entry.
  const float warm = std::min(90.0f + 1.58f * float(i), 254.0f);
  // At entry 98 warm is 244.84 and white 232.96, which gives alpha and red 244, green 242 and blue
  // 232.
  const float white = i >= 66 ? std::min(7.28f * float(i - 66), 254.0f) : 0.0f;
  // Red leads, green follows it up the scale (dark red, orange, yellow), blue comes in at the
  // top (light yellow); the alpha rises with the red.
  const uint32_t red = uint32_t(warm);
  const uint32_t green = uint32_t(warm * float(i) / 99.0f);
  const uint32_t blue = uint32_t(white);
  const uint32_t alpha = uint32_t(warm);
  // Packed to match the A8R8G8B8 texture, so entries can be copied into it unchanged.
  return (alpha << 24) | (red << 16) | (green << 8) | blue;
}

CFire::CFire() : zelgame::CBaseGeometryObject(0) {}

CFire::~CFire() { CFire::Release(0); }

zelmath::AABBox3<float> CFire::GetAABBoxPr() {
  const SVertex& c0 = m_vertices[0];
  const SVertex& c1 = m_vertices[1];
  const SVertex& c2 = m_vertices[2];
  // Vertex 0 holds the lowest X and Y and the top Z, vertex 1 the highest X and Y, and vertex 2
  // the bottom Z. The box is relative to the model, without m_position.
  return zelmath::AABBox3<float>(c0.x, c0.y, c2.z, c1.x, c1.y, c0.z);
}

// Clearing alone would keep the capacity, so shrink_to_fit asks for the memory back. Empty maps
// also make Update return early.
void CFire::FreeMaps() {
  m_heatMap.clear();
  m_heatMap.shrink_to_fit();
  m_colorMap.clear();
  m_colorMap.shrink_to_fit();
}

HRESULT CFire::Release(int mode) {
  FreeMaps();
  m_palette.clear();
  m_palette.shrink_to_fit();
  m_texture.Release(0);
  // With the names empty, LoadTransformForMesh does no more than its base call.
  m_fileName.clear();
  m_modelName.clear();
  m_vertexBuffer.Release(0);
  return zelgame::CBaseGeometryObject::Release(mode);
}

HRESULT CFire::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  (void)flags;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"Null render system");
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Null xml element.");
  m_fileName = path ? path : L"";
  m_modelName.clear();
  if (const wchar_t* file = element->AttributeUpper(L"NameFile")) m_fileName = file;
  const wchar_t* model = element->AttributeUpper(L"NameModel");
  if (!model) return ZEL_FAIL(E_FAIL, "", kSource, L"No_find attribute NameModel");
  m_modelName = model;

  // The mesh is needed only for its box and transform and is released before the fire is built.
  zelcore::CMesh mesh;
  if (FAILED(render->LoadMesh(m_fileName.c_str(), mesh, m_modelName.c_str(), 0x10001))) {
    return ZEL_FAIL(E_FAIL, "", kSource, L"Load mesh for fire");
  }
  const zelmath::AABBox3<float> box = mesh.GetBox();
  const Mat4 transform = mesh.GetTransform();
  SFireInfo info;
  info.Position = Vec3(transform.m30, transform.m31, transform.m32);
  // Corners 0 and 1 form the top edge, 2 and 3 the bottom one. The low X goes with the low Y and
  // the high X with the high Y, so the quad stands on the diagonal of the box.
  info.Corner0 = Vec3(box.min.x, box.min.y, box.max.z);
  info.Corner1 = Vec3(box.max.x, box.max.y, box.max.z);
  info.Corner2 = Vec3(box.min.x, box.min.y, box.min.z);
  info.Corner3 = Vec3(box.max.x, box.max.y, box.min.z);
  info.BuildPalette = 1;
  mesh.Release(0);

  const zelxml::TiXmlAttributeSet& attributes = element->Attributes();
  info.DeltaTime = 0.1f;
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("DeltaTime")) info.DeltaTime = a->FloatValue();
  // Written as a negation so that NaN is caught as well. The interval must be positive, or Update
  // would never step.
  if (!(info.DeltaTime > 0.0f)) info.DeltaTime = 0.1f;
  info.TSizeX = 16;
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("TSizeX")) info.TSizeX = a->IntValue();
  // Step lights 16 columns around the middle, which at this width are exactly columns 0 to 15.
  // InitFire refuses anything smaller.
  if (info.TSizeX < 16) info.TSizeX = 16;
  info.TSizeY = 16;
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("TSizeY")) info.TSizeY = a->IntValue();
  if (info.TSizeY < 16) info.TSizeY = 16;
  info.KoefRand = 0.1f;
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("KoefRand")) info.KoefRand = a->FloatValue();
  if (!(info.KoefRand > 0.0f)) info.KoefRand = 0.1f;
  info.KoefUgasanie = 1;
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("KoefUgasanie")) info.KoefUgasanie = a->IntValue();
  if (info.KoefUgasanie < 1) info.KoefUgasanie = 1;
  info.Alpha = 1.0f;
  if (const zelxml::TiXmlAttribute* a = attributes.FindUpper("Alpha")) info.Alpha = a->FloatValue();
  info.Alpha = info.Alpha < 0.0f ? 0.0f : (info.Alpha > 1.0f ? 1.0f : info.Alpha);
  // NaN fails both comparisons above and comes through unchanged; it is the one value unequal to
  // itself, and it becomes 1 here.
  if (!(info.Alpha == info.Alpha)) info.Alpha = 1.0f;
  info.NameRender = L"MT_FIRE";
  if (const wchar_t* name = element->AttributeUpper(L"NameRender")) info.NameRender = name;
  if (const wchar_t* palette = element->AttributeUpper(L"TexturePalitra")) info.TexturePalitra = palette;

  if (!InitFire(info)) return ZEL_FAIL(E_FAIL, "", kSource, L"Init fire from xml.");
  SavePos();
  return 0;
}

int CFire::InitFire(SFireInfo& info) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(0, "", kSource, L"Null render system.");
  if (info.TSizeX < 16 || info.TSizeY < 16) return 0;
  // A grid this large is no fire texture, and stepping it would take the frame's time.
  if (info.TSizeX > kMaxSize || info.TSizeY > kMaxSize) {
    return ZEL_FAIL(0, "", kSource, L"Fire size %d x %d above %d.", info.TSizeX, info.TSizeY, kMaxSize);
  }
  m_sizeX = info.TSizeX;
  m_sizeY = info.TSizeY;
  m_koefRand = info.KoefRand;
  m_texture.Release(0);
  if (FAILED(render->CreateTexture(m_texture, unsigned(m_sizeX), unsigned(m_sizeY), zelcore::IMAGE_FORMAT_A8R8G8B8,
                                   nullptr, zelcore::D3D_USAGE_DEFAULT, false, false))) {
    return ZEL_FAIL(0, "", kSource, L"Create texture fire");
  }
  // The texture's V runs from 0 at the bottom edge to 0.99 at the top, so row 0 of the maps lies
  // at the bottom and flames climb with the row number.
  m_vertices[0] = SVertex{info.Corner0.x, info.Corner0.y, info.Corner0.z, 0.0f, 0.99f};
  m_vertices[1] = SVertex{info.Corner1.x, info.Corner1.y, info.Corner1.z, 1.0f, 0.99f};
  m_vertices[2] = SVertex{info.Corner2.x, info.Corner2.y, info.Corner2.z, 0.0f, 0.0f};
  m_vertices[3] = SVertex{info.Corner3.x, info.Corner3.y, info.Corner3.z, 1.0f, 0.0f};
  // Update does nothing while the interval is 0, so a start that stops at the palette leaves the
  // fire still.
  m_deltaTime = m_stepTime = 0.0f;

  m_palette.clear();
  if (!info.TexturePalitra.empty()) {
    zelcore::CTexture image;
    if (FAILED(render->LoadTexture(info.TexturePalitra.c_str(), image, 0x10000, zelcore::D3D_USAGE_DEFAULT))) {
      info.BuildPalette = 1;
    } else {
      zelcore::STextureLevelDesc desc;
      void* bits = nullptr;
      if (image.GetLevelDesc(0, &desc) && desc.Format == zelcore::IMAGE_FORMAT_A8R8G8B8 && desc.Width > 0 &&
          desc.Height > 0 && image.Lock(&bits, 0) && bits) {
        // Every pixel becomes an entry, row after row: a 64 x 4 image gives 256 entries and a
        // hottest value of 255. With the same cooling, a longer palette makes heat last longer.
        const size_t count = size_t(desc.Width) * size_t(desc.Height);
        m_palette.resize(count);
        std::memcpy(m_palette.data(), bits, count * 4);
        image.Unlock();
        info.BuildPalette = 0;
      } else {
        // An image that cannot be read or has another format is no failure; the built-in palette
        // takes its place.
        info.BuildPalette = 1;
      }
    }
    image.Release(0);
  }
  if (info.BuildPalette) {
    m_palette.resize(kBuiltInPaletteSize);
    for (int i = 0; i < kBuiltInPaletteSize; ++i) m_palette[size_t(i)] = BuiltInPaletteEntry(i);
  }
  if (m_palette.empty()) return 0;

  FreeMaps();
  const size_t cells = size_t(m_sizeX) * size_t(m_sizeY);
  m_heatMap.assign(cells, 0);
  m_colorMap.assign(cells, 0);
  void* bits = nullptr;
  // Update uploads only after a step, so the texture is cleared here to show nothing until the
  // first one.
  if (m_texture.Lock(&bits, 0) && bits) {
    std::memset(bits, 0, cells * 4);
    m_texture.Unlock();
  }

  m_deltaTime = info.DeltaTime;
  m_stepTime = 0.0f;
  m_koefUgasanie = info.KoefUgasanie;

  m_renderSettingsID = render->GetRenderSettingsID(info.NameRender.c_str());
  if (m_renderSettingsID == -1) return ZEL_FAIL(0, "", kSource, L"No find render seting %ls", info.NameRender.c_str());
  m_declarationID = render->GetDeclarationID(L"XYZTex1");
  if (m_declarationID == -1) return ZEL_FAIL(0, "", kSource, L"No find declaration XYZTex1");

  m_material = zelcore::SColorMaterial();
  // The fire's alpha is kept in both colours, and SetAlpha changes them together.
  m_material.Diffuse = m_material.Ambient = zelcore::SRGBColor{1.0f, 1.0f, 1.0f, info.Alpha};
  m_material.Specular = m_material.Emissive = zelcore::SRGBColor{0.0f, 0.0f, 0.0f, 0.0f};
  m_material.Power = 0.0f;

  // Position, axes, scale and matrices describe the same placement and are set as one: moved to
  // the model's position, not turned. The matrix derived from them is rebuilt at the end.
  m_position = info.Position;
  m_opornPoint = Vec3();
  m_right = Vec3(1.0f, 0.0f, 0.0f);
  m_direction = Vec3(0.0f, 0.0f, 1.0f);
  m_up = Vec3(0.0f, 1.0f, 0.0f);
  m_scale = Vec3(1.0f, 1.0f, 1.0f);
  Mat4 translate;
  translate.m30 = info.Position.x;
  translate.m31 = info.Position.y;
  translate.m32 = info.Position.z;
  m_locationMatrix = translate;
  m_translateMatrix = translate;
  m_orientationMatrix = Mat4();

  if (FAILED(render->CreateVertexBuffer(sizeof(m_vertices), sizeof(SVertex), zelcore::D3D_USAGE_SYSTEM_COPY, 0x102,
                                        m_vertices, m_vertexBuffer))) {
    return ZEL_FAIL(0, "", kSource, L"Create Vertex buffer for fire.");
  }
  UpdateTempMatrix();
  return 1;
}

void CFire::SetKoefUgasanie(int n) {
  // Values outside 1 to 49 are ignored and the old one stays; Load itself applies only the lower
  // limit.
  if (n >= 1 && n <= 49) m_koefUgasanie = n;
}

zelgame::CBaseGeometryObject::Vec3 CFire::GetFireBase() {
  // The middle of the bottom edge: corners at X -2 and 4 with a position of 10 give 11. Only the
  // position is added, not rotation or scale.
  return Vec3((m_vertices[0].x + m_vertices[1].x) / 2.0f + m_position.x, m_position.y,
              m_vertices[2].z + m_position.z);
}

void CFire::Step() {
  const int w = m_sizeX, h = m_sizeY, n = int(m_palette.size());
  const int hottest = n - 1;
  const int half = w / 2;
  for (int x = half - 8; x <= half + 7; ++x) {
    const float r = RandomFraction();
    // Each of the 16 columns catches fire in row 2 with a chance of m_koefRand, so 0.1 lights one
    // or two of them in a typical step.
    if (m_koefRand > r && x >= 0 && x < w && 2 < h) Heat(2 * w + x, hottest);
  }
  const int cells = w * h;
  for (int i = 0; i < cells; ++i) {
    // The mask has four bits set and all must be clear, hence 1 in 2 to the fourth. Cells are
    // changed in place, so heat passed upward can be picked up again later in the same sweep.
    if (zel::Rand() & kSkipBits) continue;
    int32_t heat = m_heatMap[size_t(i)];
    if (heat < 1) continue;
    // With a heat of 50 and a cooling of 2, the cell, the one below and the two above are given
    // 48, and the sides 45. Two rows up against one down is what makes the fire rise.
    heat = std::max(heat - m_koefUgasanie, 0);
    Heat(i, heat);
    if (i >= w) Heat(i - w, heat);
    // The limits here and on the next line keep both upward writes out of the top row.
    if (i < cells - 2 * w) Heat(i + w, heat);
    if (i < cells - 3 * w) Heat(i + 2 * w, heat);
    const int side = std::max(heat - 3, 0);
    if (i % w != 0) Heat(i - 1, side);
    // Besides the row's end this leaves out the last column: at a width of 16, column 14 does not
    // spread to column 15.
    if ((i + 1) % w != 0 && (i + 2) % w != 0) Heat(i + 1, side);
  }
}

void CFire::Upload() {
  void* bits = nullptr;
  if (!m_texture.Lock(&bits, 0) || !bits) return;
  // InitFire gives the texture and the colour map the same width and height, so the map is copied
  // as one block.
  std::memcpy(bits, m_colorMap.data(), m_colorMap.size() * 4);
  m_texture.Unlock();
}

HRESULT CFire::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  m_lastSteps = 0;
  if (!IsUpdateForPriority() || m_heatMap.empty() || m_colorMap.empty() || m_palette.empty()) return 0;
  if (!(m_deltaTime > 0.0f)) return 0;
  m_stepTime += frameTime;
  while (m_stepTime >= m_deltaTime) {
    m_stepTime -= m_deltaTime;
    Step();
    // After a long frame the remaining time is dropped, which also ends the loop: with an interval
    // of 0.1, a frame of 2 seconds runs 5 steps and forgets the other 1.5.
    if (++m_lastSteps == kMaxStepsPerFrame) m_stepTime = 0.0f;
  }
  if (m_lastSteps > 0) Upload();
  return 0;
}

HRESULT CFire::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!IsUpdateForPriority() || !render || m_vertexBuffer.Empty()) return 0;
  render->SetTransform(256, &GetDrawMatrix());
  render->SetMaterial(&m_material);
  render->BindDeclaration(m_declarationID);
  render->SetVertexBuffer(0, m_vertexBuffer, 0);
  render->BindRenderSettings(m_renderSettingsID, 0, 0, 1, false);
  render->BindTexture(0, m_texture);
  // Two triangles from four vertices; the strip relies on the corner order set in InitFire.
  render->DrawPrimitive(zelcore::D3D_PT_TRIANGLESTRIP, 0, 2);
  return 0;
}

void CFire::LoadTransformForMesh() {
  zelgame::CBaseGeometryObject::LoadTransformForMesh();
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render || m_fileName.empty() || m_modelName.empty()) return;
  zelcore::CMesh mesh;
  if (FAILED(render->LoadMesh(m_fileName.c_str(), mesh, m_modelName.c_str(), 0x10001))) {
    ZEL_LOG_ERROR("", kSource, L"Load mesh for fire");
    return;
  }
  // Takes over the model's whole transform, whereas InitFire uses only its translation. If the
  // mesh does not load, the placement from the base call stays and is not saved here.
  SetLocationMatrix3D(mesh.GetTransform());
  SavePos();
  mesh.Release(0);
}

void CFire::SetAlpha(float alpha) {
  // A value out of range, NaN included, leaves the alpha as it was.
  if (alpha >= 0.0f && alpha <= 1.0f) m_material.Diffuse.a = m_material.Ambient.a = alpha;
}

float CFire::GetAlpha() const { return m_material.Diffuse.a; }
