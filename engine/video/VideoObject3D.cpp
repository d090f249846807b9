/*
 * Shows a video of the player as the texture of a 3D object, either on a flat quad built here or
 * on the first submesh of a loaded model. Load reads the XML and picks a create method; each goes
 * through CreateTextureClip, which opens the clip under m_clipName and makes a texture of its
 * size. GetFirstCadr and Update then copy pictures into that texture. m_clipName is the key for
 * the player calls, while the m_saved names and the requested size outlive UnLoad so that
 * Load(flags) can build the clip again.
 */
#include "video/VideoObject3D.h"

#include <algorithm>

#include "core/BaseFileSystem.h"
#include "core/FileSystemWinPC.h"
#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "mesh/SubMesh.h"
#include "render/BaseRenderSystem.h"
#include "sound/GameSoundSystem.h"
#include "video/VideoPlayer.h"

namespace zelgame {

namespace {
const wchar_t* const kSource = L"..\\Game\\Source\\Video\\VideoObject3D";

// The object's messages carry the line numbers its log readers know them by.
#define VIDEO_OBJECT_ERROR(line, ...) ::zelcore::LogMessage("", ::zelcore::LOG_ERROR, kSource, line, __VA_ARGS__)

// A missing attribute comes as null, from which a std::wstring can't be built; here it becomes
// empty text.
const wchar_t* Text(const wchar_t* s) { return s ? s : L""; }

zelvideo::CVideoPlayer* Player() { return zelvideo::CGlobalVideoSystemGetInstance(); }

int IntAttribute(TiXmlElement* element, const char* name, int fallback) {
  const zelxml::TiXmlAttribute* a = element->Attributes().FindUpper(name);
  return a ? a->IntValue() : fallback;
}

// The bytes WriteQuadPositions writes: six vertices of a position and a normal.
const unsigned kQuadPositionBytes = 6 * 6 * sizeof(float);

// Six corners of a quad lying at y = 0, x across and z up, with the normal (0, 1, 0).
void WriteQuadPositions(float* v, int w, int h) {
  // The quad is centred on the origin: 200 by 100 gives x from -100 to 100 and z from -50 to 50.
  const float x = static_cast<float>(w) / 2.0f, z = static_cast<float>(h) / 2.0f;
  // Two triangles, upper left and lower right, sharing the diagonal. CreateClip lists its texture
  // coordinates in this same order, so a change here needs one there.
  const float corners[6][2] = {{-x, z}, {x, z}, {-x, -z}, {x, z}, {x, -z}, {-x, -z}};
  for (int i = 0; i < 6; ++i) {
    float* p = v + i * 6;
    p[0] = corners[i][0];
    p[1] = 0.0f;
    p[2] = corners[i][1];
    p[3] = 0.0f;
    p[4] = 1.0f;
    p[5] = 0.0f;
  }
}
}  // namespace

CVideoObject3D::CVideoObject3D() {
  if (zelvideo::CVideoPlayer* player = Player()) m_volumeGroup = player->GetDefaultVolumeIndex();
}

// Named with its class because a destructor can't reach an override in a derived class anyway.
CVideoObject3D::~CVideoObject3D() { CVideoObject3D::Release(0); }

// The guard before the player calls: once it has passed, callers use Player() without a null test
// of their own.
bool CVideoObject3D::HasPlayerAndClip() const { return zelvideo::GlobalVideoSystemExists() && !m_clipName.empty(); }

const wchar_t* CVideoObject3D::RenderSettingsName() const {
  return m_alpha ? L"MT_TEXTURE_ALPHA_SR_SMOOTH" : L"MT_TEXTURE_SOLID_SR_SMOOTH";
}

// Leaves m_clipName as it is; the callers clear it afterwards.
void CVideoObject3D::RemoveClip() {
  if (HasPlayerAndClip()) Player()->removeClip(m_clipName.c_str());
}

HRESULT CVideoObject3D::Load(TiXmlElement* element, const wchar_t* defaultFile, uint32_t flags) {
  // Drops the old clip, track and names first, so even a failed load leaves none of them behind.
  Release(0);
  if (!element) {
    VIDEO_OBJECT_ERROR(31, L"Load Video Object. Null xml Element");
    return E_FAIL;
  }
  TiXmlElement* video = element->FirstChildElementUpper("Video");
  // An element without a Video child is no error: the object just stays empty.
  if (!video) return 0;
  const wchar_t* name = video->AttributeUpper(L"Name");
  if (!name) {
    VIDEO_OBJECT_ERROR(54, L"Load video object for xml. No attr Name");
    return E_FAIL;
  }
  const wchar_t* file = video->AttributeUpper(L"File");
  if (!file) {
    VIDEO_OBJECT_ERROR(63, L"Load video object for xml. No attr File");
    return E_FAIL;
  }
  const std::wstring clipName = name, clipFile = file;
  const std::wstring alphaFile = Text(video->AttributeUpper(L"FileAlpha"));
  const wchar_t* sound = video->AttributeUpper(L"Sound");
  const std::wstring soundName = Text(sound);
  const int fullScreen = IntAttribute(video, "FullScreen", 0);
  const int width = IntAttribute(video, "Width", 0);
  const int height = IntAttribute(video, "Height", 0);

  if (TiXmlElement* mesh = element->FirstChildElementUpper("Mesh")) {
    std::wstring meshFile = Text(mesh->AttributeUpper(L"File"));
    if (meshFile.empty()) meshFile = Text(defaultFile);
    const wchar_t* model = mesh->AttributeUpper(L"Model");
    if (model && *model && !meshFile.empty()) {
      // Here 0 means that the model didn't load. Emptying it makes the choice below fall back to a
      // quad.
      if (LoadModel(meshFile.c_str(), model, flags) == 0) m_model.Release(1);
    }
  }
  // After the model: loading a model releases the object, and with it a sound track.
  if (sound) SetSound(soundName.c_str());
  // Group and volume are read before the clip is made, because CreateTextureClip hands them to the
  // player. A missing attribute keeps the value from Release.
  if (TiXmlElement* soundElement = element->FirstChildElementUpper("Sound")) {
    m_volumeGroup = IntAttribute(soundElement, "NumVolume", m_volumeGroup);
    if (const zelxml::TiXmlAttribute* a = soundElement->Attributes().FindUpper("Volume")) m_volume = a->FloatValue();
  }
  bool made;
  // FullScreen, Width and Height count only without a model; a model keeps its own shape.
  if (m_model.Empty()) {
    made = fullScreen != 0 ? CreateFullScreenClip(clipName.c_str(), clipFile.c_str(), alphaFile.c_str())
                           : CreateClip(width, height, clipName.c_str(), clipFile.c_str(), alphaFile.c_str());
  } else {
    made = CreateClipForMesh(clipName.c_str(), clipFile.c_str(), alphaFile.c_str());
  }
  return made ? 0 : E_FAIL;
}

// Opens the clip in the player, gives it the object's volume and group and makes a texture of the
// picture's size. The model isn't touched; the callers attach the texture to it.
bool CVideoObject3D::CreateTextureClip(const wchar_t* name, const wchar_t* file, const wchar_t* alphaFile) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return false;
  zelvideo::CVideoPlayer* player = Player();
  if (!player) {
    VIDEO_OBJECT_ERROR(162, L"No init video player");
    return false;
  }
  if (!name || !*name) return false;
  // The earlier clip goes while its name is still known, since m_clipName is overwritten next.
  if (!m_clipName.empty()) {
    player->removeClip(m_clipName.c_str());
    m_texture.Release(0);
    m_alpha = false;
  }
  m_clipName = name;
  zelfile::CBaseFileSystem* files = zelfile::CGlobalFileSystemGetInstance();
  if (!files || !file || !files->FileExist(file, true, 16, false)) {
    VIDEO_OBJECT_ERROR(179, L"No find video file %ls", Text(file));
    return false;
  }
  std::wstring fullPath;
  // The call takes no file name, so it has to follow the FileExist it belongs to. That is why the
  // alpha file is checked only after the first path has been fetched.
  files->GetFullPathTempFile(fullPath);
  if (alphaFile && *alphaFile) {
    if (!files->FileExist(alphaFile, true, 16, false)) {
      VIDEO_OBJECT_ERROR(187, L"No find video alpha file %ls", alphaFile);
      return false;
    }
    std::wstring fullAlpha;
    files->GetFullPathTempFile(fullAlpha);
    if (!player->createAlphaClip(fullPath.c_str(), fullAlpha.c_str(), name)) {
      VIDEO_OBJECT_ERROR(193, L"No create alpha clip. File %ls File Alpha %ls", file, alphaFile);
      return false;
    }
    m_alpha = true;
  } else {
    zelcore::LogMessage("V", zelcore::LOG_INFO, kSource, 200, L"Create video. File: %ls", fullPath.c_str());
    if (!player->createClip(fullPath.c_str(), name)) {
      VIDEO_OBJECT_ERROR(203, L"No create clip. File %ls", file);
      return false;
    }
    m_alpha = false;
  }
  player->SetIndexVolume(name, m_volumeGroup);
  player->SetVolume(name, m_volume);
  const int width = player->getWidth(name), height = player->getHeight(name);
  // A file without a Theora stream still opens, as a clip of size 0, and is turned away here.
  if (width < 1 || height < 1) {
    VIDEO_OBJECT_ERROR(217, L"Invalid texture size video %ls", name);
    return false;
  }
  if (FAILED(render->CreateTexture(m_texture, static_cast<unsigned>(width), static_cast<unsigned>(height),
                                   zelcore::IMAGE_FORMAT_A8R8G8B8, nullptr, zelcore::D3D_USAGE_SYSTEM_COPY, true,
                                   false))) {
    // Copied because m_clipName is cleared before the player and the message need the name.
    const std::wstring failed = m_clipName;
    m_clipName.clear();
    m_alpha = false;
    player->removeClip(failed.c_str());
    VIDEO_OBJECT_ERROR(225, L"Create texture video %ls", failed.c_str());
    return false;
  }
  // Written only once the clip and its texture exist, so Load(flags) repeats a request that has
  // worked.
  m_savedName = m_clipName;
  m_savedFile = file;
  m_savedAlphaFile = Text(alphaFile);
  return true;
}

