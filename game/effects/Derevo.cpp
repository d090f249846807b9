/*
 * Loads a tree of branch meshes from XML and swings it as wind, pull and pushes act on it. Load
 * reads the settings, builds the hierarchy recursively, then computes the matrices and last the
 * draw list, which is sorted by those matrices. UpdateWind works out one gust force for the whole
 * tree and hands it down through UpdateBranch, which turns forces into rotations; UpdateMatrices
 * then chains these from root to tip for Render. The draw list holds raw pointers into the vectors
 * owned by m_roots, so the hierarchy must not change without a rebuild of the list.
 */
#include "effects/Derevo.h"

#include <algorithm>
#include <cmath>

#include "core/DebugLog.h"
#include "core/Random.h"
#include "core/xml/XmlElement.h"
#include "render/BaseRenderSystem.h"
#include "scene/MatrixRoutines.h"
#include "widgets/InitInfoReaders.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\Derevo";

namespace {

const float kPi = 3.1415927f;
const float kMinSize = 0.01f;

float Random01() { return static_cast<float>(zel::Rand()) / 32767.0f; }

// A fixed range returns low without using up a random number. Otherwise a low of 2, a high of 6
// and a fraction of 0.25 give 3.
float Draw(float low, float high, int random) { return random ? low + (high - low) * Random01() : low; }

float Dot(const zelmath::Vec3<float>& a, const zelmath::Vec3<float>& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// v times the upper-left 3x3 part of m.
zelmath::Vec3<float> Times3(const zelmath::Vec3<float>& v, const zelmath::Mat4<float>& m) {
  // The translation row is left out because the vectors are directions. The result is not
  // normalized, so a scale in m also scales the forces computed from it.
  return zelmath::Vec3<float>(v.x * m.m[0][0] + v.y * m.m[1][0] + v.z * m.m[2][0],
                              v.x * m.m[0][1] + v.y * m.m[1][1] + v.z * m.m[2][1],
                              v.x * m.m[0][2] + v.y * m.m[1][2] + v.z * m.m[2][2]);
}

// A min and max pair: a negative min is 0; a negative max, or one below the min, is the min.
void Clamp(float& low, float& high, int& random) {
  if (low < 0.0f) low = 0.0f;
  // A pair of 5 and 3 becomes 5 and 5, so Draw's high - low never turns negative and the flag
  // below marks the value as fixed.
  if (high < 0.0f || high < low) high = low;
  random = low != high ? 1 : 0;
}

void Read(const zelgame::TiXmlElement* element, const wchar_t* name, float& value) {
  if (element) element->QueryFloatAttributeUpper(name, &value);
}

}  // namespace

CDerevo::CDerevo() : zelgame::CBaseGeometryObject(0) {}

// Virtual calls in a destructor stop at this class, and the qualified name makes that plain.
CDerevo::~CDerevo() { CDerevo::Release(0); }

int CDerevo::Load(uint32_t flags) {
  // The draw list holds each branch once, whatever its depth, so no recursion is needed. The mesh
  // results are not passed on: the return is 1 in any case.
  for (SDerevoBranch* branch : m_drawList) branch->mesh.Load(flags);
  return 1;
}

int CDerevo::UnLoad(uint32_t flags) {
  for (SDerevoBranch* branch : m_drawList) branch->mesh.UnLoad(flags);
  return 1;
}

// Zero maxima keep UpdateWind's gust block switched off until a range is loaded. The zero interval
// lets the first update with a positive time step draw a gust at once.
void CDerevo::ResetWind() {
  m_minDTime = m_maxDTime = m_minTimeSila = m_maxTimeSila = m_minSila = m_maxSila = 0.0f;
  m_dTimeRandom = m_timeSilaRandom = m_silaRandom = 0;
  m_windDir = Vec3();
  m_gustForce = m_gustElapsed = m_gustInterval = m_gustTimeLeft = m_gustDuration = 0.0f;
  m_valueReverse = 0.0f;
  m_pullDir = Vec3();
  m_pullValue = 0.0f;
  m_windForce = 0.0f;
}

HRESULT CDerevo::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  // Loading again starts from an empty tree; without this the new roots would be added to the old
  // ones.
  Release(0);
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return ZEL_FAIL(E_FAIL, "", kSource, L"Null render system");
  if (!element) return ZEL_FAIL(E_FAIL, "", kSource, L"Null xml element.");
  std::wstring file = path ? path : L"";
  if (const wchar_t* named = element->AttributeUpper(L"NameFile")) file = named;
  Read(element, L"KoefSopr", m_koefSopr);
  // Must come before the "Veter" and "SilaPrit" blocks, as it zeroes the very fields they fill.
  ResetWind();
  if (const zelgame::TiXmlElement* wind = element->FirstChildElementUpper("Veter")) {
    Read(wind, L"MinDTime", m_minDTime);
    Read(wind, L"MaxDTime", m_maxDTime);
    Read(wind, L"MinTimeSila", m_minTimeSila);
    Read(wind, L"MaxTimeSila", m_maxTimeSila);
    Read(wind, L"MinSila", m_minSila);
    Read(wind, L"MaxSila", m_maxSila);
    Read(wind, L"ValueReverse", m_valueReverse);
    zelgame::LoadVec3FromElement(m_windDir, wind->FirstChildElementUpper("Dir"));
  }
  Clamp(m_minDTime, m_maxDTime, m_dTimeRandom);
  Clamp(m_minTimeSila, m_maxTimeSila, m_timeSilaRandom);
  Clamp(m_minSila, m_maxSila, m_silaRandom);
  if (const zelgame::TiXmlElement* pull = element->FirstChildElementUpper("SilaPrit")) {
    Read(pull, L"Value", m_pullValue);
    zelgame::LoadVec3FromElement(m_pullDir, pull->FirstChildElementUpper("Dir"));
  }
  if (const zelgame::TiXmlElement* roots = element->FirstChildElementUpper("Korni")) {
    for (const zelgame::TiXmlElement* root = roots->FirstChildElementUpper("Koren"); root;
         root = root->NextSiblingElementUpper("Koren")) {
      const wchar_t* model = root->AttributeUpper(L"NameModel");
      if (!model) {
        ZEL_LOG_ERROR("", kSource, L"No find attribute  NameModel");
        continue;
      }
      Mat4 transform;
      if (!render->GetMatrixTransform(transform, file.c_str(), model)) {
        ZEL_LOG_ERROR("", kSource, L"LoadDerevo. Load koren transform file = %ls model = %ls", file.c_str(), model);
        continue;
      }
      SDerevoRoot entry;
      entry.transform = transform;
      // The root hangs on its own model's translation. A failed load shows only as an empty mesh,
      // which the next line tests.
      LoadBranch(file, entry.branch, root, Vec3(transform.m[3][0], transform.m[3][1], transform.m[3][2]), nullptr,
                 flags);
      if (!entry.branch.mesh.Empty()) m_roots.push_back(std::move(entry));
    }
  }
  // The order matters: AddToRenderList sorts by renderMatrix, so the matrices come first. The list
  // also has to wait until all roots are stored, since a growing vector moves its elements and
  // would leave the pointers dangling.
  UpdateMatrices();
  BuildRenderList();
  SavePos();
  return 0;
}

