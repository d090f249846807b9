// The view offsets of the application settings, for the windows and screens below the
// application: half of what the view extents exceed the minimum window size (1024 by 768), up to
// the design size. Elements laid out for the design size move by them. The application settings
// define and update them (app/AppSettings.h).
#pragma once

extern float gViewOffsetX;
extern float gViewOffsetY;