bool CVideoObject3D::CreateClip(int width, int height, const wchar_t* name, const wchar_t* file,
                                const wchar_t* alphaFile) {
  m_model.Release(1);
  m_ownQuad = false;
  // Kept as asked, 0 included, so that a rebuild works out the size from the video again.
  m_requestedWidth = width;
  m_requestedHeight = height;
  if (!CreateTextureClip(name, file, alphaFile)) return false;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (FAILED(render->CreateMesh(m_model))) {
    VIDEO_OBJECT_ERROR(257, L"Create mesh for video. Name  %ls", m_clipName.c_str());
    return false;
  }
  // Each side below 1 takes the video's own: 0 by 300 with a 640 by 480 video gives a quad of 640
  // by 300.
  const int w = width < 1 ? GetWidthVideo() : width;
  const int h = height < 1 ? GetHeightVideo() : height;

  zelcore::CSubMesh sub;
  const zelcore::SRGBColor white{1.0f, 1.0f, 1.0f, 1.0f};
  const zelcore::SRGBColor none{0.0f, 0.0f, 0.0f, 0.0f};
  sub.Material.SetDiffuseColor(white);
  sub.Material.SetAmbientColor(white);
  sub.Material.SetSpecularColor(none);
  sub.Material.SetEmissiveColor(none);
  sub.Material.ColorMaterial.Power = 0.0f;
  sub.Material.PushTexture(m_texture);
  sub.Material.DeclarationID = render->GetDeclarationID(L"XYZNormal_Tex1");
  sub.CountVertexSub = 6;
  sub.CountFacesSub = 2;
  zelcore::CVertexBuffer positions, coordinates;
  // 144 bytes are six vertices of 24: three floats of position and three of normal. The second
  // buffer's 48 are six pairs of u and v at 8 bytes each. From here on each failure gives back the
  // buffers made so far and empties the model.
  if (FAILED(render->CreateVertexBuffer(144, 24, zelcore::D3D_USAGE_DEFAULT, 18, nullptr, positions))) {
    m_model.Release(1);
    VIDEO_OBJECT_ERROR(283, L"Create vertex buffer for video rect. Name %ls", m_clipName.c_str());
    return false;
  }
  if (FAILED(render->CreateVertexBuffer(48, 8, zelcore::D3D_USAGE_DEFAULT, 256, nullptr, coordinates))) {
    positions.Release(1);
    m_model.Release(1);
    VIDEO_OBJECT_ERROR(289, L"Create texture coord buffer for video rect. Name %ls", m_clipName.c_str());
    return false;
  }
  void* bits = nullptr;
  if (positions.Lock(&bits, 0) != 1 || !bits) {
    positions.Release(1);
    coordinates.Release(1);
    m_model.Release(1);
    VIDEO_OBJECT_ERROR(296, L"Lock vertex buffer for video rect. Name %ls", m_clipName.c_str());
    return false;
  }
  WriteQuadPositions(static_cast<float*>(bits), w, h);
  positions.Unlock();
  bits = nullptr;
  if (coordinates.Lock(&bits, 0) != 1 || !bits) {
    positions.Release(1);
    coordinates.Release(1);
    m_model.Release(1);
    VIDEO_OBJECT_ERROR(304, L"Lock texture coord buffer for video rect. Name %ls", m_clipName.c_str());
    return false;
  }
  // The picture may fill only part of the texture: a real width of 640 in a texture 1024 wide
  // gives u = 0.625, so the quad's edge meets the picture's edge and not the unused columns.
  const float u = m_texture.GetWidth() > 0 ? static_cast<float>(m_texture.GetRealWidth()) / m_texture.GetWidth() : 1.0f;
  const float v =
      m_texture.GetHeight() > 0 ? static_cast<float>(m_texture.GetRealHeight()) / m_texture.GetHeight() : 1.0f;
  // Follows the corners of WriteQuadPositions: the upper edge (positive z) gets v = 0, the
  // picture's first row.
  const float uv[12] = {0, 0, u, 0, 0, v, u, 0, u, v, 0, v};
  std::copy(uv, uv + 12, static_cast<float*>(bits));
  coordinates.Unlock();
  sub.PushVertexBuffer(positions);
  sub.PushVertexBuffer(coordinates);
  // Asked for only now, because the name depends on m_alpha, which CreateTextureClip has set.
  sub.Material.RenderSettingsID = render->GetRenderSettingsID(RenderSettingsName());
  m_model.AddSubMesh(sub);
  // Tells a quad from a loaded model in Load(flags), even when the requested width is 0.
  m_ownQuad = true;
  SetRender2D(1);
  GetFirstCadr();
  return true;
}

