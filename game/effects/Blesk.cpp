/*
 * Animates a group of glints that share one mesh but run independently. Load reads the ranges and
 * builds a glint for each point, Update moves the glints through a state machine that draws
 * durations, speeds, sizes and opacities from those ranges, and Render draws the mesh once per
 * visible glint. Step changes a glint's numbers, Spin turns them into a rotation and scale matrix,
 * and Place combines that with the glint's position and the object's matrix. A change to any of
 * these matrices needs a new Place before the glint is drawn.
 */
#include "effects/Blesk.h"

#include <cmath>
#include <vector>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlElement.h"
#include "effects/EffectModel.h"
#include "mesh/MeshPoint.h"
#include "render/BaseRenderSystem.h"
#include "scene/MatrixRoutines.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\Blesk";
static const SEffectModelTexts kModelTexts = {kSource, L"No find attribute  NameModel", L"Load blesk model."};

namespace {

const uint32_t kPointFlags = 0x2100FF;
const DWORD kWorldTransform = 0x100;
// The Begin phase blends its spin over its last tenth, the End phase over its first.
const float kBeginBlend = 0.9f;
// Also serves as the width of the Begin blend, so it must equal 1 - kBeginBlend, or the spin speed
// would jump when that blend starts.
const float kEndBlend = 0.1f;

float Lerp(float a, float b, float w) { return a * (1.0f - w) + b * w; }

// False means the attribute was missing or malformed. The default then stays, and callers skip the
// correction they apply to a value that was read.
bool Read(const zelgame::TiXmlElement* element, const wchar_t* name, float& value) {
  return element->QueryFloatAttributeUpper(name, &value) == zelxml::TIXML_SUCCESS;
}

// A phase's times (never negative) and speeds, each raised to its minimum with its flag.
void ReadPhase(const zelgame::TiXmlElement* element, CBlesk::SRange& time, CBlesk::SRange& speed) {
  if (Read(element, L"MinTime", time.min) && time.min < 0.0f) time.min = 0.0f;
  if (Read(element, L"MaxTime", time.max) && time.max < 0.0f) time.max = 0.0f;
  // With a MinTime of 2 and no MaxTime, the maximum rises from 0 to 2 and the range is fixed at 2.
  if (time.max < time.min) time.max = time.min;
  time.random = time.max > time.min ? 1 : 0;
  // Speeds may be negative, which turns the glint the other way. A MinSpeed of -2 alone keeps the
  // default maximum of 1, so the draw lies between -2 and 1.
  Read(element, L"MinSpeed", speed.min);
  Read(element, L"MaxSpeed", speed.max);
  if (speed.max < speed.min) speed.max = speed.min;
  speed.random = speed.max > speed.min ? 1 : 0;
}

}  // namespace

// A fixed range returns its minimum without calling Rand, so it does not advance the random
// sequence. Otherwise a Rand value of 0 gives min and 32767 gives max.
float CBlesk::SRange::Draw() const {
  if (!random) return min;
  return min + (max - min) * (static_cast<float>(zel::Rand()) / 32767.0f);
}

CBlesk::CBlesk() : zelgame::CBaseGeometryObject(0) { ResetDefaults(); }

CBlesk::~CBlesk() { CBlesk::Release(0); }

// Run by the constructor and by Release, which Load calls first, so these values stand in for
// range attributes that the element leaves out.
void CBlesk::ResetDefaults() {
  m_scale = SRange{1.0f, 1.0f, 0};
  m_delay = SRange{0.0f, 0.0f, 0};
  m_alpha = SRange{1.0f, 1.0f, 0};
  m_beginTime = m_centerTime = m_endTime = SRange{0.0f, 0.0f, 0};
  m_beginSpeed = m_centerSpeed = m_endSpeed = SRange{1.0f, 1.0f, 0};
  m_baseAlpha = 0.0f;
  m_baseScale = 0.1f;
  m_objectAlpha = 1.0f;
}

