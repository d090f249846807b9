// Reading one emitter state from its EmiterParameters element of the catalogue file: the
// generators (Add), the emitter timeline (Move/Emiter) and the particle moves
// (Move/Particles). Element and attribute names are matched without regard to ASCII case;
// unknown ones are ignored.
#include "core/DebugLog.h"
#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "particles/catalogue/PPValueReader.h"
#include "particles/catalogue/ParticleEmiterState.h"

namespace zelgame {

namespace {

const wchar_t kSource[] = L"..\\Game\\Source\\Particle\\ParticleEmiterState";

// Compares tag and name with only the letters A to Z folded. Both strings must end together, so a
// tag that merely begins with the name does not match: "PosArray" is not taken for "Pos", and the
// order of the tests below does not matter.
bool Is(const zelxml::TiXmlElement* element, const char* name) {
  const char* tag = element->Value();
  if (!tag) return false;
  for (; *tag && *name; ++tag, ++name) {
    char a = *tag, b = *name;
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return *tag == 0 && *name == 0;
}

// Returns false and leaves out untouched when the element is null or has no such attribute, so a
// default the caller put there survives. An attribute without text gives true and an empty string.
bool Text(const zelxml::TiXmlElement* element, const char* name, std::wstring& out) {
  const zelxml::TiXmlAttribute* a = element ? element->FindAttributeUpper(name) : nullptr;
  if (!a) return false;
  const wchar_t* text = a->ValueUtf8();
  out = text ? text : L"";
  return true;
}

// A Loop element's Count, -1 (endless) without it.
int LoopCount(const zelxml::TiXmlElement* element) { return ReadPPInt(element, "Count", -1); }

CPPValue<float> Duration(const zelxml::TiXmlElement* element) {
  CPPValue<float> duration;
  ReadPPValue(element, "", duration);
  return duration;
}

}  // namespace

// Returns 1 when the state was read and 0 for a null element or a missing Name. The old contents
// are released before either check, so a failed call does not bring them back. Generators are read
// before the Move element wherever they stand in the file, because the Add keys of the timeline
// are resolved through m_generatorNames.
int CParticleEmiterState::Load(const zelxml::TiXmlElement* element) {
  Release();
  if (!element) return ZEL_FAIL(0, "", kSource, L"Null xml element!!!");
  std::wstring name;
  if (!Text(element, "Name", name)) return ZEL_FAIL(0, "", kSource, L"CParticleEmiterState. Load. No find attribute Name!!!");
  m_name = name;
  const zelxml::TiXmlElement* move = element->FirstChildElementUpper("Move");

  for (const zelxml::TiXmlElement* add = element->IterateChildrenElementUpper("Add", nullptr); add;
       add = element->IterateChildrenElementUpper("Add", add)) {
    SParticleGenerator generator;
    LoadGenerator(add, generator);
    // The index stored is the size before the push, which is the place the generator is about to
    // take. On a duplicate nothing is inserted and the push is skipped too, so names and indices
    // stay in step. With Adds named a, b, a the map holds a=0 and b=1, and the third is logged and
    // dropped.
    if (!m_generatorNames.emplace(generator.name, static_cast<int>(m_generators.size())).second) {
      ZEL_LOG_ERROR("", kSource, L"Load add particle emiter state. Duplicate name add = %ls", generator.name.c_str());
      continue;
    }
    m_generators.push_back(generator);
  }
  // A state without a Move element is valid: it has its generators, no timeline keys and no
  // particle moves.
  if (!move) return 1;
  // A frame's time is read from the mi and ma (or b and e) of its Time element.
  const std::wstring source = m_file + L", state " + m_name;
  const wchar_t kFrameTime[] = L"a Time element's mi or ma";
  LoadEmiterTimeline(move->FirstChildElementUpper("Emiter"));
  m_timeline.SetSource(source.c_str(), kFrameTime);
  for (const zelxml::TiXmlElement* particles = move->IterateChildrenElementUpper("Particles", nullptr); particles;
       particles = move->IterateChildrenElementUpper("Particles", particles)) {
    SParticleMove particleMove;
    LoadMove(particles, particleMove);
    particleMove.timeline.SetSource(source.c_str(), kFrameTime);
    // Stays "def" when the Particles element has no Name, since Text writes only when it finds the
    // attribute.
    std::wstring moveName = L"def";
    Text(particles, "Name", moveName);
    // Unlike a generator, a move with a repeated name is still stored; the map goes on naming the
    // first one. Two unnamed Particles elements give def=0 and two entries in m_moves.
    m_moveNames.emplace(moveName, static_cast<int>(m_moves.size()));
    m_moves.push_back(particleMove);
  }
  return 1;
}

// Expects a freshly made generator: apart from hasRegion, the has flags are only ever raised here,
// when the child element is present, and never cleared.
void CParticleEmiterState::LoadGenerator(const zelxml::TiXmlElement* element, SParticleGenerator& out) {
  Text(element, "Name", out.name);
  Text(element, "Move", out.move);
  ReadPPCount(element, out.count);
  if (const zelxml::TiXmlElement* e = element->FirstChildElementUpper("PosArray")) {
    out.hasPosIndex = 1;
    ReadPPPosArray(e, out.posIndex);
  }
  // Only the presence of PosRegion is recorded; its contents are not read here.
  out.hasRegion = element->FirstChildElementUpper("PosRegion") ? 1 : 0;
  if (const zelxml::TiXmlElement* e = element->FirstChildElementUpper("Index")) {
    out.hasFrameIndex = 1;
    ReadPPPosArray(e, out.frameIndex);
  }
  if (const zelxml::TiXmlElement* e = element->FirstChildElementUpper("Impulse")) {
    out.hasImpulse = 1;
    ReadPPImpulse(e, out.impulse);
  }
  if (const zelxml::TiXmlElement* e = element->FirstChildElementUpper("DeltaPos")) {
    out.hasDelta = 1;
    ReadPPDeltaPos(e, out.delta);
  }
}

// A Start element sets the starting values of the tracks and adds no timeline key. Each Time
// element appends keys to the tracks it mentions and then one timeline key, whose flags tell which
// tracks those were. A null element leaves the timeline as it is.
void CParticleEmiterState::LoadEmiterTimeline(const zelxml::TiXmlElement* emiter) {
  if (!emiter) return;
  for (const zelxml::TiXmlElement* child = emiter->IterateChildrenElement(nullptr); child;
       child = emiter->IterateChildrenElement(child)) {
    // Loop ends the reading, so it has to come last: Time and Start elements after it are ignored.
    // In LoadMove its position is free.
    if (Is(child, "Loop")) {
      m_timeline.SetLoopCount(LoopCount(child));
      break;
    }
    const bool time = Is(child, "Time");
    if (!time && !Is(child, "Start")) continue;
    // The attribute counts by its presence alone, its value is not looked at: start="0" gives 1 as
    // well. A Start element gives 0.
    const int start = time && child->FindAttributeUpper("start") ? 1 : 0;
    uint32_t flags = 0;
    for (const zelxml::TiXmlElement* key = child->IterateChildrenElement(nullptr); key;
         key = child->IterateChildrenElement(key)) {
      const int inter = ReadPPInt(key, "inter", 0);
      if (Is(key, "Add")) {
        std::wstring name;
        Text(key, "Name", name);
        const auto found = m_generatorNames.find(name);
        // An unknown generator name is skipped before the flag is raised, so the frame does not
        // announce an Add key that m_add never received.
        if (found == m_generatorNames.end()) continue;
        if (time)
          m_add.AddKey(found->second, start);
        else
          m_add.SetStart(found->second);
        flags |= PP_TRACK_ADD;
      } else if (Is(key, "Pos") || Is(key, "Sila")) {
        CPPVec3 value;
        ReadPPVec3(key, value);
        // Pos and Sila have the same vector form and differ only in the track they fill and the
        // bit they raise.
        const bool pos = Is(key, "Pos");
        CPPVec3Track& track = pos ? m_pos : m_sila;
        if (time)
          track.AddKey(value, start, inter);
        else
          track.SetStart(value);
        flags |= pos ? PP_TRACK_POS : PP_TRACK_SILA;
      } else if (Is(key, "PosArray")) {
        CPPPosArray value;
        ReadPPPosArray(key, value);
        if (time)
          m_posArray.AddKey(value, start, inter);
        else
          m_posArray.SetStart(value);
        flags |= PP_TRACK_POSARRAY;
      } else if (Is(key, "KS")) {
        CPPValue<float> value;
        ReadPPValue(key, "", value);
        if (time)
          m_ks.AddKey(value, start, inter);
        else
          m_ks.SetStart(value);
        flags |= PP_TRACK_KS;
      }
    }
    // Added after the children, because the flags are complete only then. A frame with Pos and KS
    // carries PP_TRACK_POS | PP_TRACK_KS; one with no known key still gets its place in the
    // timeline, with flags 0.
    if (time) m_timeline.AddKey(Duration(child), flags);
  }
}

// Fills two separate timelines of a move: Time and Loop feed the main one that drives the tracks,
// TimeIndex and LoopIndex feed indexTimeline. Unknown children are passed over.
void CParticleEmiterState::LoadMove(const zelxml::TiXmlElement* element, SParticleMove& out) {
  struct SName {
    const char* tag;
    int track;
    uint32_t bit;
  };
  // Ties each tag to its track and its flag bit. A new float track needs a row here, otherwise its
  // element is read and dropped without a message.
  static const SName kNames[] = {
      {"ScaleX", PP_SCALEX, PP_TRACK_SCALEX},       {"ScaleY", PP_SCALEY, PP_TRACK_SCALEY},
      {"Alpha", PP_ALPHA, PP_TRACK_ALPHA},          {"Angle", PP_ANGLE, PP_TRACK_ANGLE},
      {"S_Angle", PP_S_ANGLE, PP_TRACK_S_ANGLE},    {"S_VAngle", PP_S_VANGLE, PP_TRACK_S_VANGLE},
      {"S_WAngle", PP_S_WANGLE, PP_TRACK_S_WANGLE},
  };
  for (const zelxml::TiXmlElement* child = element->IterateChildrenElement(nullptr); child;
       child = element->IterateChildrenElement(child)) {
    if (Is(child, "Loop")) {
      out.timeline.SetLoopCount(LoopCount(child));
      continue;
    }
    if (Is(child, "LoopIndex")) {
      out.indexTimeline.SetLoopCount(LoopCount(child));
      continue;
    }
    if (Is(child, "TimeIndex")) {
      // A TimeIndex without an Index child adds no key, so its duration does not count either.
      if (const zelxml::TiXmlElement* index = child->FirstChildElementUpper("Index")) {
        CPPPosArray value;
        ReadPPPosArray(index, value);
        out.indexTimeline.AddKey(Duration(child), value, 0, 1);
      }
      continue;
    }
    const bool time = Is(child, "Time");
    if (!time && !Is(child, "Start")) continue;
    uint32_t flags = 0;
    for (const zelxml::TiXmlElement* key = child->IterateChildrenElement(nullptr); key;
         key = child->IterateChildrenElement(key)) {
      if (Is(key, "Index")) {
        CPPPosArray value;
        ReadPPPosArray(key, value);
        // The start and inter arguments are fixed at 0 here; an inter attribute on an Index key is
        // not read.
        if (time)
          out.index.AddKey(value, 0, 0);
        else
          out.index.SetStart(value);
        flags |= PP_TRACK_INDEX;
        continue;
      }
      CPPValue<float> value;
      ReadPPValue(key, "", value);
      const int inter = ReadPPInt(key, "inter", 0);
      // Scale is shorthand for both axes: it matches the ScaleX and ScaleY rows, so one element
      // adds the same value to two tracks and raises two bits. Any other tag matches at most one
      // row.
      const bool both = Is(key, "Scale");
      for (const SName& name : kNames) {
        const bool match = both ? (name.track == PP_SCALEX || name.track == PP_SCALEY) : Is(key, name.tag);
        if (!match) continue;
        if (time)
          out.tracks[name.track].AddKey(value, 0, inter);
        else
          out.tracks[name.track].SetStart(value);
        flags |= name.bit;
      }
    }
    if (time) out.timeline.AddKey(Duration(child), flags);
  }
}

}  // namespace zelgame
