// What this platform's Direct3D 9 offers beyond Direct3D: the choice of back end (OpenGL, or a
// recording device that keeps a log of every call and draws nothing), forcing a lost device, and
// counting live device objects. Tests and tools use these; the engine never needs them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"

namespace zeld3d9 {

enum class EBackEnd { OpenGL, Recording };

// Chooses what Direct3DCreate9 creates from now on (OpenGL at start).
void SelectBackEnd(EBackEnd backEnd);
EBackEnd GetSelectedBackEnd();
// Creates a Direct3D object of one back end, whatever is selected; null on failure.
IDirect3D9* CreateDirect3D9(EBackEnd backEnd);

// Lost-device faults. A lost device answers TestCooperativeLevel with D3DERR_DEVICELOST for
// `lostTests` calls, then with D3DERR_DEVICENOTRESET until a Reset succeeds. Each returns false
// when the device is not one of ours.
bool ForceDeviceLost(IDirect3DDevice9* device, UINT lostTests);
// The next Present fails with D3DERR_DEVICELOST and loses the device (as ForceDeviceLost).
bool ForceLostAtPresent(IDirect3DDevice9* device, UINT lostTests);
// The next `count` Reset calls fail with D3DERR_DEVICELOST; the device stays not reset.
bool FailNextResets(IDirect3DDevice9* device, UINT count);

// The recording back end's log: one line per device call, "Name(arg, arg, ...)", with state
// names written as D3D9 names (for instance "SetRenderState(D3DRS_ZENABLE, 1)"). Null for a
// device that does not record.
const std::vector<std::string>* RecordedCalls(IDirect3DDevice9* device);
bool ClearRecordedCalls(IDirect3DDevice9* device);
// Stops (false) or starts again (true) a recording device's log: without it the calls are only
// counted, which costs a caller what a device that draws nothing would. False when the device
// does not record.
bool KeepRecordedCalls(IDirect3DDevice9* device, bool keep);
// The device calls a device of ours has had since it was made, logged or not (0 when it is not
// one of ours).
size_t CountedCalls(IDirect3DDevice9* device);

// Whether an OpenGL device's frame being drawn (between frames, its next one) goes straight into
// the window's own back buffer rather than through a back buffer of its own that Present copies.
bool DrawsIntoWindow(IDirect3DDevice9* device);

// An OpenGL device of ours draws a frame only where it differs from the last frame presented,
// over the picture kept from that one; `whole` true makes it draw every frame whole, as a device
// that keeps nothing does. False when the device is not an OpenGL one of ours.
bool DrawWholeFrames(IDirect3DDevice9* device, bool whole);
// The pixels an OpenGL device of ours filled again for the last frame it presented (0 for a
// frame equal to the one before it); -1 for another device.
long long RedrawnPixels(IDirect3DDevice9* device);
// The pixels the clears and draws of that frame may have written, summed over them (each
// clear or draw counted by its rectangle within what was drawn again); -1 for another device.
long long FilledPixels(IDirect3DDevice9* device);

// The bytes of a vertex buffer of ours written since its back end last took them, as
// [begin, end) (begin == end: none); what the next upload sends. False when it is not ours.
bool PendingWrittenRange(IDirect3DVertexBuffer9* buffer, UINT* begin, UINT* end);

// Direct3D objects, devices and device resources alive in the process.
int LiveObjectCount();

}  // namespace zeld3d9
