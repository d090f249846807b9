// The application's side of the loading screen: the application settings and the application
// object as the screen asks for them (CLoadProgressHost).
#pragma once

#include "interface/LoadProgressHost.h"

// The one host of the program's loading screen; it reads the application settings each time.
CLoadProgressHost& AppLoadProgressHost();
