// Reading the value kit of the catalogue particle system from the catalogue file's elements.
// Attribute names are matched without regard to ASCII case; a missing attribute keeps its
// default. A null element leaves the value at its defaults.
#pragma once

namespace zelxml {
class TiXmlElement;
}

namespace zelgame {

template <class T>
class CPPValue;
class CPPVec3;
class CPPPosArray;
class CPPImpulse;
class CPPDeltaPos;

// prefix+"mi" (else "b") the minimum, prefix+"ma" (else "e", else the minimum) the maximum,
// prefix+"dt" the step, prefix+"dtzero" (1, or 0 when stepping and not given).
void ReadPPValue(const zelxml::TiXmlElement* element, const char* prefix, CPPValue<float>& out);
// The same names as integers; dtzero 1 unless given.
void ReadPPCount(const zelxml::TiXmlElement* element, CPPValue<int>& out);
// "x", "y", "z", "dt", "dtzero"; all three 0: the children Beg and End (or Dir).
void ReadPPVec3(const zelxml::TiXmlElement* element, CPPVec3& out);
// "rd", "dt", "dtzero", "beg" (else "val").
void ReadPPPosArray(const zelxml::TiXmlElement* element, CPPPosArray& out);
// The direction as a vector value, the magnitude as a float value, the angle with prefix "a".
void ReadPPImpulse(const zelxml::TiXmlElement* element, CPPImpulse& out);
// As an impulse, and the child DirFromImpulse.
void ReadPPDeltaPos(const zelxml::TiXmlElement* element, CPPDeltaPos& out);
// The integer attribute `name`, or `fallback`.
int ReadPPInt(const zelxml::TiXmlElement* element, const char* name, int fallback);

}  // namespace zelgame
