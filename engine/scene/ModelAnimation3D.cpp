// The model animation player: loading, the play list and its step rules.
#include "scene/ModelAnimation3D.h"

#include "core/DebugLog.h"
#include "core/Random.h"
#include "render/BaseRenderSystem.h"
#include "scene/ModelAnimationManager.h"

namespace zelgame {

namespace {
const wchar_t* const kSource = L"..\\Game\\Source\\GameObjects\\ModelAnimation3D";
}  // namespace

CModelAnimation3D::CModelAnimation3D() : CBaseGeometryObject(0) {
  // Room for 20 animations and 20 play entries up front; both lists can still grow past that.
  m_instances.reserve(20);
  m_playList.reserve(20);
  m_visible = 1;
  m_render2D = 0;
}

// Runs this class's own Release; an override in a derived class is not reached from here.
CModelAnimation3D::~CModelAnimation3D() { CModelAnimation3D::Release(0); }

// An entry refers to its animation by slot number in m_instances. The answer is null for an index
// out of range and for a slot that has been emptied.
SInfoAnimModel* CModelAnimation3D::InstanceOf(const SInfoPlayAnimModel& entry) const {
  if (entry.Index < 0 || size_t(entry.Index) >= m_instances.size()) return nullptr;
  return m_instances[size_t(entry.Index)];
}

// Goes from the name through the map to the slot; a null name is looked up as the empty string.
SInfoAnimModel* CModelAnimation3D::InstanceOf(const wchar_t* name) const {
  auto found = m_animations.find(name ? name : L"");
  if (found == m_animations.end() || found->second < 0 || size_t(found->second) >= m_instances.size()) return nullptr;
  return m_instances[size_t(found->second)];
}

// A random frame gets a new duration at each call, so it can last differently on each pass: from
// 0.1 to 0.3 with r at 0.5 gives 0.2. The caller must pass a valid frame number, as it is not
// checked here.
float CModelAnimation3D::FrameDuration(const SInfoAnimModel& instance, int cadr) {
  const SInfoCadrModel& frame = instance.Frames[size_t(cadr)];
  if (!frame.Random) return frame.MinTime;
  const float r = float(zel::Rand()) / 32767.0f;
  return frame.MinTime + (frame.MaxTime - frame.MinTime) * r;
}

void CModelAnimation3D::GiveBack(SInfoAnimModel*& instance, int releaseFlag) {
  if (!instance) return;
  // Existence is tested first, so that giving an instance back never calls the getter when there
  // is no store.
  CModelAnimationManager* store =
      GlobalModelAnimationManagerExists() ? CGlobalModelAnimationManagerGetInstance() : nullptr;
  if (store && store->DeleteAnimation(&instance, releaseFlag)) return;
  // The store no longer knows the instance (it was released): free it here, as the store would.
  for (SInfoCadrModel& frame : instance->Frames) frame.Mesh.Release(releaseFlag);
  delete instance;
  instance = nullptr;
}

// ---- loading ----

int CModelAnimation3D::FindFreeAnimation() {
  // Emptied slots are reused, not erased, because the name map and the play entries hold slot
  // numbers, and erasing one would shift those after it.
  for (size_t i = 0; i < m_instances.size(); ++i) {
    if (!m_instances[i]) return int(i);
  }
  m_instances.push_back(nullptr);
  return int(m_instances.size() - 1);
}

int CModelAnimation3D::LoadAnimation(const wchar_t* name, uint32_t flags) {
  CModelAnimationManager* store = CGlobalModelAnimationManagerGetInstance();
  if (!store) return ZEL_FAIL(0, "", kSource, L"LoadAnimation. Null animation manager.");
  const std::wstring key = name ? name : L"";
  if (m_animations.count(key)) return 1;
  // The slot is found before the store is asked. If the load fails it stays null, and the next
  // search finds it again.
  const int place = FindFreeAnimation();
  SInfoAnimModel* instance = nullptr;
  if (!store->GetAnimation(key.c_str(), &instance, flags) || !instance)
    return ZEL_FAIL(0, "", kSource, L"LoadAnimation. No load animation - %ls", key.c_str());
  // CountUse counts the play-list entries that use the instance. DeleteMode 0 means no deletion
  // has been asked for.
  instance->CountUse = 0;
  instance->DeleteMode = 0;
  m_instances[size_t(place)] = instance;
  if (!m_animations.emplace(key, place).second) {
    return ZEL_FAIL(0, "", kSource, L"LoadAnimation. No insert index for map animation %ls", key.c_str());
  }
  return 1;
}

int CModelAnimation3D::DeleteAnimation(const wchar_t* name, int releaseFlag) {
  auto found = m_animations.find(name ? name : L"");
  if (found == m_animations.end()) return 0;
  SInfoAnimModel*& instance = m_instances[size_t(found->second)];
  if (!instance || instance->DeleteMode) return 1;
  // Deletion waits while play entries still use the instance. The mode keeps the release flag for
  // later, 2 for nonzero and 1 for zero, and DeletePlayAnimation finishes the job when the last
  // use goes. A repeated request returns 1 and keeps the first mode.
  instance->DeleteMode = releaseFlag ? 2 : 1;
  if (instance->CountUse == 0) {
    GiveBack(instance, releaseFlag);
    m_animations.erase(found);
  }
  return 1;
}

// Drops one use of the entry's animation and carries out a deletion that was waiting for it. The
// entry itself stays in the list: the callers release its blend mesh and remove it.
void CModelAnimation3D::DeletePlayAnimation(SInfoPlayAnimModel& entry) {
  if (m_playList.empty() || entry.Index == -1) return;
  if (size_t(entry.Index) >= m_instances.size() || !m_instances[size_t(entry.Index)]) return;
  SInfoAnimModel*& instance = m_instances[size_t(entry.Index)];
  if (--instance->CountUse > 0) return;
  instance->CountUse = 0;
  if (instance->DeleteMode != 1 && instance->DeleteMode != 2) return;
  GiveBack(instance, instance->DeleteMode == 2 ? 1 : 0);
  auto found = m_animations.find(entry.Name);
  // The name is removed only if it still leads to this slot.
  if (found != m_animations.end() && found->second == entry.Index) m_animations.erase(found);
}

// Loads the meshes of all frames and the blend meshes of the play list. The results of the single
// loads are not looked at, so 1 does not mean that they succeeded.
int CModelAnimation3D::Load(uint32_t flags) {
  for (SInfoAnimModel* instance : m_instances) {
    if (!instance) continue;
    for (SInfoCadrModel& frame : instance->Frames) frame.Mesh.Load(flags);
  }
  for (SInfoPlayAnimModel& entry : m_playList) entry.BlendMesh.Load(flags);
  return 1;
}

int CModelAnimation3D::UnLoad(uint32_t flags) {
  for (SInfoAnimModel* instance : m_instances) {
    if (!instance) continue;
    for (SInfoCadrModel& frame : instance->Frames) frame.Mesh.UnLoad(flags);
  }
  for (SInfoPlayAnimModel& entry : m_playList) entry.BlendMesh.UnLoad(flags);
  return 1;
}

void CModelAnimation3D::Clear() {
  m_state = STATE_ANIMATION_STOP;
  // Uses are dropped while the entries still hold their index and name, which DeletePlayAnimation
  // needs.
  for (SInfoPlayAnimModel& entry : m_playList) DeletePlayAnimation(entry);
  for (SInfoPlayAnimModel& entry : m_playList) entry.BlendMesh.Release(1);
  m_playList.clear();
  // The counter tells an update or a start further up the call stack, whose callback led here,
  // that its entry is gone.
  ++m_listChanges;
}

HRESULT CModelAnimation3D::Release(int mode) {
  m_state = STATE_ANIMATION_STOP;
  // Clear has to come before the instances go, since it lowers their use counts. Deletions that
  // were waiting are finished there and leave null slots, which GiveBack skips.
  Clear();
  for (SInfoAnimModel*& instance : m_instances) GiveBack(instance, mode);
  m_instances.clear();
  m_animations.clear();
  m_playList.clear();
  return 0;
}

void CModelAnimation3D::UpdateAnimationByNewValues(float minTime, float maxTime) {
  for (SInfoAnimModel* instance : m_instances) {
    if (!instance) continue;
    // The frame being shown keeps the duration it already has; new times count from the next frame
    // entered. Frames not marked Random use only minTime.
    for (SInfoCadrModel& frame : instance->Frames) {
      frame.MinTime = minTime;
      frame.MaxTime = maxTime;
    }
  }
}

// ---- playing ----

int CModelAnimation3D::AddPlay(const wchar_t* name, int cadr, bool clear, bool reverse, float time, bool loop,
                               bool blend, AnimationCallback start, AnimationCallback end) {
  // A name that is not loaded leaves the entry at its defaults; it still goes to PlayAnim, and the
  // result is 1 either way.
  SInfoPlayAnimModel entry;
  auto found = m_animations.find(name ? name : L"");
  const bool loaded = found != m_animations.end();
  if (loaded) {
    entry.Name = found->first;
    entry.Index = found->second;
    // The meaning of time depends on loop. With loop, 3 gives type 1 and a loop time of 3, while 0
    // or less gives type 2, an endless loop. Without loop, 3 is how long the last frame is held,
    // and a negative value counts as 0.
    entry.LoopType = loop ? (time > 0.0f ? 1 : 2) : 0;
    entry.Reverse = reverse;
    entry.HoldTime = loop ? 0.0f : (time < 0.0f ? 0.0f : time);
    entry.LoopTime = loop && time > 0.0f ? time : 0.0f;
    entry.StartFrame = cadr;
    entry.Blend = blend ? 1 : 0;
    entry.StartCallback = start;
    entry.EndCallback = end;
    SInfoAnimModel* instance = InstanceOf(entry);
    zelcore::CBaseRenderSystem* render = zelcore::CGlobalRenderSystemGetInstance();
    // Without hardware tweening the entry needs a mesh of its own to blend into, cloned from the
    // first frame so that the shared frame meshes are not written to.
    if (blend && render && !render->IsHardwareTweenBlending() && instance && !instance->Frames.empty() &&
        !instance->Frames[0].Mesh.Empty())
      entry.BlendMesh.Clone(instance->Frames[0].Mesh, 256);
  }
  PlayAnim(entry, clear);
  if (loaded && blend) SetAllTypeSmooth(4);
  return 1;
}

void CModelAnimation3D::PlayAnim(SInfoPlayAnimModel& entry, bool clear) {
  if (entry.Index != -1) {
    SInfoAnimModel* instance = InstanceOf(entry);
    if (!instance) return;
    // Counted before the old entries go. When the same animation is replayed with a deletion
    // waiting, its count runs 1, 2, 1 and it survives; the other way round it would reach 0 and be
    // given back, leaving the new entry with an empty slot.
    ++instance->CountUse;
  }
  // A stopped player starts a new list even when clear is false; only a playing or paused one is
  // added to.
  if (clear || m_state == STATE_ANIMATION_STOP) {
    for (SInfoPlayAnimModel& old : m_playList) DeletePlayAnimation(old);
    for (SInfoPlayAnimModel& old : m_playList) old.BlendMesh.Release(1);
    m_playList.clear();
  }
  m_playList.push_back(entry);
  ++m_listChanges;
  // Starts the list's own copy, not the argument, and only when it is alone; a queued entry is
  // started by NextPlay on reaching the front. Adding to a paused player also resumes it.
  if (m_playList.size() == 1) InitPlayAnimation(m_playList.front());
  m_state = STATE_ANIMATION_PLAY;
}

// The eight named forms differ only in the start frame, loop and blend they hand to AddPlay. A
// start frame of -1 lets InitPlayAnimation choose the first frame, or the last in reverse.
int CModelAnimation3D::Play(const wchar_t* name, bool clear, bool reverse, float hold, AnimationCallback start,
                            AnimationCallback end) {
  return AddPlay(name, -1, clear, reverse, hold, false, false, start, end);
}
int CModelAnimation3D::PlayCadr(const wchar_t* name, int cadr, bool clear, bool reverse, float hold,
                                AnimationCallback start, AnimationCallback end) {
  return AddPlay(name, cadr, clear, reverse, hold, false, false, start, end);
}
int CModelAnimation3D::PlayLoop(const wchar_t* name, bool clear, bool reverse, float time, AnimationCallback start,
                                AnimationCallback end) {
  return AddPlay(name, -1, clear, reverse, time, true, false, start, end);
}
int CModelAnimation3D::PlayCadrLoop(const wchar_t* name, int cadr, bool clear, bool reverse, float time,
                                    AnimationCallback start, AnimationCallback end) {
  return AddPlay(name, cadr, clear, reverse, time, true, false, start, end);
}
int CModelAnimation3D::PlayBlend(const wchar_t* name, bool clear, bool reverse, float hold,
                                 AnimationCallback start, AnimationCallback end) {
  return AddPlay(name, -1, clear, reverse, hold, false, true, start, end);
}
int CModelAnimation3D::PlayBlendCadr(const wchar_t* name, int cadr, bool clear, bool reverse, float hold,
                                     AnimationCallback start, AnimationCallback end) {
  return AddPlay(name, cadr, clear, reverse, hold, false, true, start, end);
}
int CModelAnimation3D::PlayBlendLoop(const wchar_t* name, bool clear, bool reverse, float time,
                                     AnimationCallback start, AnimationCallback end) {
  return AddPlay(name, -1, clear, reverse, time, true, true, start, end);
}
int CModelAnimation3D::PlayBlendCadrLoop(const wchar_t* name, int cadr, bool clear, bool reverse, float time,
                                         AnimationCallback start, AnimationCallback end) {
  return AddPlay(name, cadr, clear, reverse, time, true, true, start, end);
}

// The list must not be empty. The counter goes up by exactly one here, apart from changes made by
// the new entry's start callback, and Update relies on that.
void CModelAnimation3D::NextPlay() {
  DeletePlayAnimation(m_playList.front());
  m_playList.front().BlendMesh.Release(1);
  m_playList.erase(m_playList.begin());
  ++m_listChanges;
  if (!m_playList.empty()) InitPlayAnimation(m_playList.front());
}

int CModelAnimation3D::Play(int restart) {
  if (m_playList.empty()) {
    m_state = STATE_ANIMATION_STOP;
    return 0;
  }
  // Zero starts the front entry again; nonzero drops it and goes on to the next, except that a
  // lone entry is started again.
  if (restart == 0 || m_playList.size() == 1) {
    m_state = STATE_ANIMATION_PLAY;
    InitPlayAnimation(m_playList.front());
  } else {
    NextPlay();
    m_state = STATE_ANIMATION_PLAY;
  }
  return 1;
}

void CModelAnimation3D::Pause() {
  // Only a playing player can be paused, and only a paused one resumed, so neither call wakes a
  // stopped player.
  if (m_state == STATE_ANIMATION_PLAY) m_state = m_playList.empty() ? STATE_ANIMATION_STOP : STATE_ANIMATION_PAUSE;
}

void CModelAnimation3D::UnPause() {
  if (m_state == STATE_ANIMATION_PAUSE) m_state = m_playList.empty() ? STATE_ANIMATION_STOP : STATE_ANIMATION_PLAY;
}

// The play list and its use counts stay, so Play(0) can start the front entry again, while adding
// a new entry clears them.
void CModelAnimation3D::Stop(int) { m_state = STATE_ANIMATION_STOP; }

int CModelAnimation3D::IsState() { return m_state; }

// The pointer leads into the entry's own string, so it must not be kept across a change of the
// play list.
const wchar_t* CModelAnimation3D::GetTempAnimation() { return m_playList.empty() ? L"" : m_playList.front().Name.c_str(); }

const wchar_t* CModelAnimation3D::GetEndAnimation() { return m_playList.empty() ? L"" : m_playList.back().Name.c_str(); }

int CModelAnimation3D::GetTempAnimationCadr() { return m_playList.empty() ? -1 : m_playList.front().Frame; }

// -1 means that the animation is not loaded, while 0 is a loaded one without frames.
int CModelAnimation3D::GetCountCadr(const wchar_t* name) {
  const SInfoAnimModel* instance = InstanceOf(name);
  return instance ? int(instance->Frames.size()) : -1;
}

int CModelAnimation3D::GetCountPlayListAnimation() { return int(m_playList.size()); }

// Puts an entry at its start and chooses its mode: 0 plays to the end of the frames, 1 holds the
// last frame, 2 loops for LoopTime, 3 loops until another entry waits, and -1 is finished.
void CModelAnimation3D::InitPlayAnimation(SInfoPlayAnimModel& entry) {
  if (entry.Index == -1) return;
  entry.FrameTime = 0.0f;
  entry.LoopElapsed = 0.0f;
  SInfoAnimModel* instance = InstanceOf(entry);
  if (!instance) return;
  if (instance->Frames.empty()) {
    entry.Mode = -1;
    return;
  }
  const int count = int(instance->Frames.size());
  // A start frame out of range falls back to the natural start: 12 of 10 frames gives 0, or 9 in
  // reverse.
  entry.Frame = entry.StartFrame >= 0 && entry.StartFrame < count ? entry.StartFrame : (entry.Reverse ? count - 1 : 0);
  entry.FrameDuration = FrameDuration(*instance, entry.Frame);
  if (entry.LoopType == 2)
    entry.Mode = 3;
  else if (entry.LoopType == 1)
    entry.Mode = entry.LoopTime > 0.0f ? 2 : 0;
  else
    entry.Mode = 0;
  if (entry.StartCallback) {
    // The callback may change the play list and so destroy this entry. The name is therefore
    // copied, and entry is not touched again once the counter has moved.
    const uint64_t changes = m_listChanges;
    const std::wstring name = entry.Name;
    entry.StartCallback(name.c_str());
    if (changes != m_listChanges) return;  // the callback changed the play list
  }
  if (entry.Blend) entry.NextFrame = GetNextCadrAnim(entry);
}

// Foretells the frame that follows, for blending, without moving the entry; -1 means there is
// none.
int CModelAnimation3D::GetNextCadrAnim(SInfoPlayAnimModel& entry) {
  const SInfoAnimModel* instance = InstanceOf(entry);
  if (!instance || instance->Frames.empty()) return -1;
  const int count = int(instance->Frames.size());
  if (entry.Frame < 0 || entry.Frame >= count || entry.Mode == -1 || entry.Mode == 1) return -1;
  // These are the conditions under which UpdatePlayAnimation goes on looping. On the last of 4
  // frames, an endless loop that is alone gives 0, but -1 when another entry waits.
  const bool wrap = (entry.Mode == 2 && entry.LoopElapsed + entry.FrameDuration < entry.LoopTime) ||
                    (entry.Mode == 3 && m_playList.size() == 1);
  if (!entry.Reverse) {
    if (entry.Frame + 1 < count) return entry.Frame + 1;
    return wrap ? 0 : -1;
  }
  if (entry.Frame > 0) return entry.Frame - 1;
  return wrap ? count - 1 : -1;
}

bool CModelAnimation3D::StepWrapped(SInfoPlayAnimModel& entry, SInfoAnimModel& instance, float dt) {
  const int count = int(instance.Frames.size());
  for (int steps = 0;;) {
    // Time left over is carried into the next frame: with a duration of 0.1, 0.08 already shown
    // and dt 0.05, the next frame starts with 0.03 used.
    if (entry.FrameTime + dt < entry.FrameDuration) {
      entry.FrameTime += dt;
      return true;
    }
    dt -= entry.FrameDuration - entry.FrameTime;
    if (!entry.Reverse)
      entry.Frame = entry.Frame + 1 < count ? entry.Frame + 1 : 0;
    else
      entry.Frame = entry.Frame > 0 ? entry.Frame - 1 : count - 1;
    entry.FrameTime = 0.0f;
    entry.FrameDuration = FrameDuration(instance, entry.Frame);
    // At most frames + 1 steps in one update; the rest of the time is dropped.
    if (++steps > count) return true;
  }
}

// Moves one entry on by the frame time; 1 means it goes on, 0 that it is over and Update should
// turn to the next. A change of mode leaves the switch and runs the loop again with the time that
// remains.
int CModelAnimation3D::UpdatePlayAnimation(SInfoPlayAnimModel& entry, float& frameTime) {
  float dt = frameTime;
  SInfoAnimModel* instance = InstanceOf(entry);
  if (!instance || instance->Frames.empty()) return 0;
  const int count = int(instance->Frames.size());
  int steps = 0;
  while (dt > 0.0f) {
    switch (entry.Mode) {
      case 0: {
        if (entry.Frame < 0 || entry.Frame >= count) {
          entry.Mode = -1;
          return 0;
        }
        if (entry.FrameTime + dt < entry.FrameDuration) {
          entry.FrameTime += dt;
          return 1;
        }
        dt -= entry.FrameDuration - entry.FrameTime;
        const int next = entry.Reverse ? entry.Frame - 1 : entry.Frame + 1;
        if (next < 0 || next >= count) {
          // The end of the frames: the last frame shown stays current.
          const bool hold = entry.HoldTime > 0.0f;
          entry.FrameTime = 0.0f;
          entry.Mode = hold ? 1 : -1;
          // Forward play calls the end callback as the hold begins and not when there is no hold;
          // reverse play does the opposite.
          const bool callEnd = entry.Reverse ? !hold : hold;
          if (callEnd && entry.EndCallback) {
            const uint64_t changes = m_listChanges;
            const std::wstring name = entry.Name;
            entry.EndCallback(name.c_str());
            // The entry may no longer exist here. Update compares the counter before it looks at
            // the result, so the 1 has no effect.
            if (changes != m_listChanges) return 1;
          }
          if (!hold) return 0;
          break;
        }
        entry.Frame = next;
        entry.FrameTime = 0.0f;
        entry.FrameDuration = FrameDuration(*instance, entry.Frame);
        if (++steps > count) return 1;
        break;
      }
      case 1:
        // FrameTime, set to 0 at the end of the frames, now measures the hold: with a hold of 0.5,
        // 0.45 used and dt 0.1, the entry ends.
        if (entry.FrameTime + dt >= entry.HoldTime) {
          entry.Mode = -1;
          return 0;
        }
        entry.FrameTime += dt;
        return 1;
      case 2:
        if (entry.Frame < 0 || entry.Frame >= count) {
          entry.Mode = -1;
          return 0;
        }
        // The loop stops wrapping when the current frame would reach the loop time, and mode 0
        // plays the pass out. With a loop time of 1 and frames of 0.25, that happens once 0.75 has
        // passed.
        if (entry.LoopElapsed + entry.FrameDuration >= entry.LoopTime) {
          entry.HoldTime = 0.0f;
          entry.Mode = 0;
          break;
        }
        entry.LoopElapsed += dt;
        StepWrapped(entry, *instance, dt);
        return 1;
      case 3:
        if (entry.Frame < 0 || entry.Frame >= count) {
          entry.Mode = -1;
          return 0;
        }
        // An endless loop gives way as soon as another entry waits, but first plays its current
        // pass to the end.
        if (m_playList.size() >= 2) {
          entry.HoldTime = 0.0f;
          entry.Mode = 0;
          break;
        }
        StepWrapped(entry, *instance, dt);
        return 1;
      default:
        return 0;
    }
  }
  return 1;
}

HRESULT CModelAnimation3D::Update(float frameTime, CMouseCursor*) {
  if (m_state != STATE_ANIMATION_PLAY) return 0;
  if (m_playList.empty()) {
    m_state = STATE_ANIMATION_STOP;
    return 0;
  }
  // Written as a negation so that a frame time that is not a number is turned away as well.
  if (!(frameTime > 0.0f)) return 0;
  for (;;) {
    // Several entries can end in one update, so the loop goes on until one continues or the list
    // runs out. The counter is read anew each round to notice callbacks that change the list.
    const uint64_t changes = m_listChanges;
    const int goesOn = UpdatePlayAnimation(m_playList.front(), frameTime);
    if (changes != m_listChanges) return 0;  // a callback changed the play list
    if (goesOn) break;
    // The last entry stays in the list after it ends, so its final frame remains the current one.
    if (m_playList.size() < 2) {
      m_state = STATE_ANIMATION_STOP;
      return 0;
    }
    NextPlay();
    // NextPlay accounts for one change; more than one means that the start callback changed the
    // list.
    if (changes + 1 != m_listChanges) return 0;
  }
  SInfoPlayAnimModel& first = m_playList.front();
  if (first.Blend) {
    // Found again after the step, because the frame, the mode or the front entry may have changed.
    first.NextFrame = GetNextCadrAnim(first);
    UpdateBlendMesh(first);
  }
  return 0;
}

}  // namespace zelgame
