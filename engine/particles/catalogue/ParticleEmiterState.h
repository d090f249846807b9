// One entry of the emitter-state catalogue: the script an emitter of the catalogue particle
// system follows. It holds the emission generators (what a burst of particles starts with),
// the emitter timeline with its tracks (where the emitter is, the force and drag on its
// particles, when it bursts and with which generator) and the particle moves (how each
// particle's size, opacity, rotation, speeds and frame change over its life). One state serves
// any number of emitters and particles: each emitter takes an instance in the state (AddRef),
// each particle an instance in its move (AddPartRef), and every per-instance slot of the value
// kit is indexed by those numbers. Read-only after loading but for those slots and the array
// sizes emitters set. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/Vec3.h"
#include "particles/catalogue/PPDeltaPos.h"
#include "particles/catalogue/PPImpulse.h"
#include "particles/catalogue/PPMoveSystemAdd.h"
#include "particles/catalogue/PPMoveSystemTime.h"
#include "particles/catalogue/PPMoveSystemTimeOld.h"
#include "particles/catalogue/PPMoveSystemValue.h"
#include "particles/catalogue/PPMoveSystemValuePA.h"
#include "particles/catalogue/PPPosArray.h"
#include "particles/catalogue/PPValue.h"
#include "particles/catalogue/PPVec3.h"

namespace zelxml {
class TiXmlElement;
}

namespace zelgame {

// Result word of the time operations.
enum : uint32_t {
  PP_RESULT_BURST = 0x1,
  PP_RESULT_INDEX_RUNNING = 0x2000,
  PP_RESULT_OVER = 0x10000000,
};

// Track bits of the two timelines' flag words.
enum : uint32_t {
  PP_TRACK_ADD = 0x1,
  PP_TRACK_POS = 0x2,
  PP_TRACK_POSARRAY = 0x4,
  PP_TRACK_SILA = 0x8,
  PP_TRACK_SCALEX = 0x10,
  PP_TRACK_SCALEY = 0x20,
  PP_TRACK_ALPHA = 0x40,
  PP_TRACK_ANGLE = 0x80,
  PP_TRACK_S_ANGLE = 0x100,
  PP_TRACK_S_VANGLE = 0x200,
  PP_TRACK_S_WANGLE = 0x400,
  PP_TRACK_KS = 0x800,
  PP_TRACK_INDEX = 0x1000,
};

// The largest burst: a count drawn above it is cut to it (with a warning).
const int kMaxParticleBurst = 65536;

typedef CPPMoveSystemValue<CPPValue<float>, float> CPPFloatTrack;
typedef CPPMoveSystemValue<CPPVec3, zelmath::Vec3<float>> CPPVec3Track;
typedef CPPMoveSystemValue<CPPPosArray, int> CPPIndexTrack;
typedef CPPMoveSystemTimeOld<CPPPosArray, int> CPPIndexTimeline;

// One generator (an Add element).
struct SParticleGenerator {
  std::vector<int> remaining;  // particles left in the current burst, per emitter instance
  CPPValue<int> count;
  CPPImpulse impulse;
  CPPDeltaPos delta;
  CPPPosArray posIndex;
  CPPPosArray frameIndex;
  int hasPosIndex = 0;
  int hasFrameIndex = 0;
  int hasDelta = 0;
  int hasImpulse = 0;
  int hasRegion = 0;
  std::wstring name = L"Default";
  std::wstring move = L"def";
};

// The float tracks of a particle move, in their order.
enum EParticleFloatTrack { PP_SCALEX, PP_SCALEY, PP_ANGLE, PP_S_ANGLE, PP_S_VANGLE, PP_S_WANGLE, PP_ALPHA, PP_FLOAT_TRACKS };

// One particle move (a Particles element).
struct SParticleMove {
  int used = 0;
  std::vector<int> inUse;
  CPPMoveSystemTime timeline;
  CPPFloatTrack tracks[PP_FLOAT_TRACKS];
  CPPIndexTrack index;
  CPPIndexTimeline indexTimeline;
};

class CParticleEmiterState {
 public:
  typedef zelmath::Vec3<float> Vec3;

  CParticleEmiterState() = default;
  virtual ~CParticleEmiterState();
  CParticleEmiterState(const CParticleEmiterState&) = delete;
  CParticleEmiterState& operator=(const CParticleEmiterState&) = delete;

  // Fills the state from one EmiterParameters element: 1, or 0 (logged) for a null element or
  // one without Name.
  virtual int Load(const zelxml::TiXmlElement* element);
  // The catalogue file the state is read from, named by its warnings; set before Load.
  void SetSourceFile(const std::wstring& file) { m_file = file; }

  // ---- emitter instances ----
  // A new instance number: the lowest free one (restarted at once), else a new one at the end.
  virtual int AddRef();
  virtual void SubRef(int i);
  virtual void Start(int i);
  virtual void PushTime(int i, float seconds);
  // PP_RESULT_BURST when a burst begins (`consumed`: how far into the pushed time),
  // PP_RESULT_OVER when the timeline is over (or i is invalid), 0 otherwise.
  virtual uint32_t Calculate(int i, float& consumed);
  virtual bool GetPos(int i, Vec3& out);
  virtual bool GetPosArray(int i, int& first, float& weight);
  virtual bool GetSila(int i, Vec3& out);
  virtual bool GetKoefSoprotiv(int i, float& out);
  virtual void SetMaxIndexAddPosArray(int i, int n);
  virtual void SetMaxIndexAddIndex(int i, int n);
  virtual void SetMaxIndexPosArray(int i, int n);
  // True while the current burst has a particle left; prepares its values.
  virtual bool IsAddParticle(int i);
  virtual bool GetAddParticleRegion(int i);
  virtual bool GetAddParticlePos(int i, int& out);
  virtual bool GetAddParticleIndex(int i, int& out);
  virtual bool GetAddParticleDeltaPos(int i, Vec3& out);
  virtual bool GetAddParticleImpulse(int i, Vec3& out);
  virtual int GetAddParticleIndexMove(int i);

