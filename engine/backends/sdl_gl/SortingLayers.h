#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The drawing order of renderer sorting layers: a lower rank draws first, so
// later layers show over earlier ones where surfaces blend or coincide.
// "Default" comes first until the game declares its own order; a name never
// declared takes the next rank the first time it is seen.
class SortingLayers {
public:
    // Replaces the order ("Default" is added first when missing).
    static void SetOrder(const std::vector<std::string>& names);
    static int Rank(std::string_view name);
    static const std::vector<std::string>& Order();
    static void Reset();

private:
    static std::vector<std::string>& Names();
};

}  // namespace engine
