/*
 * Turns the attributes and children of catalogue elements into the settings of particle values.
 * The basic readers collect into locals that start at the defaults and hand them over in one Set
 * call, so what a value held before is replaced; the impulse and delta readers run those on one
 * shared element. No per-instance slot is touched here, though what is read decides whether a
 * value varies and so how many slots it needs.
 */
#include "particles/catalogue/PPValueReader.h"

#include <string>

#include "core/xml/XmlAttribute.h"
#include "core/xml/XmlElement.h"
#include "particles/catalogue/PPDeltaPos.h"
#include "particles/catalogue/PPImpulse.h"
#include "particles/catalogue/PPPosArray.h"
#include "particles/catalogue/PPValue.h"
#include "particles/catalogue/PPVec3.h"
#include "widgets/InitInfoReaders.h"

namespace zelgame {

namespace {

const zelxml::TiXmlAttribute* Attr(const zelxml::TiXmlElement* element, const std::string& name) {
  return element ? element->FindAttributeUpper(name) : nullptr;
}

// The first of the two names that is present.
const zelxml::TiXmlAttribute* Either(const zelxml::TiXmlElement* element, const std::string& a, const std::string& b) {
  const zelxml::TiXmlAttribute* found = Attr(element, a);
  return found ? found : Attr(element, b);
}

}  // namespace

int ReadPPInt(const zelxml::TiXmlElement* element, const char* name, int fallback) {
  const zelxml::TiXmlAttribute* a = Attr(element, name);
  return a ? a->IntValue() : fallback;
}

void ReadPPValue(const zelxml::TiXmlElement* element, const char* prefix, CPPValue<float>& out) {
  const std::string p(prefix);
  float minimum = 0;
  if (const zelxml::TiXmlAttribute* a = Either(element, p + "mi", p + "b")) minimum = a->FloatValue();
  // Starting from the minimum makes a lone number fixed: mi=2 alone gives 2..2, which Set does not
  // treat as a range, while mi=2 with ma=5 is drawn in 2..5.
  float maximum = minimum;
  if (const zelxml::TiXmlAttribute* a = Either(element, p + "ma", p + "e")) maximum = a->FloatValue();
  float step = 0;
  if (const zelxml::TiXmlAttribute* a = Attr(element, p + "dt")) step = a->FloatValue();
  // Restart clears the accumulator only when dtzero is set, so by default a stepping value runs on
  // across restarts.
  int dtzero = step != 0 ? 0 : 1;
  if (const zelxml::TiXmlAttribute* a = Attr(element, p + "dtzero")) dtzero = a->IntValue();
  out.Set(minimum, maximum, step, dtzero);
}

void ReadPPCount(const zelxml::TiXmlElement* element, CPPValue<int>& out) {
  int minimum = 0;
  if (const zelxml::TiXmlAttribute* a = Either(element, "mi", "b")) minimum = a->IntValue();
  int maximum = minimum;
  if (const zelxml::TiXmlAttribute* a = Either(element, "ma", "e")) maximum = a->IntValue();
  out.Set(minimum, maximum, ReadPPInt(element, "dt", 0), ReadPPInt(element, "dtzero", 1));
}

void ReadPPVec3(const zelxml::TiXmlElement* element, CPPVec3& out) {
  typedef zelmath::Vec3<float> Vec3;
  Vec3 begin;
  LoadVec3FromElement(begin, element);
  float step = 0;
  if (const zelxml::TiXmlAttribute* a = Attr(element, "dt")) step = a->FloatValue();
  int dtzero = step != 0 ? 0 : 1;
  if (const zelxml::TiXmlAttribute* a = Attr(element, "dtzero")) dtzero = a->IntValue();
  Vec3 end;
  int hasEnd = 0;
  // The children count only while the attributes give exactly (0, 0, 0); any non-zero component
  // fixes the start point and hides them.
  if (element && begin.x == 0 && begin.y == 0 && begin.z == 0) {
    if (const zelxml::TiXmlElement* beg = element->FirstChildElementUpper("Beg")) LoadVec3FromElement(begin, beg);
    if (const zelxml::TiXmlElement* last = element->FirstChildElementUpper("End")) {
      LoadVec3FromElement(end, last);
      // With a step the end shrinks to a unit direction and dt is a distance per draw: Beg
      // (0,0,0), End (10,0,0), dt 2 gives x = 0, 2, 4 and runs on past 10. Without a step, hasEnd
      // makes each draw a random point between the two.
      if (step != 0) {
        end = end - begin;
        end.Normalize();
      } else {
        hasEnd = 1;
      }
    } else if (const zelxml::TiXmlElement* dir = element->FirstChildElementUpper("Dir")) {
      LoadVec3FromElement(end, dir);
      if (step != 0) {
        end.Normalize();
      } else {
        // Dir is an offset, so Beg (1,0,0) with Dir (0,2,0) draws between (1,0,0) and (1,2,0).
        end = begin + end;
        hasEnd = 1;
      }
    }
  }
  out.Set(begin, end, step, hasEnd, dtzero);
}

void ReadPPPosArray(const zelxml::TiXmlElement* element, CPPPosArray& out) {
  int first = ReadPPInt(element, "val", 0);
  first = ReadPPInt(element, "beg", first);
  out.Set(ReadPPInt(element, "rd", 0), ReadPPInt(element, "dt", 0), ReadPPInt(element, "dtzero", 1), first);
}

// All parts read the same element, so one dt steps both the direction and the magnitude, while the
// angle has its own adt.
void ReadPPImpulse(const zelxml::TiXmlElement* element, CPPImpulse& out) {
  ReadPPVec3(element, out.Direction());
  ReadPPValue(element, "", out.Magnitude());
  ReadPPValue(element, "a", out.Angle());
}

void ReadPPDeltaPos(const zelxml::TiXmlElement* element, CPPDeltaPos& out) {
  ReadPPImpulse(element, out);
  out.SetDirFromImpulse(element && element->FirstChildElementUpper("DirFromImpulse") ? 1 : 0);
}

}  // namespace zelgame