void CDerevo::LoadBranch(const std::wstring& file, SDerevoBranch& b, const zelgame::TiXmlElement* element,
                         const Vec3& parentPivot, const Mat4* parentMatrix, uint32_t flags) {
  const wchar_t* model = element->AttributeUpper(L"NameModel");
  if (!model) {
    ZEL_LOG_ERROR("", kSource, L"No find attribute  NameModel");
    return;
  }
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render || render->LoadMesh(file.c_str(), b.mesh, model, flags) < 0) {
    ZEL_LOG_ERROR("", kSource, L"LoadDerevo. Load model file = %ls model = %ls", file.c_str(), model);
    return;
  }
  b.name = model;
  Read(element, L"KoefUprugosti", b.koefUprugosti);
  Read(element, L"SilaUprugosti", b.silaUprugosti);
  Read(element, L"NapravlDir", b.napravlDir);
  Read(element, L"NapravlRight", b.napravlRight);
  const Mat4& t = b.mesh.GetTransform();
  // Only the translation of the model's transform is used; the branch swings about this point, and
  // its children receive it as their parent pivot.
  const Vec3 pivot(t.m[3][0], t.m[3][1], t.m[3][2]);
  b.offsetMatrix = Mat4();
  b.offsetMatrix.m[3][0] = parentPivot.x - pivot.x;
  b.offsetMatrix.m[3][1] = parentPivot.y - pivot.y;
  b.offsetMatrix.m[3][2] = parentPivot.z - pivot.z;
  b.rotationMatrix = Mat4();
  // The link is the step from the parent's pivot to this one. With the parent at Y 10 and the
  // branch at Y 13, the offset is -3 and the link +3.
  zelmath::Inverse(b.linkMatrix, b.offsetMatrix);
  if (parentMatrix) b.linkMatrix = b.linkMatrix * *parentMatrix;
  zelmath::Inverse(b.inverseOffsetMatrix, b.offsetMatrix);
  const zelmath::AABBox3<float> box = b.mesh.GetBox();
  // The farthest reach of the box from the model's origin: Z from -2 to 5 gives 5. Wind force and
  // damping are scaled by it, so the lower limit keeps a flat mesh from losing both.
  b.sizeZ = std::max(kMinSize, std::max(std::fabs(box.min.z), std::fabs(box.max.z)));
  b.sizeX = std::max(kMinSize, std::max(std::fabs(box.min.x), std::fabs(box.max.x)));
  b.axisX = Vec3(1.0f, 0.0f, 0.0f);
  b.axisZ = b.curAxisZ = Vec3(0.0f, 0.0f, 1.0f);
  b.speed = 0.0f;
  b.pushForce = b.pushTimeLeft = b.pushTime = 0.0f;
  b.pushDir = Vec3();
  for (const zelgame::TiXmlElement* child = element->FirstChildElementUpper("Child"); child;
       child = child->NextSiblingElementUpper("Child")) {
    // The child is filled as a local and moved in only when its mesh has loaded, so a failed
    // branch takes its whole subtree with it.
    SDerevoBranch made;
    LoadBranch(file, made, child, pivot, parentMatrix, flags);
    if (!made.mesh.Empty()) b.children.push_back(std::move(made));
  }
}

