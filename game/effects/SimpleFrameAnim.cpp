/*
 * Plays a list of models as animation frames, one drawn at a time. Playback is a time from 0 to 1
 * that Update moves according to the play state and then turns into a frame index; the Play and
 * Stop calls change only the time and state, so the picture follows at the next Update. Frames,
 * their base scales and the optional hit frames are parallel lists matched by index. Placement
 * calls go to all frames at once, so switching frames needs no further setup. Override textures
 * sit in one map shared by all animations.
 */
#include "effects/SimpleFrameAnim.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "core/DebugLog.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlElement.h"

static const wchar_t* const kSource = L"..\\Engine\\Objects\\source\\SimpleFrameAnim";

namespace {

// Template frames load with the model file's placement and vertex buffers.
const uint32_t kTemplateFlags = 9;
const wchar_t* const kType = L"FRAME_ANIM";

float Clamp01(float value) { return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value); }

}  // namespace

// The map is created on first use and belongs to no single animation, so the Load and UnLoad of
// one instance reach textures that others use too.
std::map<std::wstring, zelcore::CTexture>& CSimpleFrameAnim::FrameTextures() {
  static std::map<std::wstring, zelcore::CTexture> textures;
  return textures;
}

CSimpleFrameAnim::CSimpleFrameAnim() : zelgame::CBaseGeometryObject(0) {}

CSimpleFrameAnim::~CSimpleFrameAnim() { Clear(); }

zelmath::AABBox3<float> CSimpleFrameAnim::GetAABBoxPr() {
  zelmath::AABBox3<float> box;
  // Joins all frames rather than the current one, so the box does not change as the animation
  // plays.
  for (auto& frame : m_frames) zelmath::JoinAABBox(box, frame->GetAABBox(2));
  return box;
}

int CSimpleFrameAnim::Load(uint32_t flags) {
  for (auto& frame : m_frames) frame->Load(flags);
  for (auto& entry : FrameTextures()) entry.second.Load(flags);
  return 1;
}

int CSimpleFrameAnim::UnLoad(uint32_t flags) {
  for (auto& frame : m_frames) frame->UnLoad(flags);
  for (auto& entry : FrameTextures()) entry.second.UnLoad(flags);
  return 1;
}

void CSimpleFrameAnim::AppendFrame(std::unique_ptr<zelgame::CStaticObject3D> frame, bool flipX) {
  // Mirroring is a scale of -1 along X. The same sign goes into m_baseScales at the frame's index,
  // where SetScale and SetScaleFactor find it. The frame must not be null.
  if (flipX) frame->SetScaleX(-1.0f);
  m_baseScales.push_back(Vec3(flipX ? -1.0f : 1.0f, 1.0f, 1.0f));
  m_frames.push_back(std::move(frame));
}

