#pragma once

#include "engine/render/MeshRenderer.h"

namespace engine {

// A character's renderer. The same data as MeshRenderer: our characters are
// built from primitives moved by their nodes, so there are no bones to bind.
class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace engine