zelmath::AABBox3<float> CBlesk::GetAABBoxPr() {
  zelmath::AABBox3<float> box = m_model.GetBox();
  for (const SBleskGlint& glint : m_glints) {
    const Mat4 m = glint.rotScaleMatrix * glint.localMatrix;
    const Vec3 lo = m.TransformPoint(box.min), hi = m.TransformPoint(box.max);
    box.min = Vec3(std::min(box.min.x, lo.x), std::min(box.min.y, lo.y), std::min(box.min.z, lo.z));
    box.max = Vec3(std::max(box.max.x, hi.x), std::max(box.max.y, hi.y), std::max(box.max.z, hi.z));
  }
  return box;
}

int CBlesk::Load(uint32_t flags) {
  m_model.Load(flags);
  return 1;
}

int CBlesk::UnLoad(uint32_t flags) {
  m_model.UnLoad(flags);
  return 1;
}

HRESULT CBlesk::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  Release(0);
  HRESULT result = 0;
  SEffectModelNames names;
  if (!LoadEffectModel(element, path, flags, kModelTexts, m_model, result, names)) return result;
  const wchar_t* pointFile = element->AttributeUpper(L"NamePoint");
  if (!pointFile) return ZEL_FAIL(E_FAIL, "", kSource, L"No find attribute  NamePoint");
  zelcore::CMeshPoint points;
  const wchar_t* pointModel = element->AttributeUpper(L"NameModelPoint");
  // Without a model name, the point model is picked by index 0 instead.
  const HRESULT loaded = pointModel ? names.render->LoadMesh(pointFile, points, pointModel, kPointFlags)
                                    : names.render->LoadMesh(pointFile, points, 0, kPointFlags);
  if (FAILED(loaded)) {
    ZEL_LOG_ERROR("", kSource, L"Load blesk point model.");
    return 0;
  }
  std::vector<Vec3> places;
  // A negative count is treated as zero. The array is sized before GetListPoint because that call
  // fills plain memory, and sized again afterwards to follow the count if the call changed it.
  unsigned count = static_cast<unsigned>(std::max(points.GetCountPoint(), 0));
  places.resize(count);
  if (count > 0) points.GetListPoint(places.data(), count, true);
  places.resize(count);
  points.Release(0);

  const zelgame::TiXmlElement* point = element->FirstChildElementUpper("Point");
  if (!point) return ZEL_FAIL(E_FAIL, "", kSource, L"No find teg Point");
  if (Read(point, L"BaseScale", m_baseScale) && m_baseScale < 0.0f) m_baseScale = 0.1f;
  // The order matters: the base is settled first, the minimum is raised to the base, then the
  // maximum to the minimum. BaseScale 0.5 with MinScale 0.2 and no MaxScale gives a range of 0.5
  // to 1. The opacities below follow the same order.
  if (Read(point, L"MinScale", m_scale.min)) {
    if (m_scale.min <= 0.0f) m_scale.min = 1.0f;
    if (m_scale.min < m_baseScale) m_scale.min = m_baseScale;
  }
  if (Read(point, L"MaxScale", m_scale.max) && m_scale.max <= 0.0f) m_scale.max = 1.0f;
  if (m_scale.max < m_scale.min) m_scale.max = m_scale.min;
  m_scale.random = m_scale.max > m_scale.min ? 1 : 0;
  if (Read(point, L"BaseAlpha", m_baseAlpha)) m_baseAlpha = std::min(1.0f, std::max(0.0f, m_baseAlpha));
  if (Read(point, L"MinAlpha", m_alpha.min)) {
    m_alpha.min = std::min(1.0f, std::max(0.0f, m_alpha.min));
    if (m_alpha.min < m_baseAlpha) m_alpha.min = m_baseAlpha;
  }
  if (Read(point, L"MaxAlpha", m_alpha.max) && m_alpha.max < 0.0f) m_alpha.max = 0.0f;
  if (m_alpha.max < m_alpha.min) m_alpha.max = m_alpha.min;
  m_alpha.random = m_alpha.max > m_alpha.min ? 1 : 0;
  if (Read(point, L"MinDeltaTime", m_delay.min) && m_delay.min < 0.0f) m_delay.min = 0.0f;
  // A negative maximum becomes 1 rather than 0, and is then raised to the minimum if that is
  // larger.
  if (Read(point, L"MaxDeltaTime", m_delay.max) && m_delay.max < 0.0f) m_delay.max = 1.0f;
  if (m_delay.max < m_delay.min) m_delay.max = m_delay.min;
  m_delay.random = m_delay.max > m_delay.min ? 1 : 0;

  const zelgame::TiXmlElement* begin = element->FirstChildElementUpper("Begin");
  // The glints are built after the last of these checks, so a missing element leaves the object
  // with a model but nothing to draw.
  if (!begin) return ZEL_FAIL(E_FAIL, "", kSource, L"No find teg Begin");
  begin->QueryIntAttributeUpper(L"Scale", &m_beginScale);
  ReadPhase(begin, m_beginTime, m_beginSpeed);
  const zelgame::TiXmlElement* center = element->FirstChildElementUpper("Center");
  if (!center) return ZEL_FAIL(E_FAIL, "", kSource, L"No find teg Center");
  ReadPhase(center, m_centerTime, m_centerSpeed);
  const zelgame::TiXmlElement* end = element->FirstChildElementUpper("End");
  if (!end) return ZEL_FAIL(E_FAIL, "", kSource, L"No find teg End");
  end->QueryIntAttributeUpper(L"Scale", &m_endScale);
  ReadPhase(end, m_endTime, m_endSpeed);

  if (!places.empty()) {
    m_glints.resize(places.size());
    const float step = m_delay.min / static_cast<float>(places.size());
    // The height comes from the glint model's own transform and the points supply just x and z, so
    // the glints of one object share one height.
    const float depth = m_model.GetTransform().m[3][1];
    for (size_t i = 0; i < places.size(); ++i) {
      SBleskGlint& glint = m_glints[i];
      // With a fixed delay the first pauses are staggered, or the glints would flash in unison. A
      // delay of 2 over four points gives 0, 0.5, 1 and 1.5. Later pauses last the full 2, which
      // keeps the offsets roughly in place while the phase times are fixed. A random delay spreads
      // the glints by itself.
      if (!m_delay.random) {
        glint.state = GLINT_PAUSE;
        glint.duration = static_cast<float>(i) * step;
      } else {
        glint.state = GLINT_PICK_DELAY;
      }
      glint.time = 0.0f;
      glint.alpha = m_baseAlpha;
      glint.localMatrix = Mat4();
      glint.localMatrix.m[3][0] = places[i].x;
      glint.localMatrix.m[3][1] = depth;
      glint.localMatrix.m[3][2] = places[i].z;
      glint.worldMatrix = glint.localMatrix;
      glint.rotScaleMatrix = Mat4();
      // The scale applies to x and z, the plane the glint spins in, and y keeps its size.
      glint.rotScaleMatrix.m[0][0] = m_baseScale;
      glint.rotScaleMatrix.m[2][2] = m_baseScale;
    }
  }
  // Comes after the glints are built, because it also computes their world matrices.
  UpdateTempMatrix();
  SavePos();
  return 0;
}