HRESULT CSimpleFrameAnim::Load(zelgame::TiXmlElement* element, const wchar_t* path, uint32_t flags) {
  // Comes before the null check, so a null element leaves an empty animation and still returns 0.
  Clear();
  if (!element) return 0;
  // A Frames child takes precedence; TemplateModelName is read only without one.
  if (zelgame::TiXmlElement* frames = element->FirstChildElementUpper("Frames")) {
    LoadFrames(frames, flags);
  } else if (const wchar_t* base = element->AttributeUpper(L"TemplateModelName")) {
    int count = 0;
    element->QueryIntAttributeUpper(L"NumOfFrames", &count);
    for (int i = 1; i <= count; ++i) {
      wchar_t number[16];
      // Numbers start at 1 and have at least two digits: base Run gives Run01, Run12 and Run100.
      std::swprintf(number, 16, L"%.2d", i);
      std::unique_ptr<zelgame::CStaticObject3D> frame(new (std::nothrow) zelgame::CStaticObject3D());
      // A frame that fails to load is skipped and the later ones move up, so an index need not
      // match the number in the name.
      if (frame && frame->LoadModel(path ? path : L"", (std::wstring(base) + number).c_str(), kTemplateFlags)) {
        AppendFrame(std::move(frame), false);
      }
    }
  }
  // OnStart wins over Infinity, and its text must match exactly, case included. m_startMode
  // remembers the choice because Stop goes back to it; -1 means that Stop really stops.
  if (const wchar_t* onStart = element->AttributeUpper(L"OnStart")) {
    const std::wstring start = onStart;
    if (start == L"Play") {
      Play();
      m_startMode = kOnce;
    } else if (start == L"PlayBack") {
      PlayBack();
      m_startMode = kOnceBack;
    } else if (start == L"PlayLoop") {
      PlayLoop();
      m_startMode = kLoop;
    } else if (start == L"PlayLoopUpDown") {
      PlayLoopUpDown();
      m_startMode = kPingPong;
    } else if (start == L"PlayLoopBack") {
      PlayLoopBack();
      m_startMode = kLoopBack;
    } else {
      m_startMode = -1;
    }
  } else {
    int infinity = 0;
    if (element->QueryIntAttributeUpper(L"Infinity", &infinity) == zelxml::TIXML_SUCCESS) {
      // 1 loops forwards, 2 runs to and fro, 3 loops backwards.
      if (infinity == 1) {
        PlayLoop();
        m_startMode = kLoop;
      } else if (infinity == 2) {
        PlayLoopUpDown();
        m_startMode = kPingPong;
      } else if (infinity == 3) {
        PlayLoopBack();
        m_startMode = kLoopBack;
      }
    } else {
      m_startMode = -1;
    }
  }
  float speed = 0.0f;
  // The factor is full runs per second: 0.5 takes 2 s from first to last frame.
  if (element->QueryFloatAttributeUpper(L"SetFactorSpeed", &speed) == zelxml::TIXML_SUCCESS) SetFactorSpeed(speed);
  // Only the presence of the attribute counts, not its value. It must follow the frame loading
  // above, since it acts on the frames already in the list.
  if (element->AttributeUpper(L"Smooth")) {
    for (auto& frame : m_frames) frame->SetRender2D(0);
  }
  float overlay = 0.0f;
  // Any value above 0 makes Render draw the frames as an overlay.
  if (element->QueryFloatAttributeUpper(L"Overlay", &overlay) == zelxml::TIXML_SUCCESS) m_overlay = Clamp01(overlay);
  // Calls the resource overload, once the frame list is complete.
  Load(flags | 0x8);
  return 0;
}

void CSimpleFrameAnim::LoadFrames(zelgame::TiXmlElement* frames, uint32_t flags) {
  if (!frames) return;
  if (const wchar_t* file = frames->Attribute(L"FileName")) {
    // The children's tag names do not matter; each child with a ModelName is tried as a frame, in
    // file order.
    for (zelgame::TiXmlElement* child = frames->FirstChildElement(); child; child = child->NextSiblingElement()) {
      const wchar_t* name = child->Attribute(L"ModelName");
      if (!name) continue;
      std::unique_ptr<zelgame::CStaticObject3D> frame(new (std::nothrow) zelgame::CStaticObject3D());
      if (!frame || !frame->LoadModel(file, name, flags | 0x8)) continue;
      // FlipX counts by being there, so even FlipX="0" mirrors the frame.
      AppendFrame(std::move(frame), child->Attribute(L"FlipX") != nullptr);
    }
  }
  if (frames->Attribute(L"Smooth")) {
    for (auto& frame : m_frames) frame->SetRender2D(0);
  }
}

void CSimpleFrameAnim::LoadFromFile(const wchar_t* file, uint32_t flags) {
  Clear();
  zelxml::TiXmlDocument document;
  if (!file || !document.LoadFile(file)) {
    ZEL_LOG_ERROR("", kSource, L"Load %ls", file ? file : L"");
  } else if (zelgame::TiXmlElement* root = document.FirstChildElement("Animation")) {
    LoadFrames(root->FirstChildElement("Frames"), flags);
    zelgame::TiXmlElement* hits = root->FirstChildElement("hitFrames");
    const wchar_t* hitFile = hits ? hits->Attribute(L"FileName") : nullptr;
    // Without a hitFrames element or its FileName the loop starts from null and does nothing.
    for (zelgame::TiXmlElement* child = hitFile ? hits->FirstChildElement() : nullptr; child;
         child = child->NextSiblingElement()) {
      const wchar_t* name = child->Attribute(L"ModelName");
      if (!name) continue;
      std::unique_ptr<zelgame::CTriangleObject3D> hit(new (std::nothrow) zelgame::CTriangleObject3D());
      if (!hit || !hit->LoadModel(hitFile, name, flags | 0x8)) continue;
      if (child->Attribute(L"FlipX")) hit->SetScaleX(-1.0f);
      // PickHitFrame pairs hit frames with frames by index, so the file has to list them in the
      // same order as the frames.
      m_hitFrames.push_back(std::move(hit));
    }
  }
  // Reached after a failed load as well: the animation then stands stopped at the start with no
  // frames.
  m_time = 0.0f;
  m_playState = kStopped;
  m_currentFrame = 0;
  m_direction = 1;
}

