#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace app::textures {

// One ambiance's look: its sky all round (a colour for every view
// direction, with +Z ahead and +Y up, the world below the horizon included),
// the colour its fog should have so the track's end meets the sky, and the
// road its thumbnail shows.
struct World {
    std::string stem;  // file names: sky/<stem>.png, ambiance/<stem>_thumb.png
    glm::vec3 fog;
    glm::vec3 road, roadStripe;
    std::function<glm::vec3(const glm::vec3& direction)> sky;
};

const std::vector<World>& AllWorlds();

// "#RRGGBB" as 0..1.
glm::vec3 Hex(const char* hex);

}  // namespace app::textures