void CDerevo::UpdateWind(float dt) {
  float windForce = 0.0f;
  // Clamp keeps each min at or below its max, so a zero max means the whole range is zero and
  // there is no wind.
  if (m_maxSila > 0.0f && m_maxDTime > 0.0f && m_maxTimeSila > 0.0f) {
    m_gustTimeLeft -= dt;
    if (m_gustTimeLeft > 0.0f) {
      // A half sine over the gust: with force 2 and duration 4, it gives 2 when 2 is left and
      // about 1.41 when 1 is left. The test above also protects the division, as time can be left
      // only after a positive duration was drawn.
      windForce = m_gustForce * std::sin(kPi * m_gustTimeLeft / m_gustDuration);
    } else {
      m_gustForce = 0.0f;
    }
    m_gustElapsed += dt;
    // The interval runs from one gust's start to the next, so a short one cuts off a gust still
    // blowing. The new gust is first felt in the next update, because windForce was worked out
    // above.
    if (m_gustElapsed > m_gustInterval) {
      m_gustForce = Draw(m_minSila, m_maxSila, m_silaRandom);
      m_gustDuration = m_gustTimeLeft = Draw(m_minTimeSila, m_maxTimeSila, m_timeSilaRandom);
      m_gustInterval = Draw(m_minDTime, m_maxDTime, m_dTimeRandom);
      // The value acts as a probability: 0.25 turns about a quarter of the gusts against the wind
      // direction, and 1 or more nearly all of them.
      if (m_valueReverse > 0.0f && m_valueReverse > Random01()) m_gustForce = -m_gustForce;
      m_gustElapsed = 0.0f;
    }
  }
  m_windForce = windForce;
  // The branches read the render matrices of the previous update, so the matrices are rebuilt only
  // after all of them have moved.
  for (SDerevoRoot& root : m_roots) UpdateBranch(root.branch, dt, 0.0f, m_windDir, windForce);
  UpdateMatrices();
}

