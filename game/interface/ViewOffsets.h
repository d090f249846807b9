// The view offsets of the application settings, for the windows and screens below the
// application: half of what the view extents exceed the minimum window size (1024 by 768), up to
// the design size. Elements laid out for the design size move by them. They live here, below the
// windows and screens that read them; the application settings compute them (UpdateViewOffsets).
#pragma once

extern float gViewOffsetX;
extern float gViewOffsetY;
// The screen margins: half of what the visible view (at most its maximum) exceeds the design size
// (1366 by 900), each way. Edge elements of the panels move by them to stay at their screen edge;
// the application settings compute them with the offsets.
extern float gScreenMarginX;
extern float gScreenMarginY;