bool CVideoObject3D::CreateFullScreenClip(const wchar_t* name, const wchar_t* file, const wchar_t* alphaFile) {
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  if (!render) return false;
  // The quad takes the size of the orthographic view, with fractions cut off.
  if (!CreateClip(static_cast<int>(render->GetOrthoFovX()), static_cast<int>(render->GetOrthoFovY()), name, file,
                  alphaFile)) {
    return false;
  }
  GetFirstCadr();
  return true;
}

bool CVideoObject3D::CreateClipForMesh(const wchar_t* name, const wchar_t* file, const wchar_t* alphaFile) {
  if (m_model.Empty()) {
    VIDEO_OBJECT_ERROR(384, L"CreateClip. Empty mesh. ClipName %ls", Text(name));
    return false;
  }
  // A width of 0 with m_ownQuad false marks a clip on a loaded model; Load(flags) tells by these
  // two which way to rebuild.
  m_requestedWidth = 0;
  m_requestedHeight = 0;
  m_ownQuad = false;
  if (!CreateTextureClip(name, file, alphaFile)) return false;
  zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
  m_model.SetRenderSettings(0, render->GetRenderSettingsID(RenderSettingsName()));
  FitTextureCoordinates();
  SetRender2D(1);
  GetFirstCadr();
  return true;
}