void CDerevo::UpdateBranch(SDerevoBranch& b, float dt, float parentSpeed, const Vec3& w, float windForce) {
  // The branch's X and Z axes in world space, to measure how much of each force acts along them.
  const Vec3 xw = Times3(b.axisX, b.renderMatrix), zw = Times3(b.axisZ, b.renderMatrix);
  float fx = 0.0f, fz = 0.0f;
  if (windForce != 0.0f) {
    fx = -Dot(xw, w) * b.napravlDir * windForce * b.sizeZ;
    fz = -Dot(zw, w) * b.napravlRight * windForce * b.sizeX;
  }
  if (m_pullValue > 0.0f) fx -= Dot(xw, m_pullDir) * b.napravlDir * m_pullValue;
  if (b.pushForce > 0.0f) {
    b.pushTimeLeft -= dt;
    if (b.pushTimeLeft > 0.0f) {
      // A push grows linearly and then stops at once: with a time of 2 and 1.5 left, a quarter of
      // the force acts. Time left implies a positive pushTime, so the division holds.
      const float k = (1.0f - b.pushTimeLeft / b.pushTime) * b.pushForce;
      fx -= Dot(xw, b.pushDir) * b.napravlDir * k * b.sizeZ;
      fz -= Dot(zw, b.pushDir) * b.napravlRight * k * b.sizeX;
    } else {
      b.pushForce = 0.0f;
    }
  }
  // Zero at rest; its size is the sine of the swing angle, 0.5 at 30 degrees.
  const float spring = Dot(b.axisX, b.curAxisZ);
  // koefUprugosti weighs the outer forces against the spring: with 0.25, a silaUprugosti of 4, a
  // spring of 0.5 and a force of 2, the sum before damping is 2 - 0.25 * (2 + 2) = 1. At 1 the
  // outer forces cancel out. Damping counts the speed inherited from the ancestors as well.
  const float dSpeed = (fx + fz - b.koefUprugosti * (b.silaUprugosti * spring + fx + fz) -
                        m_koefSopr * b.sizeZ * (b.speed + parentSpeed)) *
                       dt;
  Mat4 turn;
  // The turn uses the new speed. The same turn goes into both curAxisZ and rotationMatrix, which
  // must stay in step, since the spring reads one and the drawing the other.
  zelmath::MatrixRotationY(turn, -(b.speed + dSpeed) * dt);
  b.curAxisZ = Times3(b.curAxisZ, turn);
  b.rotationMatrix = b.rotationMatrix * turn;
  b.speed += dSpeed;
  for (SDerevoBranch& child : b.children) UpdateBranch(child, dt, b.speed + parentSpeed, w, windForce);
}

void CDerevo::UpdateMatrices() {
  for (SDerevoRoot& root : m_roots) UpdateBranchMatrix(root.branch, root.transform);
}

void CDerevo::UpdateBranchMatrix(SDerevoBranch& b, const Mat4& parentChain) {
  // Read from left to right: swing about the own pivot, step to the parent's pivot, then follow
  // the parent.
  const Mat4 chain = b.rotationMatrix * b.linkMatrix * parentChain;
  b.renderMatrix = b.inverseOffsetMatrix * (b.offsetMatrix * chain) * GetTempMatrix3D();
  // Children get the chain without the object's matrix, which the line above applies to each
  // branch; passing renderMatrix would apply it twice.
  for (SDerevoBranch& child : b.children) UpdateBranchMatrix(child, chain);
}

HRESULT CDerevo::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  // While this is false the gust timers stand still too, so the wind resumes where it stopped.
  if (IsUpdateForPriority()) UpdateWind(frameTime);
  return 0;
}

HRESULT CDerevo::Render() {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!IsUpdateForPriority() || !render) return 0;
  for (SDerevoBranch* branch : m_drawList) {
    render->SetTransform(256, &branch->renderMatrix);
    render->RenderMesh(branch->mesh, 0);
  }
  return 0;
}

void CDerevo::BuildRenderList() {
  m_drawList.clear();
  for (SDerevoRoot& root : m_roots) AddToRenderList(root.branch);
}

