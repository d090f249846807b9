/*
 * Runs emitters and particles through a loaded state: it hands out instance numbers, walks the
 * timelines and moves the value tracks along at each frame crossed. For an emitter, PushTime
 * supplies time and Calculate works it off, stopping at each burst; IsAddParticle then draws one
 * particle's values at a time for the GetAddParticle getters to read. A particle takes a number in
 * its move, is started, and is then aged and sampled. The instance number indexes every slot
 * array, so those arrays are resized together.
 */
#include "particles/catalogue/ParticleEmiterState.h"

#include "core/DebugLog.h"

namespace zelgame {

namespace {
const wchar_t kSource[] = L"..\\Game\\Source\\Particle\\ParticleEmiterState";

// The emitter-side tracks. The switches over these bits let their default case stand for
// PP_TRACK_KS, so a bit added here needs a case of its own in both.
const uint32_t kEmiterBits[] = {PP_TRACK_ADD, PP_TRACK_POS, PP_TRACK_POSARRAY, PP_TRACK_SILA, PP_TRACK_KS};
}  // namespace

CParticleEmiterState::~CParticleEmiterState() { CParticleEmiterState::Release(); }

// ---- instances ----

void CParticleEmiterState::ResizeEmiter(size_t count) {
  // Everything indexed by an emitter number gets its new length here; a generator's `remaining` is
  // indexed without a range check and must match m_inUse. Resizing keeps the slots below `count`,
  // so live instances are not disturbed.
  m_inUse.resize(count, 0);
  for (SParticleGenerator& g : m_generators) {
    g.remaining.resize(count, 0);
    g.count.Resize(count);
    g.impulse.Resize(count);
    g.delta.Resize(count);
    g.posIndex.Resize(count);
    g.frameIndex.Resize(count);
  }
  m_timeline.Resize(count);
  m_add.Resize(count);
  m_pos.Resize(count);
  m_posArray.Resize(count);
  m_sila.Resize(count);
  m_ks.Resize(count);
}

// Wipes what the previous holder left in slot i, which must be valid. Array sizes of the
// generators' index values go back to 0 as well, so an emitter sets its sizes after AddRef, not
// before.
void CParticleEmiterState::ResetEmiter(int i) {
  for (SParticleGenerator& g : m_generators) {
    g.remaining[i] = 0;
    g.count.Reset(i);
    g.impulse.Reset(i);
    g.delta.Reset(i);
    g.posIndex.Reset(i);
    g.frameIndex.Reset(i);
  }
  m_timeline.Reset(i);
  m_add.Reset(i);
  m_pos.Reset(i);
  m_posArray.Reset(i);
  m_sila.Reset(i);
  m_ks.Reset(i);
}

int CParticleEmiterState::AddRef() {
  for (size_t i = 0; i < m_inUse.size(); ++i) {
    if (m_inUse[i]) continue;
    m_inUse[i] = 1;
    ++m_used;
    ResetEmiter(static_cast<int>(i));
    Start(static_cast<int>(i));
    return static_cast<int>(i);
  }
  // No free slot is left, so one is appended. Resizing fills it with initial values, which is why
  // no reset is needed; unlike a reused slot, it is not started here.
  const size_t n = m_inUse.size();
  ResizeEmiter(n + 1);
  m_inUse[n] = 1;
  ++m_used;
  return static_cast<int>(n);
}

void CParticleEmiterState::SubRef(int i) {
  // A second release of the same number is ignored, which keeps m_used equal to the number of
  // slots in use.
  if (!ValidInstance(i) || !m_inUse[i]) return;
  m_inUse[i] = 0;
  --m_used;
  // Only free slots at the end are cut, because emitters hold their numbers and a slot in the
  // middle cannot move. With slots {used, free, used}, releasing 2 shrinks the arrays to one slot;
  // releasing 0 leaves three.
  size_t n = m_inUse.size();
  while (n > 0 && !m_inUse[n - 1]) --n;
  if (n != m_inUse.size()) ResizeEmiter(n);
}

// The particle counterpart of ResizeEmiter: a move has its own instance numbers, so only this
// move's arrays change length.
void CParticleEmiterState::ResizeMove(SParticleMove& move, size_t count) {
  move.inUse.resize(count, 0);
  move.timeline.Resize(count);
  for (CPPFloatTrack& track : move.tracks) track.Resize(count);
  move.index.Resize(count);
  move.indexTimeline.Resize(count);
}

void CParticleEmiterState::ResetMove(SParticleMove& move, int c) {
  move.timeline.Reset(c);
  for (CPPFloatTrack& track : move.tracks) track.Reset(c);
  move.index.Reset(c);
  move.indexTimeline.Reset(c);
}

// Works as AddRef does, but within one move, and starts neither a reused nor a new slot:
// StartParticle has to follow before the particle is aged.
int CParticleEmiterState::AddPartRef(int m) {
  if (m < 0 || static_cast<size_t>(m) >= m_moves.size()) return -1;
  SParticleMove& move = m_moves[m];
  for (size_t c = 0; c < move.inUse.size(); ++c) {
    if (move.inUse[c]) continue;
    move.inUse[c] = 1;
    ++move.used;
    ResetMove(move, static_cast<int>(c));
    return static_cast<int>(c);
  }
  const size_t n = move.inUse.size();
  ResizeMove(move, n + 1);
  move.inUse[n] = 1;
  ++move.used;
  return static_cast<int>(n);
}

void CParticleEmiterState::SubPartRef(int c, int m) {
  // Move checks both numbers, so a release with a stale move or instance number does nothing.
  SParticleMove* move = Move(c, m);
  if (!move || !move->inUse[c]) return;
  move->inUse[c] = 0;
  --move->used;
  size_t n = move->inUse.size();
  while (n > 0 && !move->inUse[n - 1]) --n;
  if (n != move->inUse.size()) ResizeMove(*move, n);
}

// ---- the emitter timeline ----

void CParticleEmiterState::Start(int i) {
  if (!ValidInstance(i)) return;
  m_timeline.Start(i);
  m_add.Start(i);
  m_pos.Start(i);
  m_posArray.Start(i);
  m_sila.Start(i);
  m_ks.Start(i);
  // Once started, each track is told when its next change falls. A track whose bit has no further
  // change in the timeline stays as its own Start left it.
  for (uint32_t bit : kEmiterBits) {
    float t = 0;
    if (!m_timeline.NextChangeTime(i, bit, t)) continue;
    switch (bit) {
      case PP_TRACK_ADD: m_add.SetEndTime(i, t); break;
      case PP_TRACK_POS: m_pos.SetEndTime(i, t); break;
      case PP_TRACK_POSARRAY: m_posArray.SetEndTime(i, t); break;
      case PP_TRACK_SILA: m_sila.SetEndTime(i, t); break;
      default: m_ks.SetEndTime(i, t); break;
    }
  }
}

// Only hands the time over; frames are crossed in Calculate. As that returns in the middle of the
// pushed time when a burst begins, call it again until it no longer reports PP_RESULT_BURST.
void CParticleEmiterState::PushTime(int i, float seconds) { m_timeline.Push(i, seconds); }

// Moves on the tracks named in `flags`, the bits of the frame just crossed, each towards its own
// next change. Expects a valid i, which Calculate has checked.
void CParticleEmiterState::KorectEmiterValueSystem(int i, uint32_t flags) {
  for (uint32_t bit : kEmiterBits) {
    if (!(flags & bit)) continue;
    float t = 0;
    const bool next = m_timeline.NextChangeTime(i, bit, t);
    if (bit == PP_TRACK_ADD && !next) {
      // Nothing changes after the frame that ended: a generator track that has a generator
      // keeps it, and one still waiting for its first key takes it now, so that a timeline
      // whose only frame names a generator bursts once at that frame's end.
      if (!m_add.Active(i)) m_add.Advance(i, m_timeline.Cursor(i)->time);
      continue;
    }
    if (!next) continue;  // the track keeps the value it reached
    switch (bit) {
      case PP_TRACK_ADD: m_add.Advance(i, t); break;
      case PP_TRACK_POS: m_pos.Advance(i, t); break;
      case PP_TRACK_POSARRAY: m_posArray.Advance(i, t); break;
      case PP_TRACK_SILA: m_sila.Advance(i, t); break;
      default: m_ks.Advance(i, t); break;
    }
  }
}

uint32_t CParticleEmiterState::Calculate(int i, float& consumed) {
  if (!ValidInstance(i)) return PP_RESULT_OVER;
  uint32_t flags = 0;
  float used = 0;
  int result = m_timeline.Advance(i, flags, used);
  // Advance gives 1 for each frame crossed, 0 when the pushed time is used up, and another value
  // when the timeline is over. Frames are handled one by one so that no track misses a change when
  // a long push crosses several.
  while (result == 1) {
    // Must come before Current, since correcting the generator track can change which generator
    // bursts.
    KorectEmiterValueSystem(i, flags);
    if (flags & PP_TRACK_ADD) {
      if (SParticleGenerator* g = Current(i)) {
        // Restart precedes Generate so that values with dtzero set begin anew with each burst. A
        // count with mi=1, ma=3, dt=1 then gives 1 every time; with dtzero=0 it gives 1, 2, 3 and
        // 1 again over successive bursts.
        g->count.Restart(i);
        g->impulse.Restart(i);
        g->delta.Restart(i);
        g->posIndex.Restart(i);
        g->frameIndex.Restart(i);
        int count = g->count.Generate(i);
        if (count > kMaxParticleBurst) {
          ZEL_LOG_WARNING("", kSource, L"Burst of %d particles cut to %d. Name = %ls", count, kMaxParticleBurst,
                          m_name.c_str());
          count = kMaxParticleBurst;
        }
        // Replaces any remainder of the previous burst rather than adding to it, so the caller
        // should take all particles before calling Calculate again. A count of 0 or less is still
        // reported as a burst, but IsAddParticle yields nothing for it.
        g->remaining[i] = count;
        // Written only for a burst; for the other results the caller's value stays.
        consumed = used;
        return PP_RESULT_BURST;
      }
    }
    result = m_timeline.Advance(i, flags, used);
  }
  return result == 0 ? 0u : static_cast<uint32_t>(PP_RESULT_OVER);
}

bool CParticleEmiterState::GetPos(int i, Vec3& out) {
  // The tracks are sampled at the instance's own timeline position, or at time 0 when there is no
  // cursor or the timeline has no keys. The force, drag and position-index getters do the same.
  const CPPMoveSystemTime::SCursor* c = m_timeline.Cursor(i);
  return m_pos.Evaluate(i, c && m_timeline.KeyCount() ? c->time : 0.0f, out);
}

bool CParticleEmiterState::GetSila(int i, Vec3& out) {
  const CPPMoveSystemTime::SCursor* c = m_timeline.Cursor(i);
  return m_sila.Evaluate(i, c && m_timeline.KeyCount() ? c->time : 0.0f, out);
}

bool CParticleEmiterState::GetKoefSoprotiv(int i, float& out) {
  const CPPMoveSystemTime::SCursor* c = m_timeline.Cursor(i);
  return m_ks.Evaluate(i, c && m_timeline.KeyCount() ? c->time : 0.0f, out);
}

bool CParticleEmiterState::GetPosArray(int i, int& first, float& weight) {
  const CPPMoveSystemTime::SCursor* c = m_timeline.Cursor(i);
  int second = -1;
  // -1 tells the caller that there is no start position; `weight` is written only on success.
  first = -1;
  if (m_posArray.GetPosArray(i, c && m_timeline.KeyCount() ? c->time : 0.0f, first, second, weight)) return true;
  first = -1;
  return false;
}

// Gives instance i the number of start positions its bursts may choose from. Until a size of at
// least 2 is set, Generate keeps to the first index and neither draws nor steps.
void CParticleEmiterState::SetMaxIndexAddPosArray(int i, int n) {
  for (SParticleGenerator& g : m_generators)
    if (g.hasPosIndex) g.posIndex.SetSize(i, n);
}

void CParticleEmiterState::SetMaxIndexAddIndex(int i, int n) {
  for (SParticleGenerator& g : m_generators)
    if (g.hasFrameIndex) g.frameIndex.SetSize(i, n);
}

void CParticleEmiterState::SetMaxIndexPosArray(int i, int n) { m_posArray.SetMaxIndex(i, n); }

// ---- bursts ----

SParticleGenerator* CParticleEmiterState::Current(int i) {
  // The check on i here also covers the callers, which use i on the generator's arrays without
  // checking again. The pointer leads into m_generators and holds only until that vector changes.
  if (!ValidInstance(i)) return nullptr;
  const int g = m_add.Current(i);
  if (g < 0 || static_cast<size_t>(g) >= m_generators.size()) return nullptr;
  return &m_generators[g];
}

bool CParticleEmiterState::IsAddParticle(int i) {
  SParticleGenerator* g = Current(i);
  if (!g || g->remaining[i] <= 0) return false;
  // The impulse is worked out first because the delta may take its direction from it. The link is
  // set anew for each particle, and cleared when the generator has no impulse, so the delta never
  // works from an old pointer.
  g->impulse.Calculate(i);
  g->delta.LinkImpulse(g->delta.DirFromImpulse() && g->hasImpulse ? &g->impulse : nullptr);
  g->delta.Calculate(i);
  g->posIndex.Generate(i);
  g->frameIndex.Generate(i);
  --g->remaining[i];
  return true;
}

bool CParticleEmiterState::GetAddParticleRegion(int i) {
  const SParticleGenerator* g = Current(i);
  return g && g->hasRegion;
}

// Reads the index drawn by the last successful IsAddParticle without drawing again, so repeated
// calls agree.
bool CParticleEmiterState::GetAddParticlePos(int i, int& out) {
  const SParticleGenerator* g = Current(i);
  out = -1;
  if (!g || !g->hasPosIndex) return false;
  out = g->posIndex.Current(i);
  return true;
}

bool CParticleEmiterState::GetAddParticleIndex(int i, int& out) {
  const SParticleGenerator* g = Current(i);
  out = -1;
  if (!g || !g->hasFrameIndex) return false;
  out = g->frameIndex.Current(i);
  return true;
}

bool CParticleEmiterState::GetAddParticleDeltaPos(int i, Vec3& out) {
  const SParticleGenerator* g = Current(i);
  // On false `out` is left untouched, unlike in the index getters, which set it to -1.
  if (!g || !g->hasDelta) return false;
  out = g->delta.Get(i);
  return true;
}

bool CParticleEmiterState::GetAddParticleImpulse(int i, Vec3& out) {
  const SParticleGenerator* g = Current(i);
  if (!g || !g->hasImpulse) return false;
  out = g->impulse.Get(i);
  return true;
}

int CParticleEmiterState::MoveNumber(const std::wstring& name) const {
  auto found = m_moveNames.find(name);
  if (found != m_moveNames.end()) return found->second;
  found = m_moveNames.find(L"def");
  // 0 is returned even when there are no moves at all; AddPartRef answers such a number with -1.
  return found != m_moveNames.end() ? found->second : 0;
}

int CParticleEmiterState::GetAddParticleIndexMove(int i) {
  const SParticleGenerator* g = Current(i);
  return g ? MoveNumber(g->move) : 0;
}

// ---- particles ----

namespace {

// The bits of a move's tracks and the tracks they move.
struct SMoveBit {
  uint32_t bit;
  int track;  // an EParticleFloatTrack, or -1 for the frame index
};
// Both tables hold the same eight pairs and differ only in order, so a new track belongs in both.
// The pairs are spelled out because the bits and EParticleFloatTrack are ordered differently:
// opacity comes before the angle in the bits but last in the enum.
const SMoveBit kStartBits[] = {{PP_TRACK_SCALEX, PP_SCALEX},     {PP_TRACK_SCALEY, PP_SCALEY},
                               {PP_TRACK_ANGLE, PP_ANGLE},       {PP_TRACK_S_ANGLE, PP_S_ANGLE},
                               {PP_TRACK_S_VANGLE, PP_S_VANGLE}, {PP_TRACK_S_WANGLE, PP_S_WANGLE},
                               {PP_TRACK_ALPHA, PP_ALPHA},       {PP_TRACK_INDEX, -1}};
const SMoveBit kFrameBits[] = {{PP_TRACK_SCALEX, PP_SCALEX},     {PP_TRACK_SCALEY, PP_SCALEY},
                               {PP_TRACK_ALPHA, PP_ALPHA},       {PP_TRACK_ANGLE, PP_ANGLE},
                               {PP_TRACK_S_ANGLE, PP_S_ANGLE},   {PP_TRACK_S_VANGLE, PP_S_VANGLE},
                               {PP_TRACK_S_WANGLE, PP_S_WANGLE}, {PP_TRACK_INDEX, -1}};

}  // namespace

void CParticleEmiterState::StartParticle(int c, int m) {
  SParticleMove* move = Move(c, m);
  if (!move) return;
  move->timeline.Start(c);
  for (CPPFloatTrack& track : move->tracks) track.Start(c);
  move->index.Start(c);
  move->indexTimeline.Start(c);
  // As for emitters, each track learns the time of its next change; without one it stays as
  // started.
  for (const SMoveBit& b : kStartBits) {
    float t = 0;
    if (!move->timeline.NextChangeTime(c, b.bit, t)) continue;
    if (b.track < 0)
      move->index.SetEndTime(c, t);
    else
      move->tracks[b.track].SetEndTime(c, t);
  }
}

void CParticleEmiterState::KorectParticleValueSystem(int c, int m, uint32_t flags) {
  SParticleMove* move = Move(c, m);
  if (!move) return;
  for (const SMoveBit& b : kFrameBits) {
    float t = 0;
    // A track with no later change is skipped and keeps the value it reached.
    if (!(flags & b.bit) || !move->timeline.NextChangeTime(c, b.bit, t)) continue;
    if (b.track < 0)
      move->index.Advance(c, t);
    else
      move->tracks[b.track].Advance(c, t);
  }
}

// Takes the particle's absolute age, where PartPushTime takes the time elapsed since the last
// call. Only m is checked here, so c must be a number from AddPartRef. The 0 for an unknown move
// carries neither the over nor the running bit.
uint32_t CParticleEmiterState::PartSetTime(int c, int m, float age) {
  SParticleMove* move = PartMove(m);
  return move ? SetPartTime(*move, c, m, age) : 0;
}

uint32_t CParticleEmiterState::PartPushTime(int c, int m, float seconds) {
  if (m < 0 || static_cast<size_t>(m) >= m_moves.size()) return 0;
  SParticleMove& move = m_moves[m];
  move.timeline.Push(c, seconds);
  move.indexTimeline.Push(c, seconds);
  return AdvancePartTimelines(move, c, m);
}

void CParticleEmiterState::SetPartMaxIndex(int c, int m, int n) {
  SParticleMove* move = Move(c, m);
  if (!move) return;
  // Index values live in three places: the track's keys, its optional start value and the loop
  // timeline's keys. All need the size, because an index value whose size is still 0 stays at its
  // first index.
  for (CPPIndexTrack::SKey& key : move->index.Keys()) key.value.SetSize(c, n);
  if (move->index.HasStart()) move->index.StartValue().SetSize(c, n);
  for (CPPIndexTimeline::SKey& key : move->indexTimeline.Keys()) key.value.SetSize(c, n);
}

// Generates the float getters, which differ only in the track they sample. Unlike the emitter
// getters they take the time from the caller instead of reading it from the timeline.
#define ZEL_PART_TRACK(Name, track)                                                    \
  bool CParticleEmiterState::Name(int c, int m, float time, float& out) {             \
    SParticleMove* move = Move(c, m);                                                 \
    return move && move->tracks[track].Evaluate(c, time, out);                        \
  }
ZEL_PART_TRACK(GetPartScaleX, PP_SCALEX)
ZEL_PART_TRACK(GetPartScaleY, PP_SCALEY)
ZEL_PART_TRACK(GetPartAlpha, PP_ALPHA)
ZEL_PART_TRACK(GetPartAngle, PP_ANGLE)
ZEL_PART_TRACK(GetPartSpeedAngle, PP_S_ANGLE)
ZEL_PART_TRACK(GetPartSpeedVAngle, PP_S_VANGLE)
ZEL_PART_TRACK(GetPartSpeedWAngle, PP_S_WANGLE)
#undef ZEL_PART_TRACK

bool CParticleEmiterState::GetPartIndex(int c, int m, float time, int& out) {
  SParticleMove* move = Move(c, m);
  return move && move->index.Evaluate(c, time, out);
}

int CParticleEmiterState::GetPartLoopIndex(int c, int m) {
  SParticleMove* move = Move(c, m);
  // Takes no time argument: the answer is where the last PartSetTime or PartPushTime left the loop
  // timeline.
  return move ? move->indexTimeline.Current(c) : 0;
}

void CParticleEmiterState::Release() {
  m_generatorNames.clear();
  m_generators.clear();
  m_moveNames.clear();
  m_moves.clear();
  // Instances still held are reported but not waited for. Their numbers become invalid: a late
  // SubRef or SubPartRef does nothing, and Calculate answers PP_RESULT_OVER.
  if (m_used > 0) ZEL_LOG_ERROR("", kSource, L"Release. RefCount > 0 Name = %ls", m_name.c_str());
  m_used = 0;
  m_inUse.clear();
  m_timeline.Release();
  m_add.Release();
  m_pos.Release();
  m_posArray.Release();
  m_sila.Release();
  m_ks.Release();
}

}  // namespace zelgame
