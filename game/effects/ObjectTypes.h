// The scene object types: the one list of the type names that scene files give in "Type" and
// the classes they make, registered into a registry at start-up. Each name joins the list
// together with its class.
#pragma once

#include "scene/BaseObject.h"
#include "scene/FabrikObject.h"

// The registry of scene object types.
typedef zelgame::CFabrikObject<zelgame::CBaseObject> CSceneObjectTypes;

// Registers every type of the list into `registry`, in the list's order, ignoring the results
// (a name registered before keeps its first class); a null registry gets nothing.
void RegisterSceneObjectTypes(CSceneObjectTypes* registry);
