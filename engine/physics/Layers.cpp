/*
 * Keeps two process-wide tables: the names by layer index, and the list of names designer data may
 * use. Looking up an unknown name claims a slot, so indices depend on the order in which names are
 * first seen. Masks are built through the same lookup and can therefore register layers too.
 */
#include "engine/physics/Layers.h"

#include <array>

#include "engine/platform/Log.h"

namespace engine {

namespace {
std::array<std::string, Layers::kCount>& Names() {
    static std::array<std::string, Layers::kCount> names = {"Default"};
    return names;
}
}  // namespace

int Layers::NameToLayer(std::string_view name) {
    // Free slots hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) return -1;
    auto& names = Names();
    for (int i = 0; i < kCount; ++i)
        if (names[static_cast<size_t>(i)] == name) return i;
    // Runs only after the full search has failed, so a name never gets two slots. Slot 0 belongs
    // to "Default".
    for (int i = 1; i < kCount; ++i)
        if (names[static_cast<size_t>(i)].empty()) {
            names[static_cast<size_t>(i)] = std::string(name);
            return i;
        }
    Log::Error("No free layer for \"" + std::string(name) + "\": all 32 are named");
    return -1;
}

namespace {
std::vector<std::string>& Declared() {
    static std::vector<std::string> declared = {"Default"};
    return declared;
}
}  // namespace

void Layers::Declare(std::string_view name) {
    if (name.empty() || IsDeclared(name)) return;
    // Called for its side effect of reserving an index.
    NameToLayer(name);
    Declared().emplace_back(name);
}

bool Layers::IsDeclared(std::string_view name) {
    for (const std::string& d : Declared())
        if (d == name) return true;
    return false;
}

std::string Layers::DeclaredNames() {
    std::string out;
    for (const std::string& d : Declared()) out += (out.empty() ? "" : ", ") + d;
    return out;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= kCount) return {};
    return Names()[static_cast<size_t>(layer)];
}

LayerMask LayerMask::FromLayer(int layer) {
    // Also absorbs the -1 of a failed lookup, which then adds no bits to a mask.
    if (layer < 0 || layer >= Layers::kCount) return Nothing();
    // Layer 3 gives 8; the unsigned 1 keeps the shift valid for layer 31.
    return {1u << layer};
}

LayerMask LayerMask::FromNames(std::initializer_list<std::string_view> names) {
    LayerMask mask = Nothing();
    for (std::string_view n : names) mask.bits |= FromLayer(Layers::NameToLayer(n)).bits;
    return mask;
}

LayerMask LayerMask::FromNames(const std::vector<std::string>& names) {
    LayerMask mask = Nothing();
    for (const std::string& n : names) mask.bits |= FromLayer(Layers::NameToLayer(n)).bits;
    return mask;
}

}  // namespace engine
