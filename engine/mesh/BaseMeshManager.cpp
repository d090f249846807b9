// The mesh manager keeps no meshes yet; its operations are inline in the header.
#include "mesh/BaseMeshManager.h"