  // ---- particle instances of move m ----
  // -1 when m is no move.
  virtual int AddPartRef(int m);
  virtual void SubPartRef(int c, int m);
  virtual uint32_t PartPushTime(int c, int m, float seconds);
  virtual uint32_t PartSetTime(int c, int m, float age);
  virtual void SetPartMaxIndex(int c, int m, int n);
  virtual void StartParticle(int c, int m);
  virtual bool GetPartScaleX(int c, int m, float time, float& out);
  virtual bool GetPartScaleY(int c, int m, float time, float& out);
  virtual bool GetPartAlpha(int c, int m, float time, float& out);
  virtual bool GetPartAngle(int c, int m, float time, float& out);
  virtual bool GetPartSpeedAngle(int c, int m, float time, float& out);
  virtual bool GetPartSpeedVAngle(int c, int m, float time, float& out);
  virtual bool GetPartSpeedWAngle(int c, int m, float time, float& out);
  virtual bool GetPartIndex(int c, int m, float time, int& out);
  virtual int GetPartLoopIndex(int c, int m);

  // Empties the state (the name stays); logs when emitters still hold instances.
  virtual void Release();

  void KorectEmiterValueSystem(int i, uint32_t flags);
  void KorectParticleValueSystem(int c, int m, uint32_t flags);

  // For the emitters' per-frame pass over their particles, which reads a move's tracks itself
  // rather than through one call per track: move m (null when there is none), and what
  // PartSetTime does on it.
  SParticleMove* PartMove(int m) {
    return m < 0 || static_cast<size_t>(m) >= m_moves.size() ? nullptr : &m_moves[m];
  }
  uint32_t SetPartTime(SParticleMove& move, int c, int m, float age) {
    move.timeline.Set(c, age);
    move.indexTimeline.Set(c, age);
    return AdvancePartTimelines(move, c, m);
  }
  // Runs instance c of move m's timelines up to the time set or pushed on them, correcting the
  // tracks at each frame crossed; the PP_RESULT_ bits of where they stand.
  uint32_t AdvancePartTimelines(SParticleMove& move, int c, int m) {
    uint32_t flags = 0;
    float used = 0;
    int result = move.timeline.Advance(c, flags, used);
    while (result == 1) {
      KorectParticleValueSystem(c, m, flags);
      result = move.timeline.Advance(c, flags, used);
    }
    const int index = move.indexTimeline.Advance(c);
    return (result < 0 ? static_cast<uint32_t>(PP_RESULT_OVER) : 0u) |
           (index != -1 ? static_cast<uint32_t>(PP_RESULT_INDEX_RUNNING) : 0u);
  }

  // For the catalogue and tests.
  const std::wstring& GetName() const { return m_name; }
  int RefCount() const { return m_used; }
  size_t InstanceSlots() const { return m_inUse.size(); }
  const std::vector<SParticleGenerator>& Generators() const { return m_generators; }
  const std::vector<SParticleMove>& Moves() const { return m_moves; }
  const CPPMoveSystemTime& Timeline() const { return m_timeline; }
  const CPPMoveSystemAdd& AddTrack() const { return m_add; }
  const CPPVec3Track& PosTrack() const { return m_pos; }
  const CPPMoveSystemValuePA& PosArrayTrack() const { return m_posArray; }
  const CPPVec3Track& SilaTrack() const { return m_sila; }
  const CPPFloatTrack& KSTrack() const { return m_ks; }
  // Number of the move called `name`, else of "def", else 0.
  int MoveNumber(const std::wstring& name) const;

 private:
  void ResizeEmiter(size_t count);
  void ResetEmiter(int i);
  void ResizeMove(SParticleMove& move, size_t count);
  void ResetMove(SParticleMove& move, int c);
  bool ValidInstance(int i) const { return i >= 0 && static_cast<size_t>(i) < m_inUse.size(); }
  SParticleMove* Move(int c, int m) {
    if (m < 0 || static_cast<size_t>(m) >= m_moves.size()) return nullptr;
    SParticleMove& move = m_moves[m];
    return c < 0 || static_cast<size_t>(c) >= move.inUse.size() ? nullptr : &move;
  }
  // The generator instance i bursts with, or null.
  SParticleGenerator* Current(int i);
  void LoadGenerator(const zelxml::TiXmlElement* element, SParticleGenerator& out);
  void LoadEmiterTimeline(const zelxml::TiXmlElement* emiter);
  void LoadMove(const zelxml::TiXmlElement* element, SParticleMove& out);

  std::wstring m_name;
  std::wstring m_file;
  int m_used = 0;
  std::vector<int> m_inUse;
  std::map<std::wstring, int> m_generatorNames;
  std::vector<SParticleGenerator> m_generators;
  CPPMoveSystemTime m_timeline;
  CPPMoveSystemAdd m_add;
  CPPVec3Track m_pos;
  CPPMoveSystemValuePA m_posArray;
  CPPVec3Track m_sila;
  CPPFloatTrack m_ks;
  std::map<std::wstring, int> m_moveNames;
  std::vector<SParticleMove> m_moves;
};

}  // namespace zelgame
