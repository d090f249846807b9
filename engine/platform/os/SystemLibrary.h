// A function of a system library that the engine does not link against: the library is loaded
// for the rest of the process (or found where it is already loaded) and the function's address
// handed back, null when the library or the function is not there.
#pragma once

namespace zelos {

void* FindSystemFunction(const char* library, const char* function);

}  // namespace zelos
