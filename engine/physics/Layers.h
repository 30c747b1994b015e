#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// Named layers, 0..31; "Default" is 0. New names get the next free index.
class Layers {
public:
    static int NameToLayer(std::string_view name);
    static std::string LayerToName(int layer);
};

struct LayerMask {
    std::uint32_t bits = 0xFFFFFFFFu;
    static LayerMask FromNames(std::initializer_list<std::string_view> names);
    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (bits >> layer) & 1u; }
};

}  // namespace engine
