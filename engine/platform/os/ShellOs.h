// Hands an address to the desktop's opener ("xdg-open"), which shows it in the user's browser.
// The opener runs as its own process with the address as its only argument (no shell reads it)
// and is not waited for; a finished opener is reaped by a later call.
#pragma once

namespace zelos {

// Starts the opener on the address; false when it could not be started (or the address is
// empty). With a hook set the hook gets the address instead and nothing is started.
bool OpenWebPage(const char* address);
// Tests record the addresses through a hook; null starts the opener again.
void SetWebPageHook(void (*hook)(const char* address));

}  // namespace zelos
