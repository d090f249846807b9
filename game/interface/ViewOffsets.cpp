#include "interface/ViewOffsets.h"

float gViewOffsetX = 0.0f;
float gViewOffsetY = 0.0f;
