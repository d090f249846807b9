// Every render, texture-stage and sampler state this layer knows, in one table each: its D3D9
// name, its Direct3D default and which values it takes. A state outside the tables, or a value
// its row refuses, is not supported: the device logs one warning naming it (once per state and
// value) and answers D3DERR_INVALIDCALL, keeping the value it had.
#pragma once

#include "platform/d3d9/D3D9Types.h"

namespace zeld3d9 {

struct SStateInfo {
  DWORD id;
  const char* name;
  DWORD defaultValue;          // for stage states: the value of stages 1 to 7
  DWORD stage0Default;         // texture-stage states only: the value of stage 0
  bool (*accepts)(DWORD value);
};

enum class EStateKind { Render, TextureStage, Sampler };

// The row of a state, or null when the layer does not support the state at all.
const SStateInfo* FindState(EStateKind kind, DWORD id);
// Number of rows and the row at an index (for building default state blocks).
int StateCount(EStateKind kind);
const SStateInfo& StateAt(EStateKind kind, int index);
// The state's D3D9 name, or "state <id>" for one outside the table.
const char* StateName(EStateKind kind, DWORD id);

// One warning per distinct text for the process: "Direct3D 9 layer: <what> is not supported".
void WarnUnsupportedOnce(const char* what);
// The same for a state (and value when `withValue`), phrased with the state's name.
void WarnUnsupportedState(EStateKind kind, DWORD id, DWORD value, bool withValue);

}  // namespace zeld3d9