bool CSimpleFrameAnim::LoadFromSceneFile(const wchar_t* file, const wchar_t* name, uint32_t flags) {
  // Clearing first means that a false result from the checks below leaves an empty animation.
  Clear();
  const wchar_t* objectName = name ? name : L"";
  zelxml::TiXmlDocument document;
  if (!file || !document.LoadFile(file)) {
    ZEL_LOG_ERROR("", kSource, L"Load file %ls", file ? file : L"");
    return false;
  }
  zelgame::TiXmlElement* objects = document.FirstChildElementUpper("Objects");
  if (!objects) {
    ZEL_LOG_ERROR("", kSource, L"Tag Objects not found");
    return false;
  }
  zelgame::TiXmlElement* found = nullptr;
  // The search ends at the first object whose type and name both match; later duplicates are
  // ignored.
  for (zelgame::TiXmlElement* object = objects->FirstChildElementUpper("Object"); object && !found;
       object = object->NextSiblingElementUpper("Object")) {
    const wchar_t* type = object->AttributeUpper(L"Type");
    const wchar_t* named = object->AttributeUpper(L"NameObj");
    if (type && named && std::wstring(type) == kType && std::wstring(named) == objectName) found = object;
  }
  if (!found) {
    ZEL_LOG_ERROR("", kSource, L"%ls not found", objectName);
    return false;
  }
  zelgame::TiXmlElement* properties = found->FirstChildElementUpper("Properties");
  if (!properties) {
    ZEL_LOG_ERROR("", kSource, L"Tag Properties not found");
    return false;
  }
  if (FAILED(Load(properties, L"", 0))) {
    ZEL_LOG_ERROR("", kSource, L"Load object CSimpleFrameAnim name = %ls", objectName);
    return false;
  }
  // The call above built the frames from the XML with flags 0; this one runs the resource load
  // with the caller's flags.
  Load(flags);
  return true;
}

zelgame::CStaticObject3D* CSimpleFrameAnim::Current() const {
  // The index can be out of range, for instance in an empty list or after ClearFrames until the
  // next Update. Callers get null then and draw nothing.
  if (m_currentFrame < 0 || size_t(m_currentFrame) >= m_frames.size()) return nullptr;
  return m_frames[size_t(m_currentFrame)].get();
}

HRESULT CSimpleFrameAnim::Render() {
  if (!IsUpdateForPriority()) return 0;
  if (zelgame::CStaticObject3D* frame = Current()) {
    if (m_overlay > 0.0f) {
      frame->RenderAsOverlay(m_overlay);
    } else {
      frame->Render();
    }
  }
  return 0;
}

void CSimpleFrameAnim::RenderFrameEx(int a, int b, int c, int d, int e) {
  zelgame::CStaticObject3D* frame = Current();
  if (!frame) return;
  if (m_overlay > 0.0f) {
    frame->RenderAsOverlayEx(m_overlay, a, b, c, d, e, 1);
  } else {
    frame->RenderEx(a, b, c, d, e, 1);
  }
}

void CSimpleFrameAnim::RenderWithTexture(const wchar_t* name) {
  zelgame::CStaticObject3D* frame = Current();
  if (!frame) return;
  // An unknown name adds an entry to the shared map. While an entry is empty, the frame is drawn
  // with the texture it already has.
  zelcore::CTexture& texture = FrameTextures()[name ? name : L""];
  if (!texture.Empty()) frame->GetMesh().SetTexture(0, 0, texture);
  frame->Render();
}