void CDerevo::AddToRenderList(SDerevoBranch& b) {
  const float y = b.renderMatrix.m[3][1];
  // Inserting before the first higher branch keeps the list ascending, and equal heights keep
  // their order of insertion, a parent ahead of its children.
  auto at = std::find_if(m_drawList.begin(), m_drawList.end(),
                         [y](const SDerevoBranch* other) { return other->renderMatrix.m[3][1] > y; });
  m_drawList.insert(at, &b);
  for (SDerevoBranch& child : b.children) AddToRenderList(child);
}

void CDerevo::SetBranchAlpha(SDerevoBranch& b, float alpha) {
  b.mesh.SetAlphaAll(alpha);
  for (SDerevoBranch& child : b.children) SetBranchAlpha(child, alpha);
}

void CDerevo::SetAlpha(float alpha) {
  for (SDerevoRoot& root : m_roots) SetBranchAlpha(root.branch, alpha);
}

int CDerevo::GetBranchModelsNames(SDerevoBranch& b, zel_string* names, int& index, int count) {
  int written = 0;
  if (index < count) {
    const wchar_t* name = b.mesh.GetNameModel();
    names[index] = name ? name : L"";
    // A nameless mesh writes an empty string but does not advance the index, so the next name
    // takes over that slot.
    if (name && *name) {
      ++index;
      ++written;
    }
  }
  for (SDerevoBranch& child : b.children) {
    if (index >= count) break;
    written += GetBranchModelsNames(child, names, index, count);
  }
  return written;
}

int CDerevo::GetModelsNames(zel_string* names, int count) {
  int index = 0, written = 0;
  for (SDerevoRoot& root : m_roots) {
    if (index >= count) break;
    written += GetBranchModelsNames(root.branch, names, index, count);
  }
  return written;
}

void CDerevo::ReleaseBranch(SDerevoBranch& b, int mode) {
  b.mesh.Release(mode);
  for (SDerevoBranch& child : b.children) ReleaseBranch(child, mode);
}

HRESULT CDerevo::Release(int mode) {
  ResetWind();
  m_koefSopr = 0.0f;
  // Cleared first, as its pointers would dangle once m_roots is emptied.
  m_drawList.clear();
  for (SDerevoRoot& root : m_roots) ReleaseBranch(root.branch, mode);
  m_roots.clear();
  return zelgame::CBaseGeometryObject::Release(mode);
}

SDerevoBranch* CDerevo::FindBranch(const std::wstring& name) {
  for (SDerevoRoot& root : m_roots) {
    if (root.branch.name == name) return &root.branch;
    if (SDerevoBranch* found = FindBranch(name, root.branch)) return found;
  }
  return nullptr;
}

// Searches depth first and returns the first match, so of several branches with one model name
// only the first can be reached. The pointer is good until the tree is released or loaded again.
SDerevoBranch* CDerevo::FindBranch(const std::wstring& name, SDerevoBranch& below) {
  for (SDerevoBranch& child : below.children) {
    if (child.name == name) return &child;
    if (SDerevoBranch* found = FindBranch(name, child)) return found;
  }
  return nullptr;
}

CDerevo::Mat4 CDerevo::GetBranchMatrix(const std::wstring& name) {
  SDerevoBranch* branch = FindBranch(name);
  // An unknown name gives a default matrix, not an error.
  return branch ? branch->renderMatrix : Mat4();
}

void CDerevo::PushBranch(const std::wstring& name, const Vec3& dir, float force, float time) {
  SDerevoBranch* branch = FindBranch(name);
  if (!branch) return;
  // A new push replaces one still running. UpdateBranch skips forces of zero or below, so the
  // direction has to carry the sign.
  branch->pushDir = dir;
  branch->pushForce = force;
  branch->pushTime = branch->pushTimeLeft = time;
}

void CDerevo::LoadTransformForMesh() {
  zelgame::CBaseGeometryObject::LoadTransformForMesh();
  SavePos();
}

void CDerevo::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  // Each renderMatrix has the object's matrix multiplied in, so it is stale as soon as that one is
  // rebuilt.
  UpdateMatrices();
}