// Shifts the model's texture coordinates so that the smallest u and v become 0, then scales them
// to the part of the texture the picture fills. With u from 0.5 to 1.5 and a 640 wide video in a
// 1024 wide texture, u then runs from 0 to 0.625. Each run scales what the buffer holds at the
// time, so a second run on the same coordinates would shrink them again. A model without a second
// vertex buffer is left alone.
void CVideoObject3D::FitTextureCoordinates() {
  zelcore::CSubMesh sub;
  if (FAILED(m_model.GetSubMesh(0, sub)) || sub.VertexBuffers.size() < 2 || sub.VertexBuffers[1].Empty()) return;
  zelcore::CVertexBuffer& buffer = sub.VertexBuffers[1];
  void* bits = nullptr;
  if (buffer.Lock(&bits, 0) != 1 || !bits) return;
  float* uv = static_cast<float*>(bits);
  // Eight bytes a vertex: two floats, u and v.
  const unsigned count = buffer.GetLength() / 8;
  float minU = 10.0f, minV = 10.0f;
  for (unsigned i = 0; i < count; ++i) {
    minU = std::min(minU, uv[i * 2]);
    minV = std::min(minV, uv[i * 2 + 1]);
  }
  const float su = m_texture.GetWidth() > 0 ? static_cast<float>(GetWidthVideo()) / m_texture.GetWidth() : 1.0f;
  const float sv = m_texture.GetHeight() > 0 ? static_cast<float>(GetHeightVideo()) / m_texture.GetHeight() : 1.0f;
  for (unsigned i = 0; i < count; ++i) {
    uv[i * 2] = (uv[i * 2] - minU) * su;
    uv[i * 2 + 1] = (uv[i * 2 + 1] - minV) * sv;
  }
  buffer.Unlock();
  m_model.SetSubMesh(0, sub);
}