HRESULT CSimpleFrameAnim::Update(float frameTime, zelgame::CMouseCursor* cursor) {
  (void)cursor;
  if (!IsUpdateForPriority()) return 0;
  const float step = m_speed * frameTime;
  switch (m_playState) {
    case kOnce:
      m_time += step;
      // Holds the end position and stops, so the last frame stays visible.
      if (m_time > 1.0f) {
        m_time = 1.0f;
        m_playState = kStopped;
      }
      break;
    case kOnceBack:
      m_time -= step;
      if (m_time < 0.0f) {
        m_time = 0.0f;
        m_playState = kStopped;
      }
      break;
    case kLoop:
      m_time += step;
      // Keeps the overshoot so that the loop runs evenly: 0.95 plus a step of 0.1 continues at
      // 0.05.
      if (m_time > 1.0f) m_time -= 1.0f;
      break;
    case kPingPong:
      // Direction 1 runs forwards and 0 backwards, so 1 - m_direction turns it round. The
      // overshoot is reflected at the ends: 1.05 becomes 0.95, now moving back.
      m_time += m_direction == 1 ? step : -step;
      if (m_time > 1.0f) {
        m_direction = 1 - m_direction;
        m_time = 2.0f - m_time;
      } else if (m_time < 0.0f) {
        m_direction = 1 - m_direction;
        m_time = -m_time;
      }
      break;
    case kLoopBack:
      m_time -= step;
      if (m_time < 0.0f) m_time += 1.0f;
      break;
    default:
      break;
  }
  // The cases above correct by one length at most; a step longer than the whole animation is
  // caught here, which keeps the frame index within the list.
  m_time = Clamp01(m_time);
  // Time is spread over the gaps between frames and rounded to the nearest one. With 5 frames,
  // time 0.4 gives position 1.6 and so frame 2. The first and last frames therefore show for half
  // as long as the others, frame 0 up to time 0.125. The empty case is separate because size() - 1
  // would wrap round.
  const float position = static_cast<float>(m_frames.empty() ? 0 : m_frames.size() - 1) * m_time;
  const float whole = std::floor(position);
  m_currentFrame = static_cast<int32_t>(whole) + (position - whole >= 0.5f ? 1 : 0);
  return 0;
}

void CSimpleFrameAnim::SetAlpha(float alpha) {
  for (auto& frame : m_frames) frame->SetAlpha(alpha);
}

void CSimpleFrameAnim::Stop(int mode) {
  (void)mode;
  m_time = 0.0f;
  // With a start mode set, this restarts the animation in that mode instead of halting it.
  m_playState = m_startMode == -1 ? kStopped : m_startMode;
  // A zero step picks the frame for the new time at once, provided the priority lets the object
  // update.
  Update(0.0f, nullptr);
}

int CSimpleFrameAnim::GetModelsNames(zel_string* names, int count) {
  int written = 0;
  for (auto& frame : m_frames) {
    if (written >= count) break;
    const wchar_t* name = frame->GetMesh().GetNameModel();
    // Frames without a name take no slot, so the names written are contiguous and the result is
    // their number.
    if (name && *name) names[written++] = name;
  }
  return written;
}

void CSimpleFrameAnim::UpdateTempMatrix() {
  zelgame::CBaseGeometryObject::UpdateTempMatrix();
  // Every frame gets the matrix, including those not showing, so that a frame change needs no
  // update of its own.
  for (auto& frame : m_frames) frame->SetWorldMatrix3D(GetTempMatrix3D());
}

void CSimpleFrameAnim::SetPosition3D(const Vec3& position) {
  // The position is set on the frames, not on this object's own matrix; the hit frames move along
  // so that picking matches the picture.
  for (auto& frame : m_frames) frame->SetPosition3D(position);
  for (auto& hit : m_hitFrames) hit->SetPosition3D(position);
}

void CSimpleFrameAnim::SetPositionX3D(float x) {
  for (auto& frame : m_frames) frame->SetPositionX3D(x);
  for (auto& hit : m_hitFrames) hit->SetPositionX3D(x);
}

void CSimpleFrameAnim::SetDirection3D(const Vec3& direction) {
  for (auto& frame : m_frames) frame->SetDirection3D(direction);
}

void CSimpleFrameAnim::SetUp3D(const Vec3& up) {
  for (auto& frame : m_frames) frame->SetUp3D(up);
}

void CSimpleFrameAnim::SetRender2D(int render2D) {
  for (auto& frame : m_frames) frame->SetRender2D(render2D);
}

CSimpleFrameAnim::Vec3 CSimpleFrameAnim::GetPosition3D() const {
  // The setter gives all frames the same position, so the first one answers for all.
  return m_frames.empty() ? Vec3() : m_frames.front()->GetPosition3D();
}

void CSimpleFrameAnim::SetScale(const Vec3& scale) {
  for (size_t i = 0; i < m_frames.size(); ++i) {
    // Multiplying by the base scale keeps mirrored frames mirrored: base -1 and scale 2 give -2.
    // The y component is not used.
    m_frames[i]->SetScaleX(m_baseScales[i].x * scale.x);
    m_frames[i]->SetScaleZ(m_baseScales[i].z * scale.z);
  }
}

CSimpleFrameAnim::Vec3 CSimpleFrameAnim::GetScale() const {
  // The x value is negative when the first frame is mirrored.
  return m_frames.empty() ? Vec3(1.0f, 1.0f, 1.0f) : m_frames.front()->GetScale();
}

