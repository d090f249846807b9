/*
 * Defines the view offsets and screen margins, all zero until they are computed.
 */
#include "interface/ViewOffsets.h"

float gViewOffsetX = 0.0f;
float gViewOffsetY = 0.0f;
float gScreenMarginX = 0.0f;
float gScreenMarginY = 0.0f;