// Gives the mesh a new size without reopening the clip. True also when there is no model or no
// vertex buffer to resize; false when the buffer is too small or can't be locked.
bool CVideoObject3D::ReInitClip(int width, int height) {
  if (m_model.Empty()) return true;
  m_requestedWidth = width;
  m_requestedHeight = height;
  zelcore::CSubMesh sub;
  if (FAILED(m_model.GetSubMesh(0, sub)) || sub.VertexBuffers.empty()) return true;
  // A model's first buffer may hold fewer than the quad's six vertices: it is never written past.
  if (sub.VertexBuffers[0].GetLength() < kQuadPositionBytes) {
    VIDEO_OBJECT_ERROR(464, L"CVideoObject3D::ReInitClip. The model's vertex buffer holds %u bytes, less than the %u of the video rect: size kept. Name %ls",
                       sub.VertexBuffers[0].GetLength(), kQuadPositionBytes, m_clipName.c_str());
    return false;
  }
  void* bits = nullptr;
  if (sub.VertexBuffers[0].Lock(&bits, 0) != 1 || !bits) {
    VIDEO_OBJECT_ERROR(464, L"CVideoObject3D::ReInitClip. Lock vertex buffer for video rect. Name %ls",
                       m_clipName.c_str());
    return false;
  }
  WriteQuadPositions(static_cast<float*>(bits), width, height);
  sub.VertexBuffers[0].Unlock();
  m_model.SetSubMesh(0, sub);
  return true;
}

// Puts the clip's first picture into the texture as a still, so the object has something to show
// while nothing plays.
void CVideoObject3D::GetFirstCadr() {
  if (!HasPlayerAndClip() || m_texture.Empty()) return;
  zelvideo::CVideoPlayer* player = Player();
  if (!player->decodeFirstFrame(m_clipName.c_str())) return;
  void* bits = nullptr;
  if (m_texture.Lock(&bits, 0) == 1 && bits) {
    // The texture's whole size is passed, not the video's, because copyBuffer sets its rows width
    // x 4 bytes apart.
    player->copyBuffer(m_clipName.c_str(), bits, m_texture.GetWidth(), m_texture.GetHeight(), 4);
  } else {
    VIDEO_OBJECT_ERROR(490, L"GetFirstCadr. Lock texture video. VideoName %ls", m_clipName.c_str());
  }
  m_texture.Unlock();
  m_model.SetTexture(0, 0, m_texture);
}