// Reading left to right, the glint is spun and scaled about its own origin, then moved to its
// point, then carried along with the object. With the first two swapped, it would circle the
// object's origin instead.
void CBlesk::Place(SBleskGlint& glint) { glint.worldMatrix = glint.rotScaleMatrix * glint.localMatrix * GetTempMatrix3D(); }

void CBlesk::Spin(SBleskGlint& glint, float frameTime) {
  glint.angle += glint.speed * frameTime;
  // The matrix is built afresh from the summed angle, so the scale below is applied once and does
  // not compound from update to update.
  zelmath::MatrixRotationY(glint.rotScaleMatrix, glint.angle);
  for (int c = 0; c < 4; ++c) {
    glint.rotScaleMatrix.m[0][c] *= glint.scale;
    glint.rotScaleMatrix.m[2][c] *= glint.scale;
  }
  Place(glint);
}

// Makes at most one state change per call, and time beyond the end of a phase is dropped rather
// than carried over. Cases that break go on to Spin, while those that return leave the glint's
// rotation as it is, so a pausing glint does not turn.
void CBlesk::Step(SBleskGlint& g, float dt) {
  switch (static_cast<EBleskGlintState>(g.state)) {
    case GLINT_PICK_DELAY:
      g.duration = m_delay.Draw();
      g.time = 0.0f;
      g.state = GLINT_PAUSE;
      return;
    case GLINT_PAUSE:
      g.time += dt;
      if (g.time >= g.duration) {
        g.time = 0.0f;
        g.state = GLINT_BEGIN;
        g.alphaFrom = m_baseAlpha;
        g.alphaTo = m_alpha.Draw();
        g.alpha = m_baseAlpha;
        g.speed = m_beginSpeed.Draw();
        g.scaleFrom = g.scaleTo = m_baseScale;
        // The mode chooses the direction: 1 or more grows from the base size to a drawn one, 0
        // stays at the base size, and a negative value starts at a drawn size and shrinks to the
        // base.
        if (m_beginScale >= 1) {
          g.scaleTo = m_scale.Draw();
        } else if (m_beginScale < 0) {
          g.scaleFrom = m_scale.Draw();
        }
        g.scale = g.scaleFrom;
        g.duration = m_beginTime.Draw();
        g.time = 0.0f;
        // This case returns before Spin, so the matrix is set here at angle 0 with the starting
        // size. Without it the glint would show its previous rotation and size for one more
        // update.
        g.rotScaleMatrix = Mat4();
        g.rotScaleMatrix.m[0][0] = g.scale;
        g.rotScaleMatrix.m[2][2] = g.scale;
        Place(g);
        g.angle = 0.0f;
      }
      return;
    case GLINT_BEGIN: {
      g.time += dt;
      const float t = g.time, d = g.duration;
      // With a duration of 2 the blend starts at 1.8. An update that jumps past 2 goes straight to
      // Center, and so does a duration of 0, which never reaches the divisions by d.
      if (t >= kBeginBlend * d) {
        if (t < d) {
          g.state = GLINT_BEGIN_BLEND;
          g.speedFrom = g.speed;
          g.speedTo = m_centerSpeed.Draw();
          // The weight runs from 0 at the start of the blend to 1 at its end: for a duration of 2
          // it is 0 at 1.8 and 0.5 at 1.9.
          g.speed = Lerp(g.speedFrom, g.speedTo, 1.0f - (d - t) / (kEndBlend * d));
        } else {
          g.alpha = g.alphaTo;
          g.scale = g.scaleTo;
          g.state = GLINT_CENTER;
          g.speed = m_centerSpeed.Draw();
          g.duration = m_centerTime.Draw();
          g.time = 0.0f;
        }
      }
      // Once Center is entered the targets are already set. Interpolating with the old t and d
      // would overshoot them, or divide by zero for an empty phase.
      if (g.state != GLINT_CENTER) {
        g.alpha = Lerp(g.alphaFrom, g.alphaTo, t / d);
        g.scale = Lerp(g.scaleFrom, g.scaleTo, t / d);
      }
      break;
    }
    case GLINT_BEGIN_BLEND: {
      g.time += dt;
      const float t = g.time, d = g.duration;
      // Sets the exact targets, since the last interpolation stops short of them. The Center speed
      // was drawn when the blend began, so it is taken over here and not drawn a second time.
      if (t >= d) {
        g.alpha = g.alphaTo;
        g.scale = g.scaleTo;
        g.speed = g.speedTo;
        g.state = GLINT_CENTER;
        g.duration = m_centerTime.Draw();
        g.time = 0.0f;
      } else {
        g.speed = Lerp(g.speedFrom, g.speedTo, 1.0f - (d - t) / (kEndBlend * d));
        g.alpha = Lerp(g.alphaFrom, g.alphaTo, t / d);
        g.scale = Lerp(g.scaleFrom, g.scaleTo, t / d);
      }
      break;
    }
    case GLINT_CENTER:
      g.time += dt;
      if (g.time >= g.duration) {
        g.state = GLINT_END_BLEND;
        g.speedFrom = g.speed;
        g.speedTo = m_endSpeed.Draw();
        // The fade starts from the current opacity and size, so nothing jumps on leaving Center.
        g.alphaFrom = g.alpha;
        g.alphaTo = m_baseAlpha;
        g.scaleFrom = g.scaleTo = g.scale;
        // Here 1 or more moves to a newly drawn size, 0 keeps the current size, and a negative
        // value returns to the base size.
        if (m_endScale >= 1) {
          g.scaleTo = m_scale.Draw();
        } else if (m_endScale < 0) {
          g.scaleTo = m_baseScale;
        }
        g.duration = m_endTime.Draw();
        g.time = 0.0f;
      }
      break;
    case GLINT_END_BLEND: {
      g.time += dt;
      const float t = g.time, d = g.duration;
      // With a duration of 2 the speed blends until 0.2. A duration of 0 fails both comparisons
      // and ends the cycle at once, without dividing.
      if (t < kEndBlend * d) {
        g.speed = Lerp(g.speedFrom, g.speedTo, t / (kEndBlend * d));
        g.alpha = Lerp(g.alphaFrom, g.alphaTo, t / d);
        g.scale = Lerp(g.scaleFrom, g.scaleTo, t / d);
      } else if (t < d) {
        g.state = GLINT_END;
        // An update may step right over the rest of the blend, so the full End speed is set here
        // instead of relying on the last interpolated one.
        g.speed = g.speedTo;
        g.alpha = Lerp(g.alphaFrom, g.alphaTo, t / d);
        g.scale = Lerp(g.scaleFrom, g.scaleTo, t / d);
      } else {
        g.state = GLINT_PICK_DELAY;
        g.alpha = m_baseAlpha;
        g.scale = g.scaleTo;
      }
      break;
    }
    case GLINT_END: {
      g.time += dt;
      const float t = g.time, d = g.duration;
      if (t < d) {
        g.alpha = Lerp(g.alphaFrom, g.alphaTo, t / d);
        g.scale = Lerp(g.scaleFrom, g.scaleTo, t / d);
      } else {
        // The cycle closes here, and the next update draws a new pause. Spin still runs once after
        // this, so the matrix takes the final size.
        g.state = GLINT_PICK_DELAY;
        g.alpha = m_baseAlpha;
        g.scale = g.scaleTo;
      }
      break;
    }
    default:
      return;
  }
  Spin(g, dt);
}