int CSimpleFrameAnim::GetPlayState() { return m_playState; }
// Unlike Play, continues from the current time instead of rewinding.
void CSimpleFrameAnim::PlayFromCurrent() { m_playState = kOnce; }
void CSimpleFrameAnim::SetLoop() { m_playState = kLoop; }
void CSimpleFrameAnim::SetLoopBack() { m_playState = kLoopBack; }

void CSimpleFrameAnim::Play() {
  // Lets callers repeat Play every frame without restarting a run in progress.
  if (m_playState == kOnce) return;
  m_time = 0.0f;
  m_playState = kOnce;
}

void CSimpleFrameAnim::PlayBack() {
  if (m_playState == kOnceBack) return;
  // A backward run starts from the end, as its case in Update counts down to 0.
  m_time = 1.0f;
  m_playState = kOnceBack;
}

// The loop modes leave the time alone, so a change of mode carries on from the current position.
void CSimpleFrameAnim::PlayLoop() { m_playState = kLoop; }
void CSimpleFrameAnim::PlayLoopBack() { m_playState = kLoopBack; }
void CSimpleFrameAnim::PlayLoopUpDown() { m_playState = kPingPong; }

void CSimpleFrameAnim::StopAt(int where) {
  if (where == 1) {
    StopAtEnd();
  } else if (where == 2) {
    StopAtStart();
  } else {
    // Any other value freezes the animation where it is.
    m_playState = kStopped;
  }
}

void CSimpleFrameAnim::StopAtStart() {
  m_time = 0.0f;
  m_playState = kStopped;
}

void CSimpleFrameAnim::StopAtEnd() {
  m_time = 1.0f;
  m_playState = kStopped;
}

void CSimpleFrameAnim::SetScaleFactor(float factor) {
  for (size_t i = 0; i < m_frames.size(); ++i) {
    // Works from the base scale, not the current one, so repeated calls do not add up: 2 and then
    // 3 gives 3.
    m_frames[i]->SetScaleX(m_baseScales[i].x * factor);
    m_frames[i]->SetScaleZ(m_baseScales[i].z * factor);
  }
}

void CSimpleFrameAnim::SetFactorSpeed(float speed) { m_speed = speed; }

bool CSimpleFrameAnim::PickHitFrame(const Vec3& point) {
  // Both lists are checked because an animation may have fewer hit frames than frames, or none;
  // such a frame is never hit.
  if (m_currentFrame < 0 || size_t(m_currentFrame) >= m_frames.size() ||
      size_t(m_currentFrame) >= m_hitFrames.size()) {
    return false;
  }
  // PickOrthoPointY needs this variable, but only its yes or no answer is used.
  float y = 0.0f;
  return m_hitFrames[size_t(m_currentFrame)]->PickOrthoPointY(point, y, false) != 0;
}

void CSimpleFrameAnim::Clear() {
  // The three lists go together because they share indices. Play state, time and speed are left as
  // they are.
  m_frames.clear();
  m_hitFrames.clear();
  m_baseScales.clear();
}

void CSimpleFrameAnim::AddFrame(zelgame::CStaticObject3D* model) {
  // The caller keeps its model; the list receives a copy that this object owns.
  if (!model) return;
  std::unique_ptr<zelgame::CStaticObject3D> frame(new (std::nothrow) zelgame::CStaticObject3D());
  if (!frame) return;
  *frame = *model;
  // The copy keeps the model's scale; a mirrored model counts as a mirrored frame.
  m_baseScales.push_back(Vec3(model->GetScaleX() < 0.0f ? -1.0f : 1.0f, 1.0f, 1.0f));
  m_frames.push_back(std::move(frame));
}

void CSimpleFrameAnim::AddHitFrame(zelgame::CTriangleObject3D* model) {
  if (!model) return;
  std::unique_ptr<zelgame::CTriangleObject3D> hit(new (std::nothrow) zelgame::CTriangleObject3D());
  if (!hit) return;
  *hit = *model;
  m_hitFrames.push_back(std::move(hit));
}

void CSimpleFrameAnim::ClearFrames() { m_frames.clear(); }

void CSimpleFrameAnim::ClearHitFrames() { m_hitFrames.clear(); }

float CSimpleFrameAnim::GetOverlay() { return m_overlay; }

void CSimpleFrameAnim::SetOverlay(float overlay) {
  // A value out of range is ignored and the old one stays, whereas the XML load clamps it.
  if (overlay >= 0.0f && overlay <= 1.0f) m_overlay = overlay;
}
