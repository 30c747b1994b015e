#include "engine/physics/Layers.h"

#include <array>

#include "engine/platform/Log.h"

namespace engine {

namespace {
std::array<std::string, 32>& Names() {
    static std::array<std::string, 32> names = {"Default"};
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& names = Names();
    for (int i = 0; i < 32; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    for (int i = 1; i < 32; ++i)
        if (names[static_cast<size_t>(i)].empty()) {
            names[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    Log::Error("No free layer for " + std::string(name));
    return 0;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return Names()[static_cast<size_t>(layer)];
}

LayerMask LayerMask::FromNames(std::initializer_list<std::string_view> names) {
    LayerMask mask{0};
    for (auto n : names) mask.bits |= 1u << Layers::NameToLayer(n);
    return mask;
}

}  // namespace engine