HRESULT CBlesk::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority()) return 0;
  for (SBleskGlint& glint : m_glints) Step(glint, frameTime);
  return 0;
}

HRESULT CBlesk::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!IsUpdateForPriority() || !render) return 0;
  for (const SBleskGlint& glint : m_glints) {
    if (glint.state == GLINT_PICK_DELAY && m_baseAlpha == 0.0f) continue;
    // The mesh is shared, so its opacity is set again before each draw, or a glint would inherit
    // the one drawn before it. A glint at 0.5 in an object at 0.5 is drawn at 0.25.
    m_model.SetAlphaAll((glint.state == GLINT_PICK_DELAY ? m_baseAlpha : glint.alpha) * m_objectAlpha);
    render->SetTransform(kWorldTransform, &glint.worldMatrix);
    render->RenderMesh(m_model, 0);
  }
  return 0;
}

HRESULT CBlesk::Release(int mode) {
  m_model.Release(mode);
  // The scale modes keep what a load read.
  ResetDefaults();
  m_glints.clear();
  return 0;
}

void CBlesk::LoadTransformForMesh() {
  zelgame::CBaseGeometryObject::LoadTransformForMesh();
  SavePos();
}

void CBlesk::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  // Pausing glints are not placed by Step, so when the object moves they would stay behind without
  // this loop. The base call must come first, because Place reads the matrix it rebuilds.
  for (SBleskGlint& glint : m_glints) Place(glint);
}