HRESULT CVideoObject3D::Update(float frameTime, CMouseCursor* cursor) {
  CStaticObject3D::Update(frameTime, cursor);
  if (!HasPlayerAndClip() || m_texture.Empty()) return 0;
  zelvideo::CVideoPlayer* player = Player();
  // Without a new picture the texture isn't locked and keeps the last one.
  if (!player->getBufferState(m_clipName.c_str())) return 0;
  void* bits = nullptr;
  if (m_texture.Lock(&bits, 0) != 1 || !bits) {
    VIDEO_OBJECT_ERROR(661, L"Update video. Lock texture video. VideoName %ls", m_clipName.c_str());
    return E_FAIL;
  }
  player->copyBuffer(m_clipName.c_str(), bits, m_texture.GetWidth(), m_texture.GetHeight(), 4);
  m_texture.Unlock();
  m_model.SetTexture(0, 0, m_texture);
  return 0;
}

void CVideoObject3D::Play(float fadeTime) {
  if (!HasPlayerAndClip()) return;
  // An object that isn't updated at the present priority shows the first picture and doesn't start
  // playing.
  if (IsUpdateForPriority()) Player()->Play(m_clipName.c_str(), fadeTime, m_sound);
  else GetFirstCadr();
}

void CVideoObject3D::PlayLoop(float fadeTime) {
  if (!HasPlayerAndClip()) return;
  if (IsUpdateForPriority()) Player()->PlayLoop(m_clipName.c_str(), fadeTime, m_sound);
  else GetFirstCadr();
}

void CVideoObject3D::Stop(int type, float fadeTime) {
  if (!HasPlayerAndClip()) return;
  Player()->Stop(m_clipName.c_str(), fadeTime);
  // Type 1 goes back to the first picture; any other type leaves the texture as it was last
  // filled.
  if (type == 1) GetFirstCadr();
}

void CVideoObject3D::Stop(int type) { Stop(type, 0.0f); }

void CVideoObject3D::Pause() {
  if (HasPlayerAndClip()) Player()->Pause(m_clipName.c_str());
}

void CVideoObject3D::UnPause() {
  if (HasPlayerAndClip()) Player()->UnPause(m_clipName.c_str());
}

void CVideoObject3D::SetAlpha(float alpha) {
  // An object that is all but invisible pauses its video. Between the two limits nothing changes:
  // when alpha climbs from 0 to 1, the clip stays paused at 0.3 and goes on once past 0.5.
  if (alpha < 0.01f) {
    if (HasPlayerAndClip()) Player()->Pause(m_clipName.c_str());
  } else if (alpha > 0.5f) {
    if (HasPlayerAndClip() && Player()->isPaused(m_clipName.c_str())) Player()->UnPause(m_clipName.c_str());
  }
  CStaticObject3D::SetAlpha(alpha);
}

void CVideoObject3D::SetSound(const wchar_t* name) {
  // An empty name keeps the present track.
  if (!GlobalGameSoundSystemExists() || !name || !*name) return;
  CGameSoundSystem* sounds = CGlobalGameSoundSystemGetInstance();
  // The old track's lock is given back by name, so this has to come before m_soundName changes.
  if (m_sound && !m_soundName.empty()) sounds->UnlockSound(m_soundName.c_str());
  m_sound = sounds->LockSound(name);
  m_soundName = name;
}

int CVideoObject3D::GetWidthVideo() { return HasPlayerAndClip() ? Player()->getWidth(m_clipName.c_str()) : 0; }
int CVideoObject3D::GetHeightVideo() { return HasPlayerAndClip() ? Player()->getHeight(m_clipName.c_str()) : 0; }
// Without a clip the object counts as both stopped and paused, and its sizes and times are 0.
bool CVideoObject3D::IsStopped() { return HasPlayerAndClip() ? Player()->isStopped(m_clipName.c_str()) : true; }
bool CVideoObject3D::IsPaused() { return HasPlayerAndClip() ? Player()->isPaused(m_clipName.c_str()) : true; }

