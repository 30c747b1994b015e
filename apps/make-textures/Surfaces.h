#pragma once

#include <string>
#include <vector>

#include "Image.h"

namespace app::textures {

// A tileable surface texture: light grey so the material's colour tints it,
// seamless on every edge. `emission` ones are emission maps (black where
// nothing glows).
struct Surface {
    std::string name;  // surface/<name>.png
    void (*draw)(Image& image);
};

const std::vector<Surface>& AllSurfaces();

}  // namespace app::textures
