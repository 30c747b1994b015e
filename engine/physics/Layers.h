#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Named layers, 0..31. "Default" is 0; a name seen for the first time takes the
// next free index. Code may name layers freely; designer data may name only
// the declared ones (the game declares its own), so a misspelt layer is
// refused at load instead of becoming a layer nothing collides with.
class Layers {
public:
    static constexpr int kCount = 32;
    // The layer's index, registering the name on first use; -1 for an empty
    // name or when all 32 layers are taken (logged).
    static int NameToLayer(std::string_view name);
    // The layer's name, or "" for an unnamed or out-of-range index.
    static std::string LayerToName(int layer);
    // A layer designer data may name ("Default" always is one).
    static void Declare(std::string_view name);
    static bool IsDeclared(std::string_view name);
    // "Default, Ground, Wall": for messages.
    static std::string DeclaredNames();
};

// A set of layers, one bit each; by default every layer.
struct LayerMask {
    std::uint32_t bits = 0xFFFFFFFFu;

    static LayerMask Everything() { return {0xFFFFFFFFu}; }
    static LayerMask Nothing() { return {0u}; }
    static LayerMask FromLayer(int layer);
    static LayerMask FromNames(std::initializer_list<std::string_view> names);
    static LayerMask FromNames(const std::vector<std::string>& names);

    bool Contains(int layer) const { return layer >= 0 && layer < Layers::kCount && ((bits >> layer) & 1u) != 0; }
    friend bool operator==(const LayerMask&, const LayerMask&) = default;
};

}  // namespace engine