void CVideoObject3D::SetTimeToDisplay(float time) {
  if (HasPlayerAndClip()) Player()->SetTimeToDisplay(m_clipName.c_str(), time);
}

float CVideoObject3D::GetTimeToDisplay() {
  return HasPlayerAndClip() ? Player()->GetTimeToDisplay(m_clipName.c_str()) : 0.0f;
}

float CVideoObject3D::GetDuration() { return HasPlayerAndClip() ? Player()->getDuration(m_clipName.c_str()) : 0.0f; }

void CVideoObject3D::SetIndexVolume(int group) {
  // Kept even without a clip; CreateTextureClip passes it on when one is made. SetVolume does the
  // same with the volume.
  m_volumeGroup = group;
  if (HasPlayerAndClip()) Player()->SetIndexVolume(m_clipName.c_str(), group);
}

int CVideoObject3D::GetIndexVolume() { return m_volumeGroup; }

void CVideoObject3D::SetVolume(float volume) {
  if (HasPlayerAndClip()) Player()->SetVolume(m_clipName.c_str(), volume);
  m_volume = volume;
}

float CVideoObject3D::GetVolume() { return HasPlayerAndClip() ? Player()->GetVolume(m_clipName.c_str()) : m_volume; }

// True when the model loaded: the base class's LoadModel gives 0 on failure, unlike the HRESULT of
// Load. After a failure the model is empty.
bool CVideoObject3D::TryLoadModel(const wchar_t* file, const wchar_t* model) {
  if (CStaticObject3D::LoadModel(file, model, 0x10009) != 0) return true;
  m_model.Release(1);
  return false;
}

// Gives up the texture and the clip but keeps the m_saved names, the requested size and m_ownQuad,
// from which Load(flags) builds them again.
int CVideoObject3D::UnLoad(uint32_t flags) {
  CBaseStaticObject::UnLoad(flags);
  m_texture.Release(0);
  // Before the name is cleared, since the player finds the clip by it.
  RemoveClip();
  m_clipName.clear();
  return 1;
}

int CVideoObject3D::Load(uint32_t flags) {
  CBaseStaticObject::Load(flags);
  if (!m_savedName.empty() && !m_savedFile.empty()) {
    // A quad the object built fits its texture already; only a loaded model is refitted.
    if (!m_clipName.empty()) {
      if (m_requestedWidth == 0 && !m_ownQuad) FitTextureCoordinates();
    } else {
      // Copies, because CreateTextureClip writes the m_saved strings while it still uses the
      // pointers it was given.
      const std::wstring name = m_savedName, file = m_savedFile, alpha = m_savedAlphaFile;
      // m_ownQuad covers the quad made with width 0, which the width alone would take for a
      // model's clip.
      if (m_requestedWidth != 0 || m_ownQuad) {
        CreateClip(m_requestedWidth, m_requestedHeight, name.c_str(), file.c_str(), alpha.c_str());
      } else {
        CreateClipForMesh(name.c_str(), file.c_str(), alpha.c_str());
      }
    }
  }
  return 1;
}

// Unlike UnLoad this also forgets the saved names, so a later Load(flags) has nothing to rebuild.
// The argument isn't used.
HRESULT CVideoObject3D::Release(int) {
  CStaticObject3D::Release(1);
  m_texture.Release(0);
  RemoveClip();
  if (GlobalGameSoundSystemExists() && !m_soundName.empty()) {
    CGlobalGameSoundSystemGetInstance()->UnlockSound(m_soundName.c_str());
  }
  m_sound = nullptr;
  // The names go only after RemoveClip and UnlockSound, which need them to find the clip and the
  // track.
  m_clipName.clear();
  m_savedName.clear();
  m_savedFile.clear();
  m_savedAlphaFile.clear();
  m_soundName.clear();
  m_alpha = false;
  m_ownQuad = false;
  // Volume and group return to their defaults, so values meant for the next clip have to be set
  // after a release.
  m_volume = 1.0f;
  if (zelvideo::GlobalVideoSystemExists()) m_volumeGroup = Player()->GetDefaultVolumeIndex();
  return 0;
}

}  // namespace zelgame
